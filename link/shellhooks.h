#pragma once

#include <QString>

// What the link's shared procedures need of the main window, registered by the shell at start-up.
// Every member does nothing by default, so a shell (or a test) provides only what it has; callers
// accept a null pointer and then touch nothing.
class ShellHooks {
public:
    virtual ~ShellHooks() = default;

    // Status bar, panel 2: the link's mode ("ONLINE" or "OFFLINE").
    virtual void SetModePanelText(const QString& /*text*/) {}
    // View menu: the check marks of Online Data and Offline Data.
    virtual void SetViewOnlineChecked(bool /*checked*/) {}
    virtual void SetViewOfflineChecked(bool /*checked*/) {}

    // Program browser: the folder shown in its folder list, and the name of the file selected in
    // its file list (empty when none is selected).
    virtual QString BrowserFolder() const { return {}; }
    virtual QString BrowserSelectedFileName() const { return {}; }
};
