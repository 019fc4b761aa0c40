// Text files are UTF-8 on disk; inside the program their text is Windows-1251.
#pragma once

#include <string>
#include <string_view>

namespace lze {

// A valid UTF-8 file (a leading byte order mark dropped), and a UTF-16 file with its byte
// order mark (as Windows editors save "Unicode" text), are converted to Windows-1251; any
// other file is taken as Windows-1251 as it stands, so files of older versions keep working.
std::string FileTextToWindows1251(std::string_view fileBytes);

// The same file's text as UTF-8: UTF-8 as it stands (a leading byte order mark dropped),
// UTF-16 converted, any other file converted from Windows-1251.
std::string FileTextToUtf8(std::string_view fileBytes);

// Windows-1251 text as the bytes of a UTF-8 file (no byte order mark).
std::string Windows1251ToFileText(std::string_view cp1251);

}  // namespace lze
