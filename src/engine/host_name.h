// Host names as the resolver sees them, for telling whether two addresses name one host.
#pragma once

#include <string>
#include <string_view>

namespace lze {

// The host (Windows-1251, as the engine holds addresses) in its ASCII form, lower-cased. A
// name with letters beyond ASCII, written as Windows-1251 letters or percent-encoded UTF-8,
// takes its IDNA form: "пример.рф", "ПРИМЕР.РФ" and "XN--E1AFMKFD.XN--P1AI" all give
// "xn--e1afmkfd.xn--p1ai". A name IDNA refuses is only lower-cased.
std::string CanonicalHostName(std::string_view host);

// An address's authority ([user@]host[:port]) with its host in canonical form; the user
// information and the port as written.
std::string CanonicalAuthority(std::string_view authority);

// Whether two hosts are one: CanonicalHostName of both is the same.
bool SameHostName(std::string_view a, std::string_view b);

}  // namespace lze
