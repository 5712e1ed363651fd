/*
 * Runs a 500 ms timer whose tick writes one status line about the target-board link. Enable and a
 * count of suspensions together decide, through Apply, whether the timer runs, and a tick returns
 * at once while another tick is running or the link is busy. Each tick notes changes of on-line
 * mode, reads the fault code or only keeps a PLS link alive through ReadFaultOrKeepAlive, shows
 * the fault box once per on-line period, and writes status panel 1 through PollView. ShowLinkState
 * rewrites that panel between ticks.
 */
#include "shell/backgroundpoll.h"

#include "link/boardtable.h"
#include "link/rscomm.h"
#include "platform/messageboxes.h"

#include <QCoreApplication>

namespace {

const QString kStatusPrefix = QStringLiteral("System Message:  ");

}  // namespace

BackgroundPoll::BackgroundPoll(RSComm& link, MessageBoxes& boxes, PollView& view)
    : link_(link), boxes_(boxes), view_(view)
{
    timer_.setInterval(kIntervalMs);
    connect(&timer_, &QTimer::timeout, this, &BackgroundPoll::tmrBackgroungUpdate_Timer);
}

void BackgroundPoll::Enable(bool on)
{
    enabled_ = on;
    Apply();
}

void BackgroundPoll::SuspendPoll()
{
    // Suspensions are counted, so nested ones need as many resumes. For example, two suspends and
    // one resume leave the timer stopped.
    ++suspended_;
    Apply();
}

void BackgroundPoll::ResumePoll()
{
    // An unmatched resume keeps the count at 0 instead of going negative.
    if (suspended_ > 0)
        --suspended_;
    Apply();
}

void BackgroundPoll::Apply()
{
    const bool run = enabled_ && suspended_ == 0;
    // The isActive check keeps a running timer from restarting, which would push its next tick
    // back.
    if (run && !timer_.isActive())
        timer_.start();
    else if (!run)
        timer_.stop();
}

int BackgroundPoll::ReadFaultOrKeepAlive()
{
    // The order decides between reading faults and only keeping a PLS link alive. A visible
    // target-board window comes first, then the active child, then any other visible monitor
    // window, then the board selected in the browser.
    if (view_.TargetBoardVisible())
        return link_.FaultCode();
    const QString active = view_.ActiveChildName();
    if (active == QLatin1String("frmStatusTable") || active == QLatin1String("frmTrending"))
        return link_.FaultCode();
    if (active == QLatin1String("frmTiming")) {
        link_.PLSOffset();
        return 0;
    }
    // A monitor window is open but not active, so nothing is read and the tick reports no fault.
    if (view_.StatusTableVisible() || view_.TimingVisible() || view_.TrendingVisible())
        return 0;
    if (BoardTable::IsPLS(view_.SelectedBoardCode())) {
        link_.PLSOffset();
        return 0;
    }
    return link_.FaultCode();
}

void BackgroundPoll::tmrBackgroungUpdate_Timer()
{
    // A tick that fires inside an earlier tick's box or exchange, or while other board work holds
    // the link, waits for the next one.
    if (inTick_ || link_.IsBusy())
        return;
    inTick_ = true;

    // A change of mode brings the port in line, and clearing the flag lets the fault box show once
    // in the new period.
    if (link_.OnlineMode != sLastOnline) {
        view_.UpdateCommMode();
        sFaultMsgShown = false;
    }
    sLastOnline = link_.OnlineMode;

    if (link_.OnlineMode) {
        int fltCode = 0;
        bool faultTest = true;
        // When the alert is set but there is no comm error, nothing is read and fltCode stays 0,
        // so the line reads ON-LINE.
        if (link_.CommErrorAlert) {
            if (link_.CommError) {
                sStatusMsg = kStatusPrefix + QStringLiteral("Comm Error with Target Board");
                statusOnline_ = false;
                view_.UpdateCommMode();
                faultTest = false;
            }
        } else if (!link_.InUploadMode && !link_.InProgramMode) {
            fltCode = ReadFaultOrKeepAlive();
        }
        if (faultTest) {
            statusOnline_ = true;
            if (fltCode >= 1) {
                if (!sFaultMsgShown) {
                    sFaultMsgShown = true;  // before the box, so ticks under it show no second one
                    boxes_.Show(QStringLiteral("Quorvia"), QStringLiteral("Faults Active in Target Board"),
                                BoxIcon::Critical, BoxButtons::Ok);
                }
                sStatusMsg = kStatusPrefix + link_.FaultDescription(fltCode);
            } else {
                sStatusMsg = kStatusPrefix + QStringLiteral("Quorvia is Currently ON-LINE");
            }
        }
    } else if (link_.CommError) {
        sStatusMsg = kStatusPrefix + QStringLiteral("Comm Fault with Target Board");
        statusOnline_ = false;
        view_.UpdateCommMode();
    } else {
        sStatusMsg = kStatusPrefix + QStringLiteral("Quorvia is Currently OFF-LINE");
        statusOnline_ = false;
    }

    view_.ShowStatus(sStatusMsg);
    // Handled while the tick still counts as running, so that a tick due meanwhile skips its turn.
    QCoreApplication::processEvents();
    inTick_ = false;
}

void BackgroundPoll::ShowLinkState()
{
    if (inTick_)
        return;  // the tick writes the panel itself
    if (link_.OnlineMode) {
        // An on-line text already written in this on-line period, including a fault description,
        // is kept.
        if (statusOnline_)
            return;
        sStatusMsg = kStatusPrefix + QStringLiteral("Quorvia is Currently ON-LINE");
    } else if (link_.CommError) {
        sStatusMsg = kStatusPrefix + QStringLiteral("Comm Fault with Target Board");
    } else {
        sStatusMsg = kStatusPrefix + QStringLiteral("Quorvia is Currently OFF-LINE");
    }
    // Records which kind of link the panel's text now describes.
    statusOnline_ = link_.OnlineMode;
    view_.ShowStatus(sStatusMsg);
}
