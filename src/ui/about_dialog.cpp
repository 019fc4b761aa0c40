/*
 * Builds the about box. Text assembles the content as plain text with a tab, line breaks and a CR;
 * the constructor turns that same text into HTML for a QTextBrowser, linking the README address,
 * dropping the tab and CR, and making the first line a heading. A link click closes the dialog and
 * hands the address to the caller's openLink; the Close button rejects it.
 */
#include "ui/about_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "ui/app.h"

namespace lze {

QString CAboutDialog::Text(const CLumoraZadozidEzerivuveApp& app) {
    const QString name = app.Translate(CLumoraZadozidEzerivuveApp::kTitle);
    // LZE_VERSION must expand to a string literal, since it is joined to its neighbours at compile
    // time.
    return QStringLiteral("\t") + name + QStringLiteral("\n") + name +
           QStringLiteral(" " LZE_VERSION "\n") +
           app.Translate("A keyword harvester for web pages and search results.") +
           QStringLiteral("\n") + app.Translate("Documentation: ") + QString::fromLatin1(kReadme) +
           QStringLiteral("\n\rPress Esc to close this window\n");
}

CAboutDialog::CAboutDialog(const CLumoraZadozidEzerivuveApp& app,
                           std::function<void(const QUrl&)> openLink, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("aboutDialog"));
    // The window title drops the "..." of the translated text; the accessible name set below keeps
    // it.
    setWindowTitle(
        QString(app.Translate("About Lumora Zadozid Ezerivuve...")).remove(QStringLiteral("...")));
    auto* icon = new QLabel(this);
    icon->setPixmap(windowIcon().pixmap(64, 64));
    auto* text = new QTextBrowser(this);
    text->setObjectName(QStringLiteral("aboutText"));
    // With link following off, a click only emits anchorClicked: the dialog is accepted, then the
    // address goes to openLink.
    text->setOpenLinks(false);
    connect(text, &QTextBrowser::anchorClicked, this, [this, openLink](const QUrl& url) {
        accept();
        openLink(url);
    });
    // Escaping comes first so the tags added below survive it; the README address holds no
    // character to escape, so it is still found verbatim.
    QString html = Text(app).toHtmlEscaped();
    html.replace(QString::fromLatin1(kReadme),
                 QStringLiteral("<a href=\"%1\">README</a>").arg(QString::fromLatin1(kReadme)));
    html.replace(QStringLiteral("\t"), QString()).replace(QStringLiteral("\r"), QString());
    const qsizetype firstBreak = html.indexOf(QLatin1Char('\n'));
    // The first line, the bare name once the tab is gone, becomes the heading; every later line
    // break becomes a <br>.
    html = QStringLiteral("<h2>") + html.left(firstBreak) + QStringLiteral("</h2>") +
           html.mid(firstBreak + 1).replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    text->setHtml(html);
    text->setAccessibleName(app.Translate("About Lumora Zadozid Ezerivuve..."));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(app.Translate("Close"));
    buttons->button(QDialogButtonBox::Close)->setAccessibleName(app.Translate("Close"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    layout->addWidget(text, 1);
    layout->addWidget(buttons);
    resize(420, 300);
}

}  // namespace lze
