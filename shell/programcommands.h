#pragma once

#include <QString>

class AppContext;
class CommandRoutes;
class QWidget;

// The main window's commands on a program file: choosing it, deleting, renaming and searching it,
// and the steps that bring the browser, the current program and the mode display back in line
// after a command. `withDialog` false: the command works on the current program, which must then
// be an existing project file, or the command does nothing.
class ProgramCommands {
public:
    static constexpr qint64 kSearchWaitMs = 100000;

    ProgramCommands(AppContext& context, CommandRoutes& routes);

    // Chooses the program, with the open dialog or as the current program. `skipBoardType`: after
    // the dialog only gCurrentKpfFile is set, not the link's board. True when one was chosen.
    bool SelectProgramFile(bool withDialog, bool skipBoardType);
    void DeleteProgram(bool withDialog);
    void RenameProgram(bool withDialog);
    // Both flags reach only the tool request, which starts nothing.
    void SearchProgram(bool withDialog, bool askVariable);
    void MonitorProgramOnline();

    // An existing file with the project file's extension.
    static bool IsProjectFile(const QString& path);
    // The current program is one a command without dialog may work on.
    bool CurrentIsProgram() const;

    // As View > Online Data and View > Offline Data.
    void GoOnline();
    void GoOffline();
    void UpdateCommMode();
    // The browser shows the current program's folder again, its selection becomes the current
    // program, and the mode display follows the link.
    void ClosingSteps();
    QWidget* DialogParent() const;

private:
    AppContext& ctx_;
    CommandRoutes& routes_;
};
