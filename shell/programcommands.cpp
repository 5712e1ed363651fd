/*
 * Carries out the program commands of the main window: choosing the current project file;
 * deleting, renaming, searching and monitoring it; and switching online or offline. Each command
 * works on ctx_.gCurrentKpfFile, which SelectProgramFile sets. Afterwards the commands restore
 * that file or take it again from the browser, and they call the routes to refresh the folder list
 * or request tools. When the main window is frmMDIMain, going online or offline goes through its
 * menu handlers; otherwise the communication flags are set here.
 */
#include "shell/programcommands.h"

#include "link/boardtable.h"
#include "link/utilities.h"
#include "platform/clock.h"
#include "platform/errorbox.h"
#include "platform/filedialogs.h"
#include "platform/installfolder.h"
#include "platform/messageboxes.h"
#include "platform/textinput.h"
#include "shell/appcontext.h"
#include "shell/frmmdimain.h"
#include "shell/programfileset.h"
#include "shell/programrename.h"
#include "shell/programrepair.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QTimer>

namespace {

const QString kProjectExtension = QStringLiteral("kpf");
const QString kRenameTitle = QStringLiteral("File Rename");
constexpr int kSearchSliceMs = 50;
constexpr int kSpawnMonitor = 1;
constexpr int kSpawnSearch = 6;
constexpr int kResultsButton = 7;

// The board codes of controller programs, which the programming tools can search.
bool Searchable(int code)
{
    // Accepts codes within the board table's range except PLS boards. For a PLS code SearchProgram
    // stops after its spawn request.
    return code >= BoardTable::kFirstCode && code <= BoardTable::kLastCode && !BoardTable::IsPLS(code);
}

}  // namespace

ProgramCommands::ProgramCommands(AppContext& context, CommandRoutes& routes) : ctx_(context), routes_(routes)
{
}

bool ProgramCommands::IsProjectFile(const QString& path)
{
    const QFileInfo file(path);
    // The suffix is compared without regard to case, so "a.KPF" and "a.kpf" both count; an empty
    // path or a folder does not.
    return !path.isEmpty() && file.isFile() && file.suffix().compare(kProjectExtension, Qt::CaseInsensitive) == 0;
}

bool ProgramCommands::CurrentIsProgram() const
{
    return IsProjectFile(ctx_.gCurrentKpfFile);
}

QWidget* ProgramCommands::DialogParent() const
{
    return ctx_.mainWindow ? ctx_.mainWindow->MdiArea()->window() : nullptr;
}

void ProgramCommands::UpdateCommMode()
{
    Utilities::UpdateCommMode(ctx_.gRSComm, ctx_.gMSComm, ctx_.mainWindow);
}

void ProgramCommands::GoOnline()
{
    // frmMDIMain's own handler is used when available. Otherwise the flags are set directly and
    // UpdateCommMode refreshes the display from them.
    if (auto* main = dynamic_cast<frmMDIMain*>(ctx_.mainWindow)) {
        main->mnuViewOnline_Click();
        return;
    }
    ctx_.gRSComm.OnlineMode = true;
    ctx_.gRSComm.CommError = false;
    UpdateCommMode();
}

void ProgramCommands::GoOffline()
{
    if (auto* main = dynamic_cast<frmMDIMain*>(ctx_.mainWindow)) {
        main->mnuViewOffline_Click();
        return;
    }
    ctx_.gRSComm.OnlineMode = false;
    UpdateCommMode();
}

void ProgramCommands::ClosingSteps()
{
    // The folder is read again before the list is refreshed around the current file. The current
    // file is then taken back from the browser's selection.
    routes_.dirDirList_Change();
    routes_.RefreshFileList(ctx_.gCurrentKpfFile);
    if (ctx_.mainWindow)
        ctx_.gCurrentKpfFile = Utilities::GetSelectedFile(ctx_.mainWindow);
    UpdateCommMode();
}

bool ProgramCommands::SelectProgramFile(bool withDialog, bool skipBoardType)
{
    QString path;
    if (withDialog) {
        if (!ctx_.fileDialogs)
            return false;
        FileDialogRequest request{.filter = QStringLiteral("Tavlin Files(*.kpf)")};
        // The dialog opens on the browser's selected file when that is a file, and otherwise on
        // the browser's folder.
        const QString selected = Utilities::GetSelectedFile(ctx_.mainWindow);
        if (QFileInfo(selected).isFile()) {
            request.fileName = selected;
            request.folder = QFileInfo(selected).absolutePath();
        } else {
            request.folder = routes_.BrowserFolder();
        }
        if (!request.folder.isEmpty())
            QDir::setCurrent(request.folder);
        path = ctx_.fileDialogs->Open(request);
        QCoreApplication::processEvents();
        if (path.isEmpty() || !QFileInfo(path).isFile())
            return false;
        // With skipBoardType a dialog pick returns without reading the board code. The path
        // without a dialog always reads it.
        if (skipBoardType) {
            ctx_.gCurrentKpfFile = path;
            return true;
        }
    } else {
        // A folder path (the browser's selection when no file is selected) names no program: its
        // "base name" would be the folder's, and its "files" those of the folder above.
        if (!CurrentIsProgram())
            return false;
        path = ctx_.gCurrentKpfFile;
    }
    ctx_.gRSComm.TargetboardType = Utilities::GetBoardCode(path);
    ctx_.gCurrentKpfFile = path;
    return true;
}

void ProgramCommands::DeleteProgram(bool withDialog)
{
    // Restored if the user declines the delete.
    const QString kept = ctx_.gCurrentKpfFile;
    if (!SelectProgramFile(withDialog, true))
        return;
    const ProgramFileSet program = ProgramFileSet::Of(QFileInfo(ctx_.gCurrentKpfFile).absoluteFilePath());
    if (ctx_.boxes.Show(QStringLiteral("Confrim File Delete"),
                        QStringLiteral("Are you sure you want to delete Tavlin Program '") + program.BaseName()
                            + QStringLiteral("'?"),
                        BoxIcon::Question, BoxButtons::YesNo)
        != BoxAnswer::Yes) {
        ctx_.gCurrentKpfFile = kept;
        return;
    }
    // The browser row is read before deleting, so the selection can be put back afterwards.
    const int position = routes_.BrowserFileIndex();
    // Its own files: "p.kpf" beside "P.KPF" is another program, and so are the files it names.
    for (const QString& path : program.OwnPaths()) {
        QFile file(path);
        // The first failure stops the deletion: the files before it are gone and the rest remain,
        // and the browser is still refreshed.
        if (!file.remove()) {
            FileResult failure = TextFile::Failure(file);
            ErrorBox::Show(ctx_.boxes, QStringLiteral("File Delete"), failure.errorNumber,
                           failure.description + QStringLiteral(": ") + path, BoxIcon::Information, BoxButtons::Ok);
            break;
        }
    }
    routes_.dirDirList_Change();
    // The same row, or the last when the list got shorter; with no row selected before, none after.
    const int count = routes_.BrowserFileCount();
    // For example, with row 5 selected and 4 files left, row 3 is selected.
    if (position >= 0 && count > 0)
        routes_.SelectBrowserFile(qMin(position, count - 1));
    if (ctx_.mainWindow)
        ctx_.gCurrentKpfFile = Utilities::GetSelectedFile(ctx_.mainWindow);
}

void ProgramCommands::RenameProgram(bool withDialog)
{
    if (!SelectProgramFile(withDialog, true) || !ctx_.textInput)
        return;
    // A program that an earlier replace or rename left half-done is made whole first; a rename
    // finished then has moved it.
    const QString repaired = ProgramRepair::Check(ctx_.boxes, ctx_.gCurrentKpfFile).projectFile;
    if (!QFileInfo(repaired).isFile()) {
        routes_.dirDirList_Change();
        return;
    }
    ctx_.gCurrentKpfFile = repaired;
    const std::optional<QString> answer =
        ctx_.textInput->Ask(QStringLiteral("Rename"), QStringLiteral("Please enter new program name."), QString());
    // Cancelling, or an empty answer, ends the command without a message.
    if (!answer || answer->isEmpty())
        return;
    const QString newName = *answer;
    if (!ProgramRename::ValidName(newName)) {
        ctx_.boxes.Show(kRenameTitle,
                        QStringLiteral("A program name may not be \".\" or \"..\", nor hold a folder, a control "
                                       "character or any of these characters:\r\n\\ / : * ? \" < > |"),
                        BoxIcon::Information, BoxButtons::Ok);
        return;
    }
    const ProgramFileSet program = ProgramFileSet::Of(QFileInfo(ctx_.gCurrentKpfFile).absoluteFilePath());
    // The files of the new name too: a half-done step there would otherwise stand in the way.
    ProgramRepair::Check(ctx_.boxes, QDir(program.Folder()).filePath(newName + QLatin1Char('.') + kProjectExtension));
    ProgramRename rename(program, newName);
    if (rename.LongName())
        ctx_.boxes.Show(kRenameTitle, QStringLiteral("Only 'Short' file names will be used.   "), BoxIcon::Information,
                        BoxButtons::Ok);
    const QString inTheWay = rename.TargetInTheWay();
    if (!inTheWay.isEmpty()) {
        ctx_.boxes.Show(kRenameTitle,
                        QStringLiteral("Can not rename to existing file.   ") + QDir::toNativeSeparators(inTheWay),
                        BoxIcon::Information, BoxButtons::Ok);
        return;
    }
    const FileResult renamed = rename.Run();
    // Even after a failed run, the project file is taken when the rename produced one, and the
    // browser is refreshed.
    if (!renamed.ok)
        ErrorBox::Show(ctx_.boxes, kRenameTitle, renamed.errorNumber,
                       ProgramRepair::Described(renamed),
                       BoxIcon::Information, BoxButtons::Ok);
    if (!rename.ProjectFile().isEmpty() && QFileInfo(rename.ProjectFile()).isFile())
        ctx_.gCurrentKpfFile = rename.ProjectFile();
    routes_.dirDirList_Change();
    routes_.RefreshFileList(ctx_.gCurrentKpfFile);
}

void ProgramCommands::SearchProgram(bool withDialog, bool askVariable)
{
    if (!CurrentIsProgram())
        return;
    // The search tool is not started (the flags would only have told it what to ask); the search
    // goes on to wait for a result file that the tool, run by the user, writes.
    (void)withDialog;
    (void)askVariable;
    // The spawn request is made for every program, but the wait below happens only for searchable
    // boards.
    routes_.SpawnRequest(kSpawnSearch, ctx_.gCurrentKpfFile);
    if (!Searchable(Utilities::GetBoardCode(ctx_.gCurrentKpfFile)))
        return;
    const QFileInfo project(ctx_.gCurrentKpfFile);
    const QString folder = project.absolutePath();
    const QString wanted = ProgramFileSet::BaseNameOf(project.fileName()) + QStringLiteral(".gbl");
    const qint64 start = ctx_.clock.NowMs();
    for (;;) {
        // Looked up again each time: the tool may write it in any letter case.
        const QString results = QDir(folder).filePath(InstallFolder::SpellingOnDisk(folder, wanted));
        if (QFileInfo(results).isFile())
            break;
        // A monotonic clock: a wait across midnight still ends.
        if (ctx_.clock.NowMs() - start > kSearchWaitMs) {
            ctx_.boxes.Show(QStringLiteral("Pelvan"), QStringLiteral("File Not Found ") + results, BoxIcon::Information,
                            BoxButtons::Ok);
            return;
        }
        // Between checks a nested event loop runs for 50 ms, keeping the window responsive. The
        // timeout can be noticed up to one slice after kSearchWaitMs.
        QEventLoop loop;
        QTimer::singleShot(kSearchSliceMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // Once the file is found, the search-results menu item and toolbar button 7 are made available
    // before mode 1 displays the results.
    if (ctx_.mainWindow) {
        if (QAction* item = ctx_.mainWindow->Action(QStringLiteral("mnuViewSearchResults")))
            item->setVisible(true);
        if (QAction* button = ctx_.mainWindow->ToolButton(kResultsButton))
            button->setEnabled(true);
    }
    routes_.DisplayResults(1);
}

void ProgramCommands::MonitorProgramOnline()
{
    // An online session is ended before the monitor request is made.
    if (ctx_.gRSComm.OnlineMode)
        GoOffline();
    routes_.SpawnRequest(kSpawnMonitor, ctx_.gCurrentKpfFile);
}
