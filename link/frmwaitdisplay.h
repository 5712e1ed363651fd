#pragma once

#include "link/runoncedialog.h"

#include <QMargins>
#include <QString>

#include <functional>
#include <map>

class PollControl;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;

// The modal progress window: one job per showing, chosen by the mode, with the background poll
// suspended while the job runs. The subsystem that owns a job registers it under its mode.
class frmWaitDisplay : public RunOnceDialog {
    Q_OBJECT
public:
    enum Mode {
        LoadStatusTable = 1,
        RefreshNames = 2,
        PrintStatusTable = 3,
        TransferData = 4,
        PrintTrendData = 5,
        PLSUpload = 6,
        PLSDownload = 7,
        PLSClearAll = 8,
    };

    struct Job {
        std::function<void(frmWaitDisplay&)> run;
        // The step text where it depends on program state (modes 2 and 4); else the mode's own text.
        std::function<QString()> label;
        // Mode 2 without a name column is not centred.
        std::function<bool()> centred;
    };

    explicit frmWaitDisplay(PollControl* poll, QWidget* parent = nullptr);

    void RegisterJob(int mode, Job job);
    bool HasJob(int mode) const { return jobs_.count(mode) > 0; }

    // Loads the window for the mode, shows it modally while the job runs, and returns after it.
    void ShowWaitDisplay(int Mode);
    int WaitMode() const { return gWaitMode; }

    void SetupFileDownload(const QString& StartingAdd) { mStartAddress = StartingAdd; }

    // Step texts that depend on what the job is told to do.
    static QString TransferLabel(int xfrMode);
    static QString NamesLabel(bool showNicNames, bool showDescriptions);

    // For the jobs.
    bool mCancel = false;
    long mProgress = 0;
    QString mStartAddress;
    QString mMsg;

    QFrame* fraWaitDisplay;
    QLabel* lblWaitDisplay;
    QProgressBar* pbrWaitDisplay;
    QPushButton* cmdCancel;
    QLabel* lblSetpointRecall;

    bool JobRunning() const { return WorkRunning(); }

protected:
    void Activate() override { Form_Activate(); }

private:
    void Form_Load();
    void Form_Activate();
    void cmdCancel_Click();

    PollControl* poll_;
    QMargins designMargins_;  // of the frame's layout
    std::map<int, Job> jobs_;
    int gWaitMode = 0;
};
