// Page addresses on their way to the network. Inside the engine an address is Windows-1251
// text as typed or found on a page; the request line needs plain ASCII.
#pragma once

#include <string>
#include <string_view>

namespace lze {

inline constexpr std::string_view kDefaultSchemePrefix = "http://";

// True when the address starts with a scheme name followed by "://" ("https://", "HTTP://",
// "ftp://"); "localhost:8080/" and "www.site.ru" have none.
bool HasScheme(std::string_view address);

// Puts "http://" in front of an address without a scheme; returns whether it did.
bool EnsureScheme(std::string& address);

// The address as it goes on the wire: the host in UTF-8, the path and query with spaces,
// controls, unsafe characters and non-ASCII (as UTF-8) percent-encoded, existing %XX kept;
// the fragment, which is never sent, left out.
std::string ToWireAddress(std::string_view address);

}  // namespace lze
