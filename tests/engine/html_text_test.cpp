#include <gtest/gtest.h>

#include "engine/file_parser.h"

namespace lze {
namespace {

TEST(RemoveTags, LongUnclosedTagRemovesOpenerAndThousandAndOneBytes) {
    std::string text = "<" + std::string(2000, 'x');
    CFileParser::RemoveTags(text);
    EXPECT_EQ(text, std::string(999, 'x'));
}

}  // namespace
}  // namespace lze
