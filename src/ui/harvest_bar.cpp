/*
 * Builds a toolbar that reads as a sentence: a label, the address combo, a label, the depth spin
 * box, a label and the Go button, added in that order. The depth box starts at the stored
 * harvesting level. Three inputs lead to the same GoRequested signal: a click on Go, the combo's
 * EnterPressed signal, and Return or Enter in the depth box, which the bar catches with its own
 * event filter. Depth() and SetDepth() only read and write the spin box, so the bar keeps no value
 * of its own.
 */
#include "ui/harvest_bar.h"

#include <QKeyEvent>
#include <QLabel>
#include <QSpinBox>
#include <QToolButton>

#include "ui/address_combo.h"
#include "ui/app.h"

namespace lze {

namespace {

// Each label gets a small margin on both sides so its text does not touch the widgets next to it.
QLabel* MakeLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setContentsMargins(6, 0, 4, 0);
    return label;
}

}  // namespace

CHarvestBar::CHarvestBar(const CLumoraZadozidEzerivuveApp& app, QWidget* parent)
    : QToolBar(app.Translate("Harvest from"), parent),
      m_pAddress(new CAddressCombo(this)),
      m_pDepth(new QSpinBox(this)),
      m_pGo(new QToolButton(this)) {
    setObjectName(QStringLiteral("harvestBar"));
    // A band of its own beside the toolbar: it moves, but stays docked at the top.
    setAllowedAreas(Qt::TopToolBarArea);
    setFloatable(false);

    m_pAddress->setObjectName(QStringLiteral("addressCombo"));
    m_pDepth->setObjectName(QStringLiteral("depthSpin"));
    // The range is set before the value, so a stored level above 10 shows as 10.
    m_pDepth->setRange(0, 10);
    m_pDepth->setValue(app.Settings().iHarvestingLevel);
    m_pGo->setObjectName(QStringLiteral("goButton"));
    m_pGo->setText(app.Translate("Go"));
    m_pGo->setToolTip(app.Translate("Go"));
    m_pGo->setAccessibleName(app.Translate("Go"));
    m_pAddress->setAccessibleName(app.Translate("Harvest from"));
    m_pDepth->setAccessibleName(app.Translate("clicks deep into the web site"));
    m_pGo->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    m_pGo->setIconSize(QSize(16, 16));
    m_pGo->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_pGo->setAutoRaise(true);

    addWidget(MakeLabel(app.Translate("Harvest from"), this));
    addWidget(m_pAddress);
    addWidget(MakeLabel(app.Translate("then dig"), this));
    addWidget(m_pDepth);
    addWidget(MakeLabel(app.Translate("clicks deep into the web site"), this));
    addWidget(m_pGo);

    connect(m_pGo, &QToolButton::clicked, this, &CHarvestBar::GoRequested);
    connect(m_pAddress, &CAddressCombo::EnterPressed, this, &CHarvestBar::GoRequested);
    // Who types a depth and presses Enter means Go, as in the address line.
    m_pDepth->installEventFilter(this);
}

// Return and Enter in the depth box are consumed by returning true, so the spin box never sees
// them. interpretText first commits the typed digits, so a slot that reads Depth() on GoRequested
// gets the new number. Every other event goes to the base filter.
bool CHarvestBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_pDepth && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            m_pDepth->interpretText();
            emit GoRequested();
            return true;
        }
    }
    return QToolBar::eventFilter(watched, event);
}

int CHarvestBar::Depth() const {
    // A half-typed number counts as what the spin shows.
    m_pDepth->interpretText();
    return m_pDepth->value();
}

void CHarvestBar::SetDepth(int depth) {
    m_pDepth->setValue(depth);
}

}  // namespace lze
