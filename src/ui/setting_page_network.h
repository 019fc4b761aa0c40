// The Network tab: the host each search engine's searches go to, the PageRank host, and the
// limits that keep a run from waiting on dead hosts or crawling without end.
#pragma once

#include <vector>

#include "app/settings_fields.h"
#include "search/search_engines.h"
#include "ui/setting_page.h"

class QCheckBox;
class QLineEdit;
class QSpinBox;

namespace lze {

class CLumoraZadozidEzerivuveApp;

class CSettingPageNetwork : public CSettingPage {
    Q_OBJECT
  public:
    explicit CSettingPageNetwork(CLumoraZadozidEzerivuveApp& app, QWidget* parent = nullptr);

    void SetUp() override;
    void SetDefaults() override;
    // A search host must carry its engine's marker, or its result pages would not be
    // recognised; an empty entry stands for the default host.
    std::optional<QString> Validate() const override;
    void Apply() override;

  private:
    struct CSearchHostEdit {
        QLineEdit* pEdit;
        ESearchEngine engine;
        StringField field;
    };

    CLumoraZadozidEzerivuveApp& m_app;
    std::vector<CSearchHostEdit> m_searchHosts;
    QLineEdit* m_pPageRankHost;
    QCheckBox* m_pSkipDeadHosts;
    QCheckBox* m_pObeyRobotsTxt;
    QSpinBox* m_pMaxPagesPerRun;
};

}  // namespace lze
