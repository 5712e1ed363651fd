#pragma once

#include "monitor/statusedithost.h"
#include "monitor/statusgrideditor.h"
#include "monitor/statusofflineimage.h"
#include "monitor/statusrefresh.h"
#include "monitor/statustableflags.h"
#include "monitor/statustablelayout.h"
#include "monitor/varnames.h"
#include "platform/dockedchild.h"
#include "platform/gridmodel.h"
#include "platform/pollingloop.h"

#include <QMdiSubWindow>
#include <QPointer>
#include <QString>
#include <QWidget>

class AppContext;
class GridAdapter;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableWidget;
class frmWaitDisplay;

// "Status Table:": a grid of board variables, one a row, each shown in decimal, hexadecimal and
// binary, refreshed from the board while the link is on-line and from the program's data image
// while it is off-line. A child of the main window's MDI area, docked right of the program browser;
// the window object lives for the whole run and is loaded again each time it is opened.
class frmStatusTable : public DockedChild, private StatusEditHost {
    Q_OBJECT

public:
    explicit frmStatusTable(AppContext& context, QWidget* parent = nullptr);
    ~frmStatusTable() override;

    // Opens the window (loading it when it is not loaded), activates it and gives its grid the focus.
    void ShowStatusTable();
    // Shown in the main window (or on its own where there is none).
    bool IsShown() const;

    // The project file of the program the table is bound to.
    QString gKpfFile;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Deactivate() override;
    void Form_Unload() override;
    void Form_Resize() override;
    void LayoutTable();

    void SelectStatusTableProgram();
    void NewStatusTable();
    void OpenStatusTable();
    // Each true when the file was written.
    bool SaveStatusTable();
    bool SaveStatusTableAs();
    // 0 when the address column matches the saved list, else the answer to "Save Changes to
    // File?": 6 Yes, 7 No, 2 Cancel.
    int SaveChangesResult();
    void PrintStatusTable();
    void StatusTableCopyClip();
    // The address column of the current row.
    QString CurrentAddress() const;

    // Progress-window jobs: mode 1 fills the address column of an opened file; mode 2 the name
    // column; mode 3 prints the table on the program's printer.
    void LoadStatusTableVariables(frmWaitDisplay& w);
    void RefreshNicNames(frmWaitDisplay& w);
    void PrintStatusTableReport(frmWaitDisplay& w);

    // The NicName or Description of an address while the name column shows one, else empty.
    QString Nicname(const QString& address) override;

    void cboTargetBoard_Click(int index);
    void chkAutoIncrement_Click();
    void chkViewOffline_Click();
    void chkViewNicNames_Click();
    void chkViewDescriptions_Click();
    void fgStatus_MouseUp(Qt::MouseButton button);

    GridModel& fgStatus() { return grid_; }
    const StatusTableFlags& Flags() const { return flags_; }
    PollingLoop& Loop() { return loop_; }
    QTableWidget* fgStatusTable() const { return table_; }
    QGroupBox* fraStatus() const { return fraStatus_; }
    QGroupBox* fraProgram() const { return fraProgram_; }
    QGroupBox* fraStatusTable() const { return fraStatusTable_; }
    QComboBox* cboTargetBoard() const { return cboTargetBoard_; }
    QCheckBox* chkViewNicNames() const { return chkViewNicNames_; }
    QCheckBox* chkViewDescriptions() const { return chkViewDescriptions_; }
    QCheckBox* chkViewOffline() const { return chkViewOffline_; }
    QCheckBox* chkAutoIncrement() const { return chkAutoIncrement_; }
    QPushButton* cmdSelectProgram() const { return cmdSelectProgram_; }
    QPushButton* cmdOpenTable() const { return cmdOpenTable_; }
    QPushButton* cmdNewTable() const { return cmdNewTable_; }
    QPushButton* cmdSaveTable() const { return cmdSaveTable_; }
    QPushButton* cmdSaveTableAs() const { return cmdSaveTableAs_; }
    QPushButton* cmdDefault() const { return cmdDefault_; }

    QString TablePath() const { return mTablePath; }
    bool Untitled() const { return mUntitled; }
    int ProgramBoard() const { return mProgramBoard; }
    QString LdtFile() const { return mLdtFile; }

    static inline const QString kCaption = QStringLiteral("Status Table:");

private:
    void BuildControls();
    // The grid and its frame as wide as the columns need, the controls right of them moved along.
    void FitGridWidth();
    int WindowHeightTwips() const;
    StatusTableLayout::NameColumn ShownNames() const;
    StatusTableLayout::NameColumn CheckedNames() const;
    void SetBoardList(int boardCode);
    void ShowTableCaption();
    void ResetEditing();

    // The file dialog of a program (mode 1) or a status-table file (mode 2): the chosen file, or
    // an empty text when the user cancelled (which empties gKpfFile).
    QString SelectFile(int Mode);

    // The program's name files into the tables; each name switch follows its file.
    void LoadNameFiles();
    // The checked switch's names into the name column, through the progress window.
    void ShowNameColumn();
    void RefreshNameColumn();
    // A switch turned on clears the other one; turned off, its names leave the column.
    void NameSwitchClicked(QCheckBox* box, QCheckBox* other, bool& shown);

    // StatusEditHost
    void FocusGrid() override;
    void FocusDefault() override;
    bool AutoIncrement() const override;

    AppContext& ctx_;
    GridModel grid_;
    StatusTableFlags flags_;
    StatusOfflineImage image_;
    StatusGridEditor editor_;
    StatusRefresh refresh_;
    VarNames names_;  // the program's names, kept for the run as the window is
    PollingLoop loop_;
    GridAdapter* adapter_ = nullptr;
    bool resizing_ = false;

    int mBaseColWidth = 0;  // kept for the run
    QString mStatusCaption;
    QString mProgramCaption;
    QString mProgramName;
    QString mNamFile;
    QString mDocFile;
    QString mLdtFile;
    qint16 mProgramBoard = 0;
    bool mTableReady = false;
    bool mOpening = false;
    bool mUntitled = true;
    QString mTablePath;
    QString mSavePath;
    int pendingRows_ = 0;  // rows of the table the mode 1 job fills
    bool rowsLoaded_ = false;  // the mode 1 job filled every row

    QGroupBox* fraStatus_ = nullptr;
    QTableWidget* table_ = nullptr;
    QLabel* lblTargetBoard_ = nullptr;
    QComboBox* cboTargetBoard_ = nullptr;
    QGroupBox* fraProgram_ = nullptr;
    QPushButton* cmdSelectProgram_ = nullptr;
    QCheckBox* chkViewNicNames_ = nullptr;
    QCheckBox* chkViewDescriptions_ = nullptr;
    QCheckBox* chkViewOffline_ = nullptr;
    QCheckBox* chkAutoIncrement_ = nullptr;
    QGroupBox* fraStatusTable_ = nullptr;
    QPushButton* cmdOpenTable_ = nullptr;
    QPushButton* cmdNewTable_ = nullptr;
    QPushButton* cmdSaveTable_ = nullptr;
    QPushButton* cmdSaveTableAs_ = nullptr;
    QPushButton* cmdDefault_ = nullptr;
};
