// The copy loop of Save As over scripted volumes: which files go under which names, the disk and
// room checks with their boxes, and Cancel between files.
#include "shell/programcopy.h"
#include "tests/support/scriptedboxes.h"
#include "tests/support/scripteddrives.h"
#include "tests/support/tempinstall.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <utility>
#include <vector>

namespace {

const QString kFull = QStringLiteral("The disk in the destination drive is full.");
const QString kFullRemovable = kFull + QStringLiteral("\r\n\r\nInsert a new disk to continue.");

class ProgramCopyTest : public ::testing::Test {
protected:
    // The source program PUMP is three files: PUMP.HEX of 5 bytes, PUMP.KPF of 3 and pump.lin of
    // 100, so 108 bytes in all. pumpx.KPF starts the same way but has another base name, so it
    // must stay out of every copy. The usb folder is added as a drive of its own beside the
    // install root, so the destination sits on a volume apart from the source.
    ProgramCopyTest()
    {
        install.Write(QStringLiteral("src/PUMP.HEX"), "12345");  // 5 bytes
        install.Write(QStringLiteral("src/PUMP.KPF"), "D\r\n");  // 3
        install.Write(QStringLiteral("src/pump.lin"), QByteArray(100, 'i'));
        install.Write(QStringLiteral("src/pumpx.KPF"), "D\r\n");
        QDir().mkpath(install.PathOf(QStringLiteral("usb")));
        drives.Add(install.Root(), QStringLiteral("work"));
        drives.Add(Usb(), QStringLiteral("usb"));
    }

    QString Usb() const { return install.PathOf(QStringLiteral("usb")); }

    // Each call builds a new ProgramCopy, so Done reports only the latest run. stopped and copying
    // are handed over when the copy is built, so a test sets them before calling. The drive
    // checked is the one DriveOf finds for the destination folder.
    ProgramCopy::End Copy(const QString& destBase, const QString& destFolder)
    {
        copy_ = std::make_unique<ProgramCopy>(boxes, &drives, ProgramCopy::Hooks{stopped, copying});
        return copy_->Run(ProgramFileSet(install.PathOf(QStringLiteral("src")), QStringLiteral("PUMP")), destFolder,
                          destBase, drives.DriveOf(destFolder));
    }
    // Valid only after Copy has run at least once, since it dereferences the last copy built.
    const ProgramCopy& Done() const { return *copy_; }

    TempInstall install;
    ScriptedBoxes boxes;
    ScriptedDrives drives;
    // Asked before each file whether to stop. CancelTakesEffectBeforeTheNextFile makes it answer
    // true from its second call on.
    std::function<bool()> stopped;
    QStringList copied;
    // Records each source name, in order, as the copy of that file begins, including a file whose
    // copy is later given up.
    std::function<void(const QString&)> copying = [this](const QString& name) { copied << name; };

private:
    std::unique_ptr<ProgramCopy> copy_;
};

// The base name is upper-cased and so is each extension: pump.lin becomes NEWPUMP.LIN. The order
// runs HEX, KPF, LIN whatever the source's case, and LastWritten is the path of the last file
// written.
TEST_F(ProgramCopyTest, EveryFileOfTheProgramGoesInNameOrderUnderTheNewNameInUpperCase)
{
    EXPECT_EQ(Copy(QStringLiteral("newpump"), Usb()), ProgramCopy::End::Completed);
    EXPECT_EQ(copied, (QStringList{"PUMP.HEX", "PUMP.KPF", "pump.lin"}));
    EXPECT_EQ(install.Names(QStringLiteral("usb")), (QStringList{"NEWPUMP.HEX", "NEWPUMP.KPF", "NEWPUMP.LIN"}));
    EXPECT_EQ(install.Read(QStringLiteral("usb/NEWPUMP.LIN")), QByteArray(100, 'i'));
    EXPECT_EQ(Done().Copied(), 3);
    EXPECT_EQ(Done().LastWritten(), QDir(Usb()).filePath(QStringLiteral("NEWPUMP.LIN")));
    EXPECT_TRUE(boxes.Boxes().empty());
    // CopyName upper-cases the new base name whatever the source's name is.
    EXPECT_EQ(ProgramCopy::CopyName(QStringLiteral("new"), QStringLiteral("PUMP")), QStringLiteral("NEW"));
}

// "newpumping" has ten characters, so the set is given a short alias of the form NEWPUM~n. ~1
// already belongs to a foreign file, so all three copies share ~2 and the foreign file keeps its
// bytes. The lower-case newpump.lin is left alone by this first copy.
TEST_F(ProgramCopyTest, ALongNameGivesTheSetOneAliasBesideAForeignOne)
{
    install.Write(QStringLiteral("usb/NEWPUM~1.HEX"), "foreign");
    install.Write(QStringLiteral("usb/newpump.lin"), "old");  // another letter case: replaced, not doubled
    EXPECT_EQ(Copy(QStringLiteral("newpumping"), Usb()), ProgramCopy::End::Completed);
    EXPECT_EQ(install.Names(QStringLiteral("usb")),
              (QStringList{"NEWPUM~1.HEX", "NEWPUM~2.HEX", "NEWPUM~2.KPF", "NEWPUM~2.LIN", "newpump.lin"}));
    EXPECT_EQ(install.Read(QStringLiteral("usb/NEWPUM~1.HEX")), "foreign");
    EXPECT_EQ(install.Read(QStringLiteral("usb/NEWPUM~2.HEX")), "12345");

    // An eight-character name stays as it is; a file of it in other case is the one replaced.
    EXPECT_EQ(Copy(QStringLiteral("newpump"), Usb()), ProgramCopy::End::Completed);
    EXPECT_EQ(install.Read(QStringLiteral("usb/newpump.lin")), QByteArray(100, 'i'));
    EXPECT_FALSE(install.Exists(QStringLiteral("usb/NEWPUMP.LIN")));
}

// RoomCase describes one scenario for the destination volume's checks. The volume starts in state
// kind/free/ready, answers are given to the boxes in order, and end and copied are the expected
// outcome.
struct RoomCase {
    const char* name;
    Drives::Kind kind;
    qint64 free;
    bool ready;
    std::vector<BoxAnswer> answers;
    // Called while each box is open, with the count of boxes shown so far including the open one,
    // so the first box sees 1.
    std::function<void(ScriptedDrives&, const QString&, int box)> whileShown;  // changes the volume
    std::vector<const char*> titles;
    ProgramCopy::End end;
    int copied;
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const RoomCase& c, std::ostream* os)
{
    *os << c.name;
}

// The sizes add up to 108 bytes, so 4 free bytes is too few for even PUMP.HEX (5), and 10 fits HEX
// and KPF (8) but not pump.lin. Removable and CD-ROM drives offer Retry and Cancel; a fixed drive
// only reports DiskFull. NotReadyCancelled retries while the drive is still not ready, so the box
// comes back until Cancel. In CdFullRetriedWhileOut the first Retry finds the disk out, which
// brings the Insert Disk box. The second Retry finds it back with room.
const RoomCase kRoomCases[] = {
    {"NotReadyThenReady", Drives::Kind::Removable, 1 << 20, false, {BoxAnswer::Retry},
     [](ScriptedDrives& d, const QString& usb, int) { d.SetReady(usb, true); }, {"Insert Disk"},
     ProgramCopy::End::Completed, 3},
    {"NotReadyCancelled", Drives::Kind::Removable, 1 << 20, false, {BoxAnswer::Retry, BoxAnswer::Cancel}, nullptr,
     {"Insert Disk", "Insert Disk"}, ProgramCopy::End::Stopped, 0},
    {"RemovableFullCancelled", Drives::Kind::Removable, 4, true, {BoxAnswer::Cancel}, nullptr, {"Copy"},
     ProgramCopy::End::Stopped, 0},
    {"RemovableFullNewDisk", Drives::Kind::Removable, 4, true, {BoxAnswer::Retry},
     [](ScriptedDrives& d, const QString& usb, int) { d.SetFree(usb, 1 << 20); }, {"Copy"},
     ProgramCopy::End::Completed, 3},
    {"CdFullRetriedWhileOut", Drives::Kind::CdRom, 4, true, {BoxAnswer::Retry, BoxAnswer::Retry},
     [](ScriptedDrives& d, const QString& usb, int box) {
         d.SetReady(usb, box != 1);  // the disk is out while the first box is open
         // Room is given on every box, so once the disk is back, nothing else blocks the copy.
         d.SetFree(usb, 1 << 20);
     },
     {"Copy", "Insert Disk"}, ProgramCopy::End::Completed, 3},
    {"FixedFullFirstFile", Drives::Kind::Fixed, 4, true, {BoxAnswer::Ok}, nullptr, {"Copy"},
     ProgramCopy::End::DiskFull, 0},
    {"FixedFullThirdFile", Drives::Kind::Fixed, 10, true, {BoxAnswer::Ok}, nullptr, {"Copy"},
     ProgramCopy::End::DiskFull, 0},  // nothing is written before the last file has room
    // 108 bytes in all: each file fits alone, the three together need every byte.
    {"FixedRoomForEachFileButNotAll", Drives::Kind::Fixed, 107, true, {BoxAnswer::Ok}, nullptr, {"Copy"},
     ProgramCopy::End::DiskFull, 0},
    {"FixedRoomForAllExactly", Drives::Kind::Fixed, 108, true, {}, nullptr, {}, ProgramCopy::End::Completed, 3},
    {"RemovableRoomForEachFileButNotAllNewDisk", Drives::Kind::Removable, 107, true, {BoxAnswer::Retry},
     [](ScriptedDrives& d, const QString& usb, int) { d.SetFree(usb, 108); }, {"Copy"},
     ProgramCopy::End::Completed, 3},
};

class RoomTest : public ProgramCopyTest, public ::testing::WithParamInterface<RoomCase> {};

TEST_P(RoomTest, TheVolumeIsCheckedBeforeEachFile)
{
    const RoomCase& c = GetParam();
    drives.SetKind(Usb(), c.kind);
    drives.SetFree(Usb(), c.free);
    drives.SetReady(Usb(), c.ready);
    // One answer is queued per expected box, used in the order the boxes appear.
    for (BoxAnswer answer : c.answers)
        boxes.Answer(answer);
    // Only cases with a hook change the volume between boxes; the others leave it as set above.
    if (c.whileShown) {
        boxes.WhileShown([this, &c] {
            c.whileShown(drives, Usb(), static_cast<int>(boxes.Boxes().size()));
        });
    }
    EXPECT_EQ(Copy(QStringLiteral("NEW"), Usb()), c.end);
    EXPECT_EQ(Done().Copied(), c.copied);
    // The number of files at the destination must equal Copied, so a run that stops or runs out of
    // room leaves no file behind.
    EXPECT_EQ(install.Names(QStringLiteral("usb")).size(), c.copied);
    ASSERT_EQ(boxes.Boxes().size(), c.titles.size());
    for (std::size_t i = 0; i < c.titles.size(); ++i) {
        const ScriptedBoxes::Shown& box = boxes.Boxes()[i];
        EXPECT_EQ(box.title, QLatin1String(c.titles[i]));
        // The box's text, buttons and icon follow from its title and the drive kind. Fixed drives
        // get the plain full text with Ok and a critical icon; the other kinds get the new-disk
        // text with Retry and Cancel.
        if (box.title == QLatin1String("Insert Disk")) {
            EXPECT_EQ(box.text, QStringLiteral("Please insert disk into drive ") + Usb() + QLatin1Char('.'));
            EXPECT_EQ(box.buttons, BoxButtons::RetryCancel);
            EXPECT_EQ(box.icon, BoxIcon::Information);
        } else if (c.kind == Drives::Kind::Fixed) {
            EXPECT_EQ(box.text, kFull);
            EXPECT_EQ(box.buttons, BoxButtons::Ok);
            EXPECT_EQ(box.icon, BoxIcon::Critical);
        } else {
            EXPECT_EQ(box.text, kFullRemovable);
            EXPECT_EQ(box.buttons, BoxButtons::RetryCancel);
            EXPECT_EQ(box.icon, BoxIcon::Information);
        }
    }
    // The volume the destination was chosen on is the one checked, never another.
    for (const QString& root : drives.Checked())
        EXPECT_EQ(root, Usb());
}

// Each instance is named after its case, so a failure names the scenario.
INSTANTIATE_TEST_SUITE_P(SaveAs, RoomTest, ::testing::ValuesIn(kRoomCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgramCopyTest, CancelTakesEffectBeforeTheNextFile)
{
    int asked = 0;
    // Answers false on the first ask and true from the second, so PUMP.HEX is begun and the run
    // stops before PUMP.KPF.
    stopped = [&asked] { return ++asked > 1; };
    EXPECT_EQ(Copy(QStringLiteral("NEW"), Usb()), ProgramCopy::End::Stopped);
    EXPECT_EQ(copied, QStringList{"PUMP.HEX"});
    // Though PUMP.HEX was begun, nothing of it remains at the destination and Copied stays 0.
    EXPECT_TRUE(install.Names(QStringLiteral("usb")).isEmpty());
    EXPECT_EQ(Done().Copied(), 0);
}

TEST_F(ProgramCopyTest, AFileThatCannotBeWrittenFailsTheCopyWithTheSystemsReason)
{
    // A folder named NEW.KPF makes the second file's write fail. The folder itself stays, and no
    // NEW.HEX is left beside it.
    QDir().mkpath(install.PathOf(QStringLiteral("usb/NEW.KPF")));
    EXPECT_EQ(Copy(QStringLiteral("NEW"), Usb()), ProgramCopy::End::Failed);
    EXPECT_EQ(Done().Copied(), 0);
    EXPECT_EQ(install.Names(QStringLiteral("usb")), QStringList{"NEW.KPF"});
    EXPECT_FALSE(Done().Failure().ok);
    EXPECT_NE(Done().Failure().errorNumber, 0);
    EXPECT_TRUE(Done().Failure().description.endsWith(QDir(Usb()).filePath(QStringLiteral("NEW.KPF"))));
    EXPECT_TRUE(boxes.Boxes().empty());
}

// Each extension is one letter and 249 X's, 250 characters. "PUMP." plus that is 255 characters,
// while "MOTOR." plus it is 256. The letter places the odd file by name order: A before HEX, J
// between HEX and KPF, Z after LIN. Whichever file fails, the four MOTOR files must keep both
// their names and their bytes.
TEST_F(ProgramCopyTest, AProgramReplacedIsTheOldSetOrTheNewOneWhereverAFileFails)
{
    // A name one character too long for the file system, at the first, a middle and the last
    // place of the copy: "PUMP." and the extension fits, "MOTOR." and it does not.
    const QString tail(250, QLatin1Char('X'));
    const struct {
        const char* where;
        QString extension;
    } cases[] = {{"first", QLatin1Char('A') + tail.chopped(1)},
                 {"middle", QLatin1Char('J') + tail.chopped(1)},
                 {"last", QLatin1Char('Z') + tail.chopped(1)}};
    // MOTOR.NAM has no counterpart in the source, so it shows which old files a replace leaves
    // alone.
    const std::vector<std::pair<QString, QByteArray>> old = {
        {"MOTOR.HEX", "old code"}, {"MOTOR.KPF", "E\r\n"}, {"MOTOR.LIN", "old init"}, {"MOTOR.NAM", "names"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        // The old set is rewritten at the start of each case, so each case begins from the same
        // destination.
        for (const auto& [name, bytes] : old)
            install.Write(QStringLiteral("usb/") + name, bytes);
        const QString odd = QStringLiteral("src/PUMP.") + c.extension;
        install.Write(odd, "odd");
        EXPECT_EQ(Copy(QStringLiteral("MOTOR"), Usb()), ProgramCopy::End::Failed);
        EXPECT_EQ(Done().Failure().errorNumber, ENAMETOOLONG);
        EXPECT_TRUE(Done().Failure().description.endsWith(QStringLiteral("MOTOR.") + c.extension.toUpper()));
        QStringList names;
        for (const auto& [name, bytes] : old) {
            names << name;
            EXPECT_EQ(install.Read(QStringLiteral("usb/") + name), bytes) << name.toStdString();
        }
        EXPECT_EQ(install.Names(QStringLiteral("usb")), names);
        // The odd file is removed so the next case, and the final copy, see only the normal three
        // files.
        QFile::remove(install.PathOf(odd));
    }
    // Without it, the new set replaces the old one's files of its extensions; the others stay.
    EXPECT_EQ(Copy(QStringLiteral("MOTOR"), Usb()), ProgramCopy::End::Completed);
    EXPECT_EQ(install.Names(QStringLiteral("usb")), (QStringList{"MOTOR.HEX", "MOTOR.KPF", "MOTOR.LIN", "MOTOR.NAM"}));
    EXPECT_EQ(install.Read(QStringLiteral("usb/MOTOR.HEX")), "12345");
    EXPECT_EQ(install.Read(QStringLiteral("usb/MOTOR.NAM")), "names");
}

}  // namespace
