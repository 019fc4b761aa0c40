// The window's side of autosave: while it runs, each harvested page's record is appended to
// the file on a worker (the URL header asks the PageRank service), in the order the pages
// came. The first failure stops autosave and is reported once.
#pragma once

#include <QObject>
#include <QThreadPool>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/text.h"
#include "pipeline/autosave.h"

namespace lze {

class CLumoraZadozidEzerivuveApp;

class CAutosaveWriter : public QObject {
    Q_OBJECT
  public:
    CAutosaveWriter(CLumoraZadozidEzerivuveApp& app, QObject* parent = nullptr);
    ~CAutosaveWriter() override;

    bool IsRunning() const;
    // Stores the switch (and the file when one is given) and opens the file's writer.
    void Start(const QString& path = {});
    void Stop();

    // One page's record. checks: the check marks of a page shown in the browser (only
    // checked keywords are written); none for a page fetched by a run (all are written).
    // Texts are Windows-1251.
    void AppendPage(const std::string& url, const StringList& keywords,
                    std::optional<std::vector<bool>> checks);

    // The file while autosave runs, else null.
    std::shared_ptr<CAutosaveFile> File() const { return m_pFile; }

    // Waits for the records handed over so far.
    void WaitForWrites();

  signals:
    void Failed(const QString& message);

  private:
    // A failure stops autosave and is reported once.
    void OnWritten(const CAutosaveResult& result);

    CLumoraZadozidEzerivuveApp& m_app;
    std::shared_ptr<CAutosaveFile> m_pFile;
    QThreadPool m_writer;
};

}  // namespace lze
