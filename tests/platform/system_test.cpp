// Drives, program starts and the registry look-up: the production classes and their fakes.
#include "platform/mounteddrives.h"
#include "platform/noregistry.h"
#include "platform/qtprocessstarter.h"
#include "tests/support/scripteddrives.h"
#include "tests/support/scriptedprocessstarter.h"
#include "tests/support/scriptedregistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

// The temporary folder's drive has to be found, has to appear in the list and has to be ready.
TEST(MountedDrives, TheVolumeOfAFolderIsListedAndReady)
{
    QTemporaryDir dir;
    MountedDrives drives;
    const QString root = drives.DriveOf(dir.path());
    ASSERT_FALSE(root.isEmpty());
    bool listed = false;
    for (const Drive& drive : drives.List()) {
        // Every listed drive, not only the folder's own one, must have a display name that begins
        // with its root.
        EXPECT_TRUE(drive.displayName.startsWith(drive.root)) << drive.displayName.toStdString();
        listed = listed || drive.root == root;
    }
    EXPECT_TRUE(listed) << root.toStdString();
    EXPECT_TRUE(drives.IsReady(root));
}

TEST(MountedDrives, AFolderWithNothingMountedIsNotReady)
{
    QTemporaryDir dir;
    // "media" is an empty folder with nothing mounted on it, so it is not ready; "gone" does not
    // exist at all, so it is not ready and has no drive.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("media")));
    MountedDrives drives;
    EXPECT_FALSE(drives.IsReady(dir.filePath(QStringLiteral("media"))));
    EXPECT_FALSE(drives.IsReady(dir.filePath(QStringLiteral("gone"))));
    EXPECT_EQ(drives.DriveOf(dir.filePath(QStringLiteral("gone/PUMP.kpf"))), QString());
}

TEST(ScriptedDrives, ReadinessAsLaidOutAndAnUnknownDriveFails)
{
    ScriptedDrives drives;
    // Added with no readiness argument, "/" counts as ready; the USB root is added as not ready
    // until SetReady changes it.
    drives.Add(QStringLiteral("/"), QStringLiteral("/"));
    drives.Add(QStringLiteral("/media/usb"), QStringLiteral("/media/usb [STICK]"), false);
    EXPECT_TRUE(drives.IsReady(QStringLiteral("/")));
    EXPECT_FALSE(drives.IsReady(QStringLiteral("/media/usb")));
    drives.SetReady(QStringLiteral("/media/usb"), true);
    EXPECT_TRUE(drives.IsReady(QStringLiteral("/media/usb")));
    // A root that was never added fails the test with "did not add" and returns false;
    // EXPECT_NONFATAL_FAILURE expects that failure.
    EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(drives.IsReady(QStringLiteral("/mnt/cd"))), "did not add");
    // Checked records all four readiness checks, the failing one included.
    EXPECT_EQ(drives.Checked().size(), 4u);
    EXPECT_EQ(drives.DriveOf(QStringLiteral("/media/usb/LINE2/PUMP.kpf")), QStringLiteral("/media/usb"));
    // /media/usbstick only shares characters with /media/usb and is not a folder below it, so the
    // path falls back to the "/" drive.
    EXPECT_EQ(drives.DriveOf(QStringLiteral("/media/usbstick/PUMP.kpf")), QStringLiteral("/"));
    EXPECT_EQ(drives.List().size(), 2);
}

TEST(QtProcessStarter, AProgramThatCannotStart)
{
    QTemporaryDir dir;
    const QString notExecutable = dir.filePath(QStringLiteral("tool"));
    QFile file(notExecutable);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file has a script line but no execute permission, so Start has to fail for it just as
    // for a missing program.
    file.write("#!/bin/sh\n");
    file.close();
    QtProcessStarter starter;
    EXPECT_FALSE(starter.Start(dir.filePath(QStringLiteral("missing")), {}));
    EXPECT_FALSE(starter.Start(notExecutable, {}));
}

TEST(QtProcessStarter, ArgumentsReachTheProgramAsTheyAreWithoutAShell)
{
    const QString touch = QStandardPaths::findExecutable(QStringLiteral("touch"));
    if (touch.isEmpty())
        GTEST_SKIP() << "touch not installed";
    QTemporaryDir dir;
    // The name holds a space, a semicolon, $( ), backticks and quotes; a shell would split or run
    // parts of it, so a single file with exactly this name shows that the argument arrived whole.
    const QString odd = dir.filePath(QStringLiteral("a b;c $(x) `y` 'z'"));
    QtProcessStarter starter;
    ASSERT_TRUE(starter.Start(touch, {odd}));
    // The program runs on its own; wait for its file.
    while (!QFileInfo::exists(odd))
        QThread::msleep(10);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QFileInfo(odd).fileName()});
}

TEST(ScriptedProcessStarter, RecordsEachStartAndAnswersFromTheScript)
{
    ScriptedProcessStarter starter;
    // Script: the first start succeeds and the second fails; a third start has no answer queued.
    starter.Starts();
    starter.FailsToStart();
    EXPECT_TRUE(starter.Start(QStringLiteral("/opt/q/Tools/PLC/CONFIG"), {QStringLiteral("/data/LINE2/PUMP=3")}));
    EXPECT_FALSE(starter.Start(QStringLiteral("/opt/q/Tools/PLS/PLSEDIT"), {QStringLiteral("/data/PUMP")}));
    // The unscripted start fails the test with "unexpected program start" and returns false, yet
    // it is still recorded, which gives the three calls below.
    EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(starter.Start(QStringLiteral("x"), {})), "unexpected program start");
    ASSERT_EQ(starter.Calls().size(), 3u);
    EXPECT_EQ(starter.Calls()[0].arguments, QStringList{QStringLiteral("/data/LINE2/PUMP=3")});
    EXPECT_EQ(starter.Calls()[1].program, QStringLiteral("/opt/q/Tools/PLS/PLSEDIT"));
}

TEST(Registry, FindsNothingHereUnlessATestPutsAValueIn)
{
    const QString key = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO");
    // NoRegistry finds nothing, even for a key and value that a registry could hold.
    EXPECT_EQ(NoRegistry().Value(key, QStringLiteral("PATH")), std::nullopt);

    ScriptedRegistry registry;
    registry.Set(key, QStringLiteral("PATH"), QStringLiteral("/usr/bin/sysinfo"));
    EXPECT_EQ(registry.Value(key, QStringLiteral("PATH")), QStringLiteral("/usr/bin/sysinfo"));
    // Only the exact key and value name that were set are found; another key gives nullopt.
    EXPECT_EQ(registry.Value(QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location"), QStringLiteral("MSINFO")),
              std::nullopt);
    // Both look-ups are recorded in the order they were made, the one that missed included.
    ASSERT_EQ(registry.LookUps().size(), 2u);
    EXPECT_EQ(registry.LookUps()[1].valueName, QStringLiteral("MSINFO"));
}

}  // namespace
