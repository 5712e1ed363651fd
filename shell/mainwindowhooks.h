#pragma once

#include "link/shellhooks.h"

#include <QString>

class QAction;
class QMdiArea;
class QMenu;

// What the other windows may use of the main window: its menu items and popup menus, its toolbar
// buttons, the MDI area that holds the child windows, and what the link's shared procedures need
// of it. Windows reach it through the application context, never through the main window's class.
class MainWindowHooks : public ShellHooks {
public:
    // A menu item, separator or menu by its control name ("mnuEditCopy", "mnuStatusTableItem(0)");
    // null for a name the main window does not have.
    virtual QAction* Action(const QString& control) const = 0;
    // A menu by its control name ("mnuStatusTable", "mnuTrendingPopup", "mnuFileListPopup").
    virtual QMenu* Menu(const QString& control) const = 0;
    // A button of Toolbar1 by its index, 1 to 18.
    virtual QAction* ToolButton(int index) const = 0;
    virtual QMdiArea* MdiArea() const = 0;

    // The status table's items of the main menu, shown and hidden together.
    virtual void ShowStatusTableItems(bool show) = 0;
    // Puts the current program at the top of the recent-program list.
    virtual void UpdateRecentFile() = 0;
};
