// Text at the edges of lze: valid UTF-8 out, nothing that steers a terminal, addresses as typed.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cli/cli_text.h"
#include "engine/charset.h"

namespace lze::cli {
namespace {

// 20,000 texts of up to maxLength bytes from a fixed seed, each byte made by byteOf from a
// fresh random number.
template <typename ByteOf>
std::vector<std::string> RandomTexts(std::uint32_t seed, std::size_t maxLength, ByteOf byteOf) {
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    std::vector<std::string> texts(20000);
    for (std::string& text : texts) {
        const std::size_t length = next() % (maxLength + 1);
        for (std::size_t k = 0; k < length; ++k) {
            text.push_back(byteOf(next()));
        }
    }
    return texts;
}

const std::string kFffd = "\xEF\xBF\xBD";

struct TextRow {
    const char* name;
    std::string in;
    std::string out;
};

class ValidUtf8Test : public ::testing::TestWithParam<TextRow> {};

TEST_P(ValidUtf8Test, ReplacesEachIllFormedByte) {
    EXPECT_EQ(ValidUtf8(GetParam().in), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ValidUtf8Test,
    ::testing::Values(
        TextRow{"AsciiKept", "abc", "abc"},
        TextRow{"CyrillicKept", "\xD0\xBA\xD0\xBE\xD1\x82", "\xD0\xBA\xD0\xBE\xD1\x82"},
        TextRow{"FourByteKept", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        TextRow{"StrayByte",
                "a\xFF"
                "b",
                "a" + kFffd + "b"},
        TextRow{"Windows1251Byte", "\xEA\xEE\xF2", kFffd + kFffd + kFffd},
        TextRow{"Overlong", "\xC0\xAF", kFffd + kFffd},
        TextRow{"Surrogate", "\xED\xA0\x80", kFffd + kFffd + kFffd},
        TextRow{"PastTheLastCodePoint", "\xF4\x90\x80\x80", kFffd + kFffd + kFffd + kFffd},
        TextRow{"CutAtTheEnd", "a\xD0", "a" + kFffd}),
    [](const auto& row) { return std::string(row.param.name); });

class TerminalTextTest : public ::testing::TestWithParam<TextRow> {};

TEST_P(TerminalTextTest, ShowsControlCharactersAsReplacement) {
    EXPECT_EQ(TerminalText(GetParam().in), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, TerminalTextTest,
    ::testing::Values(TextRow{"Escape", "a\x1b[2Jb", "a" + kFffd + "[2Jb"},
                      TextRow{"TitleSequence", "\x1b]0;x\x07", kFffd + "]0;x" + kFffd},
                      TextRow{"TabKept", "a\tb", "a\tb"},
                      TextRow{"LineEndsReplacedInOneLine", "a\r\nb", "a" + kFffd + kFffd + "b"},
                      TextRow{"Delete", "a\x7f", "a" + kFffd},
                      TextRow{"C1Csi",
                              "a\xC2\x9B"
                              "b",
                              "a" + kFffd + "b"},
                      TextRow{"NoBreakSpaceKept",
                              "a\xC2\xA0"
                              "b",
                              "a\xC2\xA0"
                              "b"},
                      TextRow{"InvalidUtf8", "\x9b", kFffd}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(TerminalTextLog, KeepsTheLineEndsOfTheLogOnly) {
    EXPECT_EQ(TerminalText("a ...\x1b 1\r\nb\rc\n", true),
              "a ..." + kFffd + " 1\r\nb" + kFffd + "c\n");
}

// The one-pass conversion against its definition: valid UTF-8 first, then every control
// character of the valid text replaced; over random bytes rich in the bytes that matter.
TEST(TerminalTextDefinition, AgreesWithValidUtf8ThenControlsReplaced) {
    auto byDefinition = [](std::string_view bytes, bool keepLineEnds) {
        const std::string valid = ValidUtf8(bytes);
        std::string out;
        for (std::size_t i = 0; i < valid.size(); ++i) {
            const auto c = static_cast<unsigned char>(valid[i]);
            const bool lineEnd =
                keepLineEnds &&
                (c == '\n' || (c == '\r' && i + 1 < valid.size() && valid[i + 1] == '\n'));
            if ((c < 0x20 && c != '\t' && !lineEnd) || c == 0x7F) {
                out += kFffd;
            } else if (c == 0xC2 && i + 1 < valid.size() &&
                       static_cast<unsigned char>(valid[i + 1]) <= 0x9F) {
                out += kFffd;
                ++i;
            } else {
                out.push_back(valid[i]);
            }
        }
        return out;
    };
    const unsigned char alphabet[] = {'a',  ' ',  '\t', '\r', '\n', 0x1B, 0x7F, 0x80, 0x9B, 0xA0,
                                      0xBF, 0xC2, 0xD0, 0xE0, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0x00};
    for (const std::string& bytes : RandomTexts(12345, 15, [&](std::uint32_t random) {
             return static_cast<char>(alphabet[(random >> 16) % std::size(alphabet)]);
         })) {
        for (const bool keepLineEnds : {false, true}) {
            ASSERT_EQ(TerminalText(bytes, keepLineEnds), byDefinition(bytes, keepLineEnds))
                << ::testing::PrintToString(bytes) << " keepLineEnds=" << keepLineEnds;
        }
    }
}

// The keyword printer's one pass against the two conversions it stands for, over random
// engine text: every byte value, CR and LF in all their neighbourhoods.
TEST(EngineTextForTerminal, AgreesWithUtf8ThenTerminalText) {
    // Half the bytes CR, LF or a letter, so line ends meet each other often.
    for (const std::string& bytes : RandomTexts(777, 31, [](std::uint32_t random) {
             const unsigned pick = random >> 24;
             return pick < 40    ? '\r'
                    : pick < 80  ? '\n'
                    : pick < 128 ? 'a'
                                 : static_cast<char>(random >> 16);
         })) {
        for (const bool keepLineEnds : {false, true}) {
            ASSERT_EQ(EngineTextForTerminal(bytes, keepLineEnds),
                      TerminalText(Windows1251ToUtf8(bytes), keepLineEnds))
                << ::testing::PrintToString(bytes) << " keepLineEnds=" << keepLineEnds;
        }
    }
    // Long runs of bytes that stand for themselves (printable ASCII, LF) broken now and then
    // by any other byte, at every place within the blocks they are read in.
    for (const std::string& bytes : RandomTexts(4711, 70, [](std::uint32_t random) {
             const unsigned pick = random >> 24;
             return pick < 8    ? static_cast<char>(random >> 16)
                    : pick < 24 ? '\n'
                    : pick < 26 ? '\r'
                                : static_cast<char>(0x20 + (random >> 16) % 0x5F);
         })) {
        for (const bool keepLineEnds : {false, true}) {
            ASSERT_EQ(EngineTextForTerminal(bytes, keepLineEnds),
                      TerminalText(Windows1251ToUtf8(bytes), keepLineEnds))
                << ::testing::PrintToString(bytes) << " keepLineEnds=" << keepLineEnds;
        }
    }
}

}  // namespace
}  // namespace lze::cli
