/*
 * Implements the file browser that sits in the MDI area: a drive list, a folder list, the project
 * files of the current folder, and a tree of the selected program's companion files. folder_ is
 * the one current folder; SetFolder changes it, remembers it per drive in folderOnDrive_, and
 * rebuilds the folder and file lists, while SelectDriveSilently keeps the drive list in step
 * without re-entering drvDriveList_Change. Selecting a file first repairs it if needed, makes it
 * the context's current program and fills the tree from ProgramTree; double-clicking a tree node
 * runs that node's action on its companion file. Lengths are in twips, turned into pixels by
 * Twips; Form_Load places everything once and Form_Resize only refits the tree.
 */
#include "shell/frmmain.h"

#include "link/boardtable.h"
#include "link/utilities.h"
#include "platform/drives.h"
#include "platform/errorbox.h"
#include "platform/installfolder.h"
#include "platform/messageboxes.h"
#include "platform/textinput.h"
#include "platform/twips.h"
#include "shell/appcontext.h"
#include "shell/companionfiles.h"
#include "shell/frmmdimain.h"
#include "shell/programfileset.h"
#include "shell/programrepair.h"
#include "shell/programtree.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QTreeWidget>

#include <algorithm>

namespace {

// Lengths in twips. The browser's width and the tree's least height are the system's; the rest
// is our layout of the lists.
constexpr int kBrowserWidth = 2970;
constexpr int kListWidth = 2535;
// The lists' left edge is (2970 - 2535) / 2.5, which rounds to 174 twips; Form_Load uses it as the
// bottom margin too.
constexpr double kLeftEdgeDivisor = 2.5;
constexpr int kTreeFloor = 1035;
constexpr int kLabelHeight = 255;
constexpr int kDriveListHeight = 330;
// Tops of the four captions, each placed just above the control it names.
constexpr int kLabelTop[4] = {120, 780, 3030, 5070};
constexpr int kDriveListTop = 375;
constexpr int kDirListTop = 1035;
constexpr int kDirListHeight = 1905;
constexpr int kFileListTop = 3285;
constexpr int kFileListHeight = 1695;
constexpr int kTreeTop = 5325;

constexpr int kMonitorButton = 13;
constexpr int kEnterKey = 13;
constexpr int kDeleteKey = 46;
// Error numbers given to ErrorBox when the current folder is missing or cannot be read.
constexpr int kFolderNotFound = 76;
constexpr int kPermissionDenied = 70;

const QString kFilePattern = QStringLiteral("*.kpf");
const QString kErrorTitle = QStringLiteral("File List");
// One role serves both trees: the folder list keeps a full path in it, the program tree a node
// key.
constexpr int kPathRole = Qt::UserRole;
constexpr int kKeyRole = Qt::UserRole;

QString Clean(const QString& folder)
{
    // Absolute and cleaned, so folder_ is compared in one spelling: "C:/a/./b/" becomes "C:/a/b".
    return QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

// `path` is `root` or lies below it.
bool Under(const QString& path, const QString& root)
{
    if (path == root)
        return true;
    // The slash keeps "/data2" from counting as lying under "/data".
    const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    return path.startsWith(prefix);
}

QIcon Image(QStyle::StandardPixmap pixmap, const QWidget* widget)
{
    return widget->style()->standardIcon(pixmap, nullptr, widget);
}

void Place(QWidget* widget, int left, int top, int width, int height)
{
    // Geometry is given in twips and converted to screen pixels here.
    widget->setGeometry(Twips::ToScreenPixels(QRect(left, top, width, height)));
}

}  // namespace

frmMain::frmMain(AppContext& context, QMdiArea* area, QWidget* parent) : QWidget(parent), ctx_(context)
{
    setObjectName(QStringLiteral("frmMain"));

    const char* const captions[4] = {"Drive:", "Directory:", "Files:", "Tavlin Programs:"};
    for (int i = 0; i < 4; ++i) {
        lblLabel_[i] = new QLabel(QLatin1String(captions[i]), this);
        lblLabel_[i]->setObjectName(QStringLiteral("lblLabel(%1)").arg(i));
    }

    drvDriveList_ = new QComboBox(this);
    drvDriveList_->setObjectName(QStringLiteral("drvDriveList"));
    // Fires for every index change not blocked by a QSignalBlocker, whether by the user or by
    // code.
    connect(drvDriveList_, &QComboBox::currentIndexChanged, this, [this] { drvDriveList_Change(); });

    dirDirList_ = new QTreeWidget(this);
    dirDirList_->setObjectName(QStringLiteral("dirDirList"));
    dirDirList_->header()->hide();
    dirDirList_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    dirDirList_->header()->setStretchLastSection(false);
    dirDirList_->setRootIsDecorated(false);
    dirDirList_->setItemsExpandable(false);
    // A folder list, not a tree: the folders above stay open and show no branch marks.
    dirDirList_->setStyleSheet(QStringLiteral("QTreeView::branch { image: none; }"));
    // Each folder level is indented 150 twips.
    dirDirList_->setIndentation(Twips::ToPixelsX(150));
    // A click shows the folder's files again; a double-click (or Enter) moves into the folder.
    connect(dirDirList_, &QTreeWidget::itemClicked, this, [this] { dirDirList_Click(); });
    connect(dirDirList_, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { SetFolder(item->data(0, kPathRole).toString()); });

    filFileList_ = new QListWidget(this);
    filFileList_->setObjectName(QStringLiteral("filFileList"));
    filFileList_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Right-button events reach the list itself, which pops up the main window's menu.
    filFileList_->setContextMenuPolicy(Qt::PreventContextMenu);
    filFileList_->installEventFilter(this);
    filFileList_->viewport()->installEventFilter(this);
    // A selection by mouse or keys is a click; a click on the item already selected is one too.
    connect(filFileList_, &QListWidget::itemSelectionChanged, this, [this] {
        // loadingFiles_ suppresses the handler while the list is rebuilt or selected by code; a
        // cleared selection runs nothing.
        if (loadingFiles_ || filFileList_->selectedItems().isEmpty())
            return;
        // The flag tells the itemClicked that follows the same click not to run filFileList_Click
        // a second time.
        clickedBySelection_ = true;
        filFileList_Click();
    });
    connect(filFileList_, &QListWidget::itemClicked, this, [this] {
        // A click on the row already selected changes no selection; the press cleared the flag in
        // eventFilter, so the click runs here.
        if (!clickedBySelection_)
            filFileList_Click();
        clickedBySelection_ = false;
    });
    connect(filFileList_, &QListWidget::itemDoubleClicked, this, [this] { filFileList_DblClick(); });

    trvKPFList_ = new QTreeWidget(this);
    trvKPFList_->setObjectName(QStringLiteral("trvKPFList"));
    trvKPFList_->header()->hide();
    // Long labels scroll rather than being cut short.
    trvKPFList_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    trvKPFList_->header()->setStretchLastSection(false);
    connect(trvKPFList_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* node) { trvKPFList_NodeClick(node); });
    connect(trvKPFList_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* node) {
        // The node is recorded first, so the double-click acts on the node just clicked.
        trvKPFList_NodeClick(node);
        trvKPFList_DblClick();
    });
    connect(trvKPFList_, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem* node) { node->setIcon(0, Image(QStyle::SP_DirOpenIcon, this)); });
    connect(trvKPFList_, &QTreeWidget::itemCollapsed, this,
            [this](QTreeWidgetItem* node) { node->setIcon(0, Image(QStyle::SP_DirClosedIcon, this)); });

    // The browser opens on the current folder, which start-up made the install folder.
    folder_ = Clean(ctx_.folder.Root());
    // The drive list must be filled before DriveIndexOf can find the folder's drive; the blocked
    // selection runs no drive change.
    LoadDriveList();
    SelectDriveSilently(DriveIndexOf(folder_));
    mLastDriveIndex = drvDriveList_->currentIndex();
    LoadFolderList();
    LoadFileList();

    if (area) {
        // Frameless inside the MDI area; each change to active calls Form_Activate.
        QMdiSubWindow* frame = area->addSubWindow(this, Qt::FramelessWindowHint);
        connect(frame, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates before, Qt::WindowStates now) {
            if (now.testFlag(Qt::WindowActive) && !before.testFlag(Qt::WindowActive))
                Form_Activate();
        });
    }
}

QMdiSubWindow* frmMain::Frame() const
{
    // Null when the browser was not added to an MDI area.
    return qobject_cast<QMdiSubWindow*>(parentWidget());
}

int frmMain::RightEdge() const
{
    const QWidget* frame = Frame();
    // 0 when there is no frame.
    return frame ? frame->x() + frame->width() : 0;
}

int frmMain::DesignWidth()
{
    return Twips::ToPixelsX(kBrowserWidth);
}

void frmMain::Show()
{
    // Layout happens on the first Show only; later calls only show and activate the frame.
    if (!loaded_) {
        loaded_ = true;
        Form_Load();
    }
    QMdiSubWindow* frame = Frame();
    if (!frame) {
        show();
        return;
    }
    frame->show();
    frame->mdiArea()->setActiveSubWindow(frame);
}

// ---- Layout -------------------------------------------------------------------------------

void frmMain::Form_Load()
{
    QMdiSubWindow* frame = Frame();
    // The browser is as tall as the MDI area's viewport and DesignWidth wide.
    const int height = frame ? frame->mdiArea()->viewport()->height() : this->height();
    const QRect browser(0, 0, DesignWidth(), height);
    if (frame)
        frame->setGeometry(browser);
    else
        setGeometry(browser);

    const int left = qRound((kBrowserWidth - kListWidth) / kLeftEdgeDivisor);
    Place(drvDriveList_, left, kDriveListTop, kListWidth, kDriveListHeight);
    // The drive list is never shorter than its size hint, whatever the twips give.
    drvDriveList_->resize(drvDriveList_->width(),
                          std::max(drvDriveList_->height(), drvDriveList_->sizeHint().height()));
    Place(dirDirList_, left, kDirListTop, kListWidth, kDirListHeight);
    Place(filFileList_, left, kFileListTop, kListWidth, kFileListHeight);
    const int browserHeight = Twips::FromPixelsY(height);
    // The tree reaches the bottom less a margin equal to the left edge, and never gets a negative
    // height.
    Place(trvKPFList_, left, kTreeTop, kListWidth, std::max(0, browserHeight - kTreeTop - left));
    for (int i = 0; i < 4; ++i)
        Place(lblLabel_[i], left, kLabelTop[i], kListWidth, kLabelHeight);

    // Selects the current program when it is still a file; otherwise the working folder becomes
    // the install root.
    RefreshFileList(ctx_.gCurrentKpfFile);
}

void frmMain::Form_Activate()
{
    ctx_.gActiveChild = 0;
    // Until the browser has been activated once, a double-click in the file list is ignored.
    gFormLoaded = true;
}

void frmMain::Form_Resize()
{
    QMdiSubWindow* frame = Frame();
    const int height = frame ? frame->mdiArea()->viewport()->height() : this->height();
    if (frame)
        frame->resize(frame->width(), height);
    // Only the frame's height follows the viewport; its width stays DesignWidth.
    LayoutTree(Twips::FromPixelsY(height));
}

void frmMain::LayoutTree(int browserHeightTwips)
{
    // The tree takes the drive list's left edge and width, and the last caption follows its left
    // edge.
    trvKPFList_->setGeometry(drvDriveList_->x(), trvKPFList_->y(), drvDriveList_->width(), trvKPFList_->height());
    lblLabel_[3]->move(trvKPFList_->x(), lblLabel_[3]->y());
    // In twips: browser height minus the tree's top minus its left edge, so a 8000-twip browser
    // with top 5325 and left 174 gives 2501; it is never below kTreeFloor.
    const int height = browserHeightTwips - Twips::FromPixelsY(trvKPFList_->y()) - Twips::FromPixelsX(trvKPFList_->x());
    trvKPFList_->resize(trvKPFList_->width(), Twips::ToPixelsY(std::max(height, kTreeFloor)));
    trvKPFList_->update();
}

// ---- Drives and folders -------------------------------------------------------------------

void frmMain::LoadDriveList()
{
    // The selection is found again by its root after the reload; a root no longer listed leaves no
    // selection (-1).
    const QString current = DriveRoot(drvDriveList_->currentIndex());
    // Without the blocker, clearing and refilling would run drvDriveList_Change.
    const QSignalBlocker block(drvDriveList_);
    drvDriveList_->clear();
    if (ctx_.drives) {
        for (const Drive& drive : ctx_.drives->List())
            drvDriveList_->addItem(drive.displayName, drive.root);
    }
    drvDriveList_->setCurrentIndex(drvDriveList_->findData(current));
}

QString frmMain::DriveRoot(int index) const
{
    // A negative index, as with no selection, has no root.
    return index < 0 ? QString() : drvDriveList_->itemData(index).toString();
}

int frmMain::DriveIndexOf(const QString& folder) const
{
    int best = -1;
    qsizetype bestLength = -1;
    for (int i = 0; i < drvDriveList_->count(); ++i) {
        const QString root = QDir::cleanPath(DriveRoot(i));
        // The longest root holding the folder wins: for "/mnt/usb/x" with roots "/" and
        // "/mnt/usb", "/mnt/usb" is chosen.
        if (Under(folder, root) && root.size() > bestLength) {
            best = i;
            bestLength = root.size();
        }
    }
    return best;
}

void frmMain::SelectDriveSilently(int index)
{
    const QSignalBlocker block(drvDriveList_);
    drvDriveList_->setCurrentIndex(index);
}

void frmMain::drvDriveList_Change()
{
    const int index = drvDriveList_->currentIndex();
    if (index < 0)
        return;
    const QString root = DriveRoot(index);
    // A drive that is not ready, or no drive service at all, puts the previous selection back
    // without running this handler again.
    if (!ctx_.drives || !ctx_.drives->IsReady(root)) {
        ctx_.boxes.Show(QStringLiteral("Drives"), QStringLiteral("Selected Drive is Not Ready."), BoxIcon::Information,
                        BoxButtons::Ok);
        SelectDriveSilently(mLastDriveIndex);
        return;
    }
    // The folder last shown on that drive, as long as it is still there.
    const QString remembered = folderOnDrive_.value(root);
    // The folder last shown on that drive if it still exists, else the drive's root.
    SetFolder(!remembered.isEmpty() && QFileInfo(remembered).isDir() ? remembered : root);
    mLastDriveIndex = index;
    // SetFolder returns early when the folder does not change, so the tree is cleared here as
    // well.
    ClearTree();
}

void frmMain::SetFolder(const QString& folder)
{
    const QString clean = Clean(folder);
    // The same folder again changes nothing, so the lists keep their state.
    if (clean == folder_)
        return;
    folder_ = clean;
    const int drive = DriveIndexOf(folder_);
    if (drive >= 0) {
        // Remembered per drive root for drvDriveList_Change to return to.
        folderOnDrive_.insert(DriveRoot(drive), folder_);
        if (drive != drvDriveList_->currentIndex()) {
            // Moved onto a volume mounted inside the one shown.
            SelectDriveSilently(drive);
            mLastDriveIndex = drive;
        }
    }
    LoadFolderList();
    // Reloads the files of the new folder and clears the tree of the old program.
    dirDirList_Change();
}

void frmMain::LoadFolderList()
{
    dirDirList_->clear();
    const int drive = DriveIndexOf(folder_);
    // A folder on no listed drive is walked up to "/".
    const QString top = drive >= 0 ? QDir::cleanPath(DriveRoot(drive)) : QStringLiteral("/");
    QStringList chain;
    // Walks up from folder_ and collects each level, stopping at the drive root or when path() no
    // longer changes: "C:/a/b" under "C:/" gives "C:/", "C:/a", "C:/a/b".
    for (QString path = folder_;;) {
        chain.prepend(path);
        const QString up = QFileInfo(path).path();
        if (path == top || up == path)
            break;
        path = up;
    }
    QTreeWidgetItem* parent = nullptr;
    for (const QString& path : chain) {
        // The top item shows its full path, each lower one only its own name.
        const QString text = parent ? QFileInfo(path).fileName() : path;
        auto* item = parent ? new QTreeWidgetItem(parent, {text}) : new QTreeWidgetItem(dirDirList_, {text});
        item->setIcon(0, Image(QStyle::SP_DirOpenIcon, this));
        item->setData(0, kPathRole, path);
        parent = item;
    }
    // The subfolders of folder_ go under the last chain item, sorted without regard to case.
    const QFileInfoList folders =
        QDir(folder_).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& info : folders) {
        auto* item = new QTreeWidgetItem(parent, {info.fileName()});
        item->setIcon(0, Image(QStyle::SP_DirClosedIcon, this));
        item->setData(0, kPathRole, Clean(info.absoluteFilePath()));
    }
    dirDirList_->expandAll();
    // The current item is folder_ itself, scrolled into view.
    dirDirList_->setCurrentItem(parent);
    dirDirList_->scrollToItem(parent);
}

void frmMain::dirDirList_Change()
{
    RefreshDirList();
    ClearTree();
}

void frmMain::dirDirList_Click()
{
    RefreshDirList();
}

void frmMain::RefreshDirList()
{
    // The process's working folder follows folder_, so relative paths resolve there.
    QDir::setCurrent(folder_);
    LoadFileList();
    trvKPFList_->update();
}

void frmMain::LoadFileList()
{
    // The same folder shown again keeps its selection.
    const QString keep = listedFolder_ == folder_ ? BrowserSelectedFileName() : QString();
    // The flag keeps the rebuild and the restored selection from counting as a user's click.
    loadingFiles_ = true;
    filFileList_->clear();
    // Only project files, sorted without regard to case.
    const QStringList names = QDir(folder_).entryList({kFilePattern}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    filFileList_->addItems(names);
    listedFolder_ = folder_;
    const qsizetype row = keep.isEmpty() ? -1 : names.indexOf(keep);
    if (row >= 0)
        filFileList_->setCurrentRow(int(row));
    loadingFiles_ = false;
}

// ---- Project files ------------------------------------------------------------------------

QString frmMain::BrowserSelectedFileName() const
{
    const QList<QListWidgetItem*> selected = filFileList_->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

void frmMain::RefreshFileList(const QString& FileName)
{
    const QFileInfo file(FileName);
    // An empty name or one that is no file only resets the working folder to the install root and
    // leaves the lists alone.
    if (FileName.isEmpty() || !file.isFile()) {
        QDir::setCurrent(ctx_.folder.Root());
        mLastDriveIndex = drvDriveList_->currentIndex();
        return;
    }
    const QString folder = Clean(file.absolutePath());
    const int drive = DriveIndexOf(folder);
    if (drive >= 0 && drive != drvDriveList_->currentIndex())
        drvDriveList_->setCurrentIndex(drive);  // the drive change
    SetFolder(folder);
    QDir::setCurrent(folder_);
    // The drive list is refilled, keeping its selection, and the folder list rebuilt for the final
    // folder.
    LoadDriveList();
    LoadFolderList();
    mLastDriveIndex = drvDriveList_->currentIndex();

    // Found without regard to case, but "p.kpf" beside "P.KPF" is a program of its own: the entry
    // of that name exactly comes first (ProgramFileSet::Spelling).
    const QString name = ProgramFileSet::Spelling(folder_, file.fileName());
    QList<QListWidgetItem*> found = filFileList_->findItems(name, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    // Case-sensitive match first, else the first match that ignores case.
    if (found.isEmpty())
        found = filFileList_->findItems(name, Qt::MatchFixedString);
    if (found.isEmpty())
        return;
    // Selected by code under loadingFiles_, so filFileList_Click runs once, from the call below.
    loadingFiles_ = true;
    filFileList_->setCurrentItem(found.first());
    loadingFiles_ = false;
    filFileList_Click();
}

void frmMain::filFileList_Click()
{
    const QString selected = BrowserSelectedFileName();
    if (selected.isEmpty())
        return;
    // A program that a replace or rename cut short left half-done is made whole before it is shown.
    const QString path = Utilities::GetSelectedFile(this);
    const ProgramRepair::Result repaired = ProgramRepair::Check(ctx_.boxes, path);
    // When the repair reports texts the files may have changed, so the list is read again.
    if (!repaired.texts.isEmpty()) {
        LoadFileList();
        // The repair left the program under another project file; the browser moves to that one
        // instead.
        if (repaired.projectFile != path) {
            RefreshFileList(repaired.projectFile);
            return;
        }
        // The selected file is gone after the reload, so there is no program to show.
        if (BrowserSelectedFileName().isEmpty()) {
            ClearTree();
            return;
        }
    }
    ctx_.gCurrentKpfFile = Utilities::GetSelectedFile(this);
    if (ctx_.mainWindow)
        ctx_.mainWindow->UpdateRecentFile();
    mProgramName = ProgramFileSet::BaseNameOf(selected);
    // The board code read from the project file becomes the target board type; the monitor tool is
    // enabled unless the code is a PLS board.
    const qint16 code = Utilities::GetBoardCode(ctx_.gCurrentKpfFile);
    ctx_.gRSComm.TargetboardType = code;
    if (QAction* monitor = ctx_.mainWindow ? ctx_.mainWindow->ToolButton(kMonitorButton) : nullptr)
        monitor->setEnabled(!BoardTable::IsPLS(code));

    ClearTree();
    auto* root = new QTreeWidgetItem(trvKPFList_, {ProgramTree::RootText(mProgramName, code)});
    root->setData(0, kKeyRole, mProgramName);
    root->setIcon(0, Image(QStyle::SP_DirOpenIcon, this));
    const QDir dir(folder_);
    // The root node stays even when the folder is missing or unreadable; the error number and text
    // follow which case it is.
    if (!dir.exists() || !dir.isReadable()) {
        ErrorBox::Show(ctx_.boxes, kErrorTitle, dir.exists() ? kPermissionDenied : kFolderNotFound,
                       dir.exists() ? QStringLiteral("Permission denied") : QStringLiteral("Path not found"),
                       BoxIcon::Information, BoxButtons::Ok);
        return;
    }
    // One child per node ProgramTree gives for the selected program's files, each carrying its
    // key.
    for (const ProgramTree::Node& node : ProgramTree::Children(ProgramFileSet::Of(dir.filePath(selected)))) {
        auto* child = new QTreeWidgetItem(root, {node.text});
        child->setData(0, kKeyRole, node.key);
        child->setIcon(0, Image(QStyle::SP_FileIcon, this));
    }
    root->setExpanded(true);
}

void frmMain::filFileList_DblClick()
{
    // Ignored until the first activation has set gFormLoaded.
    if (!gFormLoaded)
        return;
    ctx_.gCurrentKpfFile = Utilities::GetSelectedFile(this);
    if (ctx_.routes)
        ctx_.routes->SpawnRequest(0, ctx_.gCurrentKpfFile);
}

void frmMain::filFileList_KeyDown(int KeyCode)
{
    // The popup menu's own commands, which act also while their items are disabled.
    auto* main = dynamic_cast<frmMDIMain*>(ctx_.mainWindow);
    // Without the main window there are no menu commands to run.
    if (!main)
        return;
    if (KeyCode == kEnterKey)
        main->mnuFileListPopupOpen_Click();
    else if (KeyCode == kDeleteKey)
        main->mnuFileListPopupDelete_Click();
}

void frmMain::filFileList_MouseUp(Qt::MouseButton Button, const QPoint& globalPos)
{
    if (Button != Qt::RightButton || !ctx_.mainWindow)
        return;
    if (QMenu* popup = ctx_.mainWindow->Menu(QStringLiteral("mnuFileListPopup")))
        popup->popup(globalPos);
}

bool frmMain::eventFilter(QObject* watched, QEvent* event)
{
    // Enter and Delete are consumed so the list's own handling of those keys does not run as well.
    if (watched == filFileList_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            filFileList_KeyDown(kEnterKey);
            return true;
        }
        if (key == Qt::Key_Delete) {
            filFileList_KeyDown(kDeleteKey);
            return true;
        }
    }
    if (watched == filFileList_->viewport()) {
        const auto type = event->type();
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick
            || type == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::RightButton) {
                // The right button leaves the selection alone; the popup acts on it.
                if (type == QEvent::MouseButtonRelease)
                    filFileList_MouseUp(Qt::RightButton, mouse->globalPosition().toPoint());
                // Every right-button event is consumed; the popup opens on release at the pointer.
                return true;
            }
            // A left press clears the flag, so the itemClicked of this click runs even when the
            // selection does not change.
            if (type == QEvent::MouseButtonPress)
                clickedBySelection_ = false;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- The program's tree -------------------------------------------------------------------

void frmMain::ClearTree()
{
    trvKPFList_->clear();
    // A key left from the tree shown before would open that program's companion.
    mSelectedNodeKey.clear();
    selectedNodeIsRoot_ = false;
}

void frmMain::trvKPFList_NodeClick(QTreeWidgetItem* Node)
{
    if (!Node)
        return;
    // Keys are upper-cased so ActionOf and CompanionFiles see one case.
    mSelectedNodeKey = Node->data(0, kKeyRole).toString().toUpper();
    selectedNodeIsRoot_ = Node->parent() == nullptr;
}

void frmMain::trvKPFList_DblClick()
{
    if (mSelectedNodeKey.isEmpty())
        return;  // no node since the tree was filled
    // The current program is kept so it can be put back once the action succeeds.
    const QString kept = ctx_.gCurrentKpfFile;
    ctx_.gCurrentKpfFile = Utilities::GetSelectedFile(this);
    const QString kpf = ctx_.gCurrentKpfFile;
    // File and display name of the companion that the node's key names.
    const QString file = CompanionFiles::PathOf(kpf, mSelectedNodeKey);
    const QString name = CompanionFiles::NameOf(kpf, mSelectedNodeKey);
    // The root's key is the program's name, which may look like an extension ("REV").
    const ProgramTree::Action action =
        selectedNodeIsRoot_ ? ProgramTree::Action::None : ProgramTree::ActionOf(mSelectedNodeKey);
    // Actions that report no result count as done.
    bool done = true;
    switch (action) {
    case ProgramTree::Action::None:
        break;
    case ProgramTree::Action::Configure:
        if (ctx_.routes)
            ctx_.routes->SpawnRequest(2, kpf);
        break;
    case ProgramTree::Action::Results:
        if (ctx_.routes)
            ctx_.routes->DisplayResults(0);
        break;
    case ProgramTree::Action::Title:
        done = CompanionFiles::EditTitle(ctx_.boxes, file, name,
                                         [this](const QString& title, const QString& prompt, const QString& current) {
                                             return ctx_.textInput ? ctx_.textInput->Ask(title, prompt, current)
                                                                   : std::optional<QString>();
                                         });
        break;
    case ProgramTree::Action::Revision:
        done = CompanionFiles::ShowRevision(ctx_.boxes, file, name);
        break;
    case ProgramTree::Action::Hex:
        done = CompanionFiles::ShowHex(ctx_.boxes, file, name);
        break;
    case ProgramTree::Action::PLSView:
        if (ctx_.routes)
            ctx_.routes->ShowPLSView(file);
        break;
    }
    if (!done)
        return;  // the program stays the one the failure was about, and the recent list unchanged
    // After a successful action the current program is the one from before the double-click again.
    ctx_.gCurrentKpfFile = kept;
    if (ctx_.mainWindow)
        ctx_.mainWindow->UpdateRecentFile();
}
