/*
 * Supplies the engine benchmarks with large pages and harvest settings, each built on first use
 * and cached for the rest of the process. A page comes from the corpus directory under $KWBENCH,
 * or /tmp/kwbench when it is unset. If the file reads as empty, a deterministic generated page
 * stands in. Pages are converted to Windows-1251 before caching, and the settings load the
 * project's stop-word list once.
 */
#include "bench_pages.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include "engine/charset.h"
#include "engine/splitting.h"

namespace lze::bench {

namespace {

// A missing file and an empty file both give an empty string, which LargePage takes as absent.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string CorpusDir() {
    const char* root = std::getenv("KWBENCH");
    return std::string(root != nullptr ? root : "/tmp/kwbench") + "/corpus";
}

std::string GeneratedPage(std::size_t bytes) {
    static const char* kWords[] = {"the",    "keyword", "page",  "harvest", "of",     "and",
                                   "python", "module",  "class", "return",  "value",  "list",
                                   "server", "config",  "proxy", "option",  "default"};
    // The fixed seed makes every generated page identical, run after run.
    std::mt19937 rng(1);
    std::string page = "<html><head><title>Generated page</title></head><body>";
    // The check comes before each paragraph is added, so the page ends somewhat past `bytes`, plus
    // the closing tags.
    while (page.size() < bytes) {
        page += "<p class=\"x\">";
        for (int i = 0; i < 12; ++i) {
            page += kWords[rng() % std::size(kWords)];
            // A comma follows the words at i = 4 and i = 9.
            page += i % 5 == 4 ? ", " : " ";
        }
        page += "<a href=\"/doc/" + std::to_string(rng() % 1000) + ".html\">link</a></p>\n";
    }
    return page + "</body></html>";
}

}  // namespace

const std::string& LargePage(const std::string& name) {
    // std::map nodes never move on insertion, so references returned earlier stay valid.
    static std::map<std::string, std::string> pages;
    auto it = pages.find(name);
    if (it == pages.end()) {
        std::string page = ReadFile(CorpusDir() + "/large/" + name + ".html");
        if (page.empty()) {
            // Every missing name gets the same 1 MiB page, "big-16M" included.
            page = GeneratedPage(1 << 20);
        }
        it = pages.emplace(name, PageToWindows1251(page)).first;
    }
    return it->second;
}

const CHarvestSettings& HarvestSettings() {
    static const CHarvestSettings settings = [] {
        CHarvestSettings s;
        s.bShouldExtractKeywordsFromHTML = true;
        // The stop-word file is UTF-8 and is converted to the engine's code page before splitting.
        SplitList(Utf8ToWindows1251(ReadFile(LZE_DATA_DIR "/stopwords.txt")), s.m_stopWords);
        return s;
    }();
    return settings;
}

}  // namespace lze::bench
