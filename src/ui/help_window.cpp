#include "ui/help_window.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "ui/app.h"

namespace lze {

CHelpWindow::CHelpWindow(const CLumoraZadozidEzerivuveApp& app, QWidget* parent)
    : QDialog(parent), m_pBrowser(new QTextBrowser(this)) {
    setObjectName(QStringLiteral("helpWindow"));
    setWindowTitle(app.Translate("Help Contents"));
    // A window beside the main one, not a question to answer first.
    setModal(false);
    setSizeGripEnabled(true);
    m_pBrowser->setObjectName(QStringLiteral("helpText"));
    m_pBrowser->setAccessibleName(app.Translate("Help Contents"));
    // The documents' own anchors scroll and addresses of the web open in the web browser;
    // nothing else leaves the document shown.
    m_pBrowser->setOpenLinks(false);
    connect(m_pBrowser, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
        if (link.hasFragment() && link.adjusted(QUrl::RemoveFragment) == m_pBrowser->source()) {
            m_pBrowser->scrollToAnchor(link.fragment());
        } else if (link.scheme() == QLatin1String("http") ||
                   link.scheme() == QLatin1String("https")) {
            QDesktopServices::openUrl(link);
        }
    });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(app.Translate("Close"));
    buttons->button(QDialogButtonBox::Close)->setAccessibleName(app.Translate("Close"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pBrowser, 1);
    layout->addWidget(buttons);
    resize(640, 600);
}

void CHelpWindow::ShowDocument(const QUrl& document) {
    const QString path = document.path();
    const bool markdown =
        path.endsWith(QLatin1String(".txt")) || path.endsWith(QLatin1String(".md"));
    if (markdown) {
        // Its pictures do not travel inside the program: they would show as broken images.
        QFile file(QLatin1Char(':') + path);
        QString text =
            file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        static const QRegularExpression kPicture(QStringLiteral(R"(!\[[^\]]*\]\([^)]*\))"));
        text.remove(kPicture);
        m_pBrowser->setMarkdown(text);
    } else {
        m_pBrowser->setSource(document, QTextDocument::HtmlResource);
    }
    show();
    raise();
    activateWindow();
}

QUrl CHelpWindow::HelpContents(bool russian) {
    return QUrl(russian ? QStringLiteral("qrc:/help/help-ru.html")
                        : QStringLiteral("qrc:/help/help-en.html"));
}

}  // namespace lze
