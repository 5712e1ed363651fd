#pragma once

#include "link/shellhooks.h"

#include <QHash>
#include <QString>
#include <QWidget>

class AppContext;
class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QMdiArea;
class QMdiSubWindow;
class QPoint;
class QTreeWidget;
class QTreeWidgetItem;

// The program browser, docked at the main window's left edge: a drive, a folder and a project file
// of it, and the selected program with its companion files as a tree. Selecting a project file
// makes it the current program. It answers the link's questions about its selection itself.
class frmMain : public QWidget, public ShellHooks {
    Q_OBJECT

public:
    // With an MDI area the browser docks itself there, in a frame without title bar or borders.
    explicit frmMain(AppContext& context, QMdiArea* area = nullptr, QWidget* parent = nullptr);

    QComboBox* drvDriveList() const { return drvDriveList_; }
    QTreeWidget* dirDirList() const { return dirDirList_; }
    QListWidget* filFileList() const { return filFileList_; }
    QTreeWidget* trvKPFList() const { return trvKPFList_; }
    QLabel* lblLabel(int index) const { return lblLabel_[index]; }
    // The frame in the MDI area; null when the browser is not docked.
    QMdiSubWindow* Frame() const;
    // The right edge of the frame in the MDI area, in pixels: where the docked windows begin.
    int RightEdge() const;
    // The browser's width, in pixels.
    static int DesignWidth();

    // Loads the browser once, then shows and activates it.
    void Show();

    void Form_Load();
    void Form_Activate();
    void Form_Resize();
    void RefreshFileList(const QString& FileName);
    void dirDirList_Change();
    void RefreshDirList();

    void drvDriveList_Change();
    void dirDirList_Click();
    void filFileList_Click();
    void filFileList_DblClick();
    void filFileList_KeyDown(int KeyCode);
    void filFileList_MouseUp(Qt::MouseButton Button, const QPoint& globalPos);
    void trvKPFList_NodeClick(QTreeWidgetItem* Node);
    void trvKPFList_DblClick();

    // ShellHooks: the folder shown and the project file selected in it.
    QString BrowserFolder() const override { return folder_; }
    QString BrowserSelectedFileName() const override;

    // Set at the first activation; until then the main window relays no resize and a
    // double-click on the file list does nothing.
    bool gFormLoaded = false;
    QString mProgramName;
    QString mSelectedNodeKey;
    int mLastDriveIndex = -1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LoadDriveList();
    int DriveIndexOf(const QString& folder) const;
    QString DriveRoot(int index) const;
    // Moves the folder list; runs dirDirList_Change when the folder differs.
    void SetFolder(const QString& folder);
    void LoadFolderList();
    void LoadFileList();
    void SelectDriveSilently(int index);
    void ClearTree();
    void LayoutTree(int browserHeightTwips);

    AppContext& ctx_;
    QString folder_;
    QString listedFolder_;  // the folder the file list shows
    QHash<QString, QString> folderOnDrive_;  // the folder last shown on each drive, by its root
    bool selectedNodeIsRoot_ = false;
    bool loaded_ = false;
    bool loadingFiles_ = false;
    bool clickedBySelection_ = false;

    QComboBox* drvDriveList_ = nullptr;
    QTreeWidget* dirDirList_ = nullptr;
    QListWidget* filFileList_ = nullptr;
    QTreeWidget* trvKPFList_ = nullptr;
    QLabel* lblLabel_[4] = {nullptr, nullptr, nullptr, nullptr};
};
