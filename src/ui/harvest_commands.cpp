// The harvest commands: Go with a depth, From Web Pages and From Search Results. Each reads
// its input, runs the progress dialog, and shows the run's keywords.
#include <QMessageBox>

#include "engine/charset.h"
#include "ui/address_combo.h"
#include "ui/app.h"
#include "ui/browser_view.h"
#include "ui/enter_text_dialog.h"
#include "ui/harvest_bar.h"
#include "ui/harvesting_dialog.h"
#include "ui/main_frame.h"
#include "ui/site_report_dialog.h"
#include "ui/view_harvested_keywords_dialog.h"
#include "web/harvest_inputs.h"
#include "web/run_setup.h"

namespace lze {

// Each harvest command calls this first, so a depth typed but not yet committed is stored in the
// settings before anything reads it.
void CMainFrame::StoreDepth() {
    m_app.Set(&CSettingsRecord::iHarvestingLevel, m_pHarvestBar->Depth());
}

void CMainFrame::OnGo() {
    StoreDepth();
    const QString address = m_pHarvestBar->AddressCombo().Address();
    m_pHarvestBar->AddressCombo().Remember(address);
    // A depth of 0 means no harvest: the address, already remembered in the combo, just opens in
    // the browser view.
    if (m_app.Settings().iHarvestingLevel == 0) {
        m_pView->Navigate(address);
        return;
    }
    // The harvest bar's address is used as typed; what the code page lacks is
    // percent-encoded, not transliterated into another address.
    CHarvestingDialog dialog(m_app, *this);
    dialog.Run().AddRoot(AddressToWindows1251(address.trimmed().toStdString(), "utf-8"));
    RunHarvest(dialog);
}

void CMainFrame::OnHarvestFromWebPages() {
    StoreDepth();
    CEnterTextDialog input(
        m_app, m_app.Translate("Enter Web Page Addresses"),
        m_app.Translate("Enter web page urls one per line, then click OK button"), this);
    if (input.exec() != QDialog::Accepted) {
        return;
    }
    CHarvestingDialog dialog(m_app, *this);
    // Each address that SplitWebPageList finds in the converted text becomes a root of the same
    // run.
    for (const std::string& address :
         SplitWebPageList(AddressToWindows1251(input.Text().toStdString(), "utf-8"))) {
        dialog.Run().AddRoot(address);
    }
    RunHarvest(dialog);
}

void CMainFrame::OnHarvestFromSearchResults(ESearchEngine engine) {
    StoreDepth();
    const CSearchPrefix prefix = SearchPrefixFor(engine, m_app.Settings());
    // A non-empty error means this engine has no usable search prefix under the current settings.
    // The user is told before any keyword dialog opens.
    if (!prefix.error.empty()) {
        QMessageBox::critical(this, m_app.Translate(CLumoraZadozidEzerivuveApp::kTitle),
                              QString::fromStdString(prefix.error));
        return;
    }
    CEnterTextDialog input(m_app, m_app.Translate("Enter Keywords"),
                           m_app.Translate("Enter keywords one per line, then click OK button"),
                           this);
    if (input.exec() != QDialog::Accepted) {
        return;
    }
    CHarvestingDialog dialog(m_app, *this);
    // Every query of this run is sent with the same prefix, and each keyword line becomes one
    // query.
    dialog.Run().m_strSearchPrefix = prefix.prefix;
    for (const std::string& phrase :
         SplitKeywordList(Utf8ToWindows1251(input.Text().toStdString()))) {
        dialog.Run().AddQuery(phrase);
    }
    RunHarvest(dialog);
}

void CMainFrame::RunHarvest(CHarvestingDialog& dialog) {
    // The pointer is valid only while exec() runs, because the dialog belongs to the caller's
    // stack frame. It is cleared as soon as exec() returns.
    m_pRunDialog = &dialog;
    dialog.exec();
    m_pRunDialog = nullptr;
    // Closing the window stopped the run: there is nobody left to show its keywords to.
    if (!isVisible()) {
        return;
    }
    // The report is kept after this function returns so that OnSiteReport can show it again later.
    m_pLastReport = std::make_shared<const CSiteReport>(dialog.TakeReport());
    const std::vector<std::string_view> merged = MergedKeywords(*m_pLastReport);
    const StringList keywords(merged.begin(), merged.end());
    CViewHarvestingResultsDialog results(m_app, keywords, this);
    // When no page was harvested, the results dialog is given the counts of skipped and failed
    // pages.
    if (const CRunTally tally = dialog.Run().Tally(); tally.HarvestedNoPage()) {
        results.SayNoPageWasHarvested(tally.skipped, tally.failed);
    }
    // Here the site report opens with the results dialog as its parent. The connection ends when
    // results goes out of scope at the end of this function.
    connect(&results, &CViewHarvestingResultsDialog::siteReportAsked, this,
            [this, &results] { ShowSiteReport(results); });
    results.exec();
}

void CMainFrame::OnSiteReport() {
    // Before any run has finished there is no report, so the command does nothing.
    if (m_pLastReport) {
        ShowSiteReport(*this);
    }
}

void CMainFrame::ShowSiteReport(QWidget& parent) {
    CSiteReportDialog report(m_app, m_pLastReport, &parent);
    report.exec();
}

}  // namespace lze
