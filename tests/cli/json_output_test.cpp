// The one writer of lze's JSON: valid UTF-8 whatever the text, and nothing that steers a
// terminal, with the escapes the output has always had.
#include "cli/json_output.h"

#include <gtest/gtest.h>

namespace lze::cli {
namespace {

struct JsonRow {
    const char* name;
    std::string text;  // UTF-8 as the engine's conversion gives it, or any bytes
    std::string json;  // the string as written, quotes included
};

class JsonLineTest : public ::testing::TestWithParam<JsonRow> {};

TEST_P(JsonLineTest, WritesTheStringOnOneLine) {
    EXPECT_EQ(JsonLine(CJson(GetParam().text)), GetParam().json + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Rows, JsonLineTest,
    ::testing::Values(JsonRow{"QuoteAndBackslash", "a\"b\\c", "\"a\\\"b\\\\c\""},
                      JsonRow{"BackslashBeforeALetterStaysText", "\\b\\f", "\"\\\\b\\\\f\""},
                      JsonRow{"LineEndsAndTabShort", "\n\r\t", "\"\\n\\r\\t\""},
                      JsonRow{"BackspaceAndFormFeedAsCodes", "\b\f", "\"\\u0008\\u000c\""},
                      JsonRow{"OtherC0AsCodes", "\x01\x1b", "\"\\u0001\\u001b\""},
                      JsonRow{"DeleteAsCode", "a\x7f", "\"a\\u007f\""},
                      JsonRow{"C1AsCodes", "\xC2\x85\xC2\x9B", "\"\\u0085\\u009b\""},
                      JsonRow{"NoBreakSpaceKept", "\xC2\xA0", "\"\xC2\xA0\""},
                      JsonRow{"CyrillicKept", "\xD0\xBA\xD0\xBE\xD1\x82",
                              "\"\xD0\xBA\xD0\xBE\xD1\x82\""},
                      JsonRow{"InvalidUtf8Replaced",
                              "a\xFF"
                              "b",
                              "\"a\xEF\xBF\xBD"
                              "b\""}),
    [](const auto& row) { return std::string(row.param.name); });

// Texts longer than the escaping reads at a time: each character that needs an escape (and
// two that need none) at every place of one, with text on both sides.
TEST(JsonLine, EscapesAtEveryPlaceOfALongText) {
    const std::pair<std::string, std::string> kEscapes[] = {
        {"\x7f", "\\u007f"},      {"\xC2\x85", "\\u0085"},  {"\b", "\\u0008"},
        {"\f", "\\u000c"},        {"\\", "\\\\"},           {"\"", "\\\""},
        {"\xC2\xA0", "\xC2\xA0"}, {"\xD0\x96", "\xD0\x96"},
    };
    for (std::size_t place = 0; place <= 40; ++place) {
        for (const auto& [text, written] : kEscapes) {
            const std::string before(place, 'a');
            const std::string after(40 - place, 'b');
            EXPECT_EQ(JsonLine(CJson(before + text + after)),
                      "\"" + before + written + after + "\"\n")
                << "place " << place << " text '" << written << "'";
        }
    }
}

TEST(JsonLine, ObjectsKeepTheirMemberOrder) {
    const CJson run = {{"stopped", false}, {"keywords", JsonList({"b", "a"})}};
    EXPECT_EQ(JsonLine(run), "{\"stopped\":false,\"keywords\":[\"b\",\"a\"]}\n");
}

// A member written elsewhere joins the line as JsonLine would write it: one line, its record
// breaks dropped, DEL and C1 escaped, and the value it parses to has the member last.
TEST(JsonLineWithMember, AddsTheWrittenMemberOnTheSameLine) {
    const CJson run = {{"stopped", false}, {"keywords", CJson::array({"a"})}};
    const std::string member =
        "{\"keywords\":[\n{\"phrase\":\"x\xC2\x85y\\n\"},\n{\"phrase\":\"\x7f\"}\n]}";
    const std::string line = JsonLineWithMember(run, "report", member);
    ASSERT_EQ(line.back(), '\n');
    EXPECT_EQ(line.find('\n'), line.size() - 1);
    EXPECT_EQ(line,
              "{\"stopped\":false,\"keywords\":[\"a\"],\"report\":{\"keywords\":[{\"phrase\":"
              "\"x\\u0085y\\n\"},{\"phrase\":\"\\u007f\"}]}}\n");
    const CJson parsed = CJson::parse(line);
    EXPECT_EQ(parsed["report"]["keywords"][0]["phrase"], "x\xC2\x85y\n");
    EXPECT_EQ(JsonLineWithMember(CJson::object(), "r", "1"), "{\"r\":1}\n");
}

}  // namespace
}  // namespace lze::cli
