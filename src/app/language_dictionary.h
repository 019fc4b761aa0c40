// The interface language: English texts as written in the code, Russian from one fixed
// dictionary.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace lze {

// On-screen texts never enter the engine, so the dictionary works in UTF-8: keys are the
// English texts, values and Translate results are UTF-8.
class CLanguageDictionary {
  public:
    using Entry = std::pair<std::string_view, std::string_view>;

    explicit CLanguageDictionary(std::int32_t language = 0) : m_iLanguage(language) {}

    // 0 English, any other value Russian.
    std::int32_t Language() const { return m_iLanguage; }
    void SetLanguage(std::int32_t language) { m_iLanguage = language; }
    bool IsRussian() const { return m_iLanguage != 0; }

    // The Russian text of an exactly matching key when the language is Russian; the text
    // itself otherwise. Only reads: safe from any thread while the language stays put.
    std::string Translate(std::string_view text) const;

    // English key and Russian text, in the order the dictionary is filled.
    static std::span<const Entry> Entries();

  private:
    std::int32_t m_iLanguage;
};

}  // namespace lze
