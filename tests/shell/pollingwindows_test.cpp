// The polling windows of the main window taking turns with the board: when the window that reads
// closes, the one before it reads again and is the active window, ready for the user's click.
#include "monitor/frmstatustable.h"
#include "monitor/frmtrending.h"
#include "pls/frmtiming.h"
#include "tests/support/browserroutes.h"
#include "tests/support/eventturns.h"
#include "tests/support/linkfixture.h"
#include "tests/support/shellfixture.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

class PollingWindowsTest : public ShellTest {
protected:
    // A polling window as the test opens and finds it.
    struct Kind {
        const char* name;  // the window's class name, which the main window reports as the active child
        std::function<void(PollingWindowsTest&)> open;
        std::function<DockedChild*(PollingWindowsTest&)> window;
        std::function<PollingLoop&(PollingWindowsTest&)> loop;
    };

    PollingWindowsTest()
    {
        port.SetResponder([this](int byte) { return board.OnByte(byte); });
        wiring.RegisterJobs();
        install.Write(QStringLiteral("prog/Cam.kpf"), "E,Cam\r\n");
        wiring.folder = install.PathOf(QStringLiteral("prog"));
        wiring.file = QStringLiteral("Cam.kpf");
    }

    void SetUp() override
    {
        shell.resize(1100, 750);
        shell.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&shell));
    }

    static const Kind& Timing()
    {
        static const Kind kind{"frmTiming", [](PollingWindowsTest& t) { t.wiring.ShowTiming(); },
                               [](PollingWindowsTest& t) -> DockedChild* { return t.wiring.Timing(); },
                               [](PollingWindowsTest& t) -> PollingLoop& { return t.wiring.Timing()->Loop(); }};
        return kind;
    }
    static const Kind& Trending()
    {
        static const Kind kind{"frmTrending", [](PollingWindowsTest& t) { t.wiring.ShowTrending(); },
                               [](PollingWindowsTest& t) -> DockedChild* { return t.wiring.Trending(); },
                               [](PollingWindowsTest& t) -> PollingLoop& { return t.wiring.Trending()->Loop(); }};
        return kind;
    }
    static const Kind& StatusTable()
    {
        static const Kind kind{"frmStatusTable", [](PollingWindowsTest& t) { t.wiring.ShowStatusTable(); },
                               [](PollingWindowsTest& t) -> DockedChild* { return t.wiring.StatusTable(); },
                               [](PollingWindowsTest& t) -> PollingLoop& { return t.wiring.StatusTable()->Loop(); }};
        return kind;
    }

    MemoryBoard board;
    BrowserRoutes wiring{context};
    frmMDIMain shell{context, wiring};
};

TEST_F(PollingWindowsTest, TheWindowHandedTheReadingBackIsTheActiveOne)
{
    const struct {
        const char* name;
        const Kind& earlier;
        const Kind& later;
    } cases[] = {
        {"timing under trending", Timing(), Trending()},
        {"trending under the status table", Trending(), StatusTable()},
        {"the status table under timing", StatusTable(), Timing()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The program browser is open beside them, as it always is.
        wiring.ShowProgramBrowser();
        c.earlier.open(*this);
        c.later.open(*this);
        ASSERT_TRUE(c.later.loop(*this).Reading());
        ASSERT_EQ(shell.ActiveChildName(), QString::fromLatin1(c.later.name));
        // The main window has the focus again, as after a progress window that came and went.
        shell.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&shell));

        c.later.window(*this)->SubWindow()->close();
        ASSERT_FALSE(c.later.window(*this)->isVisible());
        EXPECT_TRUE(c.earlier.loop(*this).Reading());
        QMdiSubWindow* earlier = c.earlier.window(*this)->SubWindow();
        EXPECT_TRUE(EventTurns().Until([&] { return shell.MdiArea()->activeSubWindow() == earlier; }));
        EXPECT_EQ(shell.ActiveChildName(), QString::fromLatin1(c.earlier.name));
        c.earlier.window(*this)->SubWindow()->close();
    }
}

}  // namespace
