// The trending window in the main window over the scripted board: what the user sees and sets,
// what it samples, and its trend files.
#include "monitor/frmstatustable.h"
#include "monitor/frmtargetboard.h"
#include "monitor/frmtrending.h"
#include "monitor/screensurface.h"
#include "platform/numericsetupfield.h"
#include "platform/twips.h"
#include "tests/monitor/boardoperations.h"
#include "tests/support/linkfixture.h"
#include "tests/support/shellfixture.h"
#include "tests/support/smalldisk.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

// Runs the event loop until `done` holds; a guard against a hang, not a measure of speed.
bool Pump(const std::function<bool()>& done)
{
    // Each round waits at least 1 ms while Qt handles events, so at most 20000 rounds run before
    // giving up. The condition is checked before each wait, so a condition that already holds
    // costs no wait at all.
    for (int i = 0; i < 20000 && !done(); ++i)
        QTest::qWait(1);
    // The condition is checked once more, so one that came true during the last wait still counts
    // as met.
    return done();
}

// Fixture for the trending window. It uses members of ShellTest (context, port, routes, main,
// boxes, clock, install, services) and adds a scripted memory board that answers what the window
// sends down the port.
class TrendingWindowTest : public ShellTest {
protected:
    // The window is only built here and is not shown until Open(). Each test starts with a fresh
    // fixture, so nothing carries over from one test to the next.
    TrendingWindowTest()
    {
        // Every byte written to the port is handed to board.OnByte, and its return value is the
        // reply. board is a member, so it is fully built before this body runs and the lambda can
        // use it.
        port.SetResponder([this](int byte) { return board.OnByte(byte); });
        // The docking test expects the subwindow's left edge at this x. With 120 here, the
        // geometry is QRect(120, 0, width - 120, height).
        routes.browserRightEdge = 120;
        main.resize(1100, 750);
        window = new frmTrending(context);
    }

    void SetUp() override
    {
        // The main window must be shown and active before any focus or key test. Otherwise
        // keyClicks and the hasFocus checks would act on a window with no focus.
        main.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    }

    void Open()
    {
        // The window counts as open once gActiveChild reads 3, the value the activation test
        // expects. A failed ASSERT here only leaves this helper; the failure is still recorded for
        // the calling test.
        window->ShowTrending();
        ASSERT_TRUE(Pump([this] { return context.gActiveChild == 3; }));
    }

    void Online()
    {
        // Opens the link over the scripted port, so every later read reaches the board and shows
        // up in port.Written().
        context.gRSComm.OpenRSComm(port);
        ASSERT_TRUE(context.gRSComm.OnlineMode);
    }

    // As the user types: the keys go to the box that has the focus.
    void TypeAddress(const QString& text)
    {
        // selectAll makes the typed text replace what the box holds rather than add to it, and
        // Return commits the entry.
        QComboBox* box = window->cboAddress();
        box->setFocus(Qt::OtherFocusReason);
        box->lineEdit()->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }

    // Trend address B100 on K7363, sampling on the memory board's byte 100.
    void Sampling(int mode, int interval)
    {
        // Index 1 is K7363 in the board list checked in the captions test. Mode 0 is Change of
        // State and mode 1 is Time Interval. The interval index follows the cboOptions list, where
        // 0 is Continuous and 1 is 100 msec.
        window->cboTargetBoard()->setCurrentIndex(1);
        TypeAddress(QStringLiteral("B100"));
        window->optOptions(mode)->setChecked(true);
        // The interval is set only under Time Interval; under Change of State the combo is
        // disabled.
        if (mode == 1)
            window->cboOptions()->setCurrentIndex(interval);
        // click() toggles the box, so this starts acquisition only when the box is still
        // unchecked, as it is right after Open.
        window->chkAcquire()->click();
    }

    QStringList Reads(int address) const
    {
        // Decodes every byte written so far into operation texts and keeps those that contain
        // "R<address>". filter matches substrings, and the tests only compare growth between two
        // calls.
        return BoardOperations::From(port.Written()).filter(QStringLiteral("R%1").arg(address));
    }
    // fgTrend has a header row at 0 and a time column before the data column. Sample rows start at
    // 1, newest first, with elapsed seconds in column 1 and data in column 2.
    int Rows() const { return window->fgTrend().Rows(); }
    QString Cell(int row, int col) const { return window->fgTrend().TextMatrix(row, col); }
    // Looked up by object name on the main window each time it is called.
    QAction* PrintItem() const { return main.Action(QStringLiteral("mnuFilePrintTrendData")); }

    // Poke sets a byte in the scripted board, and the next read of that address returns it.
    MemoryBoard board;
    frmTrending* window = nullptr;  // in the main window's MDI area
};

// Checks the captions, the two lists, and every control's state right after the first Open.
TEST_F(TrendingWindowTest, CaptionsListsAndStartState)
{
    Open();
    EXPECT_EQ(window->objectName(), QStringLiteral("frmTrending"));
    ASSERT_NE(window->SubWindow(), nullptr);
    EXPECT_EQ(window->SubWindow()->windowTitle(), QStringLiteral("Trending"));
    EXPECT_EQ(window->fraGraphing()->title(), QStringLiteral("Graphing"));
    EXPECT_EQ(window->fraTrendData()->title(), QStringLiteral("Trend Data"));
    EXPECT_EQ(window->fraOptions()->title(), QStringLiteral("Options"));
    EXPECT_EQ(window->lblTargetBoard()->text(), QStringLiteral("&Target Board:"));
    EXPECT_EQ(window->lblAddress()->text(), QStringLiteral("Address:"));
    EXPECT_EQ(window->optOptions(0)->text(), QStringLiteral("Change of State"));
    EXPECT_EQ(window->optOptions(1)->text(), QStringLiteral("Time Interval"));
    EXPECT_EQ(window->chkAcquire()->text(), QStringLiteral("&Acquire Samples"));
    EXPECT_EQ(window->cmdClear()->text(), QStringLiteral("&Clear Samples"));
    EXPECT_EQ(window->cmdReset()->text(), QStringLiteral("&Reset Counter"));
    EXPECT_EQ(window->lblDescription(0)->text(), QStringLiteral("Counter:"));
    EXPECT_EQ(window->lblDescription(1)->text(), QStringLiteral("Samples:"));
    EXPECT_EQ(window->cmdGraphData()->text(), QStringLiteral("&Graph Data"));
    EXPECT_EQ(window->chkLiveData()->text(), QStringLiteral("Graph &Live:"));

    QStringList boards;
    for (int i = 0; i < window->cboTargetBoard()->count(); ++i)
        boards << window->cboTargetBoard()->itemText(i);
    // Index 0 is "(none)", so a board index taken from this list starts at 1 for K7363.
    EXPECT_EQ(boards, (QStringList{"(none)", "K7363", "K7368", "K7361", "K7386", "K7388", "K7364", "K7381", "R6363",
                                   "R6366", "R6368", "R6383", "N6663", "R6386", "R6933"}));
    QStringList intervals;
    for (int i = 0; i < window->cboOptions()->count(); ++i)
        intervals << window->cboOptions()->itemText(i);
    EXPECT_EQ(intervals, (QStringList{"Continuous", "100 msec", "500 msec", "1 sec", "10 sec", "60 sec"}));

    EXPECT_EQ(window->cboTargetBoard()->currentIndex(), 0);
    EXPECT_EQ(window->cboOptions()->currentIndex(), 0);
    EXPECT_FALSE(window->cboOptions()->isEnabled());
    EXPECT_TRUE(window->optOptions(0)->isChecked());
    EXPECT_FALSE(window->chkAcquire()->isChecked());
    EXPECT_FALSE(window->chkLiveData()->isChecked());
    EXPECT_EQ(window->cboAddress()->currentText(), QStringLiteral("(none)"));
    EXPECT_EQ(window->cboAddress()->count(), 0);
    // The graph sample count defaults to 255, the top of the 10 to 255 range the field enforces.
    EXPECT_EQ(window->txtSamples()->Text(), QStringLiteral("255"));
    EXPECT_EQ(window->lblSamples()->text(), QStringLiteral("0"));
    EXPECT_FALSE(window->tmrTrending().isActive());
    // With no samples the grid already has 12 rows: the header and 11 blank rows.
    EXPECT_EQ(Rows(), 12);
    // The table widget has no time column of its own, so its column 0 is "(sec)" and column 1 is
    // "Data:".
    EXPECT_EQ(window->fgTrendTable()->horizontalHeaderItem(0)->text(), QStringLiteral("(sec)"));
    EXPECT_EQ(window->fgTrendTable()->horizontalHeaderItem(1)->text(), QStringLiteral("Data:"));
}

TEST_F(TrendingWindowTest, DocksRightOfTheBrowserAndTheGraphFollowsTheWindow)
{
    Open();
    const QMdiSubWindow* sub = window->SubWindow();
    const QWidget* client = main.MdiArea()->viewport();
    // The subwindow fills the MDI viewport from the browser's right edge to the viewport's right
    // side, at full height.
    EXPECT_EQ(sub->geometry(), QRect(120, 0, client->width() - 120, client->height()));
    const ScreenSurface* graph = window->picGraph();
    // Positions are turned into twips so they can be compared with the layout's twip margins. The
    // tolerance of 30 twips absorbs pixel rounding.
    const int left = Twips::FromPixelsX(graph->x());
    const int top = Twips::FromPixelsY(graph->y());
    // The graph's width is expected to be the subwindow width minus three times the graph's left
    // offset.
    EXPECT_NEAR(Twips::FromPixelsX(graph->width()), Twips::FromPixelsX(sub->width()) - 3 * left, 30);
    EXPECT_NEAR(Twips::FromPixelsY(graph->height()), Twips::FromPixelsY(sub->height()) - top - 600, 30);

    // Form_Resize is called directly after both the window size and the browser edge change, so
    // the test does not depend on resize events arriving. top keeps its earlier value, so the
    // graph's top is expected to stay put.
    main.resize(1000, 700);
    routes.browserRightEdge = 200;
    window->Form_Resize();
    EXPECT_EQ(sub->geometry(), QRect(200, 0, client->width() - 200, client->height()));
    EXPECT_NEAR(Twips::FromPixelsY(graph->height()), Twips::FromPixelsY(sub->height()) - top - 600, 30);
}

// Activating the window shows the print-trend item. Another child taking the activation hides it
// but does not stop sampling. Closing hides it and stops the loop.
TEST_F(TrendingWindowTest, ActivationShowsThePrintItemAndTheActiveChild)
{
    EXPECT_FALSE(PrintItem()->isVisible());
    // Reset first, so the 3 checked below can only have come from this Open.
    context.gActiveChild = 0;
    Open();
    EXPECT_EQ(context.gActiveChild, 3);
    EXPECT_TRUE(PrintItem()->isVisible());
    // No routed call is expected from simply opening the window.
    EXPECT_TRUE(routes.calls.isEmpty());

    // Another child takes the activation: the item goes, sampling goes on.
    auto* other = new QWidget;
    other->setObjectName(QStringLiteral("frmViewResults"));
    QMdiSubWindow* otherSub = main.MdiArea()->addSubWindow(other);
    otherSub->show();
    main.MdiArea()->setActiveSubWindow(otherSub);
    ASSERT_TRUE(Pump([this] { return !PrintItem()->isVisible(); }));
    EXPECT_TRUE(window->Loop().Running());

    main.MdiArea()->setActiveSubWindow(window->SubWindow());
    ASSERT_TRUE(Pump([this] { return PrintItem()->isVisible(); }));

    // Closing unloads: the item goes and the loop ends.
    window->SubWindow()->close();
    EXPECT_FALSE(PrintItem()->isVisible());
    EXPECT_FALSE(window->Loaded());
    EXPECT_FALSE(window->IsShown());
    EXPECT_FALSE(window->Loop().Running());
}

// Accepted addresses are normalised and added to the list. A refused one brings back the last
// accepted address without showing a box.
TEST_F(TrendingWindowTest, AddressEntryNormalisesAndRefusesSilently)
{
    Open();
    window->cboTargetBoard()->setCurrentIndex(1);  // K7363
    // The test expects lower case to be raised and ".9" to come back as ".7". "B100.7" then
    // becomes the first list entry and the sampler's address, and focus moves on to cmdDefault.
    TypeAddress(QStringLiteral("b100.9"));
    EXPECT_EQ(window->cboAddress()->currentText(), QStringLiteral("B100.7"));
    ASSERT_EQ(window->cboAddress()->count(), 1);
    EXPECT_EQ(window->cboAddress()->itemText(0), QStringLiteral("B100.7"));
    EXPECT_EQ(window->Sampler().mTrendAddress, QStringLiteral("B100.7"));
    EXPECT_TRUE(window->cmdDefault()->hasFocus());

    // "B100" is a different entry from "B100.7", so the list now holds two items.
    TypeAddress(QStringLiteral("b100"));
    EXPECT_EQ(window->cboAddress()->count(), 2);

    // A refused address: no box, the last accepted one comes back, the focus stays.
    TypeAddress(QStringLiteral("q17"));
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(window->cboAddress()->currentText(), QStringLiteral("B100"));
    EXPECT_EQ(window->cboAddress()->count(), 2);
    EXPECT_EQ(window->Sampler().mTrendAddress, QStringLiteral("B100"));
    EXPECT_TRUE(window->cboAddress()->hasFocus());

    // Leaving the box with the accepted address in it enters nothing new.
    window->cmdDefault()->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(window->cboAddress()->count(), 2);

    // Esc brings the last accepted address back.
    QComboBox* box = window->cboAddress();
    box->setFocus(Qt::OtherFocusReason);
    box->lineEdit()->selectAll();
    QTest::keyClicks(box, QStringLiteral("W"));
    EXPECT_EQ(box->currentText(), QStringLiteral("W"));
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_EQ(window->cboAddress()->currentText(), QStringLiteral("B100"));
    EXPECT_TRUE(window->cmdDefault()->hasFocus());
    EXPECT_EQ(window->cboAddress()->count(), 2);
}

// Time Interval enables the combo. Each index from 1 to 5 starts the timer with that interval,
// Continuous leaves the timer stopped, and Change of State stops it.
TEST_F(TrendingWindowTest, TheWaysOfSamplingSetTheTimer)
{
    Open();
    window->optOptions(1)->setChecked(true);
    EXPECT_TRUE(window->cboOptions()->isEnabled());
    EXPECT_FALSE(window->tmrTrending().isActive());  // Continuous: the loop samples
    // Entry 0 (Continuous) has no timer and is only a placeholder, so the loop starts at 1.
    const int expected[] = {0, 100, 500, 1000, 10000, 60000};
    for (int i = 1; i < 6; ++i) {
        window->cboOptions()->setCurrentIndex(i);
        EXPECT_TRUE(window->tmrTrending().isActive()) << i;
        EXPECT_EQ(window->tmrTrending().interval(), expected[i]) << i;
    }
    window->optOptions(0)->setChecked(true);
    EXPECT_FALSE(window->cboOptions()->isEnabled());
    EXPECT_FALSE(window->tmrTrending().isActive());
    // The combo still holds index 5, so going back to Time Interval restarts the timer at 60000
    // ms.
    window->optOptions(1)->setChecked(true);
    EXPECT_TRUE(window->tmrTrending().isActive());
    EXPECT_EQ(window->tmrTrending().interval(), 60000);
}

// Each tick of the interval timer reads once and adds one row at the time of its tick; the loop
// adds none while the timer runs. Two ticks that come close together (a busy machine delivers a
// late one right before the next) give two rows that may show the same hundredth.
TEST_F(TrendingWindowTest, EachIntervalTickAddsOneRowAtItsTime)
{
    Online();
    Open();
    // 100 msec, so the timer and not the loop should add rows.
    Sampling(1, 1);
    window->tmrTrending().stop();  // the test gives the ticks
    // Three loop steps give the loop every chance to add rows. A count of 0 shows that it adds
    // none while the timer mode is on.
    const int steps = window->Loop().Steps();
    ASSERT_TRUE(Pump([&] { return window->Loop().Steps() >= steps + 3; }));
    ASSERT_EQ(window->Samples().SampleCount(), 0);
    board.Poke(100, 33);
    const qsizetype reads = Reads(100).size();
    QList<qint64> sampledAt;  // the clock when each tick's read is done
    // The fake clock moves 0, 100, 100, 0, 200 and 100 ms, which is 500 ms from the first tick to
    // the last, plus the time each read takes. Prepending keeps index 0 as the newest, matching
    // grid row 1.
    for (int gap : {0, 100, 100, 0, 200, 100}) {
        clock.Advance(gap);
        window->tmrTrending_Timer();
        sampledAt.prepend(clock.NowMs());
    }
    const int later = window->Loop().Steps();
    // Reads grow by exactly 6, one per tick, even after three more loop steps.
    ASSERT_TRUE(Pump([&] { return window->Loop().Steps() >= later + 3; }));  // the loop adds nothing
    EXPECT_EQ(Reads(100).size(), reads + 6);
    ASSERT_EQ(window->Samples().SampleCount(), 6);
    for (int r = 1; r <= 6; ++r) {  // newest first
        // Each row shows its time relative to the oldest sample, sampledAt.last(). The oldest row,
        // row 6, is therefore "0", and row 1 is at least 0.5 s.
        EXPECT_EQ(Cell(r, 1), TrendSamples::ElapsedText(sampledAt[r - 1] - sampledAt.last())) << r;
        EXPECT_EQ(Cell(r, 2), QStringLiteral("33")) << r;
    }
    EXPECT_EQ(Cell(6, 1), QStringLiteral("0"));
    EXPECT_GE(Cell(1, 1).toDouble(), 0.5);  // the ticks' gaps, and the reads' own time
    // Row 7 is one of the blank rows below the samples.
    EXPECT_EQ(Cell(7, 2), QString());
}

TEST_F(TrendingWindowTest, ContinuousSamplingFillsTheGridNewestFirst)
{
    Online();
    Open();
    board.Poke(100, 7);
    // Interval index 0 is Continuous, so the loop reads on every step.
    Sampling(1, 0);
    ASSERT_TRUE(Pump([this] { return window->Samples().SampleCount() >= 3; }));
    EXPECT_EQ(Cell(1, 2), QStringLiteral("7"));
    board.Poke(100, 9);
    const qint64 before = window->Samples().SampleCount();
    // The poke shows up once the newest row, row 1, reads 9.
    ASSERT_TRUE(Pump([&] { return Cell(1, 2) == QStringLiteral("9"); }));
    window->chkAcquire()->click();
    EXPECT_GT(window->Samples().SampleCount(), before);
    // The counter shows the last samples at the screen's next frame.
    EXPECT_TRUE(Pump([this] { return window->lblSamples()->text() == window->Samples().CounterText(); }));
    // Sample rows run from 1 to SampleCount, newest first, so row SampleCount holds the first
    // value, the 7 poked before starting.
    EXPECT_EQ(Cell(window->Samples().SampleCount(), 2), QStringLiteral("7"));  // the oldest sample
    // However many samples arrive during live sampling, the grid is expected to stay at 257 rows
    // or fewer.
    EXPECT_LE(Rows(), 257);
}

TEST_F(TrendingWindowTest, ChangeOfStateSamplesOnlyChanges)
{
    Online();
    Open();
    board.Poke(100, 1);
    Sampling(0, 0);
    // Starting acquisition records the current value once.
    ASSERT_TRUE(Pump([this] { return window->Samples().SampleCount() == 1; }));
    const qsizetype reads = Reads(100).size();
    // More than 20 reads of an unchanged value add no sample. Only the poke to 2 adds the second
    // row, and it goes above the first.
    ASSERT_TRUE(Pump([&] { return Reads(100).size() > reads + 20; }));
    EXPECT_EQ(window->Samples().SampleCount(), 1);
    board.Poke(100, 2);
    ASSERT_TRUE(Pump([this] { return window->Samples().SampleCount() == 2; }));
    EXPECT_EQ(Cell(1, 2), QStringLiteral("2"));
    EXPECT_EQ(Cell(2, 2), QStringLiteral("1"));
}

TEST_F(TrendingWindowTest, NoReadWhileBoardWorkHoldsThePoll)
{
    Online();
    Open();
    Sampling(1, 0);
    ASSERT_TRUE(Pump([this] { return window->Samples().SampleCount() >= 1; }));
    {
        // While held, the poll stays suspended, so loop steps are counted as skipped and a timer
        // tick reads nothing. The braces end the hold before the final check.
        const PollSuspension held(context.poll);
        const qsizetype reads = Reads(100).size();
        const int skipped = window->Loop().Skipped();
        ASSERT_TRUE(Pump([&] { return window->Loop().Skipped() >= skipped + 3; }));
        window->tmrTrending_Timer();
        EXPECT_EQ(Reads(100).size(), reads);
    }
    const qint64 count = window->Samples().SampleCount();
    // Once the hold is released, sampling resumes.
    ASSERT_TRUE(Pump([&] { return window->Samples().SampleCount() > count; }));
}

// While the target-board window is open, its loop reads and the trending loop waits. An explicit
// timer tick still reads once, and closing the target-board window lets sampling go on.
TEST_F(TrendingWindowTest, TheTargetBoardWindowHoldsTheLoopButNotTheTimer)
{
    Online();
    Open();
    Sampling(1, 0);
    ASSERT_TRUE(Pump([this] { return window->Samples().SampleCount() >= 1; }));

    // Open, the target-board window's loop reads its set-up registers and this one waits.
    install.Write(QStringLiteral("p/Press.kpf"), "6\r\n");
    // Built on the stack, so it lasts until the end of the test. Prepare loads the project file
    // just written.
    frmTargetBoard targetBoard(context);
    ASSERT_TRUE(targetBoard.Prepare(install.PathOf(QStringLiteral("p/Press.kpf"))));
    targetBoard.show();
    // The target-board window's own reads appear as R43017 operations. Three more of them with no
    // new R100 show that the trending loop is waiting.
    ASSERT_TRUE(Pump([&] { return Reads(43017).size() >= 1; }));
    const qsizetype reads = Reads(100).size();
    const qsizetype rounds = Reads(43017).size();
    ASSERT_TRUE(Pump([&] { return Reads(43017).size() >= rounds + 3; }));
    EXPECT_EQ(Reads(100).size(), reads);
    // A direct tick is not held by the other window, so reads grow by exactly one.
    window->tmrTrending_Timer();
    EXPECT_EQ(Reads(100).size(), reads + 1);

    // Closed: sampling goes on.
    targetBoard.cmdOk_Click();
    // After cmdOk_Click, at least three more reads of 100 show the loop running again.
    ASSERT_TRUE(Pump([&] { return Reads(100).size() >= reads + 4; }));
}

TEST_F(TrendingWindowTest, OfItAndTheStatusTableTheOneActivatedLaterReads)
{
    Online();
    // The status table reads the address put in its grid cell (2,1), B200, which is poked to 7.
    auto* table = new frmStatusTable(context);
    board.Poke(200, 7);
    const auto openTable = [&] {
        table->ShowStatusTable();
        table->fgStatus().SetTextMatrix(2, 1, QStringLiteral("B200"));
    };
    const auto openTrending = [&] {
        Open();
        Sampling(1, 0);
    };
    const struct {
        const char* name;
        bool trendingFirst;
    } cases[] = {{"status table under trending", false}, {"trending under status table", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The earlier window reads.
        const int earlier = c.trendingFirst ? 100 : 200;
        const int later = c.trendingFirst ? 200 : 100;
        const qsizetype before = Reads(earlier).size();
        c.trendingFirst ? openTrending() : openTable();
        ASSERT_TRUE(Pump([&] { return Reads(earlier).size() >= before + 3; }));

        // The later one reads; the earlier one's loop waits, whichever child is active.
        const qsizetype laterBefore = Reads(later).size();
        c.trendingFirst ? openTable() : openTrending();
        ASSERT_TRUE(Pump([&] { return Reads(later).size() >= laterBefore + 1; }));
        const qsizetype held = Reads(earlier).size();
        const qsizetype reading = Reads(later).size();
        // Five more reads by the later window while the earlier window's count stays at held.
        ASSERT_TRUE(Pump([&] { return Reads(later).size() >= reading + 5; }));
        EXPECT_EQ(Reads(earlier).size(), held);
        auto* other = new QWidget;
        QMdiSubWindow* otherSub = main.MdiArea()->addSubWindow(other);
        otherSub->show();
        main.MdiArea()->setActiveSubWindow(otherSub);
        // Activating an unrelated subwindow does not hand the reads back.
        ASSERT_TRUE(Pump([&] { return Reads(later).size() >= reading + 10; }));
        EXPECT_EQ(Reads(earlier).size(), held);
        otherSub->close();

        // The later one closes: the earlier one reads again.
        (c.trendingFirst ? table->SubWindow() : window->SubWindow())->close();
        ASSERT_TRUE(Pump([&] { return Reads(earlier).size() >= held + 3; }));
        (c.trendingFirst ? window->SubWindow() : table->SubWindow())->close();
    }
}

TEST_F(TrendingWindowTest, SampleCountFieldRefusesOutOfRangeAndRedraws)
{
    Open();
    // Thirty samples added directly, with no board reads, so the graph has enough data for a count
    // of 20.
    for (int i = 0; i < 30; ++i)
        window->Samples().AddTrendSample(QString::number(i));
    QLineEdit* box = window->txtSamples()->TextBox();
    box->setFocus(Qt::OtherFocusReason);
    box->setText(QStringLiteral("300"));
    // Sets the answer for the box that the Tab-triggered check is expected to show.
    boxes.Answer(BoxAnswer::Ok);
    QTest::keyClick(box, Qt::Key_Tab);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Graphing Samples"));
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Only a Number Between 10 and 255 can be Entered"));
    EXPECT_EQ(boxes.Last().icon, BoxIcon::Information);
    // An out-of-range value is put back to 255, and focus stays in the field.
    EXPECT_EQ(window->txtSamples()->Text(), QStringLiteral("255"));
    EXPECT_EQ(window->GraphSamples(), 255);
    EXPECT_TRUE(box->hasFocus());

    box->setText(QStringLiteral("20"));
    QTest::keyClick(box, Qt::Key_Tab);
    // 20 is inside the range, so it is accepted and focus moves on to cmdDefault.
    EXPECT_EQ(window->GraphSamples(), 20);
    EXPECT_TRUE(window->cmdDefault()->hasFocus());
    // The graph read 21 values: the grid's cursor went down through them.
    EXPECT_EQ(window->fgTrend().Row(), 21);
    // The grid cursor ends in the data column.
    EXPECT_EQ(window->fgTrend().Col(), 2);
}

// Counts pixels that are exactly pure blue; the tests use this as a measure of how much trace is
// drawn. It scans every pixel of the image.
int BluePixels(const QImage& shown)
{
    int n = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            n += shown.pixelColor(x, y) == QColor(0, 0, 255) ? 1 : 0;
    return n;
}

TEST_F(TrendingWindowTest, GraphLiveReplotsAfterEverySample)
{
    Online();
    Open();
    // Live graphing is switched on before sampling starts, so every sample replots.
    window->chkLiveData()->click();
    auto blue = [this] { return BluePixels(window->picGraph()->Composite()); };
    // The counter and the graph show the same screen frame.
    auto shows = [this](const char* counter) { return window->lblSamples()->text() == QLatin1String(counter); };
    board.Poke(100, 0);
    Sampling(0, 0);
    ASSERT_TRUE(Pump([&] { return shows("1"); }));
    // With one sample at 0, the trace is flat. This count is the baseline.
    const int flat = blue();
    board.Poke(100, 200);
    ASSERT_TRUE(Pump([&] { return shows("2"); }));
    // The second sample, 200, makes the trace climb, which adds blue pixels.
    EXPECT_GT(blue(), flat);  // the trace rises from the left axis
    EXPECT_EQ(window->fgTrend().Col(), 2);
}

// Samples that come faster than the screen are shown together at its next frame: the samples are
// in the grid at once, and the table, the counter and the graph show them then.
TEST_F(TrendingWindowTest, SamplesBetweenTwoFramesAreShownTogetherAtTheNext)
{
    Online();
    Open();
    window->chkLiveData()->click();
    // Interval index 1, after which the timer is stopped, so only the three ticks below take
    // samples.
    Sampling(1, 1);
    window->tmrTrending().stop();  // the test takes the samples
    // Waits for a frame showing 0, so the snapshots below are of the state before any sample.
    ASSERT_TRUE(Pump([this] { return window->lblSamples()->text() == QStringLiteral("0"); }));
    const QImage graph = window->picGraph()->Composite();
    const int rows = window->fgTrendTable()->rowCount();
    // The three ticks run without the event loop in between, so no frame can come between them.
    for (int value : {0, 100, 200}) {
        board.Poke(100, value);
        window->tmrTrending_Timer();
    }
    // fgTrend already holds the three samples, newest first. The counter, the table widget and the
    // graph still show the old frame.
    EXPECT_EQ(Cell(1, 2), QStringLiteral("200"));
    EXPECT_EQ(Cell(3, 2), QStringLiteral("0"));
    EXPECT_EQ(window->lblSamples()->text(), QStringLiteral("0"));
    EXPECT_EQ(window->fgTrendTable()->rowCount(), rows);
    EXPECT_EQ(window->picGraph()->Composite(), graph);

    // After the next frame, the table has three more rows. Its row 0 and column 1 are the newest
    // value, where fgTrend uses row 1 and column 2.
    ASSERT_TRUE(Pump([this] { return window->lblSamples()->text() == QStringLiteral("3"); }));
    ASSERT_EQ(window->fgTrendTable()->rowCount(), rows + 3);
    EXPECT_EQ(window->fgTrendTable()->item(0, 1)->text(), QStringLiteral("200"));
    EXPECT_EQ(window->fgTrendTable()->item(2, 1)->text(), QStringLiteral("0"));
    EXPECT_GT(BluePixels(window->picGraph()->Composite()), BluePixels(graph));
}

TEST_F(TrendingWindowTest, RightClickPopsUpTheTrendingMenu)
{
    Open();
    QMenu* popup = main.Menu(QStringLiteral("mnuTrendingPopup"));
    ASSERT_NE(popup, nullptr);
    // A left-button release on the grid does not show the popup.
    window->fgTrend_MouseUp(Qt::LeftButton);
    EXPECT_FALSE(popup->isVisible());
    QTableWidget* table = window->fgTrendTable();
    // The right click goes to the centre of the first cell of the table's viewport.
    QTest::mouseClick(table->viewport(), Qt::RightButton, {}, table->visualRect(table->model()->index(0, 0)).center());
    ASSERT_TRUE(Pump([&] { return popup->isVisible(); }));
    // Closed each time, so the next visibility check can only pass if the new click showed the
    // popup again.
    popup->close();
    QTest::mouseClick(window->picGraph(), Qt::RightButton, {}, QPoint(20, 20));
    ASSERT_TRUE(Pump([&] { return popup->isVisible(); }));
    popup->close();
}

TEST_F(TrendingWindowTest, CtrlCCopiesTheSelectedCells)
{
    Open();
    window->Samples().AddTrendSample(QStringLiteral("5"));
    // The clock moves 1500 ms between the samples, so the newer row reads 1.5 and the older one 0.
    clock.Advance(1500);
    window->Samples().AddTrendSample(QStringLiteral("7"));
    // The selection runs from (1,1) to (2,2): both sample rows, time and data columns.
    window->fgTrend().SetCurrent(1, 1);
    window->fgTrend().SetSelectionEnd(2, 2);
    // The clipboard is set first, so the expected text can only come from the copy.
    QApplication::clipboard()->setText(QStringLiteral("old"));
    window->fgTrendTable()->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(window->fgTrendTable(), Qt::Key_C, Qt::ControlModifier);
    // Cells are separated by tabs and rows by "\r", with no separator at the end. The rows come
    // newest first: "1.5\t7\r0\t5".
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("1.5\t7\r0\t5"));
    EXPECT_EQ(window->TrendClipText(), QStringLiteral("1.5\t7\r0\t5"));
}

TEST_F(TrendingWindowTest, ClearAndResetWhileOpen)
{
    Open();
    for (int i = 0; i < 3; ++i)
        window->Samples().AddTrendSample(QStringLiteral("1"));
    // With the window open, Clear brings the grid back to 12 rows and also sets the count to 0.
    window->cmdClear()->click();
    EXPECT_EQ(Rows(), 12);
    EXPECT_EQ(window->Samples().SampleCount(), 0);  // the window is open: the counter too
    EXPECT_EQ(window->lblSamples()->text(), QStringLiteral("0"));
    window->Samples().AddTrendSample(QStringLiteral("1"));
    // Reset sets the count to 0 but leaves the sample row in place: 12 + 1 = 13 rows.
    window->cmdReset()->click();
    EXPECT_EQ(window->Samples().SampleCount(), 0);
    EXPECT_EQ(Rows(), 13);
}

TEST_F(TrendingWindowTest, ReopeningKeepsTheCountAndTheAddressReadButNotTheHistory)
{
    Online();
    Open();
    board.Poke(100, 3);
    Sampling(1, 0);
    ASSERT_TRUE(Pump([this] { return window->Samples().SampleCount() >= 2; }));
    // Closing and reopening keeps the sample count and the sampler's address but clears the grid,
    // the label, the address list and the board choice.
    window->SubWindow()->close();
    // Read after the close, so the check below measures growth past the closed state.
    const qint64 count = window->Samples().SampleCount();

    Open();
    EXPECT_EQ(Rows(), 12);
    EXPECT_EQ(window->lblSamples()->text(), QStringLiteral("0"));
    EXPECT_EQ(window->cboAddress()->count(), 0);
    EXPECT_EQ(window->Sampler().mTrendAddress, QStringLiteral("B100"));
    EXPECT_FALSE(window->chkAcquire()->isChecked());
    EXPECT_EQ(window->cboTargetBoard()->currentIndex(), 0);

    // No board read until an address is accepted again; the counter goes on.
    const qsizetype reads = Reads(100).size();
    // Continuous Time Interval sampling with no address accepted in this opening.
    window->optOptions(1)->setChecked(true);
    window->chkAcquire()->click();
    ASSERT_TRUE(Pump([&] { return window->Samples().SampleCount() >= count + 2; }));
    // The count grows by at least 2, yet no R100 read is made and row 1 stays empty.
    EXPECT_EQ(Reads(100).size(), reads);
    EXPECT_EQ(Cell(1, 2), QString());
}

// ---- Trend data files ------------------------------------------------------------------------

class TrendingFileTest : public TrendingWindowTest {
protected:
    // Absolute path under the test's install folder.
    QString Path(const QString& name) const { return install.PathOf(name); }

    // The grid of the example: samples 5 and 7, 1.5 s apart, on B100 of a K7363.
    void TwoSamples()
    {
        window->cboTargetBoard()->setCurrentIndex(1);
        TypeAddress(QStringLiteral("B100"));
        window->Samples().AddTrendSample(QStringLiteral("5"));
        clock.Advance(1500);
        window->Samples().AddTrendSample(QStringLiteral("7"));
    }

    static QByteArray ExampleFile()
    {
        QByteArray bytes = "B100\r\n 1 \r\n(sec), Data:\r\n1.5, 7\r\n0, 5\r\n";
        // The 11 ", " lines are the grid's 11 blank rows. Two samples give 13 data lines, which is
        // 14 grid rows counting the header.
        for (int i = 0; i < 11; ++i)
            bytes += ", \r\n";
        return bytes;
    }
};

// Saving writes the example file byte for byte and asks for a .tdt name. A later save starts the
// dialog at the file chosen last.
TEST_F(TrendingFileTest, SaveWritesTheExampleByteForByte)
{
    Open();
    TwoSamples();
    // Sets the path the next save dialog will return.
    services.fileDialogs.Choose(Path(QStringLiteral("trend.tdt")));
    window->SaveTendData();
    EXPECT_EQ(install.Read(QStringLiteral("trend.tdt")), ExampleFile());
    const FileDialogRequest& asked = services.fileDialogs.Last().request;
    EXPECT_EQ(services.fileDialogs.Last().kind, ScriptedFileDialogs::Kind::Save);
    EXPECT_EQ(asked.filter, QStringLiteral("Trend Data(*.tdt)"));
    EXPECT_EQ(asked.defaultSuffix, QStringLiteral("tdt"));
    EXPECT_TRUE(asked.confirmOverwrite);
    // The first save's dialog is expected to start with an empty file name.
    EXPECT_TRUE(asked.fileName.isEmpty());
    EXPECT_EQ(window->TrendFile(), Path(QStringLiteral("trend.tdt")));

    // The next dialog starts at the file chosen last; a cancel changes nothing.
    services.fileDialogs.Cancel();
    window->SaveTendData();
    EXPECT_EQ(services.fileDialogs.Last().request.fileName, Path(QStringLiteral("trend.tdt")));
    EXPECT_EQ(install.Read(QStringLiteral("trend.tdt")), ExampleFile());
}

// The box names the file, and says the old file was kept only when one stood there and still
// does, unchanged.
TEST_F(TrendingFileTest, SaveThatFailsShowsItsBox)
{
    Open();
    TwoSamples();
    install.Write(QStringLiteral("old.tdt"), "old trend\r\n");
    const struct {
        const char* name;
        const char* file;
        bool smallDisk;  // no file grows past a few bytes: the new content does not fit
        const char* text;
    } cases[] = {
        {"no such folder", "missing/trend.tdt", false, "Error Number = 2\r\n\r\nNo such file or directory: %1"},
        {"a new file", "new.tdt", true, "Error Number = 27\r\n\r\nFile too large: %1"},
        {"an old file", "old.tdt", true,
         "Error Number = 27\r\n\r\nFile too large: %1\r\n\r\nThe old file was kept."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so the single-box check counts only this case's box.
        boxes.Clear();
        const QString path = Path(QLatin1String(c.file));
        services.fileDialogs.Choose(path);
        boxes.Answer(BoxAnswer::Ok);
        {
            // The size limit is active only in the cases that need it, and only during the save.
            // It ends at this block's close, before the file checks.
            std::optional<SmallDisk::Scope> disk;
            if (c.smallDisk)
                disk.emplace(16);
            window->SaveTendData();
        }
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Last().title, QStringLiteral("Trend Sample Save"));
        // %1 is replaced by the full path chosen in the dialog.
        EXPECT_EQ(boxes.Last().text, QString::fromLatin1(c.text).arg(path));
        EXPECT_EQ(boxes.Last().icon, BoxIcon::Information);
    }
    EXPECT_EQ(install.Read(QStringLiteral("old.tdt")), QByteArray("old trend\r\n"));
    EXPECT_FALSE(install.Exists(QStringLiteral("new.tdt")));
    // A name starting with '.' would be something half-written left behind, so none may remain
    // after any failed case.
    for (const QString& name : install.Names())
        EXPECT_FALSE(name.startsWith(QLatin1Char('.'))) << name.toStdString();  // nothing half-written left
}

TEST_F(TrendingFileTest, OpenLoadsTheExample)
{
    Open();
    install.Write(QStringLiteral("trend.tdt"), ExampleFile());
    // Acquisition is started so the test can check that opening a file stops it.
    window->chkAcquire()->click();
    services.fileDialogs.Choose(Path(QStringLiteral("trend.tdt")));
    window->OpenTrendData();
    EXPECT_EQ(services.fileDialogs.Last().kind, ScriptedFileDialogs::Kind::Open);
    EXPECT_EQ(services.fileDialogs.Last().request.filter, QStringLiteral("Trend Data(*.tdt)"));
    EXPECT_FALSE(window->chkAcquire()->isChecked());
    // 13 data lines plus the header make 14 rows. The counter label shows all 13 lines, the blank
    // ones included.
    EXPECT_EQ(Rows(), 14);
    EXPECT_EQ(Cell(1, 1), QStringLiteral("1.5"));
    EXPECT_EQ(Cell(1, 2), QStringLiteral("7"));
    EXPECT_EQ(Cell(2, 1), QStringLiteral("0"));
    EXPECT_EQ(Cell(2, 2), QStringLiteral("5"));
    EXPECT_EQ(Cell(13, 2), QString());
    EXPECT_EQ(window->lblSamples()->text(), QStringLiteral("13"));
    EXPECT_EQ(window->cboTargetBoard()->currentText(), QStringLiteral("K7363"));
    // Board index 1 from the file selects K7363 and sets this board type in the sampler.
    EXPECT_EQ(window->Sampler().mBoardType, 49);
    EXPECT_EQ(window->cboAddress()->currentText(), QStringLiteral("B100"));
    // Opening enters the file's address into the list exactly once.
    EXPECT_EQ(window->cboAddress()->count(), 1);
    EXPECT_EQ(window->Sampler().mTrendAddress, QStringLiteral("B100"));
    EXPECT_TRUE(boxes.Boxes().empty());

    // Saved again, it is the same file.
    services.fileDialogs.Choose(Path(QStringLiteral("again.tdt")));
    // Saving again must give the same bytes, so load and save round-trip the file.
    window->SaveTendData();
    EXPECT_EQ(install.Read(QStringLiteral("again.tdt")), ExampleFile());
}

TEST_F(TrendingFileTest, AnAddressWithACommaComesBackWithItsRows)
{
    Open();
    window->cboTargetBoard()->setCurrentIndex(1);
    // Both a trailing comma and a leading space are typed. Whatever the box shows after accepting
    // is what must come back from the file, even though the file uses ", " between fields.
    for (const char* typed : {"b100,", " B100"}) {
        SCOPED_TRACE(typed);
        // Clearing first means the saved file holds only this round's two samples.
        window->cmdClear_Click();
        TypeAddress(QString::fromLatin1(typed));
        const QString shown = window->cboAddress()->currentText();
        ASSERT_EQ(window->cboAddress()->itemText(0), shown);  // accepted
        window->Samples().AddTrendSample(QStringLiteral("5"));
        clock.Advance(1500);
        window->Samples().AddTrendSample(QStringLiteral("7"));
        services.fileDialogs.Choose(Path(QStringLiteral("comma.tdt")));
        window->SaveTendData();

        window->cmdClear_Click();
        const int entered = window->cboAddress()->count();
        services.fileDialogs.Choose(Path(QStringLiteral("comma.tdt")));
        window->OpenTrendData();
        EXPECT_TRUE(boxes.Boxes().empty());
        EXPECT_EQ(window->cboAddress()->currentText(), shown);
        // Opening adds the address to the list once more, and the grid holds the two rows plus the
        // 11 blank rows.
        EXPECT_EQ(window->cboAddress()->count(), entered + 1);
        EXPECT_EQ(Rows(), 14);
        EXPECT_EQ(Cell(1, 2), QStringLiteral("7"));
        EXPECT_EQ(Cell(2, 1), QStringLiteral("0"));
        EXPECT_EQ(Cell(2, 2), QStringLiteral("5"));
    }
}

TEST_F(TrendingFileTest, OpenOfBadFiles)
{
    Open();
    const struct {
        const char* name;
        QByteArray bytes;
        int error;  // 0: no box
        int rows;   // grid rows afterwards
        bool cleared;
    } cases[] = {
        {"empty", "", 0, 15, false},
        {"one-field last line", "B100\r\n 1 \r\n(sec), Data:\r\n1.5, 7\r\n0, 5\r\n3\r\n", 62, 12, true},
        {"board index 99", "B100\r\n 99 \r\n(sec), Data:\r\n1.5, 7\r\n0, 5\r\n", 380, 12, true},
        {"short", "B100\r\n", 62, 12, true},
    };
    for (const auto& c : cases) {
        // Each case starts from the same state: a cleared grid, three samples, acquisition on, and
        // no box.
        window->cmdClear_Click();
        for (int i = 0; i < 3; ++i)
            window->Samples().AddTrendSample(QStringLiteral("9"));
        window->chkAcquire()->setChecked(true);
        boxes.Clear();
        install.Write(QStringLiteral("bad.tdt"), c.bytes);
        services.fileDialogs.Choose(Path(QStringLiteral("bad.tdt")));
        // An answer is set only when a box is expected.
        if (c.error)
            boxes.Answer(BoxAnswer::Ok);
        window->OpenTrendData();
        // Every open, even a failed one, turns acquisition off.
        EXPECT_FALSE(window->chkAcquire()->isChecked()) << c.name;
        EXPECT_EQ(Rows(), c.rows) << c.name;
        if (c.error) {
            ASSERT_EQ(boxes.Boxes().size(), 1u) << c.name;
            EXPECT_EQ(boxes.Last().title, QStringLiteral("Trend Sample Open")) << c.name;
            // Only the error number at the start and the path at the end are checked. The text in
            // between is not checked.
            EXPECT_TRUE(boxes.Last().text.startsWith(QStringLiteral("Error Number = %1\r\n\r\n").arg(c.error)))
                << c.name;
            EXPECT_TRUE(boxes.Last().text.endsWith(QStringLiteral(": ") + Path(QStringLiteral("bad.tdt"))))
                << c.name << ": " << boxes.Last().text.toStdString();
            EXPECT_EQ(boxes.Last().icon, BoxIcon::Information) << c.name;
        } else {
            EXPECT_TRUE(boxes.Boxes().empty()) << c.name;
        }
        // Rows read before the error stay.
        if (c.cleared && c.bytes.contains("1.5, 7")) {
            EXPECT_EQ(Cell(1, 2), QStringLiteral("7")) << c.name;
            EXPECT_EQ(Cell(2, 2), QStringLiteral("5")) << c.name;
        }
        EXPECT_EQ(window->cboAddress()->count(), 0) << c.name;  // the address was never entered
    }

    // A file that cannot be read: the box names it, and the grid stays.
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("folder.tdt"))));
    const int rows = Rows();
    boxes.Clear();
    services.fileDialogs.Choose(Path(QStringLiteral("folder.tdt")));
    boxes.Answer(BoxAnswer::Ok);
    window->OpenTrendData();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Trend Sample Open"));
    EXPECT_TRUE(boxes.Last().text.endsWith(QStringLiteral(": ") + Path(QStringLiteral("folder.tdt"))))
        << boxes.Last().text.toStdString();
    EXPECT_EQ(Rows(), rows);
}

TEST_F(TrendingFileTest, OpenOfAHundredThousandLines)
{
    Open();
    QByteArray bytes("B100\r\n 1 \r\n(sec), Data:\r\n");
    // Each line is "i, i % 97", so the values stay small while the row count reaches 100000.
    for (int i = 0; i < 100000; ++i)
        bytes += QByteArray::number(i) + ", " + QByteArray::number(i % 97) + "\r\n";
    install.Write(QStringLiteral("long.tdt"), bytes);
    services.fileDialogs.Choose(Path(QStringLiteral("long.tdt")));
    window->OpenTrendData();
    // Header plus 100000 rows in fgTrend. The table widget has no header row, so its rowCount is
    // 100000.
    EXPECT_EQ(Rows(), 100001);
    EXPECT_EQ(window->lblSamples()->text(), window->Samples().CounterText());
    EXPECT_EQ(window->Samples().SampleCount(), 100000);
    EXPECT_EQ(window->fgTrendTable()->rowCount(), 100000);
    // Sampling goes on: one row in, one row out.
    window->Samples().AddTrendSample(QStringLiteral("1"));
    EXPECT_EQ(Rows(), 100001);
}

// A cancelled open leaves both acquisition and the grid untouched.
TEST_F(TrendingFileTest, CancelledOpenChangesNothing)
{
    Open();
    window->Samples().AddTrendSample(QStringLiteral("4"));
    window->chkAcquire()->setChecked(true);
    services.fileDialogs.Cancel();
    window->OpenTrendData();
    EXPECT_TRUE(window->chkAcquire()->isChecked());
    // The single sample is still the newest row.
    EXPECT_EQ(Cell(1, 2), QStringLiteral("4"));
}

}  // namespace
