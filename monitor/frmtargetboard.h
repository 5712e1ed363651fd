#pragma once

#include "monitor/targetboardmonitor.h"
#include "platform/pollingloop.h"

#include <QDialog>

#include <array>

class AppContext;
class NumericSetupField;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabBar;
class QWidget;

// "Target Board Interface": one board as a whole, its fault and communication-error codes, the
// program in it beside the program on disk, its network addresses and its clock. Modal; it polls
// the board while it is open.
class frmTargetBoard : public QDialog {
    Q_OBJECT

public:
    explicit frmTargetBoard(AppContext& context, QWidget* parent = nullptr);

    // Prepares the window for the program of the project file `TavlinFile` and shows it modally;
    // returns when it has closed. A revision file that cannot be used shows its box instead.
    void InitializeForm(const QString& TavlinFile);
    // The preparation alone; false when its box was shown.
    bool Prepare(const QString& TavlinFile);

    TargetBoardMonitor& Monitor() { return monitor_; }
    const PollingLoop& Loop() const { return loop_; }

    QTabBar* tabTargetBoard() const { return tabTargetBoard_; }
    QWidget* fraTargetBoard(int index) const { return fraTargetBoard_.at(index); }
    QGroupBox* fraDescription(int index) const { return fraDescription_.at(index); }
    QLabel* lblTargetBoard(int index) const { return lblTargetBoard_.at(index); }
    QPlainTextEdit* txtTargetBoard(int index) const { return txtTargetBoard_.at(index); }
    QLabel* lblRevIdentInPLC(int index) const { return lblRevIdentInPLC_.at(index); }
    QLabel* lblRevIdentOnDisk(int index) const { return lblRevIdentOnDisk_.at(index); }
    QLabel* lblSetupDesc(int index) const { return lblSetupDesc_.at(index); }
    NumericSetupField* txtSetup(int index) const { return txtSetup_.at(index); }
    QLabel* lblNetworkAddComment() const { return lblNetworkAddComment_; }
    QLabel* lblTargetBoardTime() const { return lblTargetBoardTime_; }
    QLabel* lblTargetBoardDate() const { return lblTargetBoardDate_; }
    QLabel* lblCurrTime() const { return lblCurrTime_; }
    QLabel* lblCurrDate() const { return lblCurrDate_; }
    QLabel* lblTimeDateNote(int index) const { return lblTimeDateNote_.at(index); }
    QPushButton* cmdOk() const { return cmdOk_; }
    QPushButton* cmdGoOnline() const { return cmdGoOnline_; }
    QPushButton* cmdDefault() const { return cmdDefault_; }
    QPushButton* cmdResetFaults() const { return cmdResetFaults_; }
    QPushButton* cmdSetToCurrTime() const { return cmdSetToCurrTime_; }
    QPushButton* cmdSetToCurrDate() const { return cmdSetToCurrDate_; }

    void Form_Activate();
    void Form_Unload();
    void tabTargetBoard_Click(int tab);
    void cmdOk_Click();
    void cmdGoOnline_Click();
    void cmdResetFaults_Click();
    void cmdSetToCurrTime_Click();
    void cmdSetToCurrDate_Click();

    // One step of the polling loop.
    PollingLoop::Next MonitorStep();

    static inline const QString kResetTitle = QStringLiteral("WARNING - Fault Code Reset!");

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Held by a handler while it works: the loop and the background poll stay off the board.
    class HandlerScope;

    void BuildPages();
    void WireSetupField(int field);
    void txtSetup_Entered(int field);
    bool txtSetup_Validate(int field);
    void txtSetup_Accepted(int field);
    void txtSetup_EscRestored(int field, bool leaving);
    void updSetup_Change(int field, int value);
    bool MayRead() const;
    void Render();
    void Unload();

    AppContext& ctx_;
    TargetBoardMonitor monitor_;
    PollingLoop loop_;
    int handlers_ = 0;
    bool unloading_ = false;
    bool startPending_ = false;

    QTabBar* tabTargetBoard_ = nullptr;
    std::array<QWidget*, 4> fraTargetBoard_{};
    std::array<QGroupBox*, 5> fraDescription_{};
    std::array<QLabel*, 14> lblTargetBoard_{};
    std::array<QPlainTextEdit*, 6> txtTargetBoard_{};
    std::array<QLabel*, 3> lblRevIdentInPLC_{};
    std::array<QLabel*, 5> lblRevIdentOnDisk_{};
    std::array<QLabel*, TargetBoardRegisters::kSetupFields> lblSetupDesc_{};
    std::array<NumericSetupField*, TargetBoardRegisters::kSetupFields> txtSetup_{};
    QLabel* lblNetworkAddComment_ = nullptr;
    QLabel* lblTargetBoardTime_ = nullptr;
    QLabel* lblTargetBoardDate_ = nullptr;
    QLabel* lblCurrTimeDesc_ = nullptr;
    QLabel* lblCurrTime_ = nullptr;
    QLabel* lblCurrDateDesc_ = nullptr;
    QLabel* lblCurrDate_ = nullptr;
    std::array<QLabel*, 2> lblTimeDateNote_{};
    QPushButton* cmdOk_ = nullptr;
    QPushButton* cmdGoOnline_ = nullptr;
    QPushButton* cmdDefault_ = nullptr;
    QPushButton* cmdResetFaults_ = nullptr;
    QPushButton* cmdSetToCurrTime_ = nullptr;
    QPushButton* cmdSetToCurrDate_ = nullptr;
};
