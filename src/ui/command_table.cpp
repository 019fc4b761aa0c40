/*
 * Turns command descriptions into shared QActions and builds menus and toolbars from them. Add
 * must run for a command before any menu or toolbar that names it is built, because the builders
 * look actions up by id and skip ids they don't know. Each action stores its id as data, and
 * Refresh uses it to find the command's rules. Each built menu runs Refresh on its own actions
 * when it is about to show.
 */
#include "ui/command_table.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include "ui/icons.h"

namespace lze {

// A command entry leaves menuText null; BuildMenu treats a non-null menuText as a sub-menu.
CMenuEntry Item(ECommand id) {
    return CMenuEntry{id, nullptr, nullptr, {}, false};
}

CMenuEntry Separator() {
    return CMenuEntry{{}, nullptr, nullptr, {}, true};
}

CMenuEntry Submenu(const char* menuText, const char* textKey, std::vector<CMenuEntry> entries) {
    return CMenuEntry{{}, menuText, textKey, std::move(entries), false};
}

CCommandTable::CCommandTable(TranslateFn translate, bool russian, QObject* parent)
    : QObject(parent), m_translate(std::move(translate)), m_bRussian(russian) {}

QString CCommandTable::MenuText(const char* menuText, const char* textKey) const {
    if (!m_bRussian) {
        return QString::fromUtf8(menuText);
    }
    // The translations carry no mnemonics; the first letter serves, so Alt and a letter
    // still open every menu.
    QString text = m_translate(textKey);
    return text.contains(QLatin1Char('&')) ? text : QStringLiteral("&") + text;
}

QAction* CCommandTable::Add(CCommand command) {
    auto* action = new QAction(MenuText(command.menuText, command.textKey), parent());
    // The object name, such as "command32811" for FromWebPages, lets tests find the action. The
    // data holds the id that Refresh and BuildMenu look up.
    action->setObjectName(QStringLiteral("command%1").arg(static_cast<int>(command.id)));
    action->setData(static_cast<int>(command.id));
    if (!command.shortcut.isEmpty()) {
        action->setShortcut(command.shortcut);
        action->setShortcutContext(Qt::WindowShortcut);
    }
    if (command.icon != nullptr) {
        action->setIcon(CommandIcon(command.icon));
    }
    // Tooltip and status tip drop the mnemonic markers, so "&Print..." gives "Print...". They are
    // set once here, so a later label from Refresh does not change them.
    const QString plain = QString(action->text()).remove(QLatin1Char('&'));
    action->setToolTip(plain);
    action->setStatusTip(plain);
    action->setCheckable(static_cast<bool>(command.checked));
    if (command.run) {
        // A checkable action flips its own mark on trigger; the rule is the truth, so it is
        // asked again after the command ran.
        connect(action, &QAction::triggered, this, [this, action, id = command.id] {
            // Looked up at trigger time by id, because the command itself is moved into m_commands
            // below.
            const CCommand& entry = m_commands.at(id);
            entry.run();
            Refresh({action});
        });
    }
    m_actions[command.id] = action;
    m_commands.emplace(command.id, std::move(command));
    // The first state comes from the rules, so toolbar buttons are right before any menu has
    // opened.
    Refresh({action});
    return action;
}

QAction* CCommandTable::Action(ECommand id) const {
    const auto found = m_actions.find(id);
    return found == m_actions.end() ? nullptr : found->second;
}

void CCommandTable::Refresh(const QList<QAction*>& actions) const {
    for (QAction* action : actions) {
        // Actions not made by Add carry no id in their data and are left as they are.
        if (action == nullptr || !action->data().isValid()) {
            continue;
        }
        const auto found = m_commands.find(static_cast<ECommand>(action->data().toInt()));
        if (found == m_commands.end()) {
            continue;
        }
        const CCommand& command = found->second;
        // Only rules that are set are applied; without an enabled rule, the action keeps its
        // current state.
        if (command.enabled) {
            action->setEnabled(command.enabled());
        }
        if (command.checked) {
            action->setChecked(command.checked());
        }
        if (command.label) {
            action->setText(command.label());
        }
    }
}

QMenu* CCommandTable::BuildMenu(const CMenuEntry& menu, QWidget* parent) const {
    auto* built = new QMenu(MenuText(menu.menuText, menu.textKey), parent);
    built->setObjectName(QStringLiteral("menu") + QString::fromUtf8(menu.textKey));
    // One group per menu, made at the first radio command, so every radio command of that menu
    // joins the same group even across separators.
    QActionGroup* radios = nullptr;
    for (const CMenuEntry& entry : menu.entries) {
        if (entry.separator) {
            built->addSeparator();
        } else if (entry.menuText != nullptr) {
            built->addMenu(BuildMenu(entry, built));
        } else if (QAction* action = Action(entry.id)) {
            if (m_commands.at(entry.id).radio) {
                if (radios == nullptr) {
                    radios = new QActionGroup(built);
                }
                radios->addAction(action);
            }
            built->addAction(action);
        }
    }
    // built->actions() also holds the sub-menus' own actions; they carry no id data, so Refresh
    // skips them, and each sub-menu refreshes itself when it opens.
    connect(built, &QMenu::aboutToShow, this, [this, built] { Refresh(built->actions()); });
    return built;
}

void CCommandTable::BuildMenuBar(QMenuBar& bar, const std::vector<CMenuEntry>& menus) const {
    for (const CMenuEntry& menu : menus) {
        bar.addMenu(BuildMenu(menu, &bar));
    }
}

void CCommandTable::BuildToolBar(QToolBar& bar, const std::vector<ECommand>& commands) const {
    for (const ECommand id : commands) {
        // Zero is used by no command, so it can mark a separator.
        if (id == kToolBarSeparator) {
            bar.addSeparator();
            continue;
        }
        QAction* action = Action(id);
        if (action == nullptr) {
            continue;
        }
        bar.addAction(action);
        if (QWidget* button = bar.widgetForAction(action)) {
            button->setAccessibleName(action->toolTip());
            button->setObjectName(QStringLiteral("toolButton%1").arg(static_cast<int>(id)));
        }
    }
}

}  // namespace lze
