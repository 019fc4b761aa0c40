// The about box: the program's name and version, where it comes from, and how to close it.
#pragma once

#include <QDialog>

namespace lze {

class CLumoraZadozidEzerivuveApp;

class CAboutDialog : public QDialog {
    Q_OBJECT
  public:
    CAboutDialog(const CLumoraZadozidEzerivuveApp& app, QWidget* parent = nullptr);

    // The scrolling text as shown.
    static QString Text(const CLumoraZadozidEzerivuveApp& app);
};

}  // namespace lze
