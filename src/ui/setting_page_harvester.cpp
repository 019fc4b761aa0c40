/*
 * Builds the harvesting tab from three tables (extraction switches, HTML tag switches, numeric
 * limits) and keeps editable copies of the stop-word and filter lists. The constructor pairs each
 * check box with its record field in m_switches and each spin box with its field in m_numbers.
 * SetUp loads the record and reloads both lists, Apply writes the switches and those numbers that
 * may be written, and ApplyWordLists hands the edited list texts to the app. The editors change
 * only m_strStopWords and m_strFilters, so Cancel discards list edits as well.
 */
#include "ui/setting_page_harvester.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include "ui/app.h"
#include "ui/control_names.h"
#include "ui/stop_words_dialog.h"

namespace lze {

namespace {

using R = CSettingsRecord;

struct CSwitch {
    const char* objectName;
    const char* label;
    bool translated;  // tag names are shown as they are written in HTML
    BoolField field;
};

const CSwitch kExtractSwitches[] = {
    {"metaTagsCheck", "Extract Keywords from Meta Tags", true,
     BoolField{&R::bShouldExtractKeywordsFromMetaTags}},
    {"htmlCheck", "Extract Keywords from HTML", true,
     BoolField{&R::bShouldExtractKeywordsFromHTML}},
    {"oneWordCheck", "Extract 1-Word Keywords", true, BoolField{&R::bShouldExtract1WordKeywords}},
    {"twoWordCheck", "Extract 2-Word Keywords", true, BoolField{&R::bShouldExtract2WordKeywords}},
    {"threeWordCheck", "Extract 3-Word Keywords", true, BoolField{&R::bShouldExtract3WordKeywords}},
};

const CSwitch kTagSwitches[] = {
    {"titleCheck", "<title>", false, BoolField{&R::bGrabTitle}},
    {"h1Check", "<h1>", false, BoolField{&R::bGrabH1}},
    {"h2Check", "<h2>", false, BoolField{&R::bGrabH2}},
    {"h3Check", "<h3>", false, BoolField{&R::bGrabH3}},
    {"h4Check", "<h4>", false, BoolField{&R::bGrabH4}},
    {"h5Check", "<h5>", false, BoolField{&R::bGrabH5}},
    {"altCheck", "<img alt=\"...\">", false, BoolField{&R::bGrabAlt}},
    {"tagTitleCheck", "<any_html_tag title=\"...\">", false, BoolField{&R::bGrabTagTitle}},
};

// Used as nDefault for the two length rows, which Set Default leaves at their current value.
constexpr int kKeep = -1;

struct CNumberRow {
    const char* objectName;
    const char* label;
    IntField field;
    int nMinimum;
    int nMaximum;
    int nDefault;
};

// A negative page maximum would never end the cut to size, and a frequency below 1 means
// nothing; the upper bounds are far beyond any page.
const CNumberRow kNumbers[] = {
    {"perSiteSpin", "Max Number of Processed &Urls Per Site : ",
     &R::iMaxNumberOfProcessedUrlsPerSite, 0, 1000000, 100},
    {"perPageSpin", "Max &Number of Harvested Keywords Per Page: ",
     IntField{&R::iMaxNumberOfHarvestedKeywordsPerPage}, 0, 1000000, 500},
    {"frequencySpin", "Min Zedidud Frequency: ", IntField{&R::iMinKeywordFrequency}, 1, 100000, 1},
    {"wordLengthSpin", "Max Kyewords Length:", IntField{&R::iMaxWordLength}, 1, 10000, kKeep},
    {"phraseLengthSpin", "Max Phrase Length:", IntField{&R::iMaxPhraseLength}, 1, 10000, kKeep},
};

}  // namespace

CSettingPageHarvester::CSettingPageHarvester(CLumoraZadozidEzerivuveApp& app, QWidget* parent)
    : CSettingPage(parent), m_app(app) {
    setObjectName(QStringLiteral("harvesterPage"));
    // The stopWords flag picks which list the same dialog edits; a rejected dialog gives nullopt.
    m_editWordList = [this](bool stopWords, const QString& text) -> std::optional<QString> {
        CStopWordsDialog dialog(m_app, stopWords, text, this);
        if (dialog.exec() != QDialog::Accepted) {
            return std::nullopt;
        }
        return dialog.Text();
    };

    auto addSwitch = [&](const CSwitch& entry, QWidget* owner) {
        auto* box = new QCheckBox(
            entry.translated ? app.Translate(entry.label) : QString::fromLatin1(entry.label),
            owner);
        Named(box, entry.objectName, box->text());
        m_switches.emplace_back(box, entry.field);
        return box;
    };

    auto* layout = new QVBoxLayout(this);
    for (const CSwitch& entry : kExtractSwitches) {
        layout->addWidget(addSwitch(entry, this));
    }

    auto* tagGroup = new QGroupBox(app.Translate("Grab HTML Tags"), this);
    tagGroup->setObjectName(QStringLiteral("grabTagsGroup"));
    auto* tagLayout = new QGridLayout(tagGroup);
    int index = 0;
    for (const CSwitch& entry : kTagSwitches) {
        // Four rows per column: the eight tags fill a 4 by 2 grid, e.g. index 5 (<h5>) goes to row
        // 1, column 1.
        tagLayout->addWidget(addSwitch(entry, tagGroup), index % 4, index / 4);
        ++index;
    }
    layout->addWidget(tagGroup);

    auto* numbers = new QFormLayout;
    for (const CNumberRow& row : kNumbers) {
        auto* spin = new QSpinBox(this);
        spin->setRange(row.nMinimum, row.nMaximum);
        auto* label = new QLabel(app.Translate(row.label), this);
        label->setBuddy(spin);
        Named(spin, row.objectName, label->text());
        numbers->addRow(label, spin);
        const std::size_t slot = m_numbers.size();
        // Starts with bStoredShown true and bEdited false; SetUp sets both again from the record.
        m_numbers.push_back({spin, row.field, row.nDefault, true, false});
        // The slot index is captured, not a pointer into m_numbers, because later push_back calls
        // may move the vector's elements.
        connect(spin, &QSpinBox::valueChanged, this,
                [this, slot] { m_numbers[slot].bEdited = true; });
    }
    layout->addLayout(numbers);

    auto* stopWords = new QPushButton(app.Translate("Edit Stop Words"), this);
    Named(stopWords, "editStopWordsButton", stopWords->text());
    auto* filters = new QPushButton(app.Translate("Filter"), this);
    Named(filters, "filterButton", filters->text());
    auto* listRow = new QHBoxLayout;
    listRow->addWidget(stopWords);
    listRow->addWidget(filters);
    listRow->addStretch(1);
    layout->addLayout(listRow);
    layout->addStretch(1);

    connect(stopWords, &QPushButton::clicked, this, &CSettingPageHarvester::OnEditStopWords);
    connect(filters, &QPushButton::clicked, this, &CSettingPageHarvester::OnEditFilters);
}

void CSettingPageHarvester::SetUp() {
    const CSettingsRecord& settings = m_app.Settings();
    for (const auto& [box, field] : m_switches) {
        box->setChecked(settings.*field);
    }
    for (CNumber& number : m_numbers) {
        const int stored = settings.*number.field;
        // Blocked so that loading the stored value is not counted as an edit by the valueChanged
        // handler.
        const QSignalBlocker quiet(number.pSpin);
        // The spin clamps a stored value outside its range; the clamped value is only shown.
        number.pSpin->setValue(stored);
        // E.g. a stored frequency of 0 against the minimum 1 shows 1, so bStoredShown is false
        // and, unless edited, Apply leaves the stored 0 alone.
        number.bStoredShown = number.pSpin->value() == stored;
        number.bEdited = false;
    }
    // The lists are read from their files afresh; a stop-word load failure is reported through the
    // app but set-up goes on.
    if (auto message = m_app.ReloadStopWords()) {
        m_app.m_showError(*message);
    }
    m_app.ReloadFilters();
    // These copies are what the editors change and what ApplyWordLists later writes.
    m_strStopWords = m_app.StopWordsText();
    m_strFilters = m_app.FiltersText();
}

void CSettingPageHarvester::SetDefaults() {
    for (const auto& [box, field] : m_switches) {
        box->setChecked(true);
    }
    for (CNumber& number : m_numbers) {
        if (number.nDefault != kKeep) {
            number.pSpin->setValue(number.nDefault);
            // Set explicitly because setValue emits valueChanged only on a change: a stored
            // frequency of 0 shown clamped as 1 would otherwise stay unedited, and Apply would
            // skip writing the default 1.
            number.bEdited = true;
        }
    }
}

void CSettingPageHarvester::Apply() {
    for (const auto& [box, field] : m_switches) {
        m_app.Set(field, box->isChecked());
    }
    for (const CNumber& number : m_numbers) {
        // A value is written only when the spin showed the stored value or it was changed, so an
        // out-of-range stored value survives an untouched OK.
        if (number.bStoredShown || number.bEdited) {
            m_app.Set(number.field, number.pSpin->value());
        }
    }
}

void CSettingPageHarvester::ApplyWordLists() {
    // A stop-word failure is shown, and the filters are still applied after it.
    if (auto message = m_app.ApplyEditedStopWords(m_strStopWords)) {
        m_app.m_showError(*message);
    }
    m_app.ApplyEditedFilters(m_strFilters);
}

void CSettingPageHarvester::OnEditStopWords() {
    // nullopt from a cancelled editor keeps the previous text.
    if (auto text = m_editWordList(true, m_strStopWords)) {
        m_strStopWords = *text;
    }
}

void CSettingPageHarvester::OnEditFilters() {
    if (auto text = m_editWordList(false, m_strFilters)) {
        m_strFilters = *text;
    }
}

}  // namespace lze
