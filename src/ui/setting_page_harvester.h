// The harvesting tab: what a page is read for, the limits of the harvest and the two word
// lists. Its caption is the translation of "Vuridediv".
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "app/settings_fields.h"
#include "ui/setting_page.h"

class QCheckBox;
class QSpinBox;

namespace lze {

class CLumoraZadozidEzerivuveApp;

class CSettingPageHarvester : public CSettingPage {
    Q_OBJECT
  public:
    explicit CSettingPageHarvester(CLumoraZadozidEzerivuveApp& app, QWidget* parent = nullptr);

    // Also reads both word lists from their files again, so the editors start from what the
    // files hold now.
    void SetUp() override;
    // Every switch on and the three counts at their defaults; the lengths and word lists stay.
    void SetDefaults() override;
    void Apply() override;
    // The edited texts into the lists and their files; called after every key is written.
    void ApplyWordLists();

    const QString& StopWordsText() const { return m_strStopWords; }
    const QString& FiltersText() const { return m_strFilters; }

    // The word-list editor: the edited text, or nullopt when the user cancels. Replaceable so
    // that a test need not drive the modal editor.
    std::function<std::optional<QString>(bool stopWords, const QString& text)> m_editWordList;

  private:
    struct CNumber {
        QSpinBox* pSpin;
        IntField field;
        int nDefault;       // what Set Default puts in; below the range: left as it is
        bool bStoredShown;  // the stored value is inside the range, so the spin shows it
        bool bEdited;       // changed by the user or Set Default since set-up
    };

    void OnEditStopWords();
    void OnEditFilters();

    CLumoraZadozidEzerivuveApp& m_app;
    std::vector<std::pair<QCheckBox*, BoolField>> m_switches;
    std::vector<CNumber> m_numbers;
    QString m_strStopWords;
    QString m_strFilters;
};

}  // namespace lze
