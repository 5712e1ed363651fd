// Enter in the monitoring windows: on a focused button it presses the button, once per key, and
// in a field it does what the field does with it.
#include "monitor/frmtargetboard.h"
#include "monitor/frmtrending.h"
#include "monitor/targetboardregisters.h"
#include "platform/numericsetupfield.h"
#include "tests/monitor/boardoperations.h"
#include "tests/support/eventturns.h"
#include "tests/support/linkfixture.h"
#include "tests/support/pump.h"
#include "tests/support/shellfixture.h"
#include "tests/support/simcontextfixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

using R = TargetBoardRegisters;

// Gives the widget the focus as Tab would and presses Enter on it.
void EnterOn(QWidget* widget)
{
    widget->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(widget->hasFocus());
    QTest::keyClick(widget, Qt::Key_Return);
}

class TargetBoardEnterTest : public SimContextTest {
protected:
    void TearDown() override
    {
        if (window.isVisible())
            window.cmdOk_Click();
    }

    // Shown for a board with a clock on its time and date page, its first on-line period read.
    void Show()
    {
        install.Write(QStringLiteral("p/Press.kpf"), "6\r\n");
        install.Write(QStringLiteral("p/Press.rev"), "PRESS0102\r\n");
        ASSERT_TRUE(window.Prepare(install.PathOf(QStringLiteral("p/Press.kpf"))));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        ASSERT_TRUE(Pump([&] { return window.Monitor().State().mStatusRead; }));
        window.tabTargetBoard()->setCurrentIndex(3);
        // The clock fields show the board's numbers before the test types: a field the focus
        // passes through is checked on leaving, and one not yet read would be refused.
        ASSERT_TRUE(Pump([&] {
            for (R::Field field : R::kTimeOrder) {
                bool number = false;
                window.txtSetup(field)->Text().toInt(&number);
                if (!number)
                    return false;
            }
            return true;
        }));
        Mark();
    }

    void Mark() { seen_ = BoardOperations::From(sim.HostBytes()).size(); }
    QStringList Operations() const { return BoardOperations::From(sim.HostBytes()).mid(seen_); }
    // The registers written since the mark, in order.
    QStringList Written() const
    {
        QStringList registers;
        for (const QString& write : Operations().filter(QStringLiteral("W")))
            registers << write.section(QLatin1Char('='), 0, 0);
        return registers;
    }
    QStringList Writes() const { return Operations().filter(QStringLiteral("W")); }
    // A whole round of set-up reads after the mark: any write before it has gone out.
    bool RoundRead() { return Pump([&] { return Operations().filter(QStringLiteral("R43017")).size() >= 1; }); }

    frmTargetBoard window{context};

private:
    qsizetype seen_ = 0;
};

TEST_F(TargetBoardEnterTest, EnterOnAClockButtonSetsTheBoardsClockOncePerKey)
{
    Show();
    const struct {
        const char* name;
        QPushButton* button;
        QStringList registers;
    } cases[] = {
        {"Set to Current Time", window.cmdSetToCurrTime(), {"W43012", "W43010", "W43008"}},
        {"Set to Current Date", window.cmdSetToCurrDate(), {"W43016", "W43015", "W43017"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Mark();
        EnterOn(c.button);
        EnterOn(c.button);
        ASSERT_TRUE(RoundRead());
        EXPECT_EQ(Written(), c.registers + c.registers);
    }
}

TEST_F(TargetBoardEnterTest, EnterOnOkClosesTheWindow)
{
    Show();
    EnterOn(window.cmdOk());
    EXPECT_TRUE(EventTurns().Until([&] { return !window.isVisible(); }));
    EXPECT_FALSE(window.Loop().Running());
}

TEST_F(TargetBoardEnterTest, EnterInAFieldStillWritesItAndMovesOnWithoutPressingAButton)
{
    Show();
    QLineEdit* hour = window.txtSetup(R::kHour)->TextBox();
    hour->setFocus(Qt::OtherFocusReason);
    hour->selectAll();
    QTest::keyClicks(hour, QStringLiteral("9"));
    QTest::keyClick(hour, Qt::Key_Return);
    EXPECT_FALSE(hour->hasFocus());
    ASSERT_TRUE(RoundRead());
    EXPECT_EQ(Writes(), QStringList({"W43012=9"}));

    // Esc, Esc hands the focus to the invisible button; Enter there presses nothing.
    Mark();
    hour->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(hour, QStringLiteral("3"));
    QTest::keyClick(hour, Qt::Key_Escape);
    QTest::keyClick(hour, Qt::Key_Escape);
    ASSERT_TRUE(window.cmdDefault()->hasFocus());
    QTest::keyClick(window.cmdDefault(), Qt::Key_Return);
    ASSERT_TRUE(RoundRead());
    EXPECT_TRUE(Writes().isEmpty()) << Writes().join(",").toStdString();
    EXPECT_TRUE(window.isVisible());
}

class TrendingEnterTest : public ShellTest {
protected:
    TrendingEnterTest()
    {
        port.SetResponder([this](int byte) { return board.OnByte(byte); });
        main.resize(1100, 750);
        window = new frmTrending(context);
    }

    void SetUp() override
    {
        main.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
        window->ShowTrending();
        ASSERT_TRUE(Pump([this] { return context.gActiveChild == 3; }));
    }

    void AddSamples(int count)
    {
        for (int i = 0; i < count; ++i)
            window->Samples().AddTrendSample(QStringLiteral("1"));
    }
    int Rows() { return window->fgTrend().Rows(); }

    MemoryBoard board;
    frmTrending* window = nullptr;  // in the main window's MDI area
};

TEST_F(TrendingEnterTest, EnterOnItsButtonsPressesThem)
{
    window->cmdClear_Click();
    const int empty = Rows();
    const struct {
        const char* name;
        QPushButton* button;
        int rows;  // after three samples and the key
    } cases[] = {
        {"Clear Samples", window->cmdClear(), empty},
        {"Reset Counter", window->cmdReset(), empty + 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window->cmdClear_Click();
        AddSamples(3);
        ASSERT_EQ(window->Samples().SampleCount(), 3);
        EnterOn(c.button);
        EXPECT_EQ(window->Samples().SampleCount(), 0);
        EXPECT_EQ(Rows(), c.rows);
    }
}

TEST_F(TrendingEnterTest, EnterInTheSampleCountFieldStillTakesItAndPressesNothing)
{
    AddSamples(3);
    QLineEdit* box = window->txtSamples()->TextBox();
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("20"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(window->GraphSamples(), 20);
    ASSERT_TRUE(window->cmdDefault()->hasFocus());
    QTest::keyClick(window->cmdDefault(), Qt::Key_Return);
    EXPECT_EQ(window->Samples().SampleCount(), 3);
}

}  // namespace
