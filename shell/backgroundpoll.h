#pragma once

#include "link/pollsuspension.h"

#include <QObject>
#include <QString>
#include <QTimer>

class MessageBoxes;
class RSComm;

// What the poll needs to know of the main window and its children, and what it may change there.
class PollView {
public:
    virtual ~PollView() = default;
    virtual bool TargetBoardVisible() const = 0;
    virtual bool StatusTableVisible() const = 0;
    virtual bool TimingVisible() const = 0;
    virtual bool TrendingVisible() const = 0;
    virtual QString ActiveChildName() const = 0;  // class name of the active child window
    virtual int SelectedBoardCode() const = 0;    // board code of the program selected in the browser
    virtual void UpdateCommMode() = 0;
    virtual void ShowStatus(const QString& text) = 0;  // status panel 1
};

// The 500 ms status poll: keeps the port in line with the on-line flag, watches for link failures,
// reads the fault code (or keeps a PLS board's link alive) and writes one status line.
class BackgroundPoll : public QObject, public PollControl {
    Q_OBJECT
public:
    static constexpr int kIntervalMs = 500;

    BackgroundPoll(RSComm& link, MessageBoxes& boxes, PollView& view);

    void Enable(bool on);  // the timer as start-up and the user see it
    bool Enabled() const { return enabled_; }
    bool Running() const { return timer_.isActive(); }

    // Board work started by a command or a job keeps the poll away (see PollSuspension).
    void SuspendPoll() override;
    void ResumePoll() override;
    bool PollSuspended() const override { return suspended_ > 0; }
    int Suspensions() const { return suspended_; }

    void tmrBackgroungUpdate_Timer();  // one tick
    // The link's mode has been brought in line (UpdateCommMode): status panel 1 says so at once,
    // also while board work holds the poll off. An on-line text of this on-line period stays.
    void ShowLinkState();
    const QString& StatusMessage() const { return sStatusMsg; }

private:
    int ReadFaultOrKeepAlive();
    void Apply();

    RSComm& link_;
    MessageBoxes& boxes_;
    PollView& view_;
    QTimer timer_;
    bool enabled_ = false;
    int suspended_ = 0;
    bool inTick_ = false;

    bool sLastOnline = false;
    bool sFaultMsgShown = false;
    QString sStatusMsg;
    bool statusOnline_ = false;  // sStatusMsg was written for an on-line link
};
