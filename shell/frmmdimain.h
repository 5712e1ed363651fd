#pragma once

#include "shell/backgroundpoll.h"
#include "shell/mainwindowhooks.h"
#include "shell/recentlist.h"

#include <QHash>
#include <QMainWindow>

#include <functional>
#include <memory>

class AppContext;
class CommandRoutes;
class frmWaitDisplay;
class QLabel;
class QMdiArea;
class QMenu;
class QToolBar;

// "Quorvia": the main window, frame of every other window, with the menus, the toolbar, the
// status bar, the recent-program list and the background status poll.
class frmMDIMain : public QMainWindow, public MainWindowHooks, public PollView {
    Q_OBJECT
public:
    frmMDIMain(AppContext& context, CommandRoutes& routes, QWidget* parent = nullptr);
    ~frmMDIMain() override;

    void MDIForm_Load();
    // Shows the window at a size that shows the program browser beside each docked window whole,
    // maximised where the screen is smaller than that.
    void ShowAtFirstSize();
    void MDIForm_QueryUnload();
    void MDIForm_Unload(bool& Cancel);
    void UpdateRecentFile() override;

    // Commands that other windows call directly; they work also while their menu item is disabled.
    void mnuFileNew_Click();
    void mnuFileOpen_Click();
    void mnuFileDownloadProgram_Click();
    void mnuFileDownloadData_Click();
    void mnuFileUploadData_Click();
    void mnuToolsStatusTable_Click();
    void mnuToolsOnlineMon_Click();
    void mnuViewTargetBoardStatus_Click();
    void mnuToolsSearch_Click();
    void mnuFileListPopupOpen_Click();
    void mnuFileListPopupDelete_Click();

    void mnuStatusTableItem_Click(int Index);
    void mnuFileList_Click(int Index);
    void mnuFileExit_Click();
    void mnuViewOnline_Click();
    void mnuViewOffline_Click();
    void mnuHelpTopics_Click();
    void mnuEditCommPort_Click();
    void mnuFileListPopup_Click();
    void Toolbar1_ButtonClick(int index);
    void sbrMain_PanelDblClick(int Panel);

    // The status table's items: shown while it is active, hidden when it is deactivated or
    // unloaded (Edit > Copy and its separator with them, so that no copy is offered without it).
    void ShowStatusTableItems(bool show) override;

    QAction* Action(const QString& control) const override { return actions_.value(control); }
    QMenu* Menu(const QString& control) const override { return menus_.value(control); }
    bool HasHandler(const QString& control) const { return handlers_.contains(control); }
    QAction* ToolButton(int index) const override { return toolButtons_.value(index); }
    QToolBar* Toolbar1() const { return toolbar_; }
    QLabel* Panel(int index) const { return panels_.value(index); }
    QMdiArea* MdiArea() const override { return mdi_; }
    BackgroundPoll& Poll() { return *poll_; }
    frmWaitDisplay& WaitDisplay() { return *waitDisplay_; }
    const RecentList& Recent() const { return recent_; }
    QString HelpFile() const { return helpFile_; }

    // ShellHooks
    void SetModePanelText(const QString& text) override;
    void SetViewOnlineChecked(bool checked) override;
    void SetViewOfflineChecked(bool checked) override;
    QString BrowserFolder() const override;
    QString BrowserSelectedFileName() const override;

    // PollView
    bool TargetBoardVisible() const override;
    bool StatusTableVisible() const override;
    bool TimingVisible() const override;
    bool TrendingVisible() const override;
    QString ActiveChildName() const override;
    int SelectedBoardCode() const override;
    void UpdateCommMode() override;
    void ShowStatus(const QString& text) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenus();
    void BuildHandlers();
    void BuildToolbar();
    void BuildStatusBar();
    void ShowRecentItems();
    void UpdateClockPanels();
    void CopyTrendCells();
    void ViewCompileErrors();
    void mnuEditVarDoc_Click();
    void StatusTableFind();
    void SelectBrowserProgram();
    bool SelectedIsPLS() const;

    AppContext& ctx_;
    CommandRoutes& routes_;
    QMdiArea* mdi_;
    QToolBar* toolbar_ = nullptr;
    QHash<QString, QAction*> actions_;
    QHash<QString, QMenu*> menus_;
    QHash<QString, std::function<void()>> handlers_;
    QHash<int, QAction*> toolButtons_;
    QHash<int, QLabel*> panels_;
    std::unique_ptr<BackgroundPoll> poll_;
    frmWaitDisplay* waitDisplay_;
    RecentList recent_;
    QString recentListFile_;
    QString helpFile_;
    bool unloaded_ = false;
};
