// The about box: the program's name and version, where it comes from, and how to close it.
#pragma once

#include <QDialog>
#include <QUrl>
#include <functional>

namespace lze {

class CLumoraZadozidEzerivuveApp;

class CAboutDialog : public QDialog {
    Q_OBJECT
  public:
    // openLink: where the README link leads (the help window).
    CAboutDialog(const CLumoraZadozidEzerivuveApp& app, std::function<void(const QUrl&)> openLink,
                 QWidget* parent = nullptr);

    // The README that ships inside the program.
    static constexpr const char* kReadme = "qrc:/doc/README.txt";

    // The scrolling text as shown.
    static QString Text(const CLumoraZadozidEzerivuveApp& app);
};

}  // namespace lze
