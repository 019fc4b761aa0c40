// The window's commands: one QAction per command, made from one table, shared by the menu
// bar, the toolbar and the results panel's pop-up. Check marks, enabled states and live
// labels are rules that are asked again whenever a menu that shows the command opens.
#pragma once

#include <QKeySequence>
#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <vector>

#include "ui/command_ids.h"

class QAction;
class QMenu;
class QMenuBar;
class QToolBar;

namespace lze {

struct CCommand {
    ECommand id;
    // English text with its mnemonic, as the English menu shows it ("&Print...").
    const char* menuText;
    // The dictionary key of its text ("Print"); the Russian menu shows its translation.
    const char* textKey;
    QKeySequence shortcut = {};
    // An icon name of icons.h, or null.
    const char* icon = nullptr;
    std::function<void()> run = {};
    // Set: the command shows a check mark (a radio mark when `radio`).
    std::function<bool()> checked = {};
    // Set: the command is enabled only while this holds.
    std::function<bool()> enabled = {};
    // Set: the menu text is rebuilt from this when a menu opens.
    std::function<QString()> label = {};
    bool radio = false;
};

// A menu as data: an entry is a command, a separator, or a sub-menu with entries of its own.
struct CMenuEntry {
    ECommand id{};
    const char* menuText = nullptr;  // sub-menus only
    const char* textKey = nullptr;   // sub-menus only
    std::vector<CMenuEntry> entries;
    bool separator = false;
};
CMenuEntry Item(ECommand id);
CMenuEntry Separator();
CMenuEntry Submenu(const char* menuText, const char* textKey, std::vector<CMenuEntry> entries);

class CCommandTable : public QObject {
    Q_OBJECT
  public:
    using TranslateFn = std::function<QString(const char*)>;
    // `russian`: menu texts are the translations, each given its first letter as mnemonic.
    CCommandTable(TranslateFn translate, bool russian, QObject* parent);

    QAction* Add(CCommand command);
    QAction* Action(ECommand id) const;
    // Check marks, enabled states and labels of these actions from their rules.
    void Refresh(const QList<QAction*>& actions) const;

    // The shown text of a menu or command.
    QString MenuText(const char* menuText, const char* textKey) const;

    // Factories: every menu refreshes its own commands when it opens.
    QMenu* BuildMenu(const CMenuEntry& menu, QWidget* parent) const;
    void BuildMenuBar(QMenuBar& bar, const std::vector<CMenuEntry>& menus) const;
    // Null entries are separators. Icon-only buttons carry the command text as tooltip and
    // accessible name.
    void BuildToolBar(QToolBar& bar, const std::vector<ECommand>& commands) const;

    // In a toolbar list: a separator.
    static constexpr ECommand kToolBarSeparator = static_cast<ECommand>(0);

  private:
    TranslateFn m_translate;
    bool m_bRussian;
    std::map<ECommand, QAction*> m_actions;
    std::map<ECommand, CCommand> m_commands;
};

}  // namespace lze
