/*
 * Carries out the commands that move a program or its data between computer and board. Most choose
 * or check the current program (ctx_.gCurrentKpfFile), ask through Confirm, hold off the poll with
 * a PollSuspension, put the link on-line through ProgramCommands and then run a modal window or a
 * progress-window job. An upload under the name of a program already on disk goes through a
 * StagedProgram: Place puts the board's files in, and GoOnWith then makes the current program
 * whichever project file is in place. Scope guards run the closing steps and reset upload state on
 * every way out, so an early return after a failure still cleans up.
 */
#include "shell/transfercommands.h"

#include "link/boardtable.h"
#include "link/datatransfer.h"
#include "link/frmdataxfr.h"
#include "link/frmdownloadprog.h"
#include "link/frmwaitdisplay.h"
#include "link/pollsuspension.h"
#include "link/programfiles.h"
#include "link/utilities.h"
#include "platform/errorbox.h"
#include "platform/filedialogs.h"
#include "platform/installfolder.h"
#include "platform/messageboxes.h"
#include "platform/textinput.h"
#include "pls/plsfilereader.h"
#include "shell/appcontext.h"
#include "shell/frmnewfile.h"
#include "shell/programcommands.h"
#include "shell/programfileset.h"
#include "shell/programrepair.h"
#include "shell/stagedprogram.h"

#include <QFileInfo>
#include <QScopeGuard>

#include <memory>
#include <optional>

namespace {

const QString kPLSDownloadTitle = QStringLiteral("PLS Download");
const QString kPLSUploadTitle = QStringLiteral("PLS Upload");
const QString kProgramUploadTitle = QStringLiteral("Program Upload");
// A starting address shorter than this, including the empty answer of a cancelled prompt, ends the
// data-file download before anything goes on-line.
constexpr int kShortestStartAddress = 3;

// The file beside the project file with another extension: the one on disk in whatever case,
// else the spelling given.
QString Beside(const QString& projectFile, const QString& extension)
{
    const QFileInfo project(projectFile);
    const QString folder = project.absolutePath();
    // For example, for "/data/Job.kpf" and "ldt", the name "Job.ldt" is looked up in "/data".
    return InstallFolder::Resolve(folder, ProgramFileSet::BaseNameOf(project.fileName()) + QLatin1Char('.') + extension);
}

QString BaseName(const QString& path)
{
    return ProgramFileSet::BaseNameOf(QFileInfo(path).fileName());
}

}  // namespace

TransferCommands::TransferCommands(AppContext& context, CommandRoutes& routes, ProgramCommands& program)
    : ctx_(context), routes_(routes), program_(program)
{
}

bool TransferCommands::Confirm(TransferQuestion::Kind kind)
{
    // Only Yes counts; No and Cancel both refuse. The title and text name the current program and
    // the model that its board code stands for.
    const QString& path = ctx_.gCurrentKpfFile;
    const QString model = BoardTable::TargetboardName(Utilities::GetBoardCode(path));
    return ctx_.boxes.Show(TransferQuestion::Title(kind, BaseName(path)), TransferQuestion::Text(kind, model),
                           BoxIcon::Information, BoxButtons::YesNoCancel)
           == BoxAnswer::Yes;
}

void TransferCommands::RunJob(int mode)
{
    // With no progress window, or none with a job registered for `mode`, this does nothing.
    if (ctx_.waitDisplay && ctx_.waitDisplay->HasJob(mode))
        ctx_.waitDisplay->ShowWaitDisplay(mode);
}

// ---- Program download and upload ----------------------------------------------------------

void TransferCommands::DownloadProgram(bool withDialog)
{
    // This return comes before the guard below exists, so no closing steps run when there is no
    // current program.
    if (!withDialog && !program_.CurrentIsProgram())
        return;
    RSComm& link = ctx_.gRSComm;
    // Declared first, so that it goes last: the poll comes back after the closing steps, on
    // every way out of the command.
    std::optional<PollSuspension> pollOff;
    const auto closing = qScopeGuard([this] { program_.ClosingSteps(); });
    if (!program_.SelectProgramFile(withDialog, false))
        return;
    link.DownloadFile(ctx_.gCurrentKpfFile);
    // An invalid program returns before the poll is held off; the closing steps still run.
    if (!link.ValidProgram())
        return;
    pollOff.emplace(ctx_.poll);
    program_.GoOnline();
    if (link.CommError)
        return;
    frmDownloadProg window(link, program_.DialogParent());
    window.SetTransferMode(frmDownloadProg::Download);
    window.exec();
}

void TransferCommands::UploadProgram()
{
    RSComm& link = ctx_.gRSComm;
    // Clears upload mode on every return, including the one where the dialog left it unset.
    const auto uploadEnds = qScopeGuard([&link] { link.InUploadMode = false; });
    std::unique_ptr<StagedProgram> staged;
    {
        frmNewFile dialog(ctx_, program_.DialogParent());
        dialog.SetNewFileMode(1);
        dialog.exec();
        // The staged program is taken out of the dialog before the dialog is destroyed, so it
        // lives to the end of the command. It may be null; then Place is never hooked and GoOnWith
        // leaves the current program alone.
        staged = dialog.TakeStagedProgram();
    }
    // Nothing is uploaded unless the link is in upload mode once the dialog has closed.
    if (!link.InUploadMode)
        return;
    // A program that an earlier replace or rename left half-done is made whole before it is
    // replaced again.
    if (staged)
        ProgramRepair::Check(ctx_.boxes, staged->CurrentProjectFile());
    if (BoardTable::IsPLS(Utilities::GetBoardCode(ctx_.gCurrentKpfFile))) {
        // PLSUpload runs GoOnWith and the closing steps itself, so the return skips the two calls
        // at the end.
        PLSUpload(staged.get());
        return;
    }
    std::optional<PollSuspension> pollOff;
    // A refused question still goes on to GoOnWith and the closing steps below.
    if (Confirm(TransferQuestion::Kind::ProgramUpload)) {
        pollOff.emplace(ctx_.poll);
        program_.GoOnline();
        link.UploadFile(ctx_.gCurrentKpfFile);
        if (staged) {
            // The link calls this hook with the files it read from the board. The raw pointer
            // stays valid because `staged` outlives the window.
            link.PlaceUpload = [this, program = staged.get()](const QList<ProgramFiles::Content>& files,
                                                              QString* note) {
                return Place(*program, kProgramUploadTitle, files, note);
            };
        }
        // Guards are undone in reverse order, so the hook is cleared after the transfer window
        // closes and before `staged` is destroyed.
        const auto unhook = qScopeGuard([&link] { link.PlaceUpload = nullptr; });
        frmDownloadProg window(link, program_.DialogParent());
        window.SetTransferMode(frmDownloadProg::Upload);
        window.exec();
    }
    GoOnWith(staged.get());
    program_.ClosingSteps();
}

bool TransferCommands::Place(StagedProgram& staged, const QString& title, const QList<FileContent>& files,
                             QString* note)
{
    const FileResult placed = staged.Place(files);
    if (!placed.ok) {
        // The box text says whether the old program was kept or which files are new and which old.
        ctx_.boxes.Show(title, staged.NotPlacedText(placed), BoxIcon::Critical, BoxButtons::Ok);
        return false;
    }
    // The old files that stayed are told in the box that says the upload is complete, or alone.
    const QString stayed = staged.StayedText();
    // The caller may show the text, empty or not, in its completion box; without a caller's note,
    // only a non-empty text gets a box of its own.
    if (note)
        *note = stayed;
    else if (!stayed.isEmpty())
        ctx_.boxes.Show(title, stayed, BoxIcon::Information, BoxButtons::Ok);
    return true;
}

void TransferCommands::GoOnWith(const StagedProgram* staged)
{
    // Without a staged program the current program is left unchanged.
    if (staged)
        ctx_.gCurrentKpfFile = staged->CurrentProjectFile();
}

// ---- Board data ---------------------------------------------------------------------------

void TransferCommands::TransferBoardData(int mode, bool withDialog)
{
    if (!withDialog && !program_.CurrentIsProgram())
        return;
    RSComm& link = ctx_.gRSComm;
    std::optional<PollSuspension> pollOff;
    const auto closing = qScopeGuard([this] { program_.ClosingSteps(); });
    if (!program_.SelectProgramFile(withDialog, false))
        return;
    const int code = Utilities::GetBoardCode(ctx_.gCurrentKpfFile);
    pollOff.emplace(ctx_.poll);
    // For a PLS program, mode 1 downloads and any other mode uploads.
    if (BoardTable::IsPLS(code)) {
        if (mode == 1)
            PLSDownload();
        else
            PLSUpload();
        return;
    }
    if (!Confirm(mode == 1 ? TransferQuestion::Kind::DataDownload : TransferQuestion::Kind::DataUpload))
        return;
    program_.GoOnline();
    if (link.CommError)
        return;
    // These shared request fields are what the data-range dialog reads; the data file is the
    // ".ldt" file beside the project file.
    ctx_.transfer.gBoardCode = code;
    ctx_.transfer.gXfrMode = mode;
    ctx_.transfer.gXfrFile = Beside(ctx_.gCurrentKpfFile, QStringLiteral("ldt"));
    frmDataXfr dialog(ctx_.transfer, ctx_.boxes, ctx_.gCurrentKpfFile, ctx_.waitDisplay, program_.DialogParent());
    dialog.exec();
}

void TransferCommands::DownloadDataFile()
{
    if (!ctx_.fileDialogs)
        return;
    FileDialogRequest dialog{.filter = QStringLiteral("Text Files(*.txt)")};
    // The dialog opens on the last chosen file while it still exists, else in the current
    // program's folder.
    if (QFileInfo(mLastDataFile).isFile()) {
        dialog.fileName = mLastDataFile;
        dialog.folder = QFileInfo(mLastDataFile).absolutePath();
    } else if (!ctx_.gCurrentKpfFile.isEmpty()) {
        dialog.folder = QFileInfo(ctx_.gCurrentKpfFile).absolutePath();
    }
    const QString chosen = ctx_.fileDialogs->Open(dialog);
    if (chosen.isEmpty())
        return;
    // The choice is remembered even when it is no longer a file.
    mLastDataFile = chosen;
    if (!QFileInfo(chosen).isFile())
        return;
    qint64 items = 0;
    // The request covers items 0 through the counted total; a file that cannot be counted gets an
    // error box and nothing more.
    const FileResult counted = DataTransfer::CountItems(chosen, &items);
    if (!counted.ok) {
        ErrorBox::Show(ctx_.boxes, QStringLiteral("Download Data File"), counted.errorNumber,
                       counted.description + QStringLiteral(": ") + chosen, BoxIcon::Information, BoxButtons::Ok);
        return;
    }
    TransferRequest& request = ctx_.transfer;
    request.gXfrMode = 3;
    request.gBoardCode = Utilities::GetBoardCode(ctx_.gCurrentKpfFile);
    request.gXfrFile = chosen;
    request.gXfrFrom = 0;
    request.gXfrTo = items;
    if (!ctx_.textInput)
        return;
    // A cancelled prompt becomes an empty string. The answer is upper-cased, so "1a0" is sent as
    // "1A0", while "1a" is too short and ends the command.
    const QString start = ctx_.textInput
                              ->Ask(QStringLiteral("Datafile Download"), QStringLiteral("Please Enter Starting Address."),
                                    QString())
                              .value_or(QString())
                              .toUpper();
    if (start.size() < kShortestStartAddress || !ctx_.waitDisplay)
        return;
    const PollSuspension pollOff(ctx_.poll);
    // Goes on-line only when the link is not already on-line.
    if (!ctx_.gRSComm.OnlineMode)
        program_.GoOnline();
    ctx_.waitDisplay->SetupFileDownload(start);
    ctx_.waitDisplay->ShowWaitDisplay(frmWaitDisplay::TransferData);
}

// ---- PLS ----------------------------------------------------------------------------------

bool TransferCommands::RefuseNonPLS(const QString& title)
{
    // True means the command was refused and a box has said why.
    if (BoardTable::IsPLS(Utilities::GetBoardCode(ctx_.gCurrentKpfFile)))
        return false;
    ctx_.boxes.Show(title,
                    QStringLiteral("Tavlin Program '") + BaseName(ctx_.gCurrentKpfFile)
                        + QStringLiteral("' is not a program for a PLS board."),
                    BoxIcon::Information, BoxButtons::Ok);
    return true;
}

void TransferCommands::DownloadToPLS(bool withDialog)
{
    if (withDialog) {
        // Only the dialog path checks the board type; without it, any current program goes
        // straight to PLSDownload.
        if (!program_.SelectProgramFile(true, false) || RefuseNonPLS(kPLSDownloadTitle))
            return;
    } else if (!program_.CurrentIsProgram()) {
        return;
    }
    PLSDownload();
}

void TransferCommands::UploadFromPLS(bool withDialog)
{
    if (withDialog) {
        if (!program_.SelectProgramFile(true, false) || RefuseNonPLS(kPLSUploadTitle))
            return;
        // Upload mode is cleared again by PLSUpload's guard. While it is set, PLSUpload skips
        // refreshing the timing window.
        ctx_.gRSComm.InUploadMode = true;
    } else if (!program_.CurrentIsProgram()) {
        return;
    }
    PLSUpload();
}

void TransferCommands::PLSDownload()
{
    RSComm& link = ctx_.gRSComm;
    if (!Confirm(TransferQuestion::Kind::PLSDownload))
        return;
    const PollSuspension pollOff(ctx_.poll);
    program_.GoOnline();
    if (link.CommError)
        return;
    RunJob(frmWaitDisplay::PLSDownload);
    // The timing window shows what the board now holds.
    if (link.CommError || !routes_.TimingVisible() || !ctx_.gFirstPassOnline)
        return;
    // A PLS file that cannot be read leaves the timing window as it was.
    if (!PLSFileReader::ReadPLSFileData(ctx_.gCurrentKpfFile, ctx_.gPLS, ctx_.boxes))
        return;
    RunJob(frmWaitDisplay::PLSUpload);
    if (!link.CommError)
        routes_.DisplayPLSChannels();
}

void TransferCommands::PLSUpload(StagedProgram* staged)
{
    RSComm& link = ctx_.gRSComm;
    // Runs on every exit, including a refused question: upload mode ends, the current program
    // becomes the placed one if any, and then the closing steps run.
    const auto ends = qScopeGuard([this, &link, staged] {
        link.InUploadMode = false;
        GoOnWith(staged);
        program_.ClosingSteps();
    });
    if (!Confirm(TransferQuestion::Kind::PLSUpload))
        return;
    const PollSuspension pollOff(ctx_.poll);
    program_.GoOnline();
    // Cleared first, so that a flag left set by an earlier job cannot let this call write files.
    ctx_.plsJobComplete = false;
    if (!link.CommError && PLSFileReader::ReadPLSFileData(ctx_.gCurrentKpfFile, ctx_.gPLS, ctx_.boxes))
        RunJob(frmWaitDisplay::PLSUpload);
    // Only texts read from this board replace the program's PLS files: not after a failed read of
    // the files, a failed upload or an upload that never ran.
    if (link.CommError || !ctx_.plsJobComplete)
        return;
    if (!link.InUploadMode && routes_.TimingVisible()) {
        routes_.DisplayPLSChannels();
        ctx_.gPLSUploadComplete = true;
    }
    link.InUploadMode = false;
    // Upload mode is cleared before the files are written; the guard clears it again harmlessly.
    WritePLSFiles(staged);
}

void TransferCommands::WritePLSFiles(StagedProgram* staged)
{
    const QString& program = ctx_.gCurrentKpfFile;
    // Each text is written as Latin-1 bytes with CR LF added, so a PcfText of "ABC" becomes
    // "ABC\r\n".
    const QList<FileContent> files{
        {Beside(program, QStringLiteral("PCF")), ctx_.gPLS.PcfText.toLatin1() + "\r\n"},
        {Beside(program, QStringLiteral("CHL")), ctx_.gPLS.ChlText.toLatin1() + "\r\n"},
    };
    if (staged) {
        // Place shows its own boxes, and with no note a non-empty list of old files that stayed
        // gets a box of its own.
        Place(*staged, kPLSUploadTitle, files);
        return;
    }
    // Without a staged program, both files replace the current ones together; a failure is shown
    // with its error number.
    const FileResult written = ProgramFiles::ReplaceAll(files);
    if (!written.ok)
        ErrorBox::Show(ctx_.boxes, kPLSUploadTitle, written.errorNumber, ProgramRepair::Described(written),
                       BoxIcon::Information, BoxButtons::Ok);
}
