// Reads structured values off the front of a fuzz input.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lze::fuzz {

class CFuzzInput {
  public:
    CFuzzInput(const std::uint8_t* data, std::size_t size)
        : m_rest(reinterpret_cast<const char*>(data), size) {}

    std::uint8_t Byte() {
        if (m_rest.empty()) {
            return 0;
        }
        auto b = static_cast<std::uint8_t>(m_rest.front());
        m_rest.remove_prefix(1);
        return b;
    }
    bool Flag() { return (Byte() & 1) != 0; }
    // Text up to the next LF (consumed), or all that is left.
    std::string Line() {
        std::size_t lf = m_rest.find('\n');
        std::string line(m_rest.substr(0, lf));
        m_rest.remove_prefix(lf == std::string_view::npos ? m_rest.size() : lf + 1);
        return line;
    }
    std::string Rest() {
        std::string rest(m_rest);
        m_rest = {};
        return rest;
    }

  private:
    std::string_view m_rest;
};

}  // namespace lze::fuzz
