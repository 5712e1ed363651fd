// The docked windows in the main window: every control inside what its window shows or scrolls
// to at the main window's first size, and nothing to scroll where the main window is as large as
// the routes ask for.
#include "monitor/frmstatustable.h"
#include "monitor/frmtrending.h"
#include "platform/defaultbutton.h"
#include "pls/frmtiming.h"
#include "shell/frmmain.h"
#include "tests/support/browserroutes.h"
#include "tests/support/layoutchecks.h"
#include "tests/support/shellfixture.h"

#include <QMdiArea>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class DockedWindowsTest : public ShellTest {
protected:
    DockedWindowsTest()
    {
        wiring.RegisterJobs();
        wiring.edge = frmMain::DesignWidth();
    }

    // Each docked window shown in turn, the PLS timing window for a program of either family.
    void EachWindow(const std::function<void(const QString& what, DockedChild* window)>& check)
    {
        wiring.ShowStatusTable();
        check(QStringLiteral("status table"), wiring.StatusTable());
        wiring.ShowTrending();
        check(QStringLiteral("trending"), wiring.Trending());
        for (const char board : {'E', '7'}) {
            install.Write(QStringLiteral("prog/Cam.kpf"), QByteArray(1, board) + ",Cam\r\n");
            wiring.folder = install.PathOf(QStringLiteral("prog"));
            wiring.file = QStringLiteral("Cam.kpf");
            if (wiring.TimingVisible())
                wiring.Timing()->SubWindow()->close();  // the family is taken as it opens
            wiring.ShowTiming();
            check(QStringLiteral("PLS timing, board ") + QLatin1Char(board), wiring.Timing());
        }
    }

    BrowserRoutes wiring{context};
    frmMDIMain shell{context, wiring};
};

TEST_F(DockedWindowsTest, AtTheFirstSizeEveryControlIsInViewOrWithinReach)
{
    shell.ShowAtFirstSize();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shell));
    EachWindow([](const QString& what, DockedChild* window) {
        const QStringList misplaced = LayoutChecks::Misplaced(window);
        EXPECT_TRUE(misplaced.isEmpty()) << what.toStdString() << ": "
                                         << misplaced.join(QLatin1Char('\n')).toStdString();
        EXPECT_FALSE(LayoutChecks::OutOfReach(window)) << what.toStdString();
    });
}

TEST_F(DockedWindowsTest, AMainWindowAsLargeAsTheRoutesAskForScrollsNone)
{
    const QSize docked = wiring.DockedWindowsSize();
    shell.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shell));
    shell.resize(shell.size() + docked - shell.MdiArea()->viewport()->size());
    QCoreApplication::processEvents();
    ASSERT_EQ(shell.MdiArea()->viewport()->size(), docked);
    EachWindow([](const QString& what, DockedChild* window) {
        const auto* area = qobject_cast<QScrollArea*>(window->parentWidget()->parentWidget());
        ASSERT_NE(area, nullptr) << what.toStdString();
        EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0) << what.toStdString();
        EXPECT_EQ(area->verticalScrollBar()->maximum(), 0) << what.toStdString();
        const QStringList misplaced = LayoutChecks::Misplaced(window);
        EXPECT_TRUE(misplaced.isEmpty()) << what.toStdString() << ": "
                                         << misplaced.join(QLatin1Char('\n')).toStdString();
    });
}

// Every control Tab stops on shows the focus: neither the invisible default button nor the area
// that holds a window's controls is a Tab stop. The window still gives its default button the
// focus itself.
TEST_F(DockedWindowsTest, TabStopsOnlyOnControlsThatShowTheFocus)
{
    shell.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&shell));
    EachWindow([](const QString& what, DockedChild* window) {
        SCOPED_TRACE(what.toStdString());
        QWidget* frame = window->SubWindow();
        ASSERT_NE(frame, nullptr);
        int stops = 0;
        for (QWidget* w : frame->findChildren<QWidget*>()) {
            if (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisible() || !w->isEnabled() || w->focusProxy())
                continue;
            ++stops;
            EXPECT_TRUE(window->isAncestorOf(w)) << w->metaObject()->className();
            EXPECT_TRUE(w->width() > 0 && w->height() > 0)
                << w->metaObject()->className() << " " << w->objectName().toStdString();
        }
        EXPECT_GT(stops, 0);
        auto* cmdDefault = window->findChild<DefaultButton*>();
        ASSERT_NE(cmdDefault, nullptr);
        cmdDefault->setFocus(Qt::OtherFocusReason);
        EXPECT_TRUE(cmdDefault->hasFocus());
    });
}

}  // namespace
