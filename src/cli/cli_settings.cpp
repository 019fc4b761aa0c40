/*
 * Builds the settings a command runs with. It starts from a default CHarvestSettings; when a data
 * folder is given, it fills the stopword and filter lists from UTF-8 files converted to
 * Windows-1251, then applies each --set override. ApplySet resolves a key to a member pointer
 * through one of two fixed tables, so a key named twice takes its last value.
 */
#include "cli/cli_settings.h"

#include <charconv>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/charset.h"
#include "engine/file_parser.h"

namespace lze::cli {

namespace {

// Reads the whole file as raw bytes; binary mode keeps CR LF pairs, so the list splitters see them
// unchanged.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void ApplySet(CHarvestSettings& s, const std::string& key, const std::string& value) {
    static const std::map<std::string, bool CHarvestSettings::*> flags = {
        {"bShouldExtractKeywordsFromMetaTags",
         &CHarvestSettings::bShouldExtractKeywordsFromMetaTags},
        {"bShouldExtractKeywordsFromHTML", &CHarvestSettings::bShouldExtractKeywordsFromHTML},
        {"bShouldExtract1WordKeywords", &CHarvestSettings::bShouldExtract1WordKeywords},
        {"bShouldExtract2WordKeywords", &CHarvestSettings::bShouldExtract2WordKeywords},
        {"bShouldExtract3WordKeywords", &CHarvestSettings::bShouldExtract3WordKeywords},
        {"bGrabAlt", &CHarvestSettings::bGrabAlt},
        {"bGrabH1", &CHarvestSettings::bGrabH1},
        {"bGrabH2", &CHarvestSettings::bGrabH2},
        {"bGrabH3", &CHarvestSettings::bGrabH3},
        {"bGrabH4", &CHarvestSettings::bGrabH4},
        {"bGrabH5", &CHarvestSettings::bGrabH5},
        {"bGrabTagTitle", &CHarvestSettings::bGrabTagTitle},
        {"bGrabTitle", &CHarvestSettings::bGrabTitle},
    };
    static const std::map<std::string, int CHarvestSettings::*> numbers = {
        {"iMaxNumberOfHarvestedKeywordsPerPage",
         &CHarvestSettings::iMaxNumberOfHarvestedKeywordsPerPage},
        {"iMinKeywordFrequency", &CHarvestSettings::iMinKeywordFrequency},
        {"iMaxWordLength", &CHarvestSettings::iMaxWordLength},
        {"iMaxPhraseLength", &CHarvestSettings::iMaxPhraseLength},
    };
    int number = 0;
    // Every value is parsed as a base-10 int, whichever table the key is in; a key that needs no
    // number still rejects text only after its lookup.
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
    // The whole value must be consumed: "12x", "" and a number out of int range all fail, while
    // "-3" passes.
    const bool isNumber = ec == std::errc() && end == value.data() + value.size();
    if (auto flag = flags.find(key); flag != flags.end()) {
        if (!isNumber) {
            throw CUsageError("--set " + key + " takes a number, not '" + value + "'");
        }
        // Any nonzero number turns a flag on, so "2" and "-1" both give true and only "0" gives
        // false.
        s.*(flag->second) = number != 0;
    } else if (auto field = numbers.find(key); field != numbers.end()) {
        if (!isNumber) {
            throw CUsageError("--set " + key + " takes a number, not '" + value + "'");
        }
        s.*(field->second) = number;
    } else {
        // The key is matched exactly, case included, so a misspelt name stops the run instead of
        // being ignored.
        throw CUsageError("--set: unknown setting '" + key + "'");
    }
}

}  // namespace

CHarvestSettings LoadHarvestSettings(const CCommonOptions& options) {
    CHarvestSettings settings;
    if (options.dataDir) {
        const std::string dir = *options.dataDir + "/";
        CFileParser::SplitList(Utf8ToWindows1251(ReadFile(dir + "stopwords.txt")),
                               settings.m_stopWords);
        CFileParser::SplitLines(settings.m_filters,
                                Utf8ToWindows1251(ReadFile(dir + "filters.txt")), "\n");
    }
    // Overrides are applied after the lists are loaded and in the order they were given.
    for (const auto& [key, value] : options.sets) {
        ApplySet(settings, key, value);
    }
    return settings;
}

}  // namespace lze::cli
