// One PageRank query on a worker thread: the address in, the pane text out through a queued
// signal. A newer query cancels the one before it.
#pragma once

#include <QObject>
#include <QRunnable>
#include <QString>
#include <atomic>
#include <memory>
#include <string>

namespace lze {

class CPageRankJob : public QObject, public QRunnable {
    Q_OBJECT
  public:
    CPageRankJob(quint64 ticket, std::string address, std::string host, std::string userAgent,
                 std::shared_ptr<const std::atomic<bool>> cancel);
    void run() override;

  signals:
    // "   Page Rank : " followed by the rank ("0" when the service gave none).
    void Answered(quint64 ticket, const QString& text);

  private:
    quint64 m_ticket;
    std::string m_address;
    std::string m_host;
    std::string m_userAgent;
    std::shared_ptr<const std::atomic<bool>> m_cancel;
};

}  // namespace lze
