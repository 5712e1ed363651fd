// The PLS timing window in the main window: its widgets as its logic keeps them, docking, the
// monitor's loop with the activation, the entry boxes, the grid and the commands, and its routes.
#include "link/utilities.h"
#include "monitor/frmstatustable.h"
#include "platform/numericsetupfield.h"
#include "platform/twips.h"
#include "pls/frmtiming.h"
#include "shell/routes.h"
#include "tests/support/browserroutes.h"
#include "tests/support/channelcommands.h"
#include "tests/support/layoutchecks.h"
#include "tests/support/linkfixture.h"
#include "tests/support/shellfixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

// Box texts readable in failures.
void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

using boardsim::PlsParameter;

template <typename Done>
bool RunUntil(Done done, int ms = 20000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

class TimingWindow : public ShellTest {
protected:
    TimingWindow()
    {
        port.SetResponder([this](int byte) { return board.OnByte(byte); });
        Pls().Write(PlsParameter::Scale, 360);
        wiring.RegisterJobs();
    }

    boardsim::PlsBoard& Pls() { return board.model.Pls(); }

    // A 4096-family board with `channels` channels, stopped.
    void Board4096(int channels)
    {
        Pls().SetFamily(boardsim::PlsFamily::k4096);
        std::array<std::uint8_t, 6> values{};
        for (int block = 0; block < 4; ++block)
            Pls().SetConfigBlock(block, values);
        values[0] = static_cast<std::uint8_t>(channels);
        Pls().SetConfigBlock(3, values);
    }

    // The browser selects a program for the board character; then the window opens.
    frmTiming& Open(char board = 'E')
    {
        install.Write(QStringLiteral("prog/Cam.kpf"), QByteArray(1, board) + ",Cam\r\n");
        wiring.folder = install.PathOf(QStringLiteral("prog"));
        wiring.file = QStringLiteral("Cam.kpf");
        wiring.ShowTiming();
        return *wiring.Timing();
    }
    frmTiming& Window() { return *wiring.Timing(); }

    void ShowShell()
    {
        shell.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&shell));
    }

    // The window open and its first pass shown off-line.
    frmTiming& OpenOffline(char board = 'E')
    {
        frmTiming& window = Open(board);
        EXPECT_TRUE(RunUntil([&] { return window.Panel(0)->text() == QStringLiteral("RPM: -"); }));
        return window;
    }

    // On-line, with the window's upload done and the machine stopped: the configuration open.
    frmTiming& OpenOnlineStopped(int channels = 8)
    {
        Board4096(channels);
        frmTiming& window = OpenOffline();
        context.gRSComm.OpenRSComm(port);
        EXPECT_TRUE(context.gRSComm.OnlineMode);
        EXPECT_TRUE(RunUntil([&] { return window.fraTmg(0)->isEnabled() && window.fraTmg(3)->isEnabled(); }));
        // The progress window of the upload has come and gone.
        if (shell.isVisible()) {
            shell.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&shell));
        }
        return window;
    }

    static QRect Px(int left, int top, int width, int height)
    {
        return Twips::ToScreenPixels(QRect(left, top, width, height));
    }

    // Gives the box the focus as a click would, then types over its text.
    void TypeInto(NumericSetupField* field, const QString& text)
    {
        field->TextBox()->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        field->TextBox()->selectAll();
        QTest::keyClicks(field->TextBox(), text);
    }

    // A click into the program browser's file list, which takes the focus.
    void ClickIntoTheBrowser()
    {
        wiring.ShowProgramBrowser();
        auto* files = shell.MdiArea()->findChild<QListWidget*>();
        ASSERT_NE(files, nullptr);
        QTest::mouseClick(files->viewport(), Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), files);
    }

    MemoryBoard board;
    BrowserRoutes wiring{context};
    frmMDIMain shell{context, wiring};
};

TEST_F(TimingWindow, OpensDockedWithItsFramesAndShowsTheOfflineState)
{
    ShowShell();
    wiring.edge = 120;
    frmTiming& window = OpenOffline('3');  // a PLC program: the 4096 family

    QMdiSubWindow* sub = window.SubWindow();
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(shell.MdiArea()->subWindowList().contains(sub));
    EXPECT_EQ(sub->windowTitle(), QStringLiteral("PLS Timing"));
    EXPECT_EQ(shell.ActiveChildName(), QStringLiteral("frmTiming"));
    const QSize inner = shell.MdiArea()->viewport()->size();
    EXPECT_EQ(sub->geometry(), QRect(120, 0, inner.width() - 120, inner.height()));
    EXPECT_TRUE(wiring.TimingVisible());

    // The frames at their twips, wider where the font needs it; frame 2 and the grid follow the
    // window's height.
    for (const auto& [frame, design] : {std::pair{3, Px(7620, 120, 3315, 1275)}, {8, Px(7620, 3000, 3315, 2355)}}) {
        const QRect place = window.fraTmg(frame)->geometry();
        EXPECT_EQ(place.topLeft(), design.topLeft()) << frame;
        EXPECT_EQ(place.height(), design.height()) << frame;
        EXPECT_GE(place.width(), design.width()) << frame;
    }
    EXPECT_EQ(window.fraTmg(3)->title(), QStringLiteral("Resolver Offset"));
    const int frame2 = Twips::FromPixelsY(window.FrameSize().height()) - 1000;
    EXPECT_EQ(window.fraTmg(2)->geometry(), Px(3780, 120, 3675, frame2));
    EXPECT_EQ(window.fgPLSChannels()->geometry(), Px(180, 240, 3315, frame2 - 435));
    for (int frame : {0, 1})
        EXPECT_TRUE(window.fraTmg(frame)->isVisibleTo(&window)) << frame;
    for (int frame : {5, 6, 7})
        EXPECT_FALSE(window.fraTmg(frame)->isVisibleTo(&window)) << frame;
    EXPECT_EQ(window.cmdResetPLSConfig()->y(), Twips::ToPixelsY(6840));
    EXPECT_EQ(window.cboTargetBoard()->count(), 6);
    EXPECT_EQ(window.cboTargetBoard()->currentText(), QStringLiteral("R6933(PLS)"));
    EXPECT_EQ(context.gTargetboardIndex, 69);

    // Off-line: only the board list is usable, every box shows "-".
    EXPECT_TRUE(window.cboTargetBoard()->isEnabled());
    EXPECT_EQ(window.txtPLS_CFG(0)->Text(), QStringLiteral("-"));
    EXPECT_FALSE(window.txtPLS_CFG(0)->isEnabled());
    EXPECT_EQ(window.txtTmg(1)->Text(), QStringLiteral("-"));
    EXPECT_FALSE(window.fraTmg(4)->isEnabled());
    EXPECT_FALSE(window.cmdClearAll()->isEnabled());
    EXPECT_FALSE(window.fgPLSChannels()->isEnabled());
    EXPECT_FALSE(window.optPlsChan(0)->isChecked());
    const char* panels[][2] = {{"RPM: -", "Resolver RPM:"},
                               {"Position: -", "Machine Position"},
                               {"Offset: -", "Resolver Offset"},
                               {"Scale: -", "PLS Scale Factor"}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(window.Panel(k)->text(), QLatin1String(panels[k][0])) << k;
        EXPECT_EQ(window.Panel(k)->toolTip(), QLatin1String(panels[k][1])) << k;
    }
    EXPECT_EQ(window.fgPLSChannels()->horizontalHeaderItem(0)->text(), QStringLiteral("ON POS"));
    EXPECT_EQ(window.fgPLSChannels()->horizontalHeaderItem(1)->text(), QStringLiteral("Off POS"));
    EXPECT_EQ(window.fgPLSChannels()->palette().color(QPalette::Active, QPalette::Text), QColor(0, 0, 255));
    EXPECT_EQ(context.gActiveChild, 0);  // the timing window has no number of its own

    // The main window's resize docks it again.
    wiring.edge = 0;
    shell.resize(shell.width() + 45, shell.height() + 30);
    QCoreApplication::processEvents();
    wiring.TimingResize();
    const QSize wider = shell.MdiArea()->viewport()->size();
    EXPECT_EQ(sub->geometry(), QRect(0, 0, wider.width(), wider.height()));
}

TEST_F(TimingWindow, TheBoardListChosenOffLineSwapsTheFamilyFrames)
{
    frmTiming& window = OpenOffline('E');
    QComboBox* list = window.cboTargetBoard();
    list->setCurrentIndex(0);
    emit list->activated(0);  // "K7316", as the user picks it

    EXPECT_EQ(context.gTargetboardIndex, 55);
    for (int frame : {0, 1})
        EXPECT_FALSE(window.fraTmg(frame)->isVisibleTo(&window)) << frame;
    for (int frame : {5, 6, 7})
        EXPECT_TRUE(window.fraTmg(frame)->isVisibleTo(&window)) << frame;
    EXPECT_EQ(window.cmdResetPLSConfig()->y(), Twips::ToPixelsY(7860));
    EXPECT_EQ(window.fraTmg(6)->title(), QStringLiteral("CH00 Brake Wear Comp."));
    EXPECT_FALSE(window.optR6PlsChan(1)->isEnabled());
    EXPECT_EQ(list->currentText(), QStringLiteral("K7316"));
}

TEST_F(TimingWindow, ItsLoopRunsFromItsActivationUntilItCloses)
{
    ShowShell();
    frmTiming& window = OpenOffline();
    ASSERT_TRUE(window.Loop().Running());

    // A window without a loop of its own takes the activation: the monitor goes on.
    QMdiSubWindow* other = shell.MdiArea()->addSubWindow(new QWidget);
    other->show();
    shell.MdiArea()->setActiveSubWindow(other);
    EXPECT_TRUE(window.Loop().Reading());
    EXPECT_TRUE(wiring.TimingVisible());
    const int steps = window.Loop().Steps();
    EXPECT_TRUE(RunUntil([&] { return window.Loop().Steps() > steps + 2; }));

    shell.MdiArea()->setActiveSubWindow(window.SubWindow());
    EXPECT_TRUE(window.Loop().Running());
    // Activated again: still the one loop.
    shell.MdiArea()->setActiveSubWindow(window.SubWindow());
    wiring.ShowTiming();
    EXPECT_TRUE(window.Loop().Running());

    // Closed: the loop and the logic stop; opened again from the Tools menu, the same window is
    // loaded anew with an empty program.
    context.gPLS.NumChannels = 16;
    window.SubWindow()->close();
    EXPECT_FALSE(wiring.TimingVisible());
    EXPECT_FALSE(window.Loop().Running());
    EXPECT_FALSE(window.Model().Running());
    EXPECT_TRUE(shell.MdiArea()->subWindowList().contains(window.SubWindow()));

    shell.Action(QStringLiteral("mnuToolsPLSProgramming"))->trigger();
    EXPECT_EQ(wiring.Timing(), &window);
    EXPECT_TRUE(wiring.TimingVisible());
    EXPECT_TRUE(window.Loop().Running());
    EXPECT_EQ(context.gPLS.NumChannels, PLSRecord{}.NumChannels);
}

TEST_F(TimingWindow, ItReadsOnWhileTheBrowserIsActiveAndSeesTheMachineStart)
{
    ShowShell();
    frmTiming& window = OpenOnlineStopped(8);
    ASSERT_TRUE(window.cmdSetOffset()->isEnabled());
    wiring.ShowProgramBrowser();
    ASSERT_EQ(shell.ActiveChildName(), QStringLiteral("frmMain"));

    Pls().Write(PlsParameter::Rpm, 1200);
    ASSERT_TRUE(RunUntil([&] { return window.Panel(0)->text() == QStringLiteral("RPM: 1200"); }));
    EXPECT_FALSE(window.fraTmg(0)->isEnabled());
    EXPECT_FALSE(window.txtPLS_CFG(0)->isEnabled());
    EXPECT_FALSE(window.cmdSetOffset()->isEnabled());
    EXPECT_FALSE(window.txtTmg(0)->isEnabled());
    EXPECT_EQ(window.txtTmg(0)->Text(), QStringLiteral("-"));
    EXPECT_EQ(shell.ActiveChildName(), QStringLiteral("frmMain"));
}

// The link going off-line and on-line again while the browser is active: the timing window shows
// both and uploads, and the browser stays the active window.
TEST_F(TimingWindow, ALinkChangeWhileTheBrowserIsActiveLeavesTheBrowserActive)
{
    ShowShell();
    frmTiming& window = OpenOnlineStopped(8);
    wiring.ShowProgramBrowser();
    ASSERT_EQ(shell.ActiveChildName(), QStringLiteral("frmMain"));

    context.gRSComm.OnlineMode = false;
    Utilities::UpdateCommMode(context.gRSComm, context.gMSComm, context.mainWindow);
    ASSERT_TRUE(RunUntil([&] { return window.Panel(0)->text() == QStringLiteral("RPM: -"); }));
    EXPECT_FALSE(window.fgPLSChannels()->isEnabled());
    EXPECT_EQ(shell.ActiveChildName(), QStringLiteral("frmMain"));

    Pls().Write(PlsParameter::Rpm, 7);
    context.gRSComm.OnlineMode = true;
    Utilities::UpdateCommMode(context.gRSComm, context.gMSComm, context.mainWindow);
    ASSERT_TRUE(RunUntil([&] { return window.Panel(0)->text() == QStringLiteral("RPM: 7"); }));
    EXPECT_TRUE(window.fgPLSChannels()->isEnabled());
    EXPECT_EQ(shell.ActiveChildName(), QStringLiteral("frmMain"));
}

TEST_F(TimingWindow, AnOffLinePeriodUnderTheStatusTableIsShownAndUploadsAgain)
{
    ShowShell();
    frmTiming& window = OpenOnlineStopped(8);
    QTableWidget* grid = window.fgPLSChannels();
    const auto lists = [grid](const QString& channel, const QString& on) {
        for (int r = 0; r < grid->rowCount(); ++r) {
            if (grid->verticalHeaderItem(r) && grid->verticalHeaderItem(r)->text() == channel)
                return grid->item(r, 0) && grid->item(r, 0)->text() == on;
        }
        return false;
    };
    ASSERT_FALSE(lists(QStringLiteral("CH2"), QStringLiteral("30")));

    // The status table opens over it and reads; the link goes off-line meanwhile.
    wiring.ShowStatusTable();
    PollingLoop& table = wiring.StatusTable()->Loop();
    ASSERT_TRUE(table.Reading());
    EXPECT_FALSE(window.Loop().Reading());
    context.gRSComm.OnlineMode = false;
    Utilities::UpdateCommMode(context.gRSComm, context.gMSComm, context.mainWindow);
    ASSERT_TRUE(RunUntil([&] { return window.Panel(0)->text() == QStringLiteral("RPM: -"); }));
    EXPECT_FALSE(window.fgPLSChannels()->isEnabled());
    EXPECT_TRUE(window.cboTargetBoard()->isEnabled());

    // The board changes and the link goes on-line again while the table still reads.
    Pls().AddWindow(2, 30, 60);
    context.gRSComm.OnlineMode = true;
    Utilities::UpdateCommMode(context.gRSComm, context.gMSComm, context.mainWindow);
    ASSERT_TRUE(context.gRSComm.OnlineMode);
    const int steps = window.Loop().Steps();
    const int tableSteps = table.Steps();
    ASSERT_TRUE(RunUntil([&] { return table.Steps() >= tableSteps + 5; }));
    EXPECT_EQ(window.Loop().Steps(), steps);
    EXPECT_EQ(window.Panel(0)->text(), QStringLiteral("RPM: -"));

    // The table closes: the timing window reads again with its on-line set-up and uploads.
    wiring.StatusTable()->SubWindow()->close();
    ASSERT_TRUE(RunUntil([&] { return lists(QStringLiteral("CH2"), QStringLiteral("30")); }));
    EXPECT_TRUE(RunUntil([&] { return window.Panel(0)->text() == QStringLiteral("RPM: 0"); }));
    EXPECT_TRUE(window.fgPLSChannels()->isEnabled());
    EXPECT_FALSE(window.cboTargetBoard()->isEnabled());
}

// A command clicked after the window lost the activation: after a board command with its box,
// after the link's ready box, or after a click on the program browser. The click activates the
// window again, and the command goes to the channel with the values the user typed.
enum class Before { SetOffset, ReadyBox, BrowserClick };
enum class Command { PulseTrain, Add, Adjust, Clear };

class TimingReactivation : public TimingWindow, public ::testing::WithParamInterface<std::tuple<Before, Command>> {};

TEST_P(TimingReactivation, TheCommandTakesTheChannelAndValuesTyped)
{
    const auto [before, command] = GetParam();
    ShowShell();
    Pls().AddWindow(0, 120, 240);
    Pls().AddWindow(5, 100, 150);
    frmTiming& window = OpenOnlineStopped(16);
    // CH05 with ON 10 and OFF 20 (a pulse train of 10 and 20 divisions from 0).
    TypeInto(window.txtTmg(1), QStringLiteral("5"));
    TypeInto(window.txtTmg(2), QStringLiteral("10"));
    ASSERT_EQ(window.txtTmg(3)->Text(), QStringLiteral("150"));
    TypeInto(window.txtTmg(3), QStringLiteral("20"));

    if (before != Before::BrowserClick) {
        boxes.Answer(BoxAnswer::Yes);
        if (before == Before::ReadyBox) {
            // The board is not ready after the offset until the user has seen the box.
            boardsim::PlsFaults busy;
            busy.neverReady = true;
            Pls().SetFaults(busy);
            boxes.WhileShown([this] {
                if (boxes.Last().title == QStringLiteral("WARNING - Communication Error!"))
                    Pls().SetFaults({});
            });
            boxes.Answer(BoxAnswer::Retry);
        }
        QTest::mouseClick(window.cmdSetOffset(), Qt::LeftButton);
        ASSERT_EQ(boxes.Boxes().back().title,
                  before == Before::ReadyBox ? QStringLiteral("WARNING - Communication Error!") : QStringLiteral("Set Offset"));
        boxes.WhileShown({});
    }
    // The activation passes to the browser, as it does when a box has closed.
    wiring.ShowProgramBrowser();
    ASSERT_EQ(shell.ActiveChildName(), QStringLiteral("frmMain"));
    EXPECT_EQ(window.txtTmg(1)->Text(), QStringLiteral("5"));

    const std::pair<QPushButton*, std::vector<ChannelCommand>> clicks[] = {
        {window.cmdPulseTrain(), {{5, 0, 20 * 256 + 10, 0}}},
        {window.cmdAddSetpoint(), {{5, 10, 20, 1}}},
        {window.cmdAdjustSetpoint(), {{5, 0, 0, 0}, {5, 10, 20, 1}}},
        {window.cmdClearChan(), {{5, 0, 0, 0}}},
    };
    const auto& [button, expected] = clicks[static_cast<int>(command)];
    // Pressed twice: the second press sends what the user typed again, or is refused (a second
    // Add overlaps the window the first one added).
    for (int press = 0; press < 2; ++press) {
        SCOPED_TRACE(press == 0 ? "first press" : "second press");
        const bool refused = press == 1 && command == Command::Add;
        const std::size_t sent = port.Written().size();
        if (command == Command::Clear)
            boxes.Answer(BoxAnswer::Yes);
        if (refused)
            boxes.Answer(BoxAnswer::Ok);
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(shell.ActiveChildName(), QStringLiteral("frmTiming"));
        if (command == Command::Clear) {
            EXPECT_EQ(boxes.Last().text, QStringLiteral("You are about to Clear Channel CH05.\r\n\r\nDo you wish to continue?"));
        }
        if (refused) {
            EXPECT_EQ(boxes.Last().title, QStringLiteral("Add Setpoint"));
        }

        const std::vector<std::uint8_t> bytes(port.Written().begin() + static_cast<std::ptrdiff_t>(sent), port.Written().end());
        const std::uint8_t code = command == Command::PulseTrain ? kPulseTrainCommand : kSetpointCommand;
        EXPECT_EQ(ChannelCommands(bytes, 5, code), refused ? std::vector<ChannelCommand>{} : expected);
        for (std::uint8_t other : {kSetpointCommand, kPulseTrainCommand})
            EXPECT_TRUE(ChannelCommands(bytes, 0, other).empty());
    }
}

std::string ReactivationName(const ::testing::TestParamInfo<std::tuple<Before, Command>>& info)
{
    static const char* befores[] = {"AfterSetOffset", "AfterTheReadyBox", "AfterABrowserClick"};
    static const char* commands[] = {"PulseTrain", "AddSetpoint", "AdjustSetpoint", "ClearChannel"};
    return std::string(commands[static_cast<int>(std::get<1>(info.param))])
        + befores[static_cast<int>(std::get<0>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(AfterTheWindowWasLeft, TimingReactivation,
                         ::testing::Combine(::testing::Values(Before::SetOffset, Before::ReadyBox, Before::BrowserClick),
                                            ::testing::Values(Command::PulseTrain, Command::Add, Command::Adjust,
                                                              Command::Clear)),
                         ReactivationName);

// A command locks its own button while it works: the focus it had stays in the window, where the
// next key goes too, and the window stays the active one.
TEST_F(TimingWindow, TheFocusStaysInTheWindowWhenACommandDisablesItsButton)
{
    ShowShell();
    Pls().AddWindow(5, 100, 150);
    frmTiming& window = OpenOnlineStopped(16);
    TypeInto(window.txtTmg(1), QStringLiteral("5"));
    TypeInto(window.txtTmg(2), QStringLiteral("10"));
    TypeInto(window.txtTmg(3), QStringLiteral("20"));
    wiring.ShowProgramBrowser();
    ASSERT_EQ(shell.ActiveChildName(), QStringLiteral("frmMain"));

    const struct {
        const char* name;
        QPushButton* button;
        bool asks;
    } presses[] = {
        {"Pulse Train", window.cmdPulseTrain(), false},
        {"Recall Channel", window.cmdRecallChan(), false},
        {"Set Offset", window.cmdSetOffset(), true},
    };
    for (const auto& press : presses) {
        SCOPED_TRACE(press.name);
        press.button->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(press.button->hasFocus());
        if (press.asks)
            boxes.Answer(BoxAnswer::Yes);
        QTest::keyClick(press.button, Qt::Key_Space);
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        EXPECT_TRUE(window.isAncestorOf(focused)) << focused->objectName().toStdString();
        EXPECT_EQ(shell.ActiveChildName(), QStringLiteral("frmTiming"));
        QTest::keyClick(focused, Qt::Key_Tab);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_TRUE(window.isAncestorOf(QApplication::focusWidget()))
            << QApplication::focusWidget()->objectName().toStdString();
        EXPECT_EQ(shell.ActiveChildName(), QStringLiteral("frmTiming"));
        wiring.ShowProgramBrowser();
    }
    EXPECT_EQ(window.txtTmg(1)->Text(), QStringLiteral("5"));
}

TEST_F(TimingWindow, TheLoopLeavesTheBoardToOtherWork)
{
    frmTiming& window = OpenOffline();
    const int skipped = window.Loop().Skipped();
    {
        const PollSuspension hold(context.poll);
        const int steps = window.Loop().Steps();
        EXPECT_TRUE(RunUntil([&] { return window.Loop().Skipped() > skipped + 1; }));
        EXPECT_EQ(window.Loop().Steps(), steps);
    }
    const int steps = window.Loop().Steps();
    EXPECT_TRUE(RunUntil([&] { return window.Loop().Steps() > steps; }));
}

TEST_F(TimingWindow, OnLineItShowsTheBoardAndTheMachineState)
{
    Board4096(8);
    Pls().AddWindow(0, 10, 50);
    Pls().AddWindow(0, 100, 200);
    Pls().Write(PlsParameter::Rpm, 1200);
    frmTiming& window = OpenOffline();
    context.gRSComm.OpenRSComm(port);
    ASSERT_TRUE(RunUntil([&] { return window.Panel(1)->text() == QStringLiteral("Position: 888"); }));

    EXPECT_EQ(window.Panel(0)->text(), QStringLiteral("RPM: 1200"));
    EXPECT_TRUE(window.Panel(2)->text().startsWith(QStringLiteral("Offset: ")));
    EXPECT_EQ(window.Panel(3)->text(), QStringLiteral("Scale: 360"));
    EXPECT_FALSE(window.cboTargetBoard()->isEnabled());
    // Turning: configuration and offset closed, editing open.
    EXPECT_FALSE(window.fraTmg(0)->isEnabled());
    EXPECT_FALSE(window.cmdSetOffset()->isEnabled());
    EXPECT_FALSE(window.txtTmg(0)->isEnabled());
    EXPECT_TRUE(window.fraTmg(4)->isEnabled());
    EXPECT_TRUE(window.cmdRecallChan()->isEnabled());
    EXPECT_TRUE(window.fgPLSChannels()->isEnabled());
    EXPECT_TRUE(window.optPlsChan(0)->isChecked());
    EXPECT_EQ(window.txtPLS_CFG(0)->Text(), QStringLiteral("360"));
    EXPECT_EQ(window.txtTmg(1)->Text(), QStringLiteral("0"));
    EXPECT_EQ(window.txtTmg(2)->Text(), QStringLiteral("10"));
    EXPECT_EQ(window.txtTmg(2)->Maximum(), 359);

    QTableWidget* grid = window.fgPLSChannels();
    EXPECT_EQ(grid->verticalHeaderItem(0)->text(), QStringLiteral("CH0"));
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("10"));
    EXPECT_EQ(grid->verticalHeaderItem(1)->text(), QStringLiteral("1:"));
    EXPECT_EQ(grid->item(1, 1)->text(), QStringLiteral("200"));
    EXPECT_EQ(grid->verticalHeaderItem(3)->text(), QStringLiteral("CH1"));
    EXPECT_EQ(grid->item(3, 0)->text(), QStringLiteral("****"));

    // The machine stops: the configuration and the offset open.
    Pls().Write(PlsParameter::Rpm, 0);
    ASSERT_TRUE(RunUntil([&] { return window.fraTmg(0)->isEnabled(); }));
    EXPECT_TRUE(window.txtPLS_CFG(0)->isEnabled());
    EXPECT_TRUE(window.cmdSetOffset()->isEnabled());
    EXPECT_EQ(window.txtTmg(0)->Text(), QStringLiteral("0"));
    EXPECT_FALSE(window.cmdResetPLSConfig()->isEnabled());

    // A changed PLS program number: the reset opens, editing and the offset lock.
    window.Model().SetCfgText(1, QStringLiteral("3"));
    window.Model().txtPLS_CFG_Validate(1);
    ASSERT_TRUE(RunUntil([&] { return window.cmdResetPLSConfig()->isEnabled(); }));
    EXPECT_FALSE(window.fraTmg(4)->isEnabled());
    EXPECT_FALSE(window.fgPLSChannels()->isEnabled());
    EXPECT_FALSE(window.cmdSetOffset()->isEnabled());

    // The link fails: one off-line state, the board list usable again.
    board.silent = true;
    boxes.Answer(BoxAnswer::Cancel);
    ASSERT_TRUE(RunUntil([&] { return window.Panel(0)->text() == QStringLiteral("RPM: -"); }));
    EXPECT_TRUE(window.cboTargetBoard()->isEnabled());
    EXPECT_FALSE(window.fgPLSChannels()->isEnabled());
    EXPECT_EQ(window.txtTmg(2)->Text(), QStringLiteral("-"));
}

TEST_F(TimingWindow, ACommandDoesNothingWhileTheFocusedBoxRefusesItsText)
{
    ShowShell();
    frmTiming& window = OpenOnlineStopped(8);
    NumericSetupField* channel = window.txtTmg(1);
    const QString refusal = QStringLiteral("Only a Number Between 0 and 7 can be Entered");

    // The button takes the focus with the mouse: the box refuses, the click is lost.
    TypeInto(channel, QStringLiteral("12"));
    boxes.Answer(BoxAnswer::Ok);
    QTest::mouseClick(window.cmdClearChan(), Qt::LeftButton);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Resolver Offset"));
    EXPECT_EQ(boxes.Last().text, refusal);
    EXPECT_EQ(channel->Text(), QStringLiteral("0"));
    EXPECT_TRUE(channel->TextBox()->hasFocus());

    // Clicked without taking the focus (its access key): one box again, nothing more.
    boxes.Clear();
    QTest::keyClicks(channel->TextBox(), QStringLiteral("12"));
    boxes.Answer(BoxAnswer::Ok);
    window.cmdClearChan()->click();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Last().text, refusal);

    // Typed, then the browser clicked: the click that brings the focus back leaves the box,
    // which refuses; nothing more.
    boxes.Clear();
    TypeInto(channel, QStringLiteral("12"));
    ClickIntoTheBrowser();
    boxes.Answer(BoxAnswer::Ok);
    QTest::mouseClick(window.cmdClearChan(), Qt::LeftButton);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Last().text, refusal);
    EXPECT_EQ(channel->Text(), QStringLiteral("0"));
    EXPECT_TRUE(channel->TextBox()->hasFocus());

    // A good channel: the command asks its question.
    boxes.Clear();
    TypeInto(channel, QStringLiteral("5"));
    boxes.Answer(BoxAnswer::No);
    QTest::mouseClick(window.cmdClearChan(), Qt::LeftButton);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Clear Channel"));
    EXPECT_EQ(boxes.Last().text,
              QStringLiteral("You are about to Clear Channel CH05.\r\n\r\nDo you wish to continue?"));
}

// A click on a command leaves the channel box first, whose check shows the new channel's window
// in ON and OFF: that click sends nothing, the next sends what the boxes show. Tabbing through
// the channel and setpoint boxes without typing keeps ON and OFF as typed.
TEST_F(TimingWindow, AClickThatLeftARewritingBoxSendsNothing)
{
    ShowShell();
    Pls().AddWindow(5, 200, 250);
    Pls().AddWindow(6, 100, 150);
    frmTiming& window = OpenOnlineStopped(16);
    std::size_t sent = 0;
    const auto sentTo = [&](int channel) {
        const std::vector<std::uint8_t> bytes(port.Written().begin() + static_cast<std::ptrdiff_t>(sent),
                                              port.Written().end());
        return ChannelCommands(bytes, channel, kSetpointCommand);
    };
    const auto press = [&](std::vector<ChannelCommand> expected) {
        sent = port.Written().size();
        QTest::mouseClick(window.cmdAdjustSetpoint(), Qt::LeftButton);
        EXPECT_EQ(sentTo(6), expected);
    };
    TypeInto(window.txtTmg(2), QStringLiteral("10"));
    TypeInto(window.txtTmg(3), QStringLiteral("20"));
    TypeInto(window.txtTmg(1), QStringLiteral("6"));
    press({});
    EXPECT_EQ(window.txtTmg(2)->Text(), QStringLiteral("100"));
    EXPECT_EQ(window.txtTmg(3)->Text(), QStringLiteral("150"));
    press({{6, 0, 0, 0}, {6, 100, 150, 1}});
    EXPECT_TRUE(boxes.Boxes().empty());

    TypeInto(window.txtTmg(2), QStringLiteral("15"));
    TypeInto(window.txtTmg(3), QStringLiteral("25"));
    for (int box : {1, 5}) {
        SCOPED_TRACE(box);
        window.txtTmg(box)->TextBox()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(window.txtTmg(box)->TextBox(), Qt::Key_Tab);
        EXPECT_FALSE(window.txtTmg(box)->TextBox()->hasFocus());
        EXPECT_EQ(window.txtTmg(2)->Text(), QStringLiteral("15"));
        EXPECT_EQ(window.txtTmg(3)->Text(), QStringLiteral("25"));
    }
    for (int again = 0; again < 2; ++again) {
        SCOPED_TRACE(again);
        press({{6, 0, 0, 0}, {6, 15, 25, 1}});
    }

    // Adjust's access key, the focus still in the channel box: that press sends nothing either.
    TypeInto(window.txtTmg(1), QStringLiteral("5"));
    QSignalSpy clicked(window.cmdAdjustSetpoint(), &QAbstractButton::clicked);
    sent = port.Written().size();
    QTest::keyClick(window.txtTmg(1)->TextBox(), Qt::Key_J, Qt::AltModifier);
    ASSERT_TRUE(RunUntil([&] { return clicked.count() == 1; }));
    EXPECT_TRUE(sentTo(5).empty());
    EXPECT_EQ(window.txtTmg(2)->Text(), QStringLiteral("200"));
    EXPECT_EQ(window.txtTmg(3)->Text(), QStringLiteral("250"));
    EXPECT_TRUE(boxes.Boxes().empty());
    // The focus stayed in the box, where the next entry is checked on leaving, also after a
    // click into the box while typing.
    TypeInto(window.txtTmg(1), QStringLiteral("9"));
    QTest::mouseClick(window.txtTmg(1)->TextBox(), Qt::LeftButton);
    QTest::keyClick(window.txtTmg(1)->TextBox(), Qt::Key_Tab);
    EXPECT_EQ(window.txtTmg(1)->Text(), QStringLiteral("7"));
}

// The channel box typed and the focus taken away by another window, another child window, the
// program browser or a menu; then a command pressed, which brings the focus back: leaving the
// channel box as the focus comes back shows the channel's window in ON and OFF, so that press
// sends nothing, and the next press sends what the boxes show.
enum class Away { OtherWindow, OtherChild, Browser, Menu };
enum class Press { Click, AccessKey, Space, Enter };

struct FocusBackCase {
    Away away;
    Press press;
    Command command;
};

std::string FocusBackName(const FocusBackCase& c)
{
    static const char* aways[] = {"AnotherWindow", "AnotherChild", "TheBrowser", "AMenu"};
    static const char* presses[] = {"Click", "AccessKey", "Space", "Enter"};
    static const char* commands[] = {"PulseTrain", "AddSetpoint", "AdjustSetpoint", "ClearChannel"};
    return std::string(commands[static_cast<int>(c.command)]) + "By" + presses[static_cast<int>(c.press)] + "After"
        + aways[static_cast<int>(c.away)];
}

void PrintTo(const FocusBackCase& c, std::ostream* os)
{
    *os << FocusBackName(c);
}

class TimingFocusBack : public TimingWindow, public ::testing::WithParamInterface<FocusBackCase> {
protected:
    // The focus goes where the case takes it, out of the timing window.
    void TakeFocusAway(frmTiming& window)
    {
        switch (GetParam().away) {
        case Away::OtherWindow:
            other_ = std::make_unique<QLineEdit>();
            other_->show();
            other_->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(other_.get()));
            break;
        case Away::OtherChild: {
            auto* edit = new QLineEdit;
            QMdiSubWindow* child = shell.MdiArea()->addSubWindow(edit);
            child->show();
            QTest::mouseClick(edit, Qt::LeftButton);
            ASSERT_EQ(QApplication::focusWidget(), edit);
            break;
        }
        case Away::Browser: ClickIntoTheBrowser(); break;
        case Away::Menu: {
            // Opened from the menu bar and closed with Esc: the menu bar keeps the keyboard.
            QMenuBar* bar = shell.menuBar();
            QMenu* tools = shell.Menu(QStringLiteral("mnuTools"));
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(tools->menuAction()).center());
            // Open once the platform has given it the activation, which it hands back on closing.
            ASSERT_TRUE(RunUntil([tools] { return QGuiApplication::focusWindow() == tools->windowHandle(); }));
            QTest::keyClick(tools, Qt::Key_Escape);
            ASSERT_TRUE(RunUntil([this, tools] { return !tools->isVisible() && shell.isActiveWindow(); }));
            ASSERT_EQ(QApplication::focusWidget(), bar);
            break;
        }
        }
        ASSERT_FALSE(window.isAncestorOf(QApplication::focusWidget()));
    }

    // Back to the timing window without a press on a command: the window activated again, or a
    // click into the box.
    void ComeBack(frmTiming& window)
    {
        switch (GetParam().away) {
        case Away::OtherWindow:
            shell.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&shell));
            break;
        case Away::OtherChild:
        case Away::Browser: shell.MdiArea()->setActiveSubWindow(window.SubWindow()); break;
        case Away::Menu: QTest::mouseClick(window.txtTmg(1)->TextBox(), Qt::LeftButton); break;
        }
        ASSERT_TRUE(window.txtTmg(1)->TextBox()->hasFocus());
    }

    // A mouse press on the button, the first event that reaches the window again; released on it,
    // it clicks. Another window's press reaches the main window before its activation, as X11
    // may deliver it.
    void MouseOn(QPushButton* button, bool click)
    {
        QTest::mousePress(button, Qt::LeftButton);
        if (other_ && !shell.isActiveWindow()) {
            shell.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&shell));
        }
        QTest::mouseRelease(button, Qt::LeftButton, {}, click ? button->rect().center() : QPoint(-5, -5));
    }

    // The press of the case; `first`: the focus comes back with it.
    void PressCommand(QPushButton* button, Qt::Key accessKey, bool first)
    {
        const Press press = GetParam().press;
        if (press == Press::Click) {
            MouseOn(button, true);
            return;
        }
        if (press == Press::AccessKey) {
            // An access key reaches the window only while it is the active one: the user comes
            // back first, to the box that had the focus.
            if (first)
                ComeBack(*wiring.Timing());
            QSignalSpy clicked(button, &QAbstractButton::clicked);
            QTest::keyClick(QApplication::focusWidget(), accessKey, Qt::AltModifier);
            ASSERT_TRUE(RunUntil([&] { return clicked.count() == 1; }));
            return;
        }
        // Space and Enter press the button that has the focus: the focus came back to it with a
        // press released beside it.
        if (first)
            MouseOn(button, false);
        else if (!button->hasFocus())
            button->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(button->hasFocus());
        QTest::keyClick(button, press == Press::Space ? Qt::Key_Space : Qt::Key_Return);
    }

    std::unique_ptr<QLineEdit> other_;
};

// Every setpoint and pulse-train command in the bytes, whatever its channel.
std::vector<ChannelCommand> AllChannelCommands(const std::vector<std::uint8_t>& bytes)
{
    std::vector<ChannelCommand> all;
    for (int ch = 0; ch < 64; ++ch) {
        for (std::uint8_t code : {kSetpointCommand, kPulseTrainCommand}) {
            for (const ChannelCommand& c : ChannelCommands(bytes, ch, code))
                all.push_back(c);
        }
    }
    return all;
}

TEST_P(TimingFocusBack, TheFirstPressSendsNothingAndTheNextWhatIsShown)
{
    const FocusBackCase& c = GetParam();
    ShowShell();
    Pls().AddWindow(0, 120, 240);
    Pls().AddWindow(5, 30, 60);
    frmTiming& window = OpenOnlineStopped(16);
    TypeInto(window.txtTmg(2), QStringLiteral("10"));
    TypeInto(window.txtTmg(3), QStringLiteral("20"));
    TypeInto(window.txtTmg(1), QStringLiteral("5"));
    TakeFocusAway(window);
    ASSERT_EQ(window.txtTmg(2)->Text(), QStringLiteral("10"));

    struct Target {
        QPushButton* button;
        Qt::Key accessKey;
        std::vector<ChannelCommand> sent;  // by the second press
    };
    const Target targets[] = {
        {window.cmdPulseTrain(), Qt::Key_P, {{5, 0, 60 * 256 + 30, 0}}},
        {window.cmdAddSetpoint(), Qt::Key_D, {{5, 300, 330, 1}}},
        {window.cmdAdjustSetpoint(), Qt::Key_J, {{5, 0, 0, 0}, {5, 30, 60, 1}}},
        {window.cmdClearChan(), Qt::Key_C, {{5, 0, 0, 0}}},
    };
    const Target& target = targets[static_cast<int>(c.command)];
    const auto wire = [this](std::size_t from) {
        return AllChannelCommands(std::vector<std::uint8_t>(port.Written().begin() + static_cast<std::ptrdiff_t>(from),
                                                            port.Written().end()));
    };

    std::size_t from = port.Written().size();
    PressCommand(target.button, target.accessKey, true);
    EXPECT_TRUE(wire(from).empty());
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(window.txtTmg(1)->Text(), QStringLiteral("5"));
    EXPECT_EQ(window.txtTmg(2)->Text(), QStringLiteral("30"));
    EXPECT_EQ(window.txtTmg(3)->Text(), QStringLiteral("60"));

    // Added again, the channel's own window would overlap: the user types a new one.
    if (c.command == Command::Add) {
        TypeInto(window.txtTmg(2), QStringLiteral("300"));
        TypeInto(window.txtTmg(3), QStringLiteral("330"));
    }
    if (c.command == Command::Clear)
        boxes.Answer(BoxAnswer::Yes);
    from = port.Written().size();
    PressCommand(target.button, target.accessKey, false);
    EXPECT_EQ(wire(from), target.sent);
}

std::vector<FocusBackCase> FocusBackCases()
{
    std::vector<FocusBackCase> cases;
    for (Away away : {Away::OtherWindow, Away::OtherChild, Away::Browser, Away::Menu}) {
        for (Press press : {Press::Click, Press::AccessKey, Press::Space, Press::Enter}) {
            for (Command command : {Command::PulseTrain, Command::Add, Command::Adjust, Command::Clear})
                cases.push_back({away, press, command});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(ChannelCommands, TimingFocusBack, ::testing::ValuesIn(FocusBackCases()),
                         [](const auto& info) { return FocusBackName(info.param); });

TEST_F(TimingWindow, KeysAndArrowsOfTheBoxesReachTheLogic)
{
    ShowShell();
    Pls().AddWindow(3, 30, 60);
    frmTiming& window = OpenOnlineStopped(16);
    NumericSetupField* channel = window.txtTmg(1);
    NumericSetupField* on = window.txtTmg(2);

    // The up-down steps in octal channel numbers and gives the focus away.
    TypeInto(channel, QStringLiteral("7"));
    QTest::mouseClick(channel->UpButton(), Qt::LeftButton);
    EXPECT_EQ(channel->Text(), QStringLiteral("10"));
    EXPECT_TRUE(window.cmdDefault()->hasFocus());
    channel->TextBox()->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(channel->TextBox(), Qt::Key_Down);
    EXPECT_EQ(channel->Text(), QStringLiteral("7"));

    // Channel 3 chosen: its window in the boxes. Esc puts a typed value back, the second leaves.
    TypeInto(channel, QStringLiteral("3"));
    QTest::keyClick(channel->TextBox(), Qt::Key_Return);
    EXPECT_EQ(on->Text(), QStringLiteral("30"));
    EXPECT_EQ(window.txtTmg(3)->Text(), QStringLiteral("60"));
    EXPECT_FALSE(channel->TextBox()->hasFocus());
    TypeInto(on, QStringLiteral("123"));
    QTest::keyClick(on->TextBox(), Qt::Key_Escape);
    EXPECT_EQ(on->Text(), QStringLiteral("30"));
    EXPECT_TRUE(on->TextBox()->hasFocus());
    QTest::keyClick(on->TextBox(), Qt::Key_Escape);
    EXPECT_TRUE(window.cmdDefault()->hasFocus());

    // Enter in a box moves on as Tab does, checking the box.
    boxes.Answer(BoxAnswer::Ok);
    TypeInto(on, QStringLiteral("400"));
    QTest::keyClick(on->TextBox(), Qt::Key_Return);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Only a Number Between 0 and 359 can be Entered"));
    EXPECT_EQ(on->Text(), QStringLiteral("30"));
    EXPECT_TRUE(on->TextBox()->hasFocus());
    TypeInto(on, QStringLiteral("40"));
    QTest::keyClick(on->TextBox(), Qt::Key_Return);
    EXPECT_TRUE(window.txtTmg(3)->TextBox()->hasFocus());

    // A digit typed in the grid starts a new ON position in box 2.
    window.fgPLSChannels()->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(window.fgPLSChannels(), Qt::Key_7);
    EXPECT_EQ(on->Text(), QStringLiteral("7"));
    EXPECT_TRUE(on->TextBox()->hasFocus());
    EXPECT_EQ(on->TextBox()->cursorPosition(), 1);
    EXPECT_FALSE(on->TextBox()->hasSelectedText());
}

// Tab from the last speed box goes straight on to Reset PLS Config, with no stop where no control
// shows the focus.
TEST_F(TimingWindow, TabFromTheCH07BoxGoesToResetPLSConfig)
{
    ShowShell();
    frmTiming& window = OpenOnlineStopped(8);
    TypeInto(window.txtPLS_CFG(1), QStringLiteral("3"));
    QTest::keyClick(window.txtPLS_CFG(1)->TextBox(), Qt::Key_Tab);
    ASSERT_TRUE(RunUntil([&] { return window.cmdResetPLSConfig()->isEnabled(); }));
    window.txtPLS_CFG(9)->TextBox()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(window.txtPLS_CFG(9)->TextBox(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), window.cmdResetPLSConfig());
}

TEST_F(TimingWindow, TheFirstEscInABoxRestoresItsValueAndSelectsIt)
{
    ShowShell();
    frmTiming& window = OpenOnlineStopped(8);
    const struct {
        const char* what;
        NumericSetupField* field;
    } boxes[] = {{"speed compensation", window.txtPLS_CFG(2)}, {"channel", window.txtTmg(1)}};
    for (const auto& box : boxes) {
        const QString value = box.field->Text();
        TypeInto(box.field, QStringLiteral("12"));
        QTest::keyClick(box.field->TextBox(), Qt::Key_End);
        QTest::keyClick(box.field->TextBox(), Qt::Key_Escape);
        EXPECT_EQ(box.field->Text(), value) << box.what;
        EXPECT_TRUE(box.field->TextBox()->hasFocus()) << box.what;
        EXPECT_EQ(box.field->TextBox()->selectedText(), value) << box.what;
    }
}

TEST_F(TimingWindow, EveryBoxShowsTheNumbersOfItsRangeWhole)
{
    // The ranges the boxes have when the window loads, and the offset's widest.
    frmTiming& window = OpenOffline();
    const auto check = [](const char* what, int i, NumericSetupField* field, TimingLayout::Range range) {
        for (int number : {range.minimum, range.maximum}) {
            const QString text = QString::number(number);
            EXPECT_GE(LayoutChecks::TextRoom(field->TextBox()), LayoutChecks::TextNeed(field->TextBox(), text))
                << what << "(" << i << ") " << text.toStdString();
        }
    };
    for (int i = 0; i < TimingLayout::kCfgBoxes; ++i)
        check("txtPLS_CFG", i, window.txtPLS_CFG(i), TimingLayout::CfgRange(i));
    for (int i = 0; i < TimingLayout::kTmgBoxes; ++i)
        check("txtTmg", i, window.txtTmg(i), TimingLayout::TmgRange(i));
    // The offset later takes the scale's range, at most 0 to 4095.
    check("txtTmg", 0, window.txtTmg(0), {0, 4095});
}

TEST_F(TimingWindow, ARowOfTheGridChoosesItsWindowAndItsCellsCopy)
{
    ShowShell();
    Pls().AddWindow(0, 10, 50);
    Pls().AddWindow(0, 100, 200);
    frmTiming& window = OpenOnlineStopped(8);
    QTableWidget* grid = window.fgPLSChannels();

    const QRect second = grid->visualRect(grid->model()->index(1, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(window.txtTmg(1)->Text(), QStringLiteral("0"));
    EXPECT_EQ(window.txtTmg(5)->Text(), QStringLiteral("1"));
    EXPECT_EQ(window.txtTmg(2)->Text(), QStringLiteral("100"));
    EXPECT_EQ(window.txtTmg(3)->Text(), QStringLiteral("200"));
    EXPECT_EQ(window.txtTmg(5)->Maximum(), 1);

    // The empty row below the channel chooses its last window too.
    const QRect empty = grid->visualRect(grid->model()->index(2, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, empty.center());
    EXPECT_EQ(window.txtTmg(5)->Text(), QStringLiteral("1"));

    window.Grid().SetCurrent(1, 1);
    window.Grid().SetSelectionEnd(2, 2);
    window.PLSChannelsCopyClip();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("10\t50\r100\t200"));
}

TEST_F(TimingWindow, ItsRoutesReachTheWindowOnlyOnceItIsOpen)
{
    // Not open yet: nothing to refresh or dock.
    EXPECT_FALSE(wiring.TimingVisible());
    wiring.DisplayPLSChannels();
    wiring.TimingResize();

    frmTiming& window = OpenOffline();
    // The shell refreshes the window after a transfer: the grid lists the program.
    context.gPLS.NumChannels = 8;
    context.gPLS.Channel[0] = PLSRecord::SetpointList{PLSRecord::Setpoint{50, 10}};
    context.gPLS.Channel[1] = PLSRecord::EmptyChannel();
    wiring.DisplayPLSChannels();
    QTableWidget* grid = window.fgPLSChannels();
    EXPECT_EQ(grid->verticalHeaderItem(0)->text(), QStringLiteral("CH0"));
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("10"));
    EXPECT_EQ(grid->verticalHeaderItem(2)->text(), QStringLiteral("CH1"));
    EXPECT_EQ(window.txtTmg(2)->Text(), QStringLiteral("10"));
}

}  // namespace
