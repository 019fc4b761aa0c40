// The application object: the single root of the window program. It owns the settings
// record, the word lists and the interface language, and brings the window up in a fixed order.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "ui/app_settings.h"

namespace lze {

class CMainFrame;

class CLumoraZadozidEzerivuveApp {
  public:
    CLumoraZadozidEzerivuveApp();
    ~CLumoraZadozidEzerivuveApp();
    CLumoraZadozidEzerivuveApp(const CLumoraZadozidEzerivuveApp&) = delete;
    CLumoraZadozidEzerivuveApp& operator=(const CLumoraZadozidEzerivuveApp&) = delete;

    // Start-up: profile, language, word lists, settings, frame and view (which opens the
    // start page), then the first argument that is not an option as "http://" + argument.
    // `arguments` excludes the program name. Returns false when the program should end.
    bool InitInstance(const QStringList& arguments);

    // Every fixed on-screen text passes through here.
    QString Translate(const char* english) const;

    // Readers take the record as it stands; writers go through the Set functions, which
    // write the key at once.
    const CWindowSettings& Settings() const { return m_settings; }
    void SetHarvestingLevel(int level);
    void SetPopupsAllowed(bool allowed);
    void SetKeywordsCheckedByDefault(bool checked);

    CMainFrame* MainFrame() const { return m_pMainFrame.get(); }

    // The page that ships with the program; the window opens it first.
    static QString StartPageAddress();
    // The first argument that is not an option, or empty.
    static QString AddressArgument(const QStringList& arguments);

    static constexpr const char* kTitle = "Lumora Zadozid Ezerivuve";

  private:
    CWindowSettings m_settings;
    std::unique_ptr<CMainFrame> m_pMainFrame;
};

}  // namespace lze
