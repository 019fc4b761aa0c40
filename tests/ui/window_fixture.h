// The window started as the program starts it, against a profile and data folder of its own,
// with helpers that wait for the browser and the harvest to settle.
#pragma once

#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "app/ini_profile_store.h"
#include "ui/app.h"
#include "ui/browser_view.h"
#include "ui/keyword_list_model.h"
#include "ui/main_frame.h"
#include "ui/results_dlg.h"

namespace lze::test {

class CWindowFixture {
  public:
    // The PageRank service the window asks: a test server, never the public one.
    explicit CWindowFixture(std::string pageRankHost) : m_pageRankHost(std::move(pageRankHost)) {}

    std::string ProfilePath() const { return m_dir.filePath("profile.ini").toStdString(); }

    // Profile values the window must find when it starts.
    void WriteProfileInt(const char* key, int value, const char* section = "Settings") const {
        CIniProfileStore(ProfilePath()).WriteInt(section, key, value);
    }

    void WriteProfileString(const char* key, const std::string& value,
                            const char* section = "Settings") const {
        CIniProfileStore(ProfilePath()).WriteString(section, key, value);
    }

    // The data folder: the word lists and the default autosave file.
    QString DataPath(const QString& file = {}) const {
        return m_dir.filePath(QStringLiteral("data/") + file);
    }
    QString TempPath(const QString& file) const { return m_dir.filePath(file); }

    bool Start(const QStringList& arguments = {}) {
        CIniProfileStore(ProfilePath()).WriteString("Settings", "sPageRankHost", m_pageRankHost);
        m_app = std::make_unique<CLumoraZadozidEzerivuveApp>(
            std::make_unique<CIniProfileStore>(ProfilePath()),
            m_dir.filePath("data").toStdString());
        m_app->m_showError = [this](const QString& message) { m_errors << message; };
        return m_app->InitInstance(arguments);
    }

    void Stop() { m_app.reset(); }

    CLumoraZadozidEzerivuveApp& App() const { return *m_app; }
    CMainFrame& Frame() const { return *m_app->MainFrame(); }
    CLumoraZadozidEzerivuveView& View() const { return Frame().View(); }
    CResultsDlg& Panel() const { return Frame().ResultsPanel(); }

    // The page at `url` has been loaded, harvested and listed.
    bool WaitForShownPage(const std::string& url, int timeoutMs = 20000) const {
        return QTest::qWaitFor(
            [&] {
                return !View().IsBusy() && Panel().Page().m_strPageUrl == url &&
                       !Panel().IsHarvesting() && Panel().CountLine() != QLatin1String("Loading");
            },
            timeoutMs);
    }

    QStringList ShownKeywords() const {
        QStringList texts;
        for (int row = 0; row < Panel().Keywords().rowCount(); ++row) {
            texts << Panel().Keywords().Text(row);
        }
        return texts;
    }

    QAction* Action(ECommand id) const { return Frame().Action(id); }

    // Opens (and closes) every menu that holds the action, so its rules are asked as when a
    // user opens it.
    void OpenMenusOf(QAction* action) const {
        for (QMenu* menu : Frame().menuBar()->findChildren<QMenu*>()) {
            if (menu->actions().contains(action)) {
                emit menu->aboutToShow();
            }
        }
    }

    QStringList m_errors;

  private:
    std::string m_pageRankHost;
    QTemporaryDir m_dir;
    std::unique_ptr<CLumoraZadozidEzerivuveApp> m_app;
};

}  // namespace lze::test
