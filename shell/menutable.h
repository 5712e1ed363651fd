#pragma once

#include <QKeySequence>
#include <QString>
#include <vector>

// The main window's menus, toolbar and status bar as data: the window builds itself from these
// tables, and the tests check what it built against the same tables.
struct MenuEntry {
    QString control;  // "mnuFileList(2)" for an element of a control array
    QString parent;   // empty for a top-level menu
    QString caption;  // "-" for a separator
    bool visible = true;
    bool enabled = true;
    bool checked = false;
    QKeySequence shortcut;
};

struct ToolButtonEntry {
    int index;  // 1-based, as the buttons are numbered
    QString key;
    QString toolTip;
    bool separator = false;
    bool visible = true;
    bool enabled = true;
};

struct PanelEntry {
    int index;  // 1-based
    QString key;
    QString designText;  // empty for the date and time panels, which the status bar fills itself
    QString tag;
    QString toolTip;
};

class MenuTable {
public:
    static const std::vector<MenuEntry>& Menus();
    static const std::vector<ToolButtonEntry>& ToolButtons();
    static const std::vector<PanelEntry>& Panels();
};
