#pragma once

#include "platform/dockedchild.h"
#include "platform/gridmodel.h"
#include "platform/pollingloop.h"
#include "pls/timinglayout.h"
#include "pls/timingmodel.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

#include <array>

class AppContext;
class GridAdapter;
class NumericSetupField;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTableWidget;

// "PLS Timing": the window in which a connected PLS board is programmed. Its logic is TimingModel;
// this class builds the widgets from the window's layout, forwards the user's actions to the
// logic, shows what the logic keeps after every call, and drives the monitor's steps from its
// first activation until it closes. A child of the main window's MDI area, docked right of the
// program browser; the window object lives for the whole run and is loaded again each time it is
// opened.
class frmTiming : public DockedChild {
    Q_OBJECT

public:
    explicit frmTiming(AppContext& context, QWidget* parent = nullptr);
    ~frmTiming() override;

    // Opens the window (loading it when it is not loaded) and activates it.
    void ShowTiming();
    // Shown in the main window (or on its own where there is none).
    bool IsShown() const;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Deactivate() override;
    void Form_Unload() override;
    void Form_Resize() override;
    // Refills the grid from the PLS program (after a transfer of the shell).
    void DisplayPLSChannels();
    // The grid's selected cells onto the clipboard.
    void PLSChannelsCopyClip();

    TimingModel& Model() { return model_; }
    PollingLoop& Loop() { return loop_; }
    GridModel& Grid() { return grid_; }

    QGroupBox* fraTmg(int i) const { return fraTmg_.at(static_cast<std::size_t>(i)); }
    QLabel* lblTargetBoard() const { return lblTargetBoard_; }
    QComboBox* cboTargetBoard() const { return cboTargetBoard_; }
    NumericSetupField* txtPLS_CFG(int i) const { return txtPLS_CFG_.at(static_cast<std::size_t>(i)); }
    QLabel* lblPLS_CFG(int i) const { return lblPLS_CFG_.at(static_cast<std::size_t>(i)); }
    QRadioButton* optPlsChan(int k) const { return optPlsChan_.at(static_cast<std::size_t>(k)); }
    QRadioButton* optR6PlsChan(int k) const { return optR6PlsChan_.at(static_cast<std::size_t>(k)); }
    QCheckBox* chkR6BWComp() const { return chkR6BWComp_; }
    QCheckBox* chkR6SpdWinEn() const { return chkR6SpdWinEn_; }
    QLabel* lblBWComp(int k) const { return lblBWComp_.at(static_cast<std::size_t>(k)); }
    NumericSetupField* txtTmg(int i) const { return txtTmg_.at(static_cast<std::size_t>(i)); }
    QLabel* lblTmg(int k) const { return lblTmg_.at(static_cast<std::size_t>(k)); }
    QPushButton* cmdDefault() const { return cmdDefault_; }
    QPushButton* cmdResetPLSConfig() const { return cmdResetPLSConfig_; }
    QPushButton* cmdSetOffset() const { return cmdSetOffset_; }
    QPushButton* cmdRecallChan() const { return cmdRecallChan_; }
    QPushButton* cmdClearChan() const { return cmdClearChan_; }
    QPushButton* cmdClearAll() const { return cmdClearAll_; }
    QPushButton* cmdAddSetpoint() const { return cmdAddSetpoint_; }
    QPushButton* cmdAdjustSetpoint() const { return cmdAdjustSetpoint_; }
    QPushButton* cmdPulseTrain() const { return cmdPulseTrain_; }
    QLabel* lblSetpointRecall() const { return lblSetpointRecall_; }
    QTableWidget* fgPLSChannels() const { return fgPLSChannels_; }
    QStatusBar* sbrMachineTiming() const { return sbrMachineTiming_; }
    QLabel* Panel(int k) const { return panels_.at(static_cast<std::size_t>(k)); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using Focus = TimingModel::Focus;

    void BuildControls();
    QWidget* MakeControl(const TimingLayout::Control& control, QWidget* parent);
    NumericSetupField* MakeField(bool cfg, int index, QWidget* parent);
    void WireControls();
    void Place(QWidget* control, const QRect& twips);
    void EvenButtonColumns();
    // A control with the design's place, in pixels.
    struct Designed {
        QWidget* widget;
        QRect design;
    };
    // Controls that the screen's font made wider push those right of them along, and the frames
    // grow to hold them; the frames of one column keep one width.
    void MakeRoom(const std::array<QList<Designed>, TimingLayout::kFrames + 1>& designed);
    void LayoutHeights(int frame2Height, int gridHeight);
    void ShowGridSelection(bool focused);

    // Shows what the logic keeps, then gives the focus where the logic last sent it.
    void Apply();
    // The controls alone: also from inside the logic's procedures, which must not see focus moves.
    void ApplyStates();
    void ApplyGrid();
    void ApplyFocus();
    void FocusChanged(QWidget* old, QWidget* now);
    Focus FocusOf(QWidget* widget) const;
    QWidget* FocusWidget(const Focus& focus) const;
    void MoveFocusOn();
    // The focused box is left for the control that has the focus now; `press`: a mouse press
    // moved it, or the focus came back to the window with it, and the click follows.
    bool LeaveBox(bool press);
    bool BoxKey(bool cfg, int index, QKeyEvent* key);
    void Step(bool cfg, int index, int steps);
    void Command(QPushButton* button, void (TimingModel::*click)());
    void ShowMonitorStep();
    PollingLoop::Next MonitorStep();

    AppContext& ctx_;
    TimingModel model_;
    GridModel grid_;
    GridAdapter* adapter_ = nullptr;
    PollingLoop loop_;
    // Held as a plain object: the area may be half destroyed when this window goes with it.
    QPointer<QObject> mdi_;
    bool applying_ = false;
    bool resizing_ = false;
    int appliedRow_ = -1;
    int appliedCol_ = -1;
    // The widget that was to take the focus when a box refused its text: its click does nothing.
    QWidget* lastRefusal_ = nullptr;

    QWidget* content_ = nullptr;
    std::array<QGroupBox*, TimingLayout::kFrames> fraTmg_{};
    QLabel* lblTargetBoard_ = nullptr;
    QComboBox* cboTargetBoard_ = nullptr;
    std::array<NumericSetupField*, TimingLayout::kCfgBoxes> txtPLS_CFG_{};
    std::array<QLabel*, TimingLayout::kCfgBoxes> lblPLS_CFG_{};
    std::array<QRadioButton*, 4> optPlsChan_{};
    std::array<QRadioButton*, 2> optR6PlsChan_{};
    QCheckBox* chkR6BWComp_ = nullptr;
    QCheckBox* chkR6SpdWinEn_ = nullptr;
    std::array<QLabel*, 2> lblBWComp_{};
    std::array<NumericSetupField*, TimingLayout::kTmgBoxes> txtTmg_{};
    std::array<QLabel*, TimingLayout::kTmgLabels> lblTmg_{};
    QPushButton* cmdDefault_ = nullptr;
    QPushButton* cmdResetPLSConfig_ = nullptr;
    QPushButton* cmdSetOffset_ = nullptr;
    QPushButton* cmdRecallChan_ = nullptr;
    QPushButton* cmdClearChan_ = nullptr;
    QPushButton* cmdClearAll_ = nullptr;
    QPushButton* cmdAddSetpoint_ = nullptr;
    QPushButton* cmdAdjustSetpoint_ = nullptr;
    QPushButton* cmdPulseTrain_ = nullptr;
    QLabel* lblSetpointRecall_ = nullptr;
    QTableWidget* fgPLSChannels_ = nullptr;
    QStatusBar* sbrMachineTiming_ = nullptr;
    std::array<QLabel*, TimingLayout::kPanels> panels_{};
};
