/*
 * Regroups deliveries of any size into 1,000-byte reads: whole reads are taken straight from the
 * input while nothing is pending, and partial ones gather in m_pending. Each read passes through
 * CommitRead, which stops collecting once the body is past the cap. Finish must follow the last
 * Append to commit a short last read.
 */
#include "fetch/body_collector.h"

#include <algorithm>

namespace lze {

bool CBodyCollector::Append(std::string_view bytes) {
    while (!bytes.empty() && !m_capReached) {
        if (m_pending.empty() && bytes.size() >= kReadChunkBytes) {
            CommitRead(bytes.substr(0, kReadChunkBytes));
            bytes.remove_prefix(kReadChunkBytes);
            continue;
        }
        const std::size_t take = std::min(kReadChunkBytes - m_pending.size(), bytes.size());
        m_pending.append(bytes.substr(0, take));
        bytes.remove_prefix(take);
        if (m_pending.size() == kReadChunkBytes) {
            CommitRead(m_pending);
            m_pending.clear();
        }
    }
    return !m_capReached;
}

void CBodyCollector::Finish() {
    if (!m_pending.empty() && !m_capReached) {
        CommitRead(m_pending);
    }
    m_pending.clear();
}

void CBodyCollector::CommitRead(std::string_view read) {
    // The read that finds the total already past the cap is dropped and ends the loop.
    if (m_body.size() > kReadCapBytes) {
        m_capReached = true;
        return;
    }
    m_body.append(read);
}

}  // namespace lze
