# Writes a C++ source that holds the bytes of INPUT as a std::string_view named NAME
# (namespace lze). Run as: cmake -DINPUT=... -DOUTPUT=... -DNAME=... -P embed_text.cmake
file(READ "${INPUT}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
string(LENGTH "${hex}" hexLength)
math(EXPR size "${hexLength} / 2")
file(WRITE "${OUTPUT}.new"
"// Generated from ${INPUT}; do not edit.
#include <string_view>

namespace lze {
namespace {
constexpr char kBytes[] = {${bytes} '\\0'};
}  // namespace
extern const std::string_view ${NAME}(kBytes, ${size});
}  // namespace lze
")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
