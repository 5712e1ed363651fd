// A key held down in the program's windows: the press, the keyboard's repeats and the release each
// go to whatever has the focus when they arrive, the question the press opened included. The
// command goes out as for one press, and no box is answered by a repeat, whether the repeats come
// marked or not.
#include "link/frmdataxfr.h"
#include "monitor/frmtargetboard.h"
#include "monitor/targetboardregisters.h"
#include "platform/numericsetupfield.h"
#include "pls/frmtiming.h"
#include "tests/monitor/boardoperations.h"
#include "tests/support/browserroutes.h"
#include "tests/support/channelcommands.h"
#include "tests/support/eventturns.h"
#include "tests/support/heldkey.h"
#include "tests/support/linkfixture.h"
#include "tests/support/qtprinters.h"
#include "tests/support/shellfixture.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace {

using boardsim::PlsParameter;
using R = TargetBoardRegisters;

constexpr std::uint8_t kOffsetWrite = 42;
constexpr std::uint8_t kFirstConfigBlock = 59;

class HeldKeysTest;

// A key held on one control: the window brought to the moment before it, the key, and what the
// board must get for it.
struct HeldCase {
    const char* name;
    QKeyCombination key;
    // Opens the window and gives the focus where the key goes down.
    void (*ready)(HeldKeysTest&);
    // When set, the key goes down on the box that a click on this button opens.
    QPushButton* (*click)(HeldKeysTest&);
    int questions;  // each left open by the keys, then answered Yes as a new press would
    std::optional<BoxAnswer> userAnswer;  // the key's answer to that box
    // The board's operations after the key, once the window's work is done.
    QStringList (*wire)(HeldKeysTest&);
    QStringList (*expected)();
    // When set, the keyboard's repeats come once this holds (the press has done its work).
    bool (*pressDone)(HeldKeysTest&) = nullptr;
};

void PrintTo(const HeldCase& c, std::ostream* os)
{
    *os << c.name;
}

// The program's windows on a board, and the keys' traces on the wire.
class HeldKeysTest : public ShellTest, public ::testing::WithParamInterface<std::tuple<HeldCase, HeldKey::Marks>> {
public:
    HeldKeysTest()
    {
        port.SetResponder([this](int byte) { return board.OnByte(byte); });
        board.model.Pls().Write(PlsParameter::Scale, 360);
        wiring.RegisterJobs();
        boxes.OpenForReal();
    }

    void SetUp() override
    {
        shell.resize(1100, 750);
        shell.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&shell));
    }

    void TearDown() override
    {
        if (target && target->isVisible())
            target->cmdOk_Click();
    }

    // The PLS timing window on-line with a stopped 8-channel board, CH05 chosen.
    frmTiming& Timing()
    {
        boardsim::PlsBoard& pls = board.model.Pls();
        pls.SetFamily(boardsim::PlsFamily::k4096);
        std::array<std::uint8_t, 6> values{};
        for (int block = 0; block < 3; ++block)
            pls.SetConfigBlock(block, values);
        values[0] = 8;
        pls.SetConfigBlock(3, values);
        install.Write(QStringLiteral("prog/Cam.kpf"), "E,Cam\r\n");
        wiring.folder = install.PathOf(QStringLiteral("prog"));
        wiring.file = QStringLiteral("Cam.kpf");
        wiring.ShowTiming();
        frmTiming& window = *wiring.Timing();
        EXPECT_TRUE(EventTurns().Until([&] { return window.Panel(0)->text() == QStringLiteral("RPM: -"); }));
        context.gRSComm.OpenRSComm(port);
        EXPECT_TRUE(EventTurns().Until([&] { return window.fraTmg(0)->isEnabled() && window.fraTmg(3)->isEnabled(); }));
        // The progress window of the upload has come and gone.
        shell.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&shell));
        TypeInto(window.txtTmg(1), QStringLiteral("5"));
        Mark();
        return window;
    }

    // The target-board window of a board with a clock and a fault, its first on-line period read.
    frmTargetBoard& TargetBoard()
    {
        board.Poke(8176, 3);
        board.Poke(8178, 2);
        install.Write(QStringLiteral("p/Press.kpf"), "6\r\n");
        install.Write(QStringLiteral("p/Press.rev"), "PRESS0102\r\n");
        target = std::make_unique<frmTargetBoard>(context);
        EXPECT_TRUE(target->Prepare(install.PathOf(QStringLiteral("p/Press.kpf"))));
        target->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(target.get()));
        EXPECT_TRUE(EventTurns().Until([&] { return target->Monitor().State().mStatusRead; }));
        Mark();
        return *target;
    }

    // Shows the page of the target-board window that holds the control.
    void PageOf(QWidget* control)
    {
        for (int tab = 0; tab < target->tabTargetBoard()->count() && !control->isVisible(); ++tab)
            target->tabTargetBoard()->setCurrentIndex(tab);
        ASSERT_TRUE(control->isVisible());
    }

    // The data-range dialog of a board data upload, on-line.
    frmDataXfr& DataRange()
    {
        context.gRSComm.OpenRSComm(port);
        EXPECT_TRUE(context.gRSComm.OnlineMode);
        install.Write(QStringLiteral("p/PUMP.kpf"), "D\r\n");
        context.transfer.gXfrMode = 2;
        context.transfer.gBoardCode = 49;
        context.transfer.gXfrFile = install.PathOf(QStringLiteral("p/PUMP.ldt"));
        range = std::make_unique<frmDataXfr>(context.transfer, boxes, context.gCurrentKpfFile, context.waitDisplay);
        range->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(range.get()));
        Mark();
        return *range;
    }

    void TypeInto(NumericSetupField* field, const QString& text)
    {
        field->TextBox()->setFocus(Qt::OtherFocusReason);
        field->TextBox()->selectAll();
        QTest::keyClicks(field->TextBox(), text);
    }

    static void Focus(QWidget* control)
    {
        control->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(control->hasFocus());
    }

    void Mark() { sent_ = port.Written().size(); }
    std::vector<int> Sent() const { return {port.Written().begin() + static_cast<std::ptrdiff_t>(sent_), port.Written().end()}; }

    // CH05 with ON 10 and OFF 20 typed, the focus on the button.
    void OnOffTyped(QPushButton* (frmTiming::*button)() const)
    {
        frmTiming& window = *wiring.Timing();
        TypeInto(window.txtTmg(2), QStringLiteral("10"));
        TypeInto(window.txtTmg(3), QStringLiteral("20"));
        Focus((window.*button)());
    }

    // The PLS channel commands and pulse trains, offset writes and configuration resets since the
    // mark, once the timing window has read the board again.
    QStringList PlsWire()
    {
        frmTiming& window = *wiring.Timing();
        const int steps = window.Loop().Steps();
        EXPECT_TRUE(EventTurns().Until([&] { return window.Loop().Steps() > steps + 1; }));
        const std::vector<int> sent = Sent();
        const std::vector<std::uint8_t> bytes(sent.begin(), sent.end());
        QStringList wire;
        for (int ch = 0; ch < 16; ++ch) {
            for (const ChannelCommand& c : ChannelCommands(bytes, ch))
                wire << QStringLiteral("CH%1 %2 %3 %4").arg(c.channel).arg(c.on).arg(c.off).arg(c.action);
            for (const ChannelCommand& c : ChannelCommands(bytes, ch, kPulseTrainCommand))
                wire << QStringLiteral("train CH%1 %2 %3").arg(c.channel).arg(c.on).arg(c.off);
        }
        for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
            if (bytes[i] == kAttention && bytes[i + 1] == kOffsetWrite)
                wire << QStringLiteral("offset");
            if (bytes[i] == kAttention && bytes[i + 1] == kFirstConfigBlock)
                wire << QStringLiteral("config");
        }
        return wire;
    }

    // The host's bytes since the mark, in hex.
    QStringList Bytes() const
    {
        QStringList wire;
        for (int byte : Sent())
            wire << QString::number(byte, 16).toUpper();
        return wire;
    }

    // The one question has been asked and answered.
    bool Answered() const
    {
        return boxes.Boxes().size() == 1 && !qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    }

    // The target board's writes since the mark, once the window's loop has gone round again.
    QStringList TargetWrites()
    {
        const int steps = target->Loop().Steps();
        EXPECT_TRUE(EventTurns().Until([&] { return target->Loop().Steps() > steps + 2; }));
        return BoardOperations::From(Sent()).filter(QStringLiteral("W"));
    }

    // The registers written since the mark; their values are the time of day.
    QStringList TargetRegisters()
    {
        QStringList registers;
        for (const QString& write : TargetWrites())
            registers << write.section(QLatin1Char('='), 0, 0);
        return registers;
    }

    // The target-board window with the focus on the button, on its page.
    void TargetButton(QPushButton* (frmTargetBoard::*button)() const)
    {
        frmTargetBoard& window = TargetBoard();
        PageOf((window.*button)());
        Focus((window.*button)());
    }

    // The transfer's operations, once the dialog has closed.
    QStringList TransferWire()
    {
        EXPECT_TRUE(EventTurns().Until([&] { return !range->isVisible(); }));
        EXPECT_EQ(range->result(), QDialog::Accepted);
        return BoardOperations::From(Sent());
    }

    MemoryBoard board;
    BrowserRoutes wiring{context};
    frmMDIMain shell{context, wiring};
    std::unique_ptr<frmTargetBoard> target;
    std::unique_ptr<frmDataXfr> range;

private:
    std::size_t sent_ = 0;
};

const HeldCase kCases[] = {
    {"ClearChannel", Qt::Key_Return,
     [](HeldKeysTest& t) { HeldKeysTest::Focus(t.Timing().cmdClearChan()); }, nullptr, 1, std::nullopt,
     [](HeldKeysTest& t) { return t.PlsWire(); }, [] { return QStringList{"CH5 0 0 0"}; }},
    // Alt+C asks; the user answers while the key is still down, and its repeats ask no more.
    {"ClearChannelByItsAccessKey", Qt::ALT | Qt::Key_C,
     [](HeldKeysTest& t) { HeldKeysTest::Focus(t.Timing().txtTmg(1)->TextBox()); }, nullptr, 1, std::nullopt,
     [](HeldKeysTest& t) { return t.PlsWire(); }, [] { return QStringList{"CH5 0 0 0"}; },
     [](HeldKeysTest& t) { return t.Answered(); }},
    {"ClearAll", Qt::Key_Return, [](HeldKeysTest& t) { HeldKeysTest::Focus(t.Timing().cmdClearAll()); }, nullptr, 1,
     std::nullopt, [](HeldKeysTest& t) { return t.PlsWire(); },
     [] {
         QStringList wire;
         for (int ch = 0; ch < 8; ++ch)
             wire << QStringLiteral("CH%1 0 0 0").arg(ch);
         return wire;
     }},
    // Enter in the offset box moves the focus onto Set Offset, and presses nothing.
    {"SetOffsetAfterEnterInItsBox", Qt::Key_Return,
     [](HeldKeysTest& t) {
         frmTiming& window = t.Timing();
         t.TypeInto(window.txtTmg(0), QStringLiteral("10"));
     },
     nullptr, 0, std::nullopt, [](HeldKeysTest& t) { return t.PlsWire(); }, [] { return QStringList{}; }},
    {"SpaceOnClearChannel", Qt::Key_Space,
     [](HeldKeysTest& t) { HeldKeysTest::Focus(t.Timing().cmdClearChan()); }, nullptr, 1, std::nullopt,
     [](HeldKeysTest& t) { return t.PlsWire(); }, [] { return QStringList{"CH5 0 0 0"}; }},
    // A menu command's shortcut: F3 goes on-line, once.
    {"OnlineDataByF3", Qt::Key_F3, [](HeldKeysTest& t) { t.Mark(); }, nullptr, 0, std::nullopt,
     [](HeldKeysTest& t) { return t.Bytes(); }, [] { return QStringList{"FF"}; }},
    {"ResetFaults", Qt::Key_Return,
     [](HeldKeysTest& t) { t.TargetButton(&frmTargetBoard::cmdResetFaults); },
     nullptr, 1, std::nullopt, [](HeldKeysTest& t) { return t.TargetWrites(); },
     [] { return QStringList{"W8178=0", "W8179=0", "W8177=0", "W8176=0"}; }},
    // The first Esc answers the question; its repeats leave the window open.
    {"EscOnTheResetFaultsQuestion", Qt::Key_Escape,
     [](HeldKeysTest& t) { t.TargetButton(&frmTargetBoard::cmdResetFaults); },
     [](HeldKeysTest& t) { return t.target->cmdResetFaults(); }, 0, BoxAnswer::Cancel,
     [](HeldKeysTest& t) {
         EXPECT_TRUE(t.target->isVisible());
         return t.TargetWrites();
     },
     [] { return QStringList{}; }},
    // Enter in the year box writes it and moves the focus onto "Set to Current Time", which it
    // does not press.
    {"SetToCurrentTimeAfterEnterInTheYear", Qt::Key_Return,
     [](HeldKeysTest& t) {
         frmTargetBoard& window = t.TargetBoard();
         NumericSetupField* year = window.txtSetup(R::kYear);
         t.PageOf(year->TextBox());
         // The box shows the board's number before the user types over it.
         ASSERT_TRUE(EventTurns().Until([&] {
             bool number = false;
             year->Text().toInt(&number);
             return number;
         }));
         t.TypeInto(year, QStringLiteral("27"));
         t.Mark();
     },
     nullptr, 0, std::nullopt, [](HeldKeysTest& t) { return t.TargetWrites(); }, [] { return QStringList{"W43017=27"}; }},
    // Alt+T sets the board's clock once, however long the key stays down after the write.
    {"SetToCurrentTimeByItsAccessKey", Qt::ALT | Qt::Key_T,
     [](HeldKeysTest& t) {
         frmTargetBoard& window = t.TargetBoard();
         t.PageOf(window.cmdSetToCurrTime());
     },
     nullptr, 0, std::nullopt,
     [](HeldKeysTest& t) { return t.TargetRegisters(); }, [] { return QStringList{"W43012", "W43010", "W43008"}; },
     [](HeldKeysTest& t) { return !t.Sent().empty() && !t.target->cmdSetToCurrTime()->isDown(); }},
    {"DataRangeOk", Qt::Key_Return, [](HeldKeysTest& t) { HeldKeysTest::Focus(t.DataRange().cmdOk()); }, nullptr, 0,
     std::nullopt, [](HeldKeysTest& t) { return t.TransferWire(); },
     [] {
         QStringList wire;
         for (int address = 70; address <= 219; ++address)
             wire << QStringLiteral("R%1").arg(address);
         return wire;
     }},
    // The first Esc answers the entry error; its repeats reach the range field, where an Esc
    // would close the dialog.
    {"EscOnTheDataRangeEntryError", Qt::Key_Escape,
     [](HeldKeysTest& t) {
         frmDataXfr& dialog = t.DataRange();
         dialog.optRange(1)->click();
         t.TypeInto(dialog.txtRange(0), QStringLiteral("abc"));
     },
     [](HeldKeysTest& t) { return t.range->cmdOk(); }, 0, BoxAnswer::Ok,
     [](HeldKeysTest& t) {
         EXPECT_EQ(t.range->focusWidget(), t.range->txtRange(0)->TextBox());
         EXPECT_TRUE(t.range->isVisible());
         return BoardOperations::From(t.Sent());
     },
     [] { return QStringList{}; }},
    // Space clicks a button as it comes up: on the first repeat's release as a rule, and the box
    // the click opens has the focus when the repeat's press comes.
    {"SpaceOnResetFaults", Qt::Key_Space, [](HeldKeysTest& t) { t.TargetButton(&frmTargetBoard::cmdResetFaults); },
     nullptr, 1, std::nullopt, [](HeldKeysTest& t) { return t.TargetWrites(); },
     [] { return QStringList{"W8178=0", "W8179=0", "W8177=0", "W8176=0"}; }},
    {"SpaceOnClearAll", Qt::Key_Space, [](HeldKeysTest& t) { HeldKeysTest::Focus(t.Timing().cmdClearAll()); },
     nullptr, 1, std::nullopt, [](HeldKeysTest& t) { return t.PlsWire(); },
     [] {
         QStringList wire;
         for (int ch = 0; ch < 8; ++ch)
             wire << QStringLiteral("CH%1 0 0 0").arg(ch);
         return wire;
     }},
    {"SpaceOnSetOffset", Qt::Key_Space, [](HeldKeysTest& t) { HeldKeysTest::Focus(t.Timing().cmdSetOffset()); },
     nullptr, 1, std::nullopt, [](HeldKeysTest& t) { return t.PlsWire(); }, [] { return QStringList{"offset"}; }},
    // A PLS program number typed opens the reset, which asks nothing.
    {"SpaceOnResetPLSConfig", Qt::Key_Space,
     [](HeldKeysTest& t) {
         frmTiming& window = t.Timing();
         t.TypeInto(window.txtPLS_CFG(1), QStringLiteral("3"));
         HeldKeysTest::Focus(window.txtPLS_CFG(2)->TextBox());
         ASSERT_TRUE(EventTurns().Until([&] { return window.cmdResetPLSConfig()->isEnabled(); }));
         HeldKeysTest::Focus(window.cmdResetPLSConfig());
     },
     nullptr, 0, std::nullopt, [](HeldKeysTest& t) { return t.PlsWire(); }, [] { return QStringList{"config"}; }},
    {"SpaceOnSetToCurrentTime", Qt::Key_Space,
     [](HeldKeysTest& t) { t.TargetButton(&frmTargetBoard::cmdSetToCurrTime); }, nullptr, 0, std::nullopt,
     [](HeldKeysTest& t) { return t.TargetRegisters(); }, [] { return QStringList{"W43012", "W43010", "W43008"}; }},
    {"SpaceOnSetToCurrentDate", Qt::Key_Space,
     [](HeldKeysTest& t) { t.TargetButton(&frmTargetBoard::cmdSetToCurrDate); }, nullptr, 0, std::nullopt,
     [](HeldKeysTest& t) { return t.TargetRegisters(); }, [] { return QStringList{"W43016", "W43015", "W43017"}; }},
    {"SpaceOnPulseTrain", Qt::Key_Space,
     [](HeldKeysTest& t) {
         t.Timing();
         t.OnOffTyped(&frmTiming::cmdPulseTrain);
     },
     nullptr, 0, std::nullopt, [](HeldKeysTest& t) { return t.PlsWire(); },
     [] { return QStringList{"train CH5 0 5130"}; }},
    // An empty channel is cleared before its first window; a second Add would overlap that window
    // and say so.
    {"SpaceOnAdd", Qt::Key_Space,
     [](HeldKeysTest& t) {
         t.Timing();
         t.OnOffTyped(&frmTiming::cmdAddSetpoint);
     },
     nullptr, 0, std::nullopt, [](HeldKeysTest& t) { return t.PlsWire(); },
     [] { return QStringList{"CH5 0 0 0", "CH5 10 20 1"}; }},
    {"SpaceOnAdjust", Qt::Key_Space,
     [](HeldKeysTest& t) {
         t.board.model.Pls().AddWindow(5, 100, 150);
         t.Timing();
         t.OnOffTyped(&frmTiming::cmdAdjustSetpoint);
     },
     nullptr, 0, std::nullopt, [](HeldKeysTest& t) { return t.PlsWire(); },
     [] { return QStringList{"CH5 0 0 0", "CH5 10 20 1"}; }},
    {"SpaceOnDataRangeOk", Qt::Key_Space, [](HeldKeysTest& t) { HeldKeysTest::Focus(t.DataRange().cmdOk()); }, nullptr,
     0, std::nullopt, [](HeldKeysTest& t) { return t.TransferWire(); },
     [] {
         QStringList wire;
         for (int address = 70; address <= 219; ++address)
             wire << QStringLiteral("R%1").arg(address);
         return wire;
     }},
};

TEST_P(HeldKeysTest, IsOnePressAndAnswersNoQuestion)
{
    const HeldCase& c = std::get<0>(GetParam());
    const HeldKey::Marks marks = std::get<1>(GetParam());
    c.ready(*this);
    if (HasFatalFailure())
        return;
    for (int i = 0; i < c.questions; ++i)
        boxes.Answer(BoxAnswer::Yes);

    HeldKey held(c.key.key(), 8, c.key.keyboardModifiers());
    held.MarkRepeats(marks);
    if (c.pressDone)
        held.RepeatAfter([&] { return c.pressDone(*this); });
    held.Queue();
    if (c.click)
        QTest::mouseClick(c.click(*this), Qt::LeftButton);
    // The windows' loops keep the event loop busy while a button's click animation runs.
    ASSERT_TRUE(EventTurns(EventTurns::kTurns * 50).Until([&] { return held.Released(); }));

    EXPECT_EQ(c.wire(*this), c.expected());
    const std::size_t shown = c.questions + (c.userAnswer ? 1 : 0);
    ASSERT_EQ(boxes.Boxes().size(), shown);
    for (const ScriptedBoxes::Shown& box : boxes.Boxes()) {
        SCOPED_TRACE(box.title.toStdString());
        EXPECT_EQ(box.userAnswer, c.click ? c.userAnswer : std::nullopt);
    }
}

// As X11 sends a held key when it keeps up, and with no repeat marked.
INSTANTIATE_TEST_SUITE_P(
    OnTheWindowsControls, HeldKeysTest,
    ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Values(HeldKey::Marks::AllButTheFirst, HeldKey::Marks::None)),
    [](const ::testing::TestParamInfo<std::tuple<HeldCase, HeldKey::Marks>>& info) {
        return std::string(std::get<0>(info.param).name)
               + (std::get<1>(info.param) == HeldKey::Marks::None ? "_NoRepeatMarked" : "");
    });

// The key goes down on the button again after it came up: each press, held or not, acts once, and
// asks its own question.
using HeldKeysPressedAgainTest = HeldKeysTest;

TEST_F(HeldKeysPressedAgainTest, EachPressActsOnce)
{
    const struct {
        const char* name;
        Qt::Key key;
        int repeats;
        HeldKey::Marks marks;
    } presses[] = {
        {"Space held", Qt::Key_Space, 8, HeldKey::Marks::AllButTheFirst},
        {"Space held, no repeat marked", Qt::Key_Space, 8, HeldKey::Marks::None},
        {"Space tapped", Qt::Key_Space, 0, HeldKey::Marks::None},
        {"Enter held, no repeat marked", Qt::Key_Return, 8, HeldKey::Marks::None},
        {"Enter tapped", Qt::Key_Return, 0, HeldKey::Marks::None},
    };
    frmTiming& window = Timing();
    for (const auto& press : presses) {
        SCOPED_TRACE(press.name);
        for (int time = 1; time <= 2; ++time) {
            SCOPED_TRACE(time);
            // The user comes back to the window the box closed over.
            shell.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&shell));
            Focus(window.cmdClearChan());
            Mark();
            boxes.Answer(BoxAnswer::Yes);
            HeldKey held(press.key, press.repeats);
            held.MarkRepeats(press.marks);
            held.Queue();
            ASSERT_TRUE(EventTurns(EventTurns::kTurns * 50).Until([&] { return held.Released(); }));
            EXPECT_EQ(PlsWire(), QStringList{"CH5 0 0 0"});
        }
    }
    for (const ScriptedBoxes::Shown& box : boxes.Boxes())
        EXPECT_EQ(box.userAnswer, std::nullopt);
}

}  // namespace
