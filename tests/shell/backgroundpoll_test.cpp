// The background poll against the simulated board: what it reads, what the status panel says.
#include "link/frmwaitdisplay.h"
#include "tests/support/pollfixture.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>
#include <functional>

namespace {

using Bytes = PollTest::Bytes;

// The fixture starts with the link off-line, so one tick must only report that and put no byte on
// the board's host side.
TEST_F(PollTest, OffLineShowsSoAndLeavesTheBoardAlone)
{
    Tick();
    EXPECT_EQ(Status(), QStringLiteral("System Message:  Quorvia is Currently OFF-LINE"));
    EXPECT_TRUE(sim.HostBytes().empty());
}

// Fault code 3 stays set across two ticks, yet only one critical box may appear until the link
// leaves and re-enters on-line; the status panel meanwhile shows the code in hex with its text.
TEST_F(PollTest, AFaultShowsOneBoxPerOnlinePeriodAndItsText)
{
    GoOnline();
    sim.Poke(boardsim::kFaultCodeAddress, 3);
    boxes.Answer(BoxAnswer::Ok);
    Tick();
    // This second tick sees the same fault and must not raise a second box; the size check below
    // depends on that.
    Tick();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Quorvia"));
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Faults Active in Target Board"));
    EXPECT_EQ(boxes.Last().icon, BoxIcon::Critical);
    EXPECT_EQ(Status(), QStringLiteral("System Message:  Fault Code (03H): Low Air Pressure"));
    EXPECT_TRUE(ReadFaultCode());

    // Clearing the code to zero lets the next tick put back the plain on-line text.
    sim.Poke(boardsim::kFaultCodeAddress, 0);
    Tick();
    EXPECT_EQ(Status(), QStringLiteral("System Message:  Quorvia is Currently ON-LINE"));

    // Off-line and on-line again: a new period, a new box.
    sim.Poke(boardsim::kFaultCodeAddress, 3);
    // Going off-line with the fault still set ends the period, so the count can only rise once
    // GoOnline starts a new one.
    main.mnuViewOffline_Click();
    Tick();
    EXPECT_EQ(Status(), QStringLiteral("System Message:  Quorvia is Currently OFF-LINE"));
    // Ok is queued before GoOnline because the new period's box appears within GoOnline itself,
    // with no Tick after it.
    boxes.Answer(BoxAnswer::Ok);
    GoOnline();
    EXPECT_EQ(boxes.Boxes().size(), 2u);
}

// While a PollSuspension is held, UpdateCommMode alone sets the status panel from gRSComm's
// OnlineMode and CommError flags.
TEST_F(PollTest, TheFirstPanelFollowsTheLinksModeWhileBoardWorkHoldsThePollOff)
{
    Tick();
    ASSERT_EQ(Status(), QStringLiteral("System Message:  Quorvia is Currently OFF-LINE"));
    {
        // A transfer: the poll held off, the link put on-line and, at its end, brought in line again.
        const PollSuspension transfer(&main.Poll());
        main.mnuViewOnline_Click();
        EXPECT_EQ(Status(), QStringLiteral("System Message:  Quorvia is Currently ON-LINE"));
        main.UpdateCommMode();
        EXPECT_EQ(Status(), QStringLiteral("System Message:  Quorvia is Currently ON-LINE"));
    }

    // A fault text of this on-line period stays when the mode is brought in line again.
    sim.Poke(boardsim::kFaultCodeAddress, 3);
    // This tick runs after the suspension ended, so the fault text it sets proves the poll
    // resumed.
    boxes.Answer(BoxAnswer::Ok);
    Tick();
    const QString faultStatus = QStringLiteral("System Message:  Fault Code (03H): Low Air Pressure");
    ASSERT_EQ(Status(), faultStatus);
    {
        const PollSuspension transfer(&main.Poll());
        // Already on-line, bringing the mode in line keeps this period's fault text rather than
        // replacing it with the plain on-line text.
        main.UpdateCommMode();
        EXPECT_EQ(Status(), faultStatus);
        // The link ends off-line, then with a communication error.
        context.gRSComm.OnlineMode = false;
        // With OnlineMode cleared, the off-line text appears; setting CommError afterwards must
        // win over off-line and show the comm-fault text.
        main.UpdateCommMode();
        EXPECT_EQ(Status(), QStringLiteral("System Message:  Quorvia is Currently OFF-LINE"));
        context.gRSComm.CommError = true;
        main.UpdateCommMode();
        EXPECT_EQ(Status(), QStringLiteral("System Message:  Comm Fault with Target Board"));
    }
}

// A tick run while the fault box is still up must not open a box of its own, so one box remains
// after answering and ticking again.
TEST_F(PollTest, TicksUnderTheFaultBoxShowNoSecondBox)
{
    GoOnline();
    sim.Poke(boardsim::kFaultCodeAddress, 3);
    // WhileShown's callback runs while the box is displayed, so this Tick is a poll entered from
    // under the box.
    boxes.WhileShown([this] { Tick(); });
    boxes.Answer(BoxAnswer::Ok);
    Tick();
    EXPECT_EQ(boxes.Boxes().size(), 1u);
}

// The case table covers, for each combination of active child, visible windows and browser file,
// whether a tick reads the fault code, the PLS offset or neither.
TEST_F(PollTest, WhatIsReadFollowsTheWindowsAndTheSelectedProgram)
{
    // Stand-ins for the child windows, known by their class names.
    for (const char* name : {"frmProgramBrowser", "frmStatusTable", "frmTrending", "frmTiming"}) {
        // Plain widgets carry the class names as object names; the loop asserts that
        // ActiveChildName reports exactly these names.
        auto* child = new QWidget;
        child->setObjectName(QString::fromLatin1(name));
        main.MdiArea()->addSubWindow(child)->show();
    }
    // Every subwindow whose widget name matches is activated in turn, so the last match wins and
    // an unknown name leaves the active one unchanged.
    auto activate = [this](const QString& name) {
        for (QMdiSubWindow* window : main.MdiArea()->subWindowList()) {
            if (window->widget()->objectName() == name)
                main.MdiArea()->setActiveSubWindow(window);
        }
    };
    GoOnline();
    struct Case {
        const char* name;
        const char* active;
        bool targetBoard;
        bool statusTable;
        bool trending;
        bool timing;
        const char* browserFile;
        const char* expected;  // "fault", "pls" or "none"
    };
    // Traced from the rows: a visible target-board window forces a fault read; another visible
    // window behind an active browser suppresses reads; an active timing window reads the PLS
    // offset even with plc.kpf selected.
    const Case cases[] = {
        {"plc program selected", "frmProgramBrowser", false, false, false, false, "plc.kpf", "fault"},
        {"pls program selected", "frmProgramBrowser", false, false, false, false, "pls.kpf", "pls"},
        {"status table open, browser active", "frmProgramBrowser", false, true, false, false, "plc.kpf", "none"},
        {"trending open, browser active", "frmProgramBrowser", false, false, true, false, "plc.kpf", "none"},
        {"timing window open, browser active", "frmProgramBrowser", false, false, false, true, "pls.kpf", "none"},
        {"target-board window open", "frmProgramBrowser", true, true, false, false, "pls.kpf", "fault"},
        {"status table active", "frmStatusTable", false, true, false, false, "pls.kpf", "fault"},
        {"trending active", "frmTrending", false, false, true, false, "pls.kpf", "fault"},
        {"timing window active", "frmTiming", false, false, false, true, "plc.kpf", "pls"},
    };
    for (const Case& c : cases) {
        activate(QString::fromLatin1(c.active));
        ASSERT_EQ(main.ActiveChildName(), QString::fromLatin1(c.active)) << c.name;
        routes.targetBoardVisible = c.targetBoard;
        routes.statusTableVisible = c.statusTable;
        routes.trendingVisible = c.trending;
        routes.timingVisible = c.timing;
        routes.browserFile = QString::fromLatin1(c.browserFile);
        // Clearing the log first makes the read checks see only this tick's traffic.
        sim.ClearLog();
        Tick();
        const std::string expected = c.expected;
        EXPECT_EQ(ReadFaultCode(), expected == "fault") << c.name;
        EXPECT_EQ(ReadPLSOffset(), expected == "pls") << c.name;
        // No fault code is set in this test, so every case must keep the plain on-line text.
        EXPECT_EQ(Status(), QStringLiteral("System Message:  Quorvia is Currently ON-LINE")) << c.name;
    }
}

// The status table, once the active child, must still be polled for faults after the application
// loses activation.
TEST_F(PollTest, TheStatusTableAsActiveChildIsPolledForFaultsAlsoWithAnotherProgramInFront)
{
    routes.statusTableVisible = true;
    auto* table = new QWidget;  // stands in for the status table as the active child
    table->setObjectName(QStringLiteral("frmStatusTable"));
    main.MdiArea()->addSubWindow(table)->show();
    // Only one subwindow was added, so first() is the table.
    main.MdiArea()->setActiveSubWindow(main.MdiArea()->subWindowList().first());
    ASSERT_EQ(main.ActiveChildName(), QStringLiteral("frmStatusTable"));
    GoOnline();
    Tick();
    EXPECT_TRUE(ReadFaultCode());

    // Another program in front: the status table is still the active child of this window.
    QEvent windowDeactivate(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(&main, &windowDeactivate);
    QEvent appDeactivate(QEvent::ApplicationDeactivate);
    QCoreApplication::sendEvent(qApp, &appDeactivate);
    EXPECT_EQ(main.ActiveChildName(), QStringLiteral("frmStatusTable"));
    sim.ClearLog();
    Tick();
    EXPECT_TRUE(ReadFaultCode());
    // Reactivation puts qApp's activation state back to how the test found it.
    QEvent appActivate(QEvent::ApplicationActivate);
    QCoreApplication::sendEvent(qApp, &appActivate);
}

TEST_F(PollTest, UploadAndProgramLoadKeepThePollAway)
{
    GoOnline();
    // Each flag is set for one tick and cleared before the next, so each alone must keep the poll
    // off the board and leave the on-line text.
    for (bool* flag : {&context.gRSComm.InUploadMode, &context.gRSComm.InProgramMode}) {
        *flag = true;
        Tick();
        EXPECT_TRUE(sim.HostBytes().empty());
        EXPECT_EQ(Status(), QStringLiteral("System Message:  Quorvia is Currently ON-LINE"));
        *flag = false;
    }
}

TEST_F(PollTest, ACancelledCommErrorTakesTheLinkOffline)
{
    GoOnline();
    // A silenceFromByte of 0 after a counter reset makes the board answer nothing, so the first
    // fault read fails.
    boardsim::Switches silent;
    silent.silenceFromByte = 0;
    sim.ResetCounters();
    sim.SetSwitches(silent);
    boxes.Answer(BoxAnswer::Cancel);
    Tick();  // the fault read fails, the box is cancelled
    ASSERT_TRUE(context.gRSComm.CommError);
    // The cancelled error takes two further ticks to show fully: first the comm-error text with
    // OnlineMode already false, then the comm-fault text and OFFLINE in panel 2.
    Tick();
    EXPECT_EQ(Status(), QStringLiteral("System Message:  Comm Error with Target Board"));
    EXPECT_FALSE(context.gRSComm.OnlineMode);
    Tick();
    EXPECT_EQ(Status(), QStringLiteral("System Message:  Comm Fault with Target Board"));
    EXPECT_EQ(main.Panel(2)->text(), QStringLiteral("OFFLINE"));
}

TEST_F(PollTest, ATickWhileTheLinkIsBusySendsNothingAndLeavesTheStatus)
{
    GoOnline();
    sim.Poke(boardsim::kFaultCodeAddress, 3);
    boxes.Answer(BoxAnswer::Ok);
    Tick();
    const QString faultStatus = QStringLiteral("System Message:  Fault Code (03H): Low Air Pressure");
    ASSERT_EQ(Status(), faultStatus);

    // The link is busy under each of these boxes; only the second sets CommError, which would keep
    // the poll away by itself. A tick under either must neither talk to the board nor report.
    const struct {
        const char* name;
        BoxAnswer answer;
        // Each busyWork opens its box while the link is still busy talking to the board.
        std::function<void()> busyWork;
    } cases[] = {
        {"entry refused", BoxAnswer::Ok,
         [this] { context.gRSComm.RSWrite(QStringLiteral("B40"), QStringLiteral("abc")); }},
        {"communication error", BoxAnswer::Cancel,
         [this] {
             boardsim::Switches silent;
             silent.silenceFromByte = 0;
             sim.ResetCounters();
             sim.SetSwitches(silent);
             // The silenced board makes this read fail, raising the communication-error box that
             // Cancel answers.
             context.gRSComm.RSRead(QStringLiteral("B1"));
         }},
    };
    for (const auto& c : cases) {
        bool ticked = false;
        // Inside the box the link must report busy, and a tick must add no host bytes and leave
        // the fault text in place.
        boxes.WhileShown([&] {
            EXPECT_TRUE(context.gRSComm.IsBusy()) << c.name;
            const size_t bytesBefore = sim.HostBytes().size();
            Tick();
            EXPECT_EQ(sim.HostBytes().size(), bytesBefore) << c.name;
            EXPECT_EQ(Status(), faultStatus) << c.name;
            ticked = true;
        });
        // The answer is queued before busyWork because the box is shown during that call.
        boxes.Answer(c.answer);
        c.busyWork();
        // Clearing the callback keeps it from running under a later box.
        boxes.WhileShown({});
        // This stays false if the expected box was never shown.
        EXPECT_TRUE(ticked) << c.name;
        EXPECT_EQ(boxes.Last().title,
                  c.answer == BoxAnswer::Ok ? QStringLiteral("ENTRY ALERT") : QStringLiteral("WARNING - Communication Error!"))
            << c.name;
    }
}

TEST_F(PollTest, SuspensionsAreCountedAndTheProgressWindowBringsThePollBack)
{
    BackgroundPoll& poll = main.Poll();
    poll.Enable(true);
    EXPECT_FALSE(poll.PollSuspended());
    {
        // Suspensions nest: ending the inner one leaves the poll held off, and only the outer
        // one's end lets it run again.
        const PollSuspension outer(&poll);
        {
            const PollSuspension inner(&poll);
            EXPECT_FALSE(poll.Running());
            EXPECT_TRUE(poll.PollSuspended());
        }
        EXPECT_FALSE(poll.Running());
        EXPECT_TRUE(poll.PollSuspended());
    }
    EXPECT_TRUE(poll.Running());
    EXPECT_FALSE(poll.PollSuspended());

    bool runningDuringJob = true;
    bool suspendedDuringJob = false;
    // Of the three job members, only the first (the job body) is set; it samples the poll's state
    // while the wait display runs the job.
    main.WaitDisplay().RegisterJob(frmWaitDisplay::PLSClearAll, {[&](frmWaitDisplay&) {
                                                                     runningDuringJob = poll.Running();
                                                                     suspendedDuringJob = poll.PollSuspended();
                                                                 },
                                                                 {}, {}});
    // The flags are read right after this call, so the job must have run inside it, and the poll
    // must be running again once it returns.
    main.WaitDisplay().ShowWaitDisplay(frmWaitDisplay::PLSClearAll);
    EXPECT_FALSE(runningDuringJob);
    EXPECT_TRUE(suspendedDuringJob);
    EXPECT_TRUE(poll.Running());
    EXPECT_FALSE(poll.PollSuspended());

    // Switched off is not suspended: nothing holds it off that will bring it back.
    poll.Enable(false);
    // A poll disabled by Enable(false) has no suspension to end, so it does not count as
    // suspended.
    EXPECT_FALSE(poll.PollSuspended());
}

TEST_F(PollTest, ATickEndsByHandlingPendingEventsWithItsStatusShown)
{
    QString statusSeenByEvent;
    // The queued call runs only when pending events are handled, so it shows what the status panel
    // held at that point during Tick.
    QMetaObject::invokeMethod(&main, [&] { statusSeenByEvent = Status(); }, Qt::QueuedConnection);
    Tick();
    EXPECT_EQ(statusSeenByEvent, QStringLiteral("System Message:  Quorvia is Currently OFF-LINE"));
}

}  // namespace
