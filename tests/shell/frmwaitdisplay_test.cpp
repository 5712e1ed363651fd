// The progress window: one job per showing, its look by mode, Cancel, and the poll around it.
#include "tests/support/countingpoll.h"
#include "link/frmwaitdisplay.h"
#include "link/pollsuspension.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Every test shares one progress window driven by a CountingPoll, whose suspend and resume counts
// show how each showing brackets its job with the poll.
class WaitDisplayTest : public ::testing::Test {
protected:
    CountingPoll poll;
    frmWaitDisplay window{&poll};
};

TEST_F(WaitDisplayTest, EachModeHasItsTextAndControls)
{
    struct Case {
        int mode;
        const char* label;
        bool cancel;
        bool bar;
        bool setpoint;
        // Whether the label is centred vertically in the frame, as in the print modes, which have
        // neither bar nor Cancel.
        bool labelAtHalf;  // the label's top at half the frame's height
    };
    const Case cases[] = {
        {1, "Reading Variables, Please Standby ...", true, true, false, false},
        {3, "Printing Status Table, Please Standby ...", false, false, false, true},
        {5, "Printing Trend Data, Please Standby ...", false, false, false, true},
        {6, "Uploading PLS Configuration, Please Standby ...", false, true, true, false},
        {7, "Downloading PLS Configuration, Please Standby ...", false, true, true, false},
        {8, "Clearing PLS Channel Setpoints, Please Standby ...", false, true, false, false},
        {4, "Downloading Datafile, Please Standby ...", true, true, false, false},
        {2, "Please Standby ...", true, true, false, false},
        {99, "Please Standby ...", true, true, false, false},
    };
    // For modes 4 and 2 the job's label function supplies the text: TransferLabel(3) gives the
    // datafile download label and NamesLabel(false, false) the plain standby label.
    window.RegisterJob(4, {[](frmWaitDisplay&) {}, [] { return frmWaitDisplay::TransferLabel(3); }, {}});
    window.RegisterJob(2, {[](frmWaitDisplay&) {}, [] { return frmWaitDisplay::NamesLabel(false, false); }, {}});
    for (const Case& c : cases) {
        QString label;
        bool cancel = false, bar = false, setpoint = false;
        int labelTop = 0, frameHeight = 0;
        window.RegisterJob(c.mode == 4 || c.mode == 2 ? 100 : c.mode, {});  // keep the mode's own job slot free
        // Registered as the job, this runs while the window is shown, so it reads the look of that
        // showing.
        auto look = [&](frmWaitDisplay& w) {
            label = w.lblWaitDisplay->text();
            cancel = w.cmdCancel->isVisible();
            bar = w.pbrWaitDisplay->isVisible();
            setpoint = w.lblSetpointRecall->isVisible();
            labelTop = w.lblWaitDisplay->geometry().top();
            frameHeight = w.fraWaitDisplay->height();
        };
        // Mode 2's job also carries a third member, a function returning false.
        auto job = c.mode == 4 ? frmWaitDisplay::Job{look, [] { return frmWaitDisplay::TransferLabel(3); }, {}}
                   : c.mode == 2 ? frmWaitDisplay::Job{look, [] { return frmWaitDisplay::NamesLabel(false, false); }, [] { return false; }}
                                 : frmWaitDisplay::Job{look, {}, {}};
        window.RegisterJob(c.mode, job);
        window.ShowWaitDisplay(c.mode);
        EXPECT_EQ(label, QString::fromLatin1(c.label)) << c.mode;
        EXPECT_EQ(cancel, c.cancel) << c.mode;
        EXPECT_EQ(bar, c.bar) << c.mode;
        EXPECT_EQ(setpoint, c.setpoint) << c.mode;
        // Centred labels are allowed a pixel of rounding; all others must start in the frame's top
        // third.
        if (c.labelAtHalf)
            EXPECT_NEAR(labelTop, frameHeight / 2, 1) << c.mode;
        else
            EXPECT_LT(labelTop, frameHeight / 3) << c.mode;
    }
    // Each showing resumes the poll as often as it suspended it.
    EXPECT_EQ(poll.suspended, poll.resumed);
}

TEST_F(WaitDisplayTest, TheJobRunsOncePerShowingWithThePollSuspended)
{
    int runs = 0;
    int suspendedDuringJob = 0;
    window.RegisterJob(6, {[&](frmWaitDisplay&) {
                               ++runs;
                               // One suspend not yet resumed while the job runs.
                               suspendedDuringJob = poll.suspended - poll.resumed;
                           },
                           {},
                           {}});
    window.ShowWaitDisplay(6);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(suspendedDuringJob, 1);
    window.ShowWaitDisplay(6);
    EXPECT_EQ(runs, 2);
    // After two showings the poll has been resumed twice and the window is hidden again.
    EXPECT_EQ(poll.resumed, 2);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(WaitDisplayTest, AModeWithoutAJobStillSuspendsAndResumesThePoll)
{
    // Mode 42 has no registered job, yet the showing still suspends and resumes the poll once.
    window.ShowWaitDisplay(42);
    EXPECT_EQ(poll.suspended, 1);
    EXPECT_EQ(poll.resumed, 1);
}

TEST_F(WaitDisplayTest, CancelStopsTheJobButEscAndCloseDoNot)
{
    int steps = 0;
    bool closeRefused = false;
    window.RegisterJob(1, {[&](frmWaitDisplay& w) {
                               // The job runs until the window's cancel flag is set, capped at
                               // 1000 steps.
                               for (steps = 0; steps < 1000 && !w.mCancel; ++steps) {
                                   if (steps == 3) {
                                       QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                                       QApplication::sendEvent(&w, &esc);
                                       QCloseEvent close;
                                       QApplication::sendEvent(&w, &close);
                                       // A refused close event keeps the window open, and Esc does
                                       // not set the flag either.
                                       closeRefused = !close.isAccepted();
                                   }
                                   if (steps == 5)
                                       w.cmdCancel->click();
                                   // Processing events lets the keys, the close and the Cancel
                                   // click be handled in the middle of the job.
                                   QCoreApplication::processEvents();
                               }
                           },
                           {},
                           {}});
    window.ShowWaitDisplay(1);
    // Cancel is clicked at step 5; the loop's increment makes it 6, and then the flag ends the
    // loop.
    EXPECT_EQ(steps, 6);
    EXPECT_TRUE(closeRefused);
    EXPECT_EQ(poll.resumed, 1);
}

TEST_F(WaitDisplayTest, EveryShowingStartsFromTheDesignState)
{
    bool cancelAtStart = true;
    window.RegisterJob(1, {[&](frmWaitDisplay& w) {
                               cancelAtStart = w.mCancel;
                               // The flag left set by the first showing must be cleared before the
                               // second showing's job starts.
                               w.mCancel = true;
                           },
                           {},
                           {}});
    window.ShowWaitDisplay(1);
    window.ShowWaitDisplay(1);
    EXPECT_FALSE(cancelAtStart);
}

}  // namespace
