/*
 * Builds the Network tab: one host row per entry of SearchEngines(), a PageRank host row, two
 * check boxes and a page-limit spin box, all in one form. Each search host edit is kept with its
 * engine and record field in m_searchHosts. SetUp copies the record in, and SetDefaults copies in
 * the engines' default hosts and a default-constructed record's values. Validate asks SearchHost
 * whether an entry would fall back to the default, and Apply writes the resulting hosts.
 */
#include "ui/setting_page_network.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include "ui/app.h"
#include "ui/control_names.h"
#include "web/harvest_inputs.h"

namespace lze {

namespace {

QString Utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The default PageRank host is whatever a freshly constructed record holds, so this tab and the
// record share one source for it.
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
        // Object names come from the engine name, e.g. an engine named "Example" gives
        // "exampleHostEdit".
        QLineEdit* edit = AddHostRow(*form, this, app.Translate("Search host of %1:").arg(name),
                                     name.toLower() + QStringLiteral("HostEdit"));
        // The placeholder shows the default host that an empty entry stands for.
        edit->setPlaceholderText(Utf8(info.defaultHost));
        // Each engine's settingsKey has to name a string field: std::get throws
        // std::bad_variant_access for any other field kind.
        m_searchHosts.push_back({edit, info.engine, std::get<StringField>(setting->field)});
    }
    m_pPageRankHost = AddHostRow(*form, this, app.Translate("PageRank host:"),
                                 QStringLiteral("pageRankHostEdit"));
    m_pPageRankHost->setPlaceholderText(QString::fromStdString(DefaultPageRankHost()));

    m_pSkipDeadHosts =
        new QCheckBox(app.Translate("Skip a host that gave no answer 3 times in a row"), this);
    Named(m_pSkipDeadHosts, "skipDeadHostsCheck", m_pSkipDeadHosts->text());
    form->addRow(m_pSkipDeadHosts);
    m_pObeyRobotsTxt = new QCheckBox(app.Translate("Obey the sites' robots.txt"), this);
    Named(m_pObeyRobotsTxt, "obeyRobotsCheck", m_pObeyRobotsTxt->text());
    form->addRow(m_pObeyRobotsTxt);
    m_pMaxPagesPerRun = new QSpinBox(this);
    m_pMaxPagesPerRun->setRange(0, 10'000'000);
    // The minimum 0 is shown as "no limit" instead of a number.
    m_pMaxPagesPerRun->setSpecialValueText(app.Translate("no limit"));
    auto* maxPagesLabel = new QLabel(app.Translate("Max Number of Pages Per Run:"), this);
    maxPagesLabel->setBuddy(m_pMaxPagesPerRun);
    Named(m_pMaxPagesPerRun, "maxPagesPerRunSpin", maxPagesLabel->text());
    form->addRow(maxPagesLabel, m_pMaxPagesPerRun);
}

void CSettingPageNetwork::SetUp() {
    const CSettingsRecord& settings = m_app.Settings();
    for (const CSearchHostEdit& host : m_searchHosts) {
        host.pEdit->setText(QString::fromStdString(settings.*host.field));
    }
    m_pPageRankHost->setText(QString::fromStdString(settings.sPageRankHost));
    m_pSkipDeadHosts->setChecked(settings.bSkipDeadHosts);
    m_pObeyRobotsTxt->setChecked(settings.bObeyRobotsTxt);
    // A negative stored limit is shown as 0, "no limit", and an OK then writes 0 back.
    m_pMaxPagesPerRun->setValue(std::max(0, settings.iMaxPagesPerRun));
}

void CSettingPageNetwork::SetDefaults() {
    for (const CSearchHostEdit& host : m_searchHosts) {
        // Default hosts come from the engine table, not from the record.
        host.pEdit->setText(Utf8(SearchEngine(host.engine).defaultHost));
    }
    m_pPageRankHost->setText(QString::fromStdString(DefaultPageRankHost()));
    const CSettingsRecord defaults;
    m_pSkipDeadHosts->setChecked(defaults.bSkipDeadHosts);
    m_pObeyRobotsTxt->setChecked(defaults.bObeyRobotsTxt);
    m_pMaxPagesPerRun->setValue(defaults.iMaxPagesPerRun);
}

std::optional<QString> CSettingPageNetwork::Validate() const {
    for (const CSearchHostEdit& host : m_searchHosts) {
        const QString text = host.pEdit->text().trimmed();
        // Empty entries pass: Apply turns them into the default host.
        if (text.isEmpty()) {
            continue;
        }
        bool fellBack = false;
        // Only the fellBack flag matters here; the returned host is dropped and Apply computes it
        // again.
        SearchHost(host.engine, text.toStdString(), &fellBack);
        if (fellBack) {
            const CSearchEngineInfo& info = SearchEngine(host.engine);
            // The first refused engine ends the check; the message names the entry, the engine,
            // the marker it needs and its default host.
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
    // Unlike the search hosts, the PageRank host gets no check: any non-empty text is stored
    // trimmed.
    m_app.Set(&CSettingsRecord::sPageRankHost,
              rankHost.isEmpty() ? DefaultPageRankHost() : rankHost.toStdString());
    m_app.Set(&CSettingsRecord::bSkipDeadHosts, m_pSkipDeadHosts->isChecked());
    m_app.Set(&CSettingsRecord::bObeyRobotsTxt, m_pObeyRobotsTxt->isChecked());
    m_app.Set(&CSettingsRecord::iMaxPagesPerRun, m_pMaxPagesPerRun->value());
}

}  // namespace lze
