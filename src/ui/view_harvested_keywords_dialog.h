// "View Harvested Keywords": every keyword of a finished run, one per line, editable, to
// copy or save.
#pragma once

#include <QDialog>

#include "engine/text.h"

class QLabel;
class QPlainTextEdit;

namespace lze {

class CLumoraZadozidEzerivuveApp;

class CViewHarvestingResultsDialog : public QDialog {
    Q_OBJECT
  public:
    // keywords in the engine's code page, in the order to show.
    CViewHarvestingResultsDialog(const CLumoraZadozidEzerivuveApp& app, const StringList& keywords,
                                 QWidget* parent = nullptr);

    QString CountLine() const;
    // The run tried pages and had none: the count line says so, not "0 ... harvested".
    void SayNoPageWasHarvested(int skipped, int failed);
    QPlainTextEdit& Edit() const { return *m_pEdit; }
    // The edit's text as exported: one keyword per line, each ending in CR LF.
    QString ExportText() const;

    void OnCopy();
    void OnSave();

  signals:
    // The "Site Report" button: the run's report, over this dialog.
    void siteReportAsked();

  private:
    const CLumoraZadozidEzerivuveApp& m_app;
    QLabel* m_pCountLine;
    QPlainTextEdit* m_pEdit;
};

}  // namespace lze
