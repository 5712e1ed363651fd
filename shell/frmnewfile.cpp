/*
 * Runs the dialog that names a new program file, picks its folder and board, and writes the file.
 * Each show made by the program runs Form_Load, which fills the boards, resets the name to the
 * file pattern and opens the start folder. SetFolder leads to dirNew_Change, which refills the
 * folder and file lists from folder_ and makes it the process's current folder. cmdOk_Click checks
 * the name with NewProgramFile, asks before replacing a file, then deletes it or stages it. It
 * writes the file and sets the shared context flags, and in mode 0 it also starts the board's
 * tool. done() clears the upload flags unless OK completed, and resets the mode to 0.
 */
#include "shell/frmnewfile.h"

#include "link/boardtable.h"
#include "link/utilities.h"
#include "platform/drives.h"
#include "platform/errorbox.h"
#include "platform/installfolder.h"
#include "platform/messageboxes.h"
#include "platform/processstarter.h"
#include "shell/appcontext.h"
#include "shell/newprogramfile.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <cerrno>

namespace {

const QString kTitle = QStringLiteral("New File");
const QString kStartText = QStringLiteral("*.kpf");
// The folder list shows indented short names, so each item keeps its full path under this role.
constexpr int kPathRole = Qt::UserRole;

// True only for a key press of Return or keypad Enter; any other event or key gives false.
bool IsEnter(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

frmNewFile::frmNewFile(AppContext& context, QWidget* parent) : QDialog(parent), ctx_(context)
{
    setObjectName(QStringLiteral("frmNewFile"));
    setWindowTitle(QStringLiteral("Create New Tavlin File"));

    const char* captions[] = {"Drive:", "Directory:", "Files:", "File Name:", "Target Board:"};
    for (int i = 0; i < 5; ++i)
        lblNew_[i] = new QLabel(QString::fromLatin1(captions[i]), this);
    drvNew_ = new QComboBox(this);
    dirNew_ = new QListWidget(this);
    filNew_ = new QListWidget(this);
    txtNew_ = new QLineEdit(this);
    cboNew_ = new QComboBox(this);
    cmdOk_ = new QPushButton(QStringLiteral("&Ok"), this);
    cmdCancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
    // Without auto-default, no button also takes Enter. Enter reaches OK only through
    // returnPressed in the name box and the file list's event filter, once each.
    for (QPushButton* button : {cmdOk_, cmdCancel_})
        button->setAutoDefault(false);
    lblNew_[0]->setBuddy(drvNew_);
    lblNew_[1]->setBuddy(dirNew_);
    lblNew_[2]->setBuddy(filNew_);
    lblNew_[3]->setBuddy(txtNew_);
    lblNew_[4]->setBuddy(cboNew_);

    // activated fires only on a user's choice, not on the setCurrentIndex calls in Form_Load or in
    // the revert.
    connect(drvNew_, &QComboBox::activated, this, [this] { drvNew_Change(); });
    // Double click or Enter on a folder item opens the full path that item keeps.
    connect(dirNew_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { SetFolder(item->data(kPathRole).toString()); });
    // A click, or a move with the keys; not the list merely getting the focus.
    connect(filNew_, &QListWidget::itemClicked, this, [this] { filNew_Click(); });
    // clear() in FillFileList also changes the selection, leaving nothing selected; the check
    // skips that case. A click can call filNew_Click twice, which does no harm because it only
    // copies the name and board.
    connect(filNew_, &QListWidget::itemSelectionChanged, this, [this] {
        if (!filNew_->selectedItems().isEmpty())
            filNew_Click();
    });
    connect(txtNew_, &QLineEdit::returnPressed, this, &frmNewFile::cmdOk_Click);
    connect(cmdOk_, &QPushButton::clicked, this, &frmNewFile::cmdOk_Click);
    connect(cmdCancel_, &QPushButton::clicked, this, &frmNewFile::cmdCancel_Click);
    // The filters make Enter in the file list act as OK, and select the name box's text when it
    // gets focus.
    filNew_->installEventFilter(this);
    txtNew_->installEventFilter(this);

    auto* names = new QVBoxLayout;
    names->addWidget(lblNew_[3]);
    names->addWidget(txtNew_);
    names->addWidget(lblNew_[2]);
    names->addWidget(filNew_, 1);
    auto* folders = new QVBoxLayout;
    folders->addWidget(lblNew_[1]);
    folders->addWidget(dirNew_, 1);
    folders->addWidget(lblNew_[0]);
    folders->addWidget(drvNew_);
    auto* buttons = new QVBoxLayout;
    // The space lines OK up with the name box, which sits under its label.
    buttons->addSpacing(lblNew_[3]->sizeHint().height());
    buttons->addWidget(cmdOk_);
    buttons->addWidget(cmdCancel_);
    buttons->addStretch();
    auto* lists = new QHBoxLayout;
    lists->addLayout(names, 1);
    lists->addLayout(folders, 1);
    lists->addLayout(buttons);
    auto* board = new QHBoxLayout;
    board->addWidget(lblNew_[4]);
    board->addWidget(cboNew_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addLayout(board);
    resize(560, 360);
}

void frmNewFile::showEvent(QShowEvent* event)
{
    // Spontaneous shows, such as a restore from minimised, come from the window system. Only a
    // show made by the program reloads and centres the form.
    if (!event->spontaneous()) {
        Form_Load();
        Utilities::CenterForm(this);
    }
    QDialog::showEvent(event);
}

void frmNewFile::Form_Load()
{
    // A new showing counts as Cancel until OK completes.
    completed_ = false;
    cboNew_->clear();
    for (const BoardTable::NewProgramBoard& row : BoardTable::NewProgramBoards())
        cboNew_->addItem(row.text, row.code);
    cboNew_->setCurrentIndex(BoardTable::NewProgramRow(BoardTable::kNewProgramStartCode));
    txtNew_->setText(kStartText);
    // The pattern is taken only from the starting text, so names typed later never change which
    // files are listed.
    filePattern_ = txtNew_->text();

    // Starts in the browser's folder when there is one and it exists; otherwise the process's
    // current folder.
    QString start = ctx_.routes ? ctx_.routes->BrowserFolder() : QString();
    if (start.isEmpty() || !QFileInfo(start).isDir())
        start = QDir::currentPath();
    drvNew_->clear();
    // Selects the drive that holds the start folder. drvNew_Change checks that it is ready, but
    // SetFolder(start) below sets the folder shown in the end.
    if (ctx_.drives) {
        const QString startDrive = ctx_.drives->DriveOf(start);
        for (const Drive& drive : ctx_.drives->List()) {
            drvNew_->addItem(style()->standardIcon(QStyle::SP_DriveHDIcon), drive.displayName, drive.root);
            if (drive.root == startDrive)
                drvNew_->setCurrentIndex(drvNew_->count() - 1);
        }
        if (!startDrive.isEmpty() && drvNew_->currentIndex() >= 0)
            drvNew_Change();
    }
    SetFolder(start);
    // Remembers the row shown, to go back to if a later drive choice is not ready.
    mLastDriveIndex = drvNew_->currentIndex();
}

void frmNewFile::drvNew_Change()
{
    const int index = drvNew_->currentIndex();
    const QString root = drvNew_->itemData(index).toString();
    if (ctx_.drives && ctx_.drives->IsReady(root)) {
        SetFolder(root);
        mLastDriveIndex = index;
        return;
    }
    ctx_.boxes.Show(QStringLiteral("Drives"), QStringLiteral("Selected Drive is Not Ready."), BoxIcon::Information,
                    BoxButtons::Ok);
    // The blocker keeps the revert from being seen as a new choice by any listener of the combo.
    const QSignalBlocker quiet(drvNew_);
    drvNew_->setCurrentIndex(mLastDriveIndex);
}

void frmNewFile::SetFolder(const QString& folder)
{
    // An absolute, cleaned path lets the walk in FillFolderList end at the root, and lets paths
    // compare as equal.
    folder_ = QDir::cleanPath(QDir(folder).absolutePath());
    dirNew_Change();
}

void frmNewFile::dirNew_Change()
{
    FillFolderList();
    FillFileList();
    // The tool started on the new program inherits this as its working folder.
    QDir::setCurrent(folder_);
}

// The folders from the root down to the one shown, then the folders in it.
void frmNewFile::FillFolderList()
{
    dirNew_->clear();
    QStringList chain;
    // Example: "/home/a/b" gives the chain "/", "/home", "/home/a", "/home/a/b", indented 0, 2, 4
    // and 6 spaces. depth ends at 4, so subfolders are indented 8. The second test stops the loop
    // if path() no longer shortens the path.
    for (QString path = folder_;; path = QFileInfo(path).path()) {
        chain.prepend(path);
        if (QDir(path).isRoot() || QFileInfo(path).path() == path)
            break;
    }
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    int depth = 0;
    for (const QString& path : chain) {
        // A root has an empty fileName, so it is shown by its full path.
        const QString name = QDir(path).isRoot() ? path : QFileInfo(path).fileName();
        auto* item = new QListWidgetItem(open, QString(depth * 2, QLatin1Char(' ')) + name, dirNew_);
        item->setData(kPathRole, path);
        ++depth;
    }
    // The current row is the folder shown, the last item of the chain.
    dirNew_->setCurrentRow(dirNew_->count() - 1);
    const QFileInfoList subfolders =
        QDir(folder_).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& sub : subfolders) {
        auto* item = new QListWidgetItem(closed, QString(depth * 2, QLatin1Char(' ')) + sub.fileName(), dirNew_);
        item->setData(kPathRole, sub.absoluteFilePath());
    }
}

void frmNewFile::FillFileList()
{
    filNew_->clear();
    // Lists only files matching filePattern_, sorted by name without regard to case.
    const QStringList names = QDir(folder_).entryList({filePattern_}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    filNew_->addItems(names);
}

void frmNewFile::filNew_Click()
{
    const QListWidgetItem* item = filNew_->currentItem();
    if (!item)
        return;
    txtNew_->setText(item->text());
    // Reads the board code from the clicked file. If the table has no row for it (negative), the
    // chosen board stays as it is.
    const int row = BoardTable::NewProgramRow(Utilities::GetBoardCode(QDir(folder_).filePath(item->text())));
    if (row >= 0)
        cboNew_->setCurrentIndex(row);
}

void frmNewFile::cmdOk_Click()
{
    // NewProgramFile judges the typed name against folder_. With no usable name, focus goes back
    // to the name box and nothing is written.
    NewProgramFile file(folder_, txtNew_->text());
    if (!file.HasName()) {
        txtNew_->setFocus();
        return;
    }
    // Shows the name as NewProgramFile settled it.
    txtNew_->setText(file.Name());
    if (file.LongName())
        ctx_.boxes.Show(kTitle, QStringLiteral("Only 'Short' file names will be used.   "), BoxIcon::Information,
                        BoxButtons::Ok);
    // An upload's program takes the old one's place only once the upload has its files.
    bool staging = false;
    if (file.Exists()) {
        mReplaceText = file.Path() + QStringLiteral(" already exists.\r\nDo you want to replace it?");
        mReplaceTitle = QStringLiteral("Create Tavlin File");
        if (ctx_.boxes.Show(mReplaceTitle, mReplaceText, BoxIcon::Warning, BoxButtons::YesNo, BoxDefault::Second) !=
            BoxAnswer::Yes) {
            txtNew_->setFocus();
            return;
        }
        // On an upload the file already there is not deleted; the new one is staged beside it
        // instead.
        staging = mNewFileMode == 1;
        const FileResult deleted = staging ? FileResult{} : file.DeleteExisting();
        if (!deleted.ok) {
            ErrorBox::Show(ctx_.boxes, kTitle, deleted.errorNumber, deleted.description);
            TryAgain();
            return;
        }
    }
    // With no current board (-1), row 0 is used.
    const int row = qMax(0, cboNew_->currentIndex());
    const BoardTable::NewProgramBoard& board = BoardTable::NewProgramBoards().at(row);
    const FileResult written = staging ? file.Stage(board.code) : file.Write(board.code);
    if (!written.ok) {
        ErrorBox::Show(ctx_.boxes, kTitle, written.errorNumber, written.description);
        TryAgain();
        return;
    }
    // Only a file that is there lets the upload go on.
    if (mNewFileMode == 1)
        ctx_.gRSComm.InUploadMode = true;
    // The shared context takes the written path, for the upload or the rest of the program to use.
    ctx_.gCurrentKpfFile = file.WrittenPath();
    staged_ = file.TakeStaged();
    // completed_ is set before accept() so that done() keeps the flags just set.
    completed_ = true;
    hide();
    // Only a new program starts the tool. A failed start shows an error, but the dialog still ends
    // as OK.
    if (mNewFileMode == 0)
        StartTool(board, NewProgramFile::ToolArgument(file.WrittenPath(), board));
    ctx_.gNewFileOk = true;
    accept();
}

void frmNewFile::StartTool(const BoardTable::NewProgramBoard& board, const QString& argument)
{
    // An empty program name means the board's tool was not found; this is reported as ENOENT.
    const QString program = NewProgramFile::ToolProgram(ctx_.folder, board);
    FileResult failure;
    if (program.isEmpty()) {
        failure = {false, ENOENT, NewProgramFile::ToolMissing(ctx_.folder, board)};
    } else {
        QDir::setCurrent(folder_);
        if (ctx_.processStarter && ctx_.processStarter->Start(program, {argument}))
            return;
        // A failed start is reported as ENOEXEC when the file is executable, and as EACCES when it
        // is not.
        failure = TextFile::SystemFailure(QFileInfo(program).isExecutable() ? ENOEXEC : EACCES).On(program);
    }
    ErrorBox::Show(ctx_.boxes, kTitle, failure.errorNumber, failure.description);
}

void frmNewFile::TryAgain()
{
    // Puts the pattern back and selects it, ready to be typed over.
    txtNew_->setText(kStartText);
    txtNew_->setFocus();
    txtNew_->selectAll();
}

void frmNewFile::cmdCancel_Click()
{
    reject();
}

void frmNewFile::done(int result)
{
    // Any end but a completed OK is a Cancel: the upload must not go on without its file.
    if (!completed_) {
        ctx_.gRSComm.InUploadMode = false;
        ctx_.gNewFileOk = false;
    }
    // The mode goes back to 0 however the dialog ends, so an upload must set mode 1 before each
    // showing.
    mNewFileMode = 0;
    QDialog::done(result);
}

bool frmNewFile::eventFilter(QObject* watched, QEvent* event)
{
    // Enter on the file list acts as OK and is consumed, so the list does not handle it as well.
    if (watched == filNew_ && IsEnter(event)) {
        cmdOk_Click();
        return true;
    }
    if (watched == txtNew_ && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, txtNew_, [this] { Utilities::SelectAllText(txtNew_); });
    return QDialog::eventFilter(watched, event);
}
