/*
 * Runs one page through CPageHarvest::OnPageLoaded on a pool thread and emits the filled state
 * with its ticket.
 */
#include "ui/page_harvest_job.h"

namespace lze {

CPageHarvestJob::CPageHarvestJob(quint64 ticket, CPageDelivery delivery, CHarvestSettings settings)
    : m_ticket(ticket), m_delivery(std::move(delivery)), m_settings(std::move(settings)) {
    // The pool deletes the job after run returns.
    setAutoDelete(true);
}

void CPageHarvestJob::run() {
    auto page = std::make_shared<CPageHarvest>();
    page->OnPageLoaded(m_delivery, m_settings);
    emit Harvested(m_ticket, std::move(page), m_delivery.interactive);
}

}  // namespace lze
