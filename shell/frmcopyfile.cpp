/*
 * Implements a dialog that copies a project file and its program files to a new name and folder,
 * then makes the copy the browser's selection and the current program. Form_Load runs on the first
 * show the program itself makes and seeds source and destination from the main window's selection
 * or the install root; the browse buttons change mSourceFile, mDestFile and the folder labels.
 * cmdCopy_Click checks the names, refuses copying onto itself, asks before replacing, then runs
 * ProgramCopy with a callback that pumps events and reads mCancel. While copying_ is set, Cancel,
 * Esc, closing and done only ask for a stop and set closeAfterCopy_; EndCopy returns to idle and
 * carries out any close put off.
 */
#include "shell/frmcopyfile.h"

#include "link/utilities.h"
#include "platform/drives.h"
#include "platform/errorbox.h"
#include "platform/filedialogs.h"
#include "platform/installfolder.h"
#include "platform/messageboxes.h"
#include "shell/appcontext.h"
#include "shell/programcopy.h"
#include "shell/programfileset.h"
#include "shell/programrename.h"
#include "shell/programrepair.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <cerrno>

namespace {

const QString kTitle = QStringLiteral("Copy File");
const QString kFilter = QStringLiteral("Tavlin Files(*.kpf)");
const QString kProjectExtension = QStringLiteral("kpf");
const QString kCancelCaption = QStringLiteral("&Cancel");
const QString kOkCaption = QStringLiteral("&Ok");
// Longest base name that raises no short-name notice: "ABCDEFGH" passes, "ABCDEFGHI" with nine
// characters shows it.
constexpr int kShortBaseLength = 8;

// A folder as its label shows it: followed by "/" unless it is a root folder.
QString FolderLabel(const QString& folder)
{
    // A root such as "C:/" already ends in "/" and stays as it is; "C:/work" becomes "C:/work/".
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QString FolderOf(const QLabel* label)
{
    // cleanPath drops the slash FolderLabel added, giving back the folder: "C:/work/" becomes
    // "C:/work".
    return QDir::cleanPath(label->text());
}

QString FolderOfFile(const QString& path)
{
    return QFileInfo(path).absolutePath();
}

bool IsFile(const QString& path)
{
    // An empty path is never taken as a file.
    return !path.isEmpty() && QFileInfo(path).isFile();
}

QLabel* PlainLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

}  // namespace

frmCopyFile::frmCopyFile(AppContext& context, QWidget* parent) : QDialog(parent), ctx_(context)
{
    setObjectName(QStringLiteral("frmCopyFile"));
    setWindowTitle(QStringLiteral("Save Tavlin File As..."));

    // Index 0 of each pair is the caption, index 1 the folder shown in a sunken frame.
    lblSource_[0] = PlainLabel(QStringLiteral("Source:"), this);
    lblSource_[1] = PlainLabel(QString(), this);
    txtSource_ = new QLineEdit(this);
    cmdBrowseSource_ = new QPushButton(QStringLiteral("Browse ..."), this);
    lblDestination_[0] = PlainLabel(QStringLiteral("Destination:"), this);
    lblDestination_[1] = PlainLabel(QString(), this);
    txtDestination_ = new QLineEdit(this);
    cmdDestination_ = new QPushButton(QStringLiteral("Browse ..."), this);
    // "&Ok", the caption after a copy, has the O.
    cmdCopy_ = new QPushButton(QStringLiteral("Copy &File"), this);
    cmdCancel_ = new QPushButton(kCancelCaption, this);
    lblCopyStatus_ = PlainLabel(QString(), this);
    lblCopyStatus_->hide();
    for (QLabel* folder : {lblSource_[1], lblDestination_[1]}) {
        // A long folder must not widen the window; the whole of it is in the tool tip.
        folder->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        folder->setFrameShape(QFrame::StyledPanel);
        folder->setFrameShadow(QFrame::Sunken);
    }
    // The status line keeps its room while hidden, so that the window does not change size during a copy.
    QSizePolicy statusPolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    statusPolicy.setRetainSizeWhenHidden(true);
    lblCopyStatus_->setSizePolicy(statusPolicy);
    for (QPushButton* button : {cmdBrowseSource_, cmdDestination_})
        button->setAutoDefault(false);
    cmdCopy_->setDefault(true);
    // Focused, as after a copy, Enter presses it rather than copying again.
    cmdCancel_->setAutoDefault(true);
    lblSource_[0]->setBuddy(txtSource_);
    lblDestination_[0]->setBuddy(txtDestination_);

    connect(cmdBrowseSource_, &QPushButton::clicked, this, &frmCopyFile::cmdBrowseSource_Click);
    connect(cmdDestination_, &QPushButton::clicked, this, &frmCopyFile::cmdDestination_Click);
    connect(cmdCopy_, &QPushButton::clicked, this, &frmCopyFile::cmdCopy_Click);
    connect(cmdCancel_, &QPushButton::clicked, this, &frmCopyFile::cmdCancel_Click);
    // The filter selects the whole text when a mouse button is released over either field.
    txtSource_->installEventFilter(this);
    txtDestination_->installEventFilter(this);

    auto* names = new QGridLayout;
    names->addWidget(lblSource_[0], 0, 0);
    names->addWidget(lblSource_[1], 0, 1, 1, 2);
    names->addWidget(txtSource_, 1, 0, 1, 2);
    names->addWidget(cmdBrowseSource_, 1, 2);
    names->setRowMinimumHeight(2, 8);
    names->addWidget(lblDestination_[0], 3, 0);
    names->addWidget(lblDestination_[1], 3, 1, 1, 2);
    names->addWidget(txtDestination_, 4, 0, 1, 2);
    names->addWidget(cmdDestination_, 4, 2);
    names->setColumnStretch(1, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdCopy_);
    buttons->addWidget(cmdCancel_);
    buttons->addStretch();
    auto* top = new QHBoxLayout;
    top->addLayout(names, 1);
    top->addSpacing(8);
    top->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(lblCopyStatus_);
    // A fixed starting width of 520 pixels; the height is what the layout asks for.
    resize(520, sizeHint().height());
}

void frmCopyFile::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, as on restoring from minimized; loaded_ lets
    // setup run only on the first show.
    if (event->spontaneous() || loaded_)
        return;
    loaded_ = true;
    Form_Load();
    Form_Activate();
}

void frmCopyFile::Form_Load()
{
    // The main window's selected file becomes the source; when it is no file both folders fall
    // back to the install root.
    mSourceFile = Utilities::GetSelectedFile(ctx_.mainWindow);
    if (IsFile(mSourceFile)) {
        const QFileInfo source(mSourceFile);
        lblSource_[1]->setText(FolderLabel(source.absolutePath()));
        // Records the drive and folder the destination was chosen on, which cmdCopy_Click compares
        // against later.
        SetDestinationFolder(source.absolutePath());
        txtSource_->setText(source.fileName());
    } else {
        lblSource_[1]->setText(ctx_.folder.Root());
        lblDestination_[1]->setText(ctx_.folder.Root());
        destDrive_ = ctx_.drives ? ctx_.drives->DriveOf(ctx_.folder.Root()) : QString();
        destDriveFolder_ = QDir::cleanPath(ctx_.folder.Root());
        // A wildcard stands in the name field, so Copy reports that the source does not exist
        // until a file is chosen.
        txtSource_->setText(QStringLiteral("*.kpf"));
    }
    for (QLabel* folder : {lblSource_[1], lblDestination_[1]})
        folder->setToolTip(folder->text());
    txtDestination_->clear();
    // mDestFile starts equal to the source so the destination dialog opens in the source folder.
    mDestFile = mSourceFile;
}

void frmCopyFile::Form_Activate()
{
    Utilities::CenterForm(this);
    // True while idle, so Cancel closes the dialog rather than stopping a copy.
    mCancel = true;
    txtDestination_->setFocus();
}

void frmCopyFile::SetDestinationFolder(const QString& folder)
{
    lblDestination_[1]->setText(FolderLabel(folder));
    lblDestination_[1]->setToolTip(lblDestination_[1]->text());
    destDrive_ = ctx_.drives ? ctx_.drives->DriveOf(folder) : QString();
    destDriveFolder_ = QDir::cleanPath(folder);
}

void frmCopyFile::cmdBrowseSource_Click()
{
    // Browsing after a copy turns the "&Ok" caption back to "&Cancel".
    cmdCancel_->setText(kCancelCaption);
    if (!ctx_.fileDialogs)
        return;
    FileDialogRequest request{.filter = kFilter};
    if (IsFile(mSourceFile)) {
        request.fileName = mSourceFile;
        request.folder = FolderOfFile(mSourceFile);
    } else {
        request.folder = ctx_.folder.Root();
    }
    const QString chosen = ctx_.fileDialogs->Open(request);
    // A cancelled dialog returns no file, and nothing changes.
    if (!IsFile(chosen))
        return;
    mSourceFile = chosen;
    lblSource_[1]->setText(FolderLabel(FolderOfFile(chosen)));
    lblSource_[1]->setToolTip(lblSource_[1]->text());
    txtSource_->setText(QFileInfo(chosen).fileName());
    // A destination that is unset or no longer there follows the new source; either way the
    // destination label is reset to mDestFile's folder.
    if (!IsFile(mDestFile))
        mDestFile = mSourceFile;
    SetDestinationFolder(FolderOfFile(mDestFile));
}

void frmCopyFile::cmdDestination_Click()
{
    if (!ctx_.fileDialogs)
        return;
    // Overwrite is not confirmed here; cmdCopy_Click asks before replacing an existing program.
    FileDialogRequest request{.filter = kFilter, .confirmOverwrite = false};
    const QString destFolder = mDestFile.isEmpty() ? QString() : FolderOfFile(mDestFile);
    // The dialog opens in the last destination's folder if it exists, else beside the source, else
    // in the install root.
    if (!destFolder.isEmpty() && QFileInfo(destFolder).isDir()) {
        request.fileName = QFileInfo(mSourceFile).fileName();
        request.folder = destFolder;
    } else if (IsFile(mSourceFile)) {
        request.fileName = QFileInfo(mSourceFile).fileName();
        request.folder = FolderOfFile(mSourceFile);
    } else {
        request.folder = ctx_.folder.Root();
    }
    const QString chosen = ctx_.fileDialogs->Save(request);
    if (chosen.isEmpty())
        return;  // cancelled: the destination stays
    mDestFile = chosen;
    txtDestination_->setText(QFileInfo(chosen).fileName());
    // The label moves only when the chosen folder exists; the name is taken either way.
    if (QFileInfo(FolderOfFile(chosen)).isDir())
        SetDestinationFolder(FolderOfFile(chosen));
}

void frmCopyFile::cmdCopy_Click()
{
    // processEvents during a copy can deliver a second click; this guard drops it.
    if (copying_)
        return;
    // The source is rebuilt from the label's folder and the typed name, so a name typed into the
    // field wins over mSourceFile.
    const QString source = QDir(FolderOf(lblSource_[1])).filePath(txtSource_->text());
    if (!IsFile(source)) {
        ctx_.boxes.Show(kTitle, source + QStringLiteral(" does not exist.?"), BoxIcon::Information, BoxButtons::Ok);
        return;
    }
    const ProgramFileSet program = ProgramFileSet::Of(source);
    // An empty destination name does nothing, without a message.
    if (txtDestination_->text().isEmpty())
        return;
    // Wildcards and the characters the programming tools cannot take in a name; a folder part is allowed.
    if (!ProgramRename::ValidName(QString(txtDestination_->text()).remove(QLatin1Char('/')))) {
        ErrorBox::Show(ctx_.boxes, kTitle, EINVAL, QStringLiteral("Bad file name: ") + txtDestination_->text());
        return;
    }
    QString dest = QDir(FolderOf(lblDestination_[1])).filePath(txtDestination_->text());
    // The project extension is added unless ExtensionOf already reports it in any case: "new"
    // becomes "new.kpf", "new.KPF" stays.
    if (ProgramFileSet::ExtensionOf(QFileInfo(dest).fileName()).compare(kProjectExtension, Qt::CaseInsensitive) != 0)
        dest += QLatin1Char('.') + kProjectExtension;
    const QFileInfo destInfo(dest);
    const QString destBase = ProgramFileSet::BaseNameOf(destInfo.fileName());
    const QString destFolder = destInfo.absolutePath();
    if (destBase.isEmpty())
        return;  // a name that is only an extension names no program
    // The notice does not stop the copy.
    if (destBase.size() > kShortBaseLength)
        ctx_.boxes.Show(kTitle, QStringLiteral("Only 'Short' file names will be used.   "), BoxIcon::Information,
                        BoxButtons::Ok);
    // Copied onto itself, each file would be read from the file it replaces.
    const QString sourceFolder = QFileInfo(program.Folder()).canonicalFilePath();
    // canonicalFilePath is empty for a folder that does not exist, which skips this check.
    if (!sourceFolder.isEmpty() && QFileInfo(destFolder).canonicalFilePath() == sourceFolder
        && destBase.compare(program.BaseName(), Qt::CaseInsensitive) == 0) {
        ErrorBox::Show(ctx_.boxes, kTitle, EEXIST,
                       QStringLiteral("The destination is the source program itself: ") + destInfo.absoluteFilePath());
        return;
    }
    // A program there that an earlier replace or rename left half-done is made whole before it is
    // asked about and replaced.
    ProgramRepair::Check(ctx_.boxes, QDir(destFolder).filePath(destInfo.fileName()));
    // Of "P.KPF" and "p.kpf", "p" names the second: the one of that base name exactly.
    const QString existing = QDir(destFolder).filePath(ProgramFileSet::Spelling(destFolder, destInfo.fileName()));
    // Only Yes goes on; No and Cancel both leave without copying.
    if (QFileInfo(existing).isFile()
        && ctx_.boxes.Show(kTitle,
                           QStringLiteral("The Tavlin program ") + QFileInfo(existing).fileName()
                               + QStringLiteral(" already exists. Do you want to replace the existing program?"),
                           BoxIcon::Question, BoxButtons::YesNoCancel)
               != BoxAnswer::Yes)
        return;

    // The copying state is set before the first processEvents, so the click guard and the close
    // overrides already see it.
    copying_ = true;
    mCancel = false;
    cmdCancel_->setText(kCancelCaption);
    cmdCopy_->setEnabled(false);
    lblCopyStatus_->setText(QString());
    lblCopyStatus_->show();
    // Lets the disabled Copy button and the empty status line paint before the copy starts.
    QCoreApplication::processEvents();

    // The first callback pumps events between files and returns mCancel to say whether to stop;
    // the second shows each file name.
    ProgramCopy copy(ctx_.boxes, ctx_.drives,
                     {[this] {
                          QCoreApplication::processEvents();
                          return mCancel;
                      },
                      [this](const QString& name) { lblCopyStatus_->setText(QStringLiteral("Copying:  ") + name); }});
    // The volume the label's folder was chosen on stands for a removable disk that is out; a
    // name typed with a folder of its own goes to the volume of that folder.
    const QString drive = QDir::cleanPath(destFolder) == destDriveFolder_ ? destDrive_ : QString();
    const ProgramCopy::End end = copy.Run(program, destFolder, destBase, drive);
    // A failure reports the error and ends without reloading the browser.
    if (end == ProgramCopy::End::Failed) {
        const FileResult& failure = copy.Failure();
        ErrorBox::Show(ctx_.boxes, kTitle, failure.errorNumber,
                       ProgramRepair::Described(failure));
        EndCopy(false);
        return;
    }
    // A stopped copy, or one that wrote nothing, leaves mDestFile alone; otherwise it becomes the
    // last file written, with its extension changed to KPF and spelled as it is on disk.
    if (end != ProgramCopy::End::Stopped && copy.Copied() > 0) {
        const QFileInfo last(copy.LastWritten());
        const QString name = QFileInfo(Utilities::ChangeFileExt(last.filePath(), QStringLiteral("KPF"))).fileName();
        const QString folder = last.absolutePath();
        mDestFile = QDir(folder).filePath(ProgramFileSet::Spelling(folder, name));
        txtDestination_->setText(QFileInfo(mDestFile).fileName());
        SetDestinationFolder(folder);
    }
    // A stopped copy still reloads the browser, which then shows whatever files the copy wrote.
    EndCopy(true);
}

void frmCopyFile::EndCopy(bool reload)
{
    copying_ = false;
    // Focus moves to the button now reading "&Ok"; with mCancel true its click closes the dialog.
    cmdCancel_->setText(kOkCaption);
    cmdCancel_->setFocus();
    cmdCopy_->setEnabled(true);
    mCancel = true;
    lblCopyStatus_->hide();
    if (reload && ctx_.routes) {
        ctx_.routes->dirDirList_Change();
        ctx_.routes->RefreshFileList(mDestFile);
        if (ctx_.mainWindow)
            ctx_.gCurrentKpfFile = Utilities::GetSelectedFile(ctx_.mainWindow);
    }
    // A close asked for during the copy happens now; done runs with copying_ false, so it really
    // closes.
    if (closeAfterCopy_) {
        closeAfterCopy_ = false;
        done(QDialog::Rejected);
    }
}

void frmCopyFile::cmdCancel_Click()
{
    // Idle: close. Copying: ask ProgramCopy to stop before its next file.
    if (mCancel)
        done(QDialog::Rejected);
    else
        mCancel = true;
}

void frmCopyFile::reject()
{
    // Esc or closing while a copy runs stops it before its next file; the window closes after it.
    if (copying_) {
        mCancel = true;
        closeAfterCopy_ = true;
        return;
    }
    QDialog::reject();
}

void frmCopyFile::closeEvent(QCloseEvent* event)
{
    // The window stays open until the copy stops; EndCopy then closes it.
    if (copying_) {
        mCancel = true;
        closeAfterCopy_ = true;
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void frmCopyFile::done(int result)
{
    // Every path that closes the dialog passes here, including accept, so a copy is never left
    // running.
    if (copying_) {
        mCancel = true;
        closeAfterCopy_ = true;
        return;
    }
    // Each close that gets through makes mDestFile the current program, whether or not a copy ran.
    ctx_.gCurrentKpfFile = mDestFile;
    QDialog::done(result);
}

bool frmCopyFile::eventFilter(QObject* watched, QEvent* event)
{
    // Selecting on release rather than press leaves the click's own cursor placement done before
    // the text is selected.
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == txtSource_)
            Utilities::SelectAllText(txtSource_);
        else if (watched == txtDestination_)
            Utilities::SelectAllText(txtDestination_);
    }
    // The event is passed on, not consumed, so the field still handles the click.
    return QDialog::eventFilter(watched, event);
}
