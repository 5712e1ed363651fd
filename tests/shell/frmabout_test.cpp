// The start-up splash and the About box: what they show, how the splash goes, and the way to the
// system-information program.
#include "platform/noregistry.h"
#include "shell/frmabout.h"
#include "shell/frmsplash.h"
#include "tests/support/nextmodal.h"
#include "tests/support/routesfixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

namespace {

// "Version " and the project's version as the build file gives it, a missing third number being 0.
QString ProjectVersion()
{
    // The build file is found two folders above this source file's own compile-time path
    // (__FILE__), so the expected version always matches the build file without being copied into
    // the test. If the file cannot be opened, the returned text matches no label and every version
    // comparison fails.
    QFile build(QFileInfo(QStringLiteral(__FILE__)).dir().filePath(QStringLiteral("../../CMakeLists.txt")));
    if (!build.open(QIODevice::ReadOnly))
        return QStringLiteral("no build file");
    // The third number is optional in the pattern, and a missing one becomes 0 in the result. For
    // example, "VERSION 2.4" yields "Version 2.4.0" and "VERSION 2.4.7" yields "Version 2.4.7".
    const QRegularExpression project(QStringLiteral("project\\(Quorvia VERSION (\\d+)\\.(\\d+)(?:\\.(\\d+))?"));
    const QRegularExpressionMatch match = project.match(QString::fromUtf8(build.readAll()));
    const QString revision = match.captured(3).isEmpty() ? QStringLiteral("0") : match.captured(3);
    return QStringLiteral("Version %1.%2.%3").arg(match.captured(1), match.captured(2), revision);
}

using SplashTest = RoutesTest;

// The splash is constructed but never shown, because only its label texts are compared. The
// platform label is checked against the fixed name of the platform the tests run on.
TEST_F(SplashTest, ShowsTheProgramAndItsPlatform)
{
    const frmSplash splash;
    EXPECT_EQ(splash.lblProductName()->text(), QStringLiteral("Quorvia"));
    EXPECT_EQ(splash.lblVersion()->text(), ProjectVersion());
    EXPECT_EQ(splash.lblPlatform()->text(), QStringLiteral("Linux"));
    EXPECT_EQ(splash.lblClickToContinue()->text(), QStringLiteral("Click to Continue..."));
}

// Pinning the count to ten ties the loop to the splash's current parts. A fresh splash is built
// for each part because the first click closes it. The click lands at (1,1), which lies inside any
// part with a non-empty area.
TEST_F(SplashTest, AClickOnAnyPartClosesIt)
{
    const int parts = frmSplash().Parts().size();
    EXPECT_EQ(parts, 10);
    for (int i = 0; i < parts; ++i) {
        frmSplash splash;
        splash.show();
        QWidget* part = splash.Parts().at(i);
        SCOPED_TRACE(part->metaObject()->className());
        QTest::mouseClick(part, Qt::LeftButton, {}, QPoint(1, 1));
        EXPECT_FALSE(splash.isVisible());
    }
}

// The list includes keys that type no character (Tab, Shift, F1) and a key held with Control. This
// checks that closing does not depend on the key producing text.
TEST_F(SplashTest, AnyKeyClosesIt)
{
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{Qt::Key_A, {}},   {Qt::Key_Space, {}},  {Qt::Key_Return, {}}, {Qt::Key_Escape, {}},
                {Qt::Key_Tab, {}}, {Qt::Key_Shift, {}},  {Qt::Key_F1, {}},     {Qt::Key_C, Qt::ControlModifier}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.key);
        frmSplash splash;
        splash.show();
        QTest::keyClick(&splash, k.key, k.modifiers);
        EXPECT_FALSE(splash.isVisible());
    }
}

// During start-up the splash is shown modally, and the action given to NextModal runs while it is
// open. The action checks that the poll is already enabled before the user answers, then closes
// the splash with a key. Once load returns, no modal window may remain.
TEST_F(SplashTest, StartUpWaitsForTheUserWithThePollRunning)
{
    NextModal<frmSplash>::Act([this](frmSplash* splash) {
        EXPECT_TRUE(main.Poll().Enabled());
        QTest::keyClick(splash, Qt::Key_A);
    });
    main.MDIForm_Load();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

class AboutTest : public RoutesTest {
protected:
    // Looks up the box among the main window's children; returns null once the box has been
    // unloaded.
    frmAbout* About() const { return main.findChild<frmAbout*>(); }
    QString Program() const
    {
        // The install-folder path of a file named like the running test executable. The test gives
        // this file a known date and expects the About box to show it.
        return install.PathOf(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    }
};

TEST_F(AboutTest, ShowsTheVersionAndTheDateOfTheProgramFile)
{
    // The file must exist before its modification time can be set. The box reads the date from the
    // file on disk, and the expected text uses the locale's short date format, so the check holds
    // in any locale.
    install.Write(QFileInfo(Program()).fileName(), "program");
    QFile program(Program());
    ASSERT_TRUE(program.open(QIODevice::ReadWrite));
    ASSERT_TRUE(program.setFileTime(QDateTime(QDate(2021, 3, 14), QTime(15, 9)), QFileDevice::FileModificationTime));
    program.close();

    routes.ShowAbout();
    frmAbout* about = About();
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->isVisible());
    EXPECT_FALSE(about->isModal());
    EXPECT_EQ(about->windowTitle(), QStringLiteral("About Quorvia"));
    EXPECT_EQ(about->lblTitle()->text(), QStringLiteral("Quorvia"));
    EXPECT_EQ(about->lblVersion()->text(), ProjectVersion());
    EXPECT_EQ(about->lblRevisionDate()->text(),
              QStringLiteral("Revised: ") + QLocale().toString(QDate(2021, 3, 14), QLocale::ShortFormat));
    EXPECT_EQ(about->cmdSysInfo()->text(), QStringLiteral("&System Info..."));
    EXPECT_EQ(about->cmdOk()->text(), QStringLiteral("OK"));

    // Help > About again brings the same box forward; OK unloads it.
    routes.ShowAbout();
    // Showing the box a second time must not create another one; the existing box is brought
    // forward.
    EXPECT_EQ(main.findChildren<frmAbout*>().size(), 1);
    about->cmdOk()->click();
    // Runs the posted deferred deletions, so a box deleted after OK is really gone before the
    // look-up.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(About(), nullptr);

    // With the file gone, the date part is empty but the "Revised: " prefix stays. Showing the box
    // again makes a new one, since the old one was unloaded.
    QFile::remove(Program());
    routes.ShowAbout();
    EXPECT_EQ(About()->lblRevisionDate()->text(), QStringLiteral("Revised: "));
}

// Each case sets up the two registry values and the program expected to be started. The first
// value is started exactly as given, with no check on disk, and a start refused by the starter
// still ends in the unavailable box. The second value names a folder; the program file name is
// appended only when that file exists there, as shown by "info" versus "empty".
TEST_F(AboutTest, SystemInformationIsStartedFromTheRegistryOrIsUnavailable)
{
    const QString infoKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO");
    const QString locationKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location");
    const QString withProgram = install.PathOf(QStringLiteral("info"));
    install.Write(QStringLiteral("info/msinfo32.exe"), "");
    QDir().mkpath(install.PathOf(QStringLiteral("empty")));
    const struct {
        const char* what;
        QString path;      // the first value; empty: none
        QString location;  // the second value; empty: none
        bool starts;       // the start succeeds
        QString started;   // the program started; empty: none
    } cases[] = {
        {"nothing in the registry", "", "", false, ""},
        {"the first value, not checked on disk", "/opt/info/msinfo", install.PathOf("empty"), true, "/opt/info/msinfo"},
        {"the first value, refused", "/opt/info/msinfo", "", false, "/opt/info/msinfo"},
        {"the second value", "", withProgram, true, withProgram + QStringLiteral("/msinfo32.exe")},
        {"the second value without the program", "", install.PathOf("empty"), false, ""},
    };
    // One box serves every case. Each case installs a fresh scripted registry and process starter
    // into the shared context.
    routes.ShowAbout();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedRegistry registry;
        if (!c.path.isEmpty())
            registry.Set(infoKey, QStringLiteral("PATH"), c.path);
        if (!c.location.isEmpty())
            registry.Set(locationKey, QStringLiteral("MSINFO"), c.location);
        context.registry = &registry;
        ScriptedProcessStarter starter;
        context.processStarter = &starter;
        if (!c.started.isEmpty()) {
            if (c.starts)
                starter.Starts();
            else
                starter.FailsToStart();
        }
        boxes.Clear();
        // The unavailable box is expected both when nothing is started and when the start fails,
        // so the OK answer is prepared for exactly those cases.
        const bool unavailable = c.started.isEmpty() || !c.starts;
        if (unavailable)
            boxes.Answer(BoxAnswer::Ok);

        About()->cmdSysInfo()->click();

        if (c.started.isEmpty()) {
            EXPECT_TRUE(starter.Calls().empty());
        } else {
            ASSERT_EQ(starter.Calls().size(), 1u);
            EXPECT_EQ(starter.Last().program, c.started);
            EXPECT_TRUE(starter.Last().arguments.isEmpty());
        }
        if (unavailable) {
            ASSERT_EQ(boxes.Boxes().size(), 1u);
            EXPECT_EQ(boxes.Last().title, QStringLiteral("Quorvia"));
            EXPECT_EQ(boxes.Last().text, QStringLiteral("System Information Is Unavailable At This Time"));
            EXPECT_EQ(boxes.Last().icon, BoxIcon::None);
            EXPECT_EQ(boxes.Last().buttons, BoxButtons::Ok);
        } else {
            EXPECT_TRUE(boxes.Boxes().empty());
        }
    }

    // This platform's own look-up finds nothing.
    NoRegistry none;
    context.registry = &none;
    boxes.Clear();
    boxes.Answer(BoxAnswer::Ok);
    About()->StartSysInfo();
    EXPECT_EQ(boxes.Last().text, QStringLiteral("System Information Is Unavailable At This Time"));
    QString value = QStringLiteral("old");
    // A failed look-up also clears the out value: "old" comes back empty rather than untouched.
    EXPECT_FALSE(About()->GetKeyValue(infoKey, QStringLiteral("PATH"), value));
    EXPECT_TRUE(value.isEmpty());
}

}  // namespace
