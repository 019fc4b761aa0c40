// A writer killed at any moment leaves every file whole: the settings file and the word lists
// hold the old or the new content, and the autosave file holds only complete records.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "app/ini_profile_store.h"
#include "app/language_dictionary.h"
#include "app/memory_profile_store.h"
#include "app/word_lists.h"
#include "pipeline/autosave.h"

namespace lze {
namespace {

namespace fs = std::filesystem;

constexpr int kKills = 200;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

StringList StopWordVariant(int n) {
    StringList words;
    for (int i = 0; i < 400; ++i) {
        words.push_back("word" + std::to_string(n % 2) + "x" + std::to_string(i));
    }
    return words;
}

std::string AutosaveRecordFor(int n) {
    StringList keywords;
    for (int i = 0; i < 60; ++i) {
        keywords.push_back("keyword " + std::to_string(n) + " " + std::to_string(i));
    }
    return AutosaveRecord(true, "http://site.example/" + std::to_string(n), "0", keywords, nullptr);
}

class CrashSafety : public ::testing::Test {
  protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("lze-crash-" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "data");
        m_ini = (m_dir / "profile.ini").string();
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // The child writes forever, in turn: two settings (the counter always after the pad), the
    // stop word list (two variants), and one autosave record.
    [[noreturn]] void WriteForever(int start) {
        CIniProfileStore profile(m_ini);
        CMemoryProfileStore listsProfile;
        CWordLists lists(listsProfile, (m_dir / "data").string());
        CLanguageDictionary language;
        CAutosaveFile autosave((m_dir / "autosave.txt").string());
        const std::string pad(4000, 'p');
        for (int n = start;; ++n) {
            profile.WriteString("Settings", "sPad", pad + std::to_string(n) + "#end");
            profile.WriteInt("Settings", "iCounter", n);
            lists.SaveStopWords(StopWordVariant(n), language);
            autosave.Append(AutosaveRecordFor(n));
        }
    }

    void CheckFiles() {
        CIniProfileStore profile(m_ini);
        const int counter = profile.ReadInt("Settings", "iCounter", -1);
        const std::string padded = profile.ReadString("Settings", "sPad", "");
        ASSERT_GE(counter, 0);
        ASSERT_EQ(padded.substr(0, 4000), std::string(4000, 'p'));
        ASSERT_TRUE(padded.ends_with("#end")) << padded.substr(4000);
        const int padNumber = std::stoi(padded.substr(4000));
        // The counter follows the pad, so it never runs ahead of it (a child may be killed
        // between the two, or before it writes either).
        ASSERT_LE(counter, padNumber);

        const std::string stopWords = ReadAll(m_dir / "data" / "stopwords.txt");
        ASSERT_TRUE(stopWords == CWordLists::JoinEntries(StopWordVariant(0)) ||
                    stopWords == CWordLists::JoinEntries(StopWordVariant(1)))
            << stopWords.size() << " bytes";

        // Whole records, in order.
        const std::string autosave = ReadAll(m_dir / "autosave.txt");
        std::size_t pos = 0;
        while (pos < autosave.size()) {
            const std::size_t open = autosave.find("/", pos + 20);
            ASSERT_NE(open, std::string::npos);
            const int n = std::stoi(autosave.substr(open + 1));
            const std::string record = AutosaveRecordFor(n);
            ASSERT_EQ(autosave.compare(pos, record.size(), record), 0) << "torn record at " << pos;
            pos += record.size();
        }
    }

    fs::path m_dir;
    std::string m_ini;
};

TEST_F(CrashSafety, KillNineDuringWritesNeverLeavesAPartialFile) {
    std::mt19937 random(20261213);
    std::uniform_int_distribution<int> pauseMicros(0, 4000);
    int start = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            WriteForever(start);
        }
        // The first round lets the child create every file once.
        std::this_thread::sleep_for(
            std::chrono::microseconds(kill == 0 ? 300000 : pauseMicros(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        ASSERT_NO_FATAL_FAILURE(CheckFiles()) << "after kill " << kill;
        start += 1000;
    }
}

}  // namespace
}  // namespace lze
