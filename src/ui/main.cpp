// lumora-zadozid-ezerivuve: the window program.
#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <QWebEngineView>
#include <cstdio>

#include "ui/app.h"
#include "ui/browser_view.h"
#include "ui/main_frame.h"
#include "ui/results_dlg.h"

namespace {

// Hidden option for the documentation: "--screenshot FILE" saves the window once the page
// on display has been harvested and has stood still for a moment, then quits.
void SaveScreenshotWhenSettled(lze::CMainFrame& frame, const QString& file) {
    auto* poll = new QTimer(&frame);
    auto quietTicks = std::make_shared<int>(0);
    auto ticks = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, &frame, [&frame, file, poll, quietTicks, ticks] {
        const bool settled = !frame.View().IsBusy() && !frame.ResultsPanel().IsHarvesting() &&
                             !frame.ResultsPanel().IsLoading();
        *quietTicks = settled ? *quietTicks + 1 : 0;
        if (*quietTicks < 6 && ++*ticks < 120) {
            return;
        }
        poll->stop();
        // The screen grab shows the web content as drawn; a widget grab may not.
        QPixmap shot = frame.screen()->grabWindow(frame.winId());
        if (shot.isNull()) {
            shot = frame.grab();
        }
        if (!shot.save(file)) {
            std::fprintf(stderr, "Cannot save the screenshot to %s\n", qPrintable(file));
        }
        QApplication::quit();
    });
    poll->start(250);
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);

    QStringList arguments = QApplication::arguments().mid(1);
    QString screenshotFile;
    const int screenshotAt = arguments.indexOf(QStringLiteral("--screenshot"));
    if (screenshotAt >= 0 && screenshotAt + 1 < arguments.size()) {
        screenshotFile = arguments.at(screenshotAt + 1);
        arguments.remove(screenshotAt, 2);
    }

    lze::CLumoraZadozidEzerivuveApp app;
    if (!app.InitInstance(arguments)) {
        return 1;
    }
    if (!screenshotFile.isEmpty()) {
        SaveScreenshotWhenSettled(*app.MainFrame(), screenshotFile);
    }
    return QApplication::exec();
}
