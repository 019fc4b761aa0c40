/*
 * Asks GetPageRank for one address on a pool thread and emits the pane text with its ticket. The
 * pool deletes the job once it is done.
 */
#include "ui/page_rank_job.h"

#include "web/fetch/page_rank.h"

namespace lze {

CPageRankJob::CPageRankJob(quint64 ticket, std::string address, std::string host,
                           std::string userAgent, std::shared_ptr<const std::atomic<bool>> cancel)
    : m_ticket(ticket),
      m_address(std::move(address)),
      m_host(std::move(host)),
      m_userAgent(std::move(userAgent)),
      m_cancel(std::move(cancel)) {
    setAutoDelete(true);
}

void CPageRankJob::run() {
    CFetchOptions options;
    options.userAgent = m_userAgent;
    // The job's shared_ptr keeps the flag alive for this raw pointer while the fetch runs.
    options.cancel = m_cancel.get();
    const std::string text = GetPageRank(m_address, false, m_host, options);
    emit Answered(m_ticket, QString::fromStdString(text));
}

}  // namespace lze
