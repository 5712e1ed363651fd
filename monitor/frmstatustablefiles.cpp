// The status table's files and its program: new, open, save and save as, the question before a
// changed table is replaced, printing, and binding the table to a controller program.
#include "monitor/frmstatustable.h"

#include "link/frmwaitdisplay.h"
#include "link/programfiles.h"
#include "link/utilities.h"
#include "monitor/modreport.h"
#include "monitor/statustableboards.h"
#include "monitor/statustablefile.h"
#include "monitor/statustablegrid.h"
#include "platform/errorbox.h"
#include "platform/filedialogs.h"
#include "platform/installfolder.h"
#include "platform/messageboxes.h"
#include "platform/printersetup.h"
#include "platform/programprinter.h"
#include "shell/appcontext.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QProgressBar>

namespace {

// The three answers SaveChangesResult can give; 0 stays free for "nothing changed", so callers
// test only kCancel and kYes.
constexpr int kYes = 6;
constexpr int kNo = 7;
constexpr int kCancel = 2;

const QString kFileError = QStringLiteral("File Error");
const QString kTableFilter = QStringLiteral("Status Table Files(*.tbl)");

// A companion of the chosen file, found whatever the case of its name.
QString Companion(const QString& chosen, const QString& extension)
{
    // The chosen path, with its extension changed, is split into folder and name, so the lookup
    // runs in the chosen file's own folder.
    const QFileInfo file(Utilities::ChangeFileExt(chosen, extension));
    return InstallFolder::Resolve(file.absolutePath(), file.fileName());
}

}  // namespace

QString frmStatusTable::SelectFile(int Mode)
{
    // Without a file-dialog service the result is the same empty text as a cancel, but gKpfFile is
    // left as it was.
    if (!ctx_.fileDialogs)
        return {};
    FileDialogRequest request{.title = QStringLiteral("Open"), .folder = ctx_.folder.Root()};
    // The file selected in the main window's program browser seeds the dialog. For a program it is
    // offered as the file name; for a table only its folder is used, and only when the table has
    // no file of its own.
    const QFileInfo browserFile(Utilities::GetSelectedFile(ctx_.mainWindow));
    if (Mode == 1) {
        request.filter = QStringLiteral("Tavlin Files(*.kpf)");
        if (browserFile.isFile()) {
            request.fileName = browserFile.filePath();
            request.folder = browserFile.absolutePath();
        }
    } else {
        request.filter = kTableFilter;
        const QFileInfo table(mTablePath);
        if (table.isFile()) {
            request.fileName = mTablePath;
            request.folder = table.absolutePath();
        } else if (browserFile.isFile()) {
            request.folder = browserFile.absolutePath();
        }
    }
    const QString chosen = ctx_.fileDialogs->Open(request);
    // Pending events, such as the repaint where the dialog stood, are handled before the file work
    // that follows.
    QCoreApplication::processEvents();
    if (chosen.isEmpty()) {
        // A cancel empties gKpfFile in either mode, so a cancelled table dialog also leaves no
        // program file named; callers look only at the returned text.
        gKpfFile.clear();
        return {};
    }
    if (Mode == 1) {
        // Only a program choice records the program's name and its four companion files.
        // completeBaseName keeps everything before the last dot, so "Line.2.kpf" gives "Line.2".
        mProgramName = QFileInfo(chosen).completeBaseName();
        gKpfFile = Companion(chosen, QStringLiteral("kpf"));
        mNamFile = Companion(chosen, QStringLiteral("nam"));
        mLdtFile = Companion(chosen, QStringLiteral("ldt"));
        mDocFile = Companion(chosen, QStringLiteral("doc"));
    }
    return chosen;
}

void frmStatusTable::SelectStatusTableProgram()
{
    // The old program's name leaves the caption and all three view switches are disabled first, so
    // every early return below leaves no program shown. Only a program the board check accepts
    // turns chkViewOffline on again.
    fraProgram_->setTitle(mProgramCaption);
    for (QCheckBox* view : {chkViewNicNames_, chkViewDescriptions_, chkViewOffline_})
        view->setEnabled(false);
    if (SelectFile(1).isEmpty()) {
        FocusGrid();
        return;
    }
    const QFileInfo project(gKpfFile);
    // A missing project file and a zero-length one both end the choice, with the switches still
    // disabled.
    if (!project.isFile()) {
        ctx_.boxes.Show(kFileError, QStringLiteral("Unable to Determine Target Board,\r\nFile Does Not Exist."),
                        BoxIcon::Information, BoxButtons::Ok);
        return;
    }
    if (project.size() == 0) {
        ctx_.boxes.Show(kFileError, QStringLiteral("Unable to Determine Target Board."), BoxIcon::Information,
                        BoxButtons::Ok);
        return;
    }
    QString field;
    // The board code is the Unicode value of the field's first character: a field starting with
    // "A" gives 65.
    const FileResult read = ProgramFiles::ReadProjectField(gKpfFile, &field);
    if (!read.ok) {
        ErrorBox::Show(ctx_.boxes, QStringLiteral("Status Table"), read.errorNumber, read.description,
                       BoxIcon::Information);
        return;
    }
    fraProgram_->setTitle(mProgramCaption + QLatin1Char(' ') + mProgramName);
    // A first field that is empty names no board at all.
    mProgramBoard = field.isEmpty() ? 0 : static_cast<qint16>(field.front().unicode());

    // Empty text means the board is accepted. Any other text is shown, all three switches are
    // unchecked and the board list is set for code 0, while the caption keeps the program name set
    // above.
    const QString refusal = StatusTableBoards::ProgramRefusal(mProgramBoard);
    if (!refusal.isEmpty()) {
        ctx_.boxes.Show(QStringLiteral("Target Board Error"), refusal, BoxIcon::Information, BoxButtons::Ok);
        for (QCheckBox* view : {chkViewNicNames_, chkViewDescriptions_, chkViewOffline_})
            view->setChecked(false);
        SetBoardList(0);
        return;
    }
    SetBoardList(mProgramBoard);
    // The names are loaded before the column can show them. With neither name switch checked, the
    // table is only laid out again.
    LoadNameFiles();
    if (chkViewNicNames_->isChecked() || chkViewDescriptions_->isChecked())
        ShowNameColumn();
    else
        LayoutTable();
    chkViewOffline_->setEnabled(true);
    // Running the off-line handler again makes an off-line view that was already on follow the
    // newly chosen program.
    if (chkViewOffline_->isChecked())
        chkViewOffline_Click();
}

void frmStatusTable::NewStatusTable()
{
    // mOpening is set by OpenStatusTable, which has already asked about saving; it is cleared
    // below, so a later New asks again. Before the first table exists (mTableReady false) nothing
    // is asked.
    if (mTableReady && !mOpening) {
        const int answer = SaveChangesResult();
        // A save that did not write the file keeps the table, as Cancel does.
        if (answer == kCancel || (answer == kYes && !SaveStatusTable()))
            return;
    }
    mTableReady = true;
    mOpening = false;
    flags_.mAbortPass = true;
    // A new table has no file, so its first Save goes through Save As. OpenStatusTable clears this
    // again after calling here.
    mUntitled = true;
    fraStatus_->setTitle(mStatusCaption);

    // The edit of a row that goes with the old table goes too.
    ResetEditing();
    StatusTableGrid::NewTable(grid_, CheckedNames());
    LayoutTable();
    // The heading rows come first, so row kHeaderRows is the first data row; the cursor starts
    // there in the address column, scrolled to the top.
    grid_.SetCurrent(StatusTableGrid::kHeaderRows, StatusTableGrid::kAddressCol);
    grid_.SetTopRow(StatusTableGrid::kHeaderRows);
    if (flags_.mActive)
        FocusGrid();
    // One empty entry per data row becomes the list that SaveChangesResult compares the grid
    // against.
    ctx_.statusTable.gStatusVars = QStringList(grid_.Rows() - StatusTableGrid::kHeaderRows, QString());
}

void frmStatusTable::ShowTableCaption()
{
    fraStatus_->setTitle(mStatusCaption + QLatin1Char(' ') + ctx_.statusTable.gStatusTableTitle);
}

void frmStatusTable::OpenStatusTable()
{
    // Cancel, or a Yes whose save did not write the file, leaves the current table open.
    const int answer = SaveChangesResult();
    if (answer == kCancel || (answer == kYes && !SaveStatusTable()))
        return;

    const QString chosen = SelectFile(2);
    if (chosen.isEmpty()) {
        // A cancelled choice only puts back the caption with the current table's title.
        ShowTableCaption();
        return;
    }
    // The whole file is read before anything changes: a file that cannot be used leaves the table,
    // its file and its title as they were.
    StatusTableFile::Contents contents;
    const StatusTableFile::Result read = StatusTableFile::Read(chosen, &contents);
    // Missing, Empty and ReadError each end the open with a message; only Ok goes on.
    switch (read.status) {
    case StatusTableFile::Status::Missing:
        ctx_.boxes.Show(kFileError, QStringLiteral("Status Table File is Empty,\r\nFile Does Not Exist."),
                        BoxIcon::Information, BoxButtons::Ok);
        return;
    case StatusTableFile::Status::Empty:
        ctx_.boxes.Show(kFileError, QStringLiteral("Status Table File is Empty."), BoxIcon::Information,
                        BoxButtons::Ok);
        return;
    case StatusTableFile::Status::ReadError:
        ErrorBox::Show(ctx_.boxes, QStringLiteral("OpenStatusTable"), read.file.errorNumber, read.file.description,
                       BoxIcon::Information);
        return;
    case StatusTableFile::Status::Ok: break;
    }

    // Path, save path and title are set before NewStatusTable. Its mOpening test then skips the
    // save question, which was answered above.
    mTablePath = chosen;
    mSavePath = chosen;
    ctx_.statusTable.gStatusTableTitle = StatusTableFile::TitleOf(chosen);
    flags_.mAbortPass = true;
    mOpening = true;
    NewStatusTable();
    // NewStatusTable marked the table untitled; a file was chosen, so the mark is cleared here and
    // set again below from rowsLoaded_.
    mUntitled = false;
    // The board list follows the code stored in the table file, not the bound program's board.
    SetBoardList(contents.boardCode);
    // The warning is only shown; the open goes on with what was read.
    if (contents.limitReached)
        ctx_.boxes.Show(kFileError, QStringLiteral("Maximum Row Limit Reached."), BoxIcon::Warning, BoxButtons::Ok);

    // The file's addresses become the baseline for the next "Save Changes" question.
    ctx_.statusTable.gStatusVars = contents.gStatusVars;
    pendingRows_ = contents.rows;
    rowsLoaded_ = false;
    // The progress window's job runs LoadStatusTableVariables, which reads the gStatusVars and
    // pendingRows_ just set. Without that job the rows load here, with no progress bar and no
    // cancel. The lines after this read rowsLoaded_ as either path left it.
    if (ctx_.waitDisplay && ctx_.waitDisplay->HasJob(frmWaitDisplay::LoadStatusTable))
        ctx_.waitDisplay->ShowWaitDisplay(frmWaitDisplay::LoadStatusTable);
    else
        rowsLoaded_ = StatusTableGrid::LoadVariables(grid_, contents.gStatusVars, contents.rows);
    // A table cut short is not the file: a plain Save must not rewrite the file with part of it.
    mUntitled = !rowsLoaded_;
    if (chkViewNicNames_->isChecked() || chkViewDescriptions_->isChecked())
        RefreshNameColumn();
    // A table cut short shows the caption without a title, matching its untitled state.
    if (mUntitled)
        fraStatus_->setTitle(mStatusCaption);
    else
        ShowTableCaption();
}

void frmStatusTable::LoadStatusTableVariables(frmWaitDisplay& w)
{
    const QStringList vars = ctx_.statusTable.gStatusVars;
    w.mProgress = 0;
    // For 4 addresses the bar runs from 0 to 3; an empty list gives 0 to 0 rather than a negative
    // top.
    w.pbrWaitDisplay->setRange(0, qMax<int>(0, vars.size() - 1));
    w.pbrWaitDisplay->setValue(0);
    // The callback runs between rows, and processEvents lets the Cancel button be pressed. A false
    // return stops the load and leaves rowsLoaded_ false, so OpenStatusTable keeps the table
    // untitled. mCancel is reset so the next job starts uncancelled.
    rowsLoaded_ = StatusTableGrid::LoadVariables(grid_, vars, pendingRows_, [&w](int) {
        QCoreApplication::processEvents();
        if (w.mCancel) {
            w.mCancel = false;
            return false;
        }
        ++w.mProgress;
        w.pbrWaitDisplay->setValue(static_cast<int>(w.mProgress));
        return true;
    });
}

bool frmStatusTable::SaveStatusTable()
{
    // An untitled table has no file to write to. Save As picks one, clears mUntitled and calls
    // back here.
    if (mUntitled) {
        const bool saved = SaveStatusTableAs();
        QCoreApplication::processEvents();
        return saved;
    }
    const QStringList addresses = StatusTableGrid::Addresses(grid_);
    // The file gets the board code and the grid's address column. After a good write those
    // addresses become the baseline, so an unchanged table is not offered for saving again.
    const FileResult written = StatusTableFile::Write(mSavePath, flags_.mBoardCode, addresses);
    if (!written.ok) {
        ErrorBox::Show(ctx_.boxes, QStringLiteral("SaveStatusTable"), written.errorNumber, written.description,
                       BoxIcon::Information);
        return false;
    }
    ctx_.statusTable.gStatusVars = addresses;
    ShowTableCaption();
    QCoreApplication::processEvents();
    return true;
}

bool frmStatusTable::SaveStatusTableAs()
{
    if (!ctx_.fileDialogs)
        return false;
    // SaveAsStart picks the starting name from the current path and the untitled state.
    // confirmOverwrite makes the dialog ask before replacing an existing file.
    const FileDialogRequest request{.title = QStringLiteral("Save As"),
                                    .filter = kTableFilter,
                                    .fileName = StatusTableFile::SaveAsStart(mTablePath, mUntitled),
                                    .defaultSuffix = QStringLiteral("tbl"),
                                    .confirmOverwrite = true};
    const QString typed = ctx_.fileDialogs->Save(request);
    QCoreApplication::processEvents();
    if (typed.isEmpty())
        return false;
    const QString chosen = StatusTableFile::WithExtension(typed);
    // Path and title change before the write, so a write that fails still leaves the table named
    // for the chosen file and no longer untitled.
    mUntitled = false;
    mTablePath = chosen;
    mSavePath = chosen;
    ctx_.statusTable.gStatusTableTitle = StatusTableFile::TitleOf(chosen);
    return SaveStatusTable();
}

int frmStatusTable::SaveChangesResult()
{
    // The grid's addresses are compared with gStatusVars. A box closed any other way, such as with
    // Esc, falls to the default and counts as Cancel.
    if (!StatusTableGrid::Changed(grid_, ctx_.statusTable.gStatusVars))
        return 0;
    switch (ctx_.boxes.Show(QStringLiteral("Status Table"), QStringLiteral("Save Changes to File?"), BoxIcon::Question,
                            BoxButtons::YesNoCancel)) {
    case BoxAnswer::Yes: return kYes;
    case BoxAnswer::No: return kNo;
    default: return kCancel;
    }
}

void frmStatusTable::PrintStatusTable()
{
    // Printing needs both the printer and its setup dialog. An accepted setup starts the mode 3
    // job, which calls PrintStatusTableReport. The grid gets the focus back whatever happens.
    if (ctx_.printer && ctx_.printerSetup) {
        const bool accepted = ctx_.printerSetup->Show(*ctx_.printer);
        QCoreApplication::processEvents();
        if (accepted && ctx_.waitDisplay)
            ctx_.waitDisplay->ShowWaitDisplay(frmWaitDisplay::PrintStatusTable);
    }
    FocusGrid();
}

void frmStatusTable::PrintStatusTableReport(frmWaitDisplay&)
{
    if (!ctx_.printer)
        return;
    const StatusTableState& state = ctx_.statusTable;
    // The report goes to a new document on the program's printer, with the table title, every grid
    // cell and the description switch.
    modReport::PrintJob(ctx_.printer->NewDocument(), ctx_.clock, ctx_.boxes, state.gStatusTableTitle,
                        modReport::kStatusTable, StatusTableGrid::Cells(grid_), state.gShowDescriptions);
}
