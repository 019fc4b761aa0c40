/*
 * Appends each harvested page's record to the autosave file on a one-thread pool, while the on/off
 * switch and the file name live in the app's settings record. Start opens a shared file writer.
 * AppendPage copies what a record needs into a task for the pool. The task's result comes back to
 * OnWritten, which turns a failure into Stop and one Failed signal.
 */
#include "ui/autosave_writer.h"

#include "ui/app.h"
#include "ui/run_then_callback.h"
#include "web/run_page.h"
#include "web/run_setup.h"

namespace lze {

CAutosaveWriter::CAutosaveWriter(CLumoraZadozidEzerivuveApp& app, QObject* parent)
    : QObject(parent), m_app(app) {
    // One writer keeps the records in the order of their pages.
    m_writer.setMaxThreadCount(1);
}

CAutosaveWriter::~CAutosaveWriter() {
    m_writer.waitForDone();
}

bool CAutosaveWriter::IsRunning() const {
    return m_app.Settings().bAutosave;
}

void CAutosaveWriter::Start(const QString& path) {
    m_app.Set(&CSettingsRecord::bAutosave, true);
    if (!path.isEmpty()) {
        m_app.Set(&CSettingsRecord::sAutoSaveFileName, path.toStdString());
    }
    m_pFile = std::make_shared<CAutosaveFile>(m_app.Settings().sAutoSaveFileName);
}

void CAutosaveWriter::Stop() {
    m_app.Set(&CSettingsRecord::bAutosave, false);
    m_pFile.reset();
}

void CAutosaveWriter::AppendPage(const std::string& url, const StringList& keywords,
                                 std::optional<std::vector<bool>> checks) {
    if (!IsRunning() || !m_pFile) {
        return;
    }
    CFetchOptions options;
    // The settings are read here, on the calling thread, and the task works only from its copies.
    // Its own reference to the file keeps the file open even if Stop drops m_pFile first.
    RunThenCallback(
        m_writer, this,
        [file = m_pFile, recordUrls = m_app.Settings().bSaveURLToAutoSaveFile,
         rankOf = PageRankOf(m_app.Settings(), options), url, keywords,
         checks = std::move(checks)] {
            return AutosavePage(*file, recordUrls, rankOf, url, keywords,
                                checks ? &*checks : nullptr);
        },
        [this](const CAutosaveResult& result) { OnWritten(result); });
}

void CAutosaveWriter::OnWritten(const CAutosaveResult& result) {
    // A failure that arrives after Stop finds IsRunning false and is dropped, so each Start gives
    // at most one Failed.
    if (result.status != EAutosaveStatus::Failed || !IsRunning()) {
        return;
    }
    Stop();
    emit Failed(QString::fromStdString(result.message));
}

void CAutosaveWriter::WaitForWrites() {
    m_writer.waitForDone();
}

}  // namespace lze
