// The read loop of a page fetch, fed with the bytes as the network delivers them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lze {

inline constexpr std::size_t kReadChunkBytes = 1000;
// Reading stops at the first chunk that arrives once more than this has been collected...
inline constexpr std::size_t kReadCapBytes = 9'998'000;
// ...so a page never holds more than this.
inline constexpr std::size_t kMaxPageBytes = kReadCapBytes + kReadChunkBytes;

// Counts the delivered bytes in 1,000-byte reads, as a reader asking for 1,000 bytes at a
// time would see them, and keeps each read while no more than the cap has been collected.
class CBodyCollector {
  public:
    // Returns false once the cap is reached: the transfer should end, the body is complete.
    bool Append(std::string_view bytes);
    // The end of the stream: a last short read still counts.
    void Finish();

    bool CapReached() const { return m_capReached; }
    const std::string& Body() const { return m_body; }
    std::string TakeBody() { return std::move(m_body); }

  private:
    void CommitRead(std::string_view read);

    std::string m_body;
    std::string m_pending;
    bool m_capReached = false;
};

}  // namespace lze
