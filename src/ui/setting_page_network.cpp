#include "ui/setting_page_network.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

#include "ui/app.h"
#include "ui/control_names.h"
#include "web/harvest_inputs.h"

namespace lze {

namespace {

QString Utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string DefaultPageRankHost() {
    return CSettingsRecord().sPageRankHost;
}

QLineEdit* AddHostRow(QFormLayout& form, QWidget* owner, const QString& labelText,
                      const QString& objectName) {
    auto* edit = new QLineEdit(owner);
    auto* label = new QLabel(labelText, owner);
    label->setBuddy(edit);
    Named(edit, objectName.toLatin1().constData(), labelText);
    edit->setClearButtonEnabled(true);
    form.addRow(label, edit);
    return edit;
}

}  // namespace

CSettingPageNetwork::CSettingPageNetwork(CLumoraZadozidEzerivuveApp& app, QWidget* parent)
    : CSettingPage(parent), m_app(app) {
    setObjectName(QStringLiteral("networkPage"));
    auto* form = new QFormLayout(this);
    for (const CSearchEngineInfo& info : SearchEngines()) {
        const CSettingField* setting = FindSettingField(info.settingsKey);
        const QString name = Utf8(info.name);
        QLineEdit* edit = AddHostRow(*form, this, app.Translate("Search host of %1:").arg(name),
                                     name.toLower() + QStringLiteral("HostEdit"));
        edit->setPlaceholderText(Utf8(info.defaultHost));
        m_searchHosts.push_back({edit, info.engine, std::get<StringField>(setting->field)});
    }
    m_pPageRankHost = AddHostRow(*form, this, app.Translate("PageRank host:"),
                                 QStringLiteral("pageRankHostEdit"));
    m_pPageRankHost->setPlaceholderText(QString::fromStdString(DefaultPageRankHost()));
}

void CSettingPageNetwork::SetUp() {
    const CSettingsRecord& settings = m_app.Settings();
    for (const CSearchHostEdit& host : m_searchHosts) {
        host.pEdit->setText(QString::fromStdString(settings.*host.field));
    }
    m_pPageRankHost->setText(QString::fromStdString(settings.sPageRankHost));
}

void CSettingPageNetwork::SetDefaults() {
    for (const CSearchHostEdit& host : m_searchHosts) {
        host.pEdit->setText(Utf8(SearchEngine(host.engine).defaultHost));
    }
    m_pPageRankHost->setText(QString::fromStdString(DefaultPageRankHost()));
}

std::optional<QString> CSettingPageNetwork::Validate() const {
    for (const CSearchHostEdit& host : m_searchHosts) {
        const QString text = host.pEdit->text().trimmed();
        if (text.isEmpty()) {
            continue;
        }
        bool fellBack = false;
        SearchHost(host.engine, text.toStdString(), &fellBack);
        if (fellBack) {
            const CSearchEngineInfo& info = SearchEngine(host.engine);
            return m_app
                .Translate(
                    "\"%1\" cannot be the search host of %2: it must be a host name (optionally "
                    "with :port) that contains \"%3\". Leave it empty for %4.")
                .arg(text, Utf8(info.name), Utf8(info.marker), Utf8(info.defaultHost));
        }
    }
    return std::nullopt;
}

void CSettingPageNetwork::Apply() {
    for (const CSearchHostEdit& host : m_searchHosts) {
        // Validated: SearchHost only lower-cases; an empty entry gives the default host.
        m_app.Set(host.field, SearchHost(host.engine, host.pEdit->text().trimmed().toStdString()));
    }
    const QString rankHost = m_pPageRankHost->text().trimmed();
    m_app.Set(&CSettingsRecord::sPageRankHost,
              rankHost.isEmpty() ? DefaultPageRankHost() : rankHost.toStdString());
}

}  // namespace lze
