// One page through the harvest pipeline on a worker thread: parameters in, the finished
// page state out through a queued signal. Nothing is shared with the window while it runs.
#pragma once

#include <QObject>
#include <QRunnable>
#include <memory>

#include "engine/harvest_settings.h"
#include "results/page_harvest.h"

namespace lze {

using PageHarvestPtr = std::shared_ptr<CPageHarvest>;

class CPageHarvestJob : public QObject, public QRunnable {
    Q_OBJECT
  public:
    CPageHarvestJob(quint64 ticket, CPageDelivery delivery, CHarvestSettings settings);
    void run() override;

  signals:
    // The receiver becomes the only owner of the page state.
    void Harvested(quint64 ticket, lze::PageHarvestPtr page, bool interactive);

  private:
    quint64 m_ticket;
    CPageDelivery m_delivery;
    CHarvestSettings m_settings;
};

}  // namespace lze

Q_DECLARE_METATYPE(lze::PageHarvestPtr)
