// An upload's program made under the name of a program on disk: the old program stays as it was
// until the upload's files are there, then they replace it whole, or not at all.
#include "platform/errorbox.h"
#include "shell/newprogramfile.h"
#include "shell/programfileset.h"
#include "shell/stagedprogram.h"
#include "tests/support/smalldisk.h"
#include "tests/support/tempinstall.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

class StagedProgramTest : public ::testing::Test {
protected:
    // The old program, its files in mixed letter case, beside another program.
    StagedProgramTest()
    {
        for (const auto& [name, bytes] : old)
            install.Write(QStringLiteral("p/") + name, bytes);
        install.Write(QStringLiteral("p/PUMPX.HEX"), "other");
    }

    QString Path(const QString& name) const { return install.PathOf(QStringLiteral("p/") + name); }

    // Staged under `typed`; `uploaded`: the files an upload hands over, named beside the staged
    // project file.
    StagedProgram& Stage(const QString& typed)
    {
        staged = std::make_unique<StagedProgram>(Path(typed), Path(QStringLiteral("pump.kpf")));
        EXPECT_TRUE(staged->WriteProject("8\r\n").ok);
        return *staged;
    }
    QList<FileContent> Uploaded(const std::vector<std::pair<QString, QByteArray>>& uploaded) const
    {
        QList<FileContent> files;
        const QString folder = QFileInfo(staged->StagedProjectFile()).absolutePath();
        for (const auto& [name, bytes] : uploaded)
            files << FileContent{QDir(folder).filePath(name), bytes};
        return files;
    }

    void ExpectOldProgram() const
    {
        QStringList names;
        for (const auto& [name, bytes] : old) {
            names << name;
            EXPECT_EQ(install.Read(QStringLiteral("p/") + name), bytes) << name.toStdString();
        }
        names << QStringLiteral("PUMPX.HEX");
        names.sort();
        EXPECT_EQ(install.Names(QStringLiteral("p")), names);
    }

    const std::vector<std::pair<QString, QByteArray>> old = {
        {"PUMP.HEX", "old code"}, {"Pump.nam", "names"}, {"pump.kpf", "D\r\n"}, {"pump.lin", "init"}};
    const std::vector<std::pair<QString, QByteArray>> upload = {{"PUMP.hex", "new code"}, {"PUMP.rev", "rev"}};
    TempInstall install;
    std::unique_ptr<StagedProgram> staged;
};

TEST_F(StagedProgramTest, TheUploadsFilesTakeTheOldProgramsPlaceAndItsOtherFilesGo)
{
    StagedProgram& program = Stage(QStringLiteral("PUMP.KPF"));
    // Staged in a hidden folder of the program's own folder, so that placing it is renames there.
    EXPECT_EQ(QFileInfo(program.StagedProjectFile()).fileName(), QStringLiteral("PUMP.KPF"));
    const QFileInfo scratch(QFileInfo(program.StagedProjectFile()).absolutePath());
    EXPECT_EQ(scratch.absolutePath(), Path(QString()).chopped(1));
    EXPECT_TRUE(scratch.fileName().startsWith(QLatin1Char('.')));
    EXPECT_EQ(program.CurrentProjectFile(), Path(QStringLiteral("pump.kpf")));

    ASSERT_TRUE(program.Place(Uploaded(upload)).ok);
    EXPECT_TRUE(program.InPlace());
    // A file of the old program in another letter case is the one replaced.
    staged.reset();
    EXPECT_EQ(install.Names(QStringLiteral("p")), (QStringList{"PUMP.HEX", "PUMP.rev", "PUMPX.HEX", "pump.kpf"}));
    EXPECT_EQ(install.Read(QStringLiteral("p/pump.kpf")), "8\r\n");
    EXPECT_EQ(install.Read(QStringLiteral("p/PUMP.HEX")), "new code");
    EXPECT_EQ(install.Read(QStringLiteral("p/PUMP.rev")), "rev");
}

TEST_F(StagedProgramTest, WithoutTheUploadsFilesOrRoomForThemTheOldProgramStays)
{
    // Never placed: nothing was touched, and the hidden folder goes with the staged program.
    StagedProgram& unused = Stage(QStringLiteral("PUMP.KPF"));
    EXPECT_EQ(unused.CurrentProjectFile(), Path(QStringLiteral("pump.kpf")));
    staged.reset();
    ExpectOldProgram();

    // A disk too small for the new code file: every old file stays, and no new one comes.
    StagedProgram& full = Stage(QStringLiteral("PUMP.KPF"));
    const QList<FileContent> files = Uploaded({{"PUMP.hex", QByteArray(64, 'c')}, {"PUMP.rev", "rev"}});
    const FileResult put = SmallDisk(32).Write([&full, &files] { return full.Place(files); });
    EXPECT_FALSE(put.ok);
    EXPECT_EQ(ErrorBox::Text(put.errorNumber, put.description),
              ErrorBox::Text(EFBIG, QStringLiteral("File too large")));
    EXPECT_EQ(full.CurrentProjectFile(), Path(QStringLiteral("pump.kpf")));
    EXPECT_EQ(full.NotPlacedText(put),
              QStringLiteral("The upload could not take the place of the program %1: File too large (Error Number = %2)."
                             "\r\n\r\nThe old program was kept.")
                  .arg(QDir::toNativeSeparators(Path(QStringLiteral("pump.kpf"))))
                  .arg(EFBIG));
    staged.reset();
    ExpectOldProgram();
}

// ---- Programs whose names differ only in letter case ----------------------------------------

// P.KPF and p.kpf are two programs here. An upload into one replaces and removes only its own
// files: never the other project file, nor a file that the other one names.
TEST(StagedProgramCaseTest, AnUploadLeavesTheProgramWhoseNameDiffersInCaseAsItWas)
{
    const struct {
        const char* name;
        QStringList upper;  // P's files before, each holding its own name
        QStringList lower;  // p's files, likewise
        const char* typed;
        QStringList after;  // the upload's files and every file that stayed
    } cases[] = {
        {"both with code files", {"P.KPF", "P.HEX", "P.LIN"}, {"p.kpf", "p.hex", "p.rev"}, "P",
         {"P.HEX", "P.KPF", "P.rev", "p.hex", "p.kpf", "p.rev"}},
        {"only p with a code file", {"P.KPF", "P.LIN"}, {"p.kpf", "p.hex", "p.lin"}, "P",
         {"P.KPF", "P.hex", "P.rev", "p.hex", "p.kpf", "p.lin"}},
        {"into p", {"P.KPF", "P.HEX", "P.LIN"}, {"p.kpf", "p.hex", "p.lin"}, "p",
         {"P.HEX", "P.KPF", "P.LIN", "p.hex", "p.kpf", "p.rev"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempInstall install;
        for (const QString& name : c.upper + c.lower)
            install.Write(QStringLiteral("p/") + name, name.toLatin1());
        const QString folder = install.PathOf(QStringLiteral("p"));
        const bool intoUpper = QLatin1String(c.typed) == QLatin1String("P");
        NewProgramFile file(folder, QLatin1String(c.typed));
        ASSERT_TRUE(file.Exists());
        ASSERT_TRUE(file.Stage('8').ok);
        std::unique_ptr<StagedProgram> staged = file.TakeStaged();
        const QString replaced = QDir(folder).filePath(intoUpper ? QStringLiteral("P.KPF") : QStringLiteral("p.kpf"));
        EXPECT_EQ(staged->CurrentProjectFile(), replaced);
        // The upload names its files after the project file it was given.
        const QDir stagedFolder = QFileInfo(staged->StagedProjectFile()).absoluteDir();
        const QString base = ProgramFileSet::BaseNameOf(QFileInfo(staged->StagedProjectFile()).fileName());
        ASSERT_TRUE(staged->Place({{stagedFolder.filePath(base + QStringLiteral(".hex")), "new code"},
                                   {stagedFolder.filePath(base + QStringLiteral(".rev")), "new rev"}})
                        .ok);
        EXPECT_EQ(staged->CurrentProjectFile(), replaced);
        EXPECT_TRUE(staged->StayedText().isEmpty());
        staged.reset();

        QStringList after = c.after;
        after.sort();
        EXPECT_EQ(install.Names(QStringLiteral("p")), after);
        // The other program's files hold what they held.
        for (const QString& name : intoUpper ? c.lower : c.upper)
            EXPECT_EQ(install.Read(QStringLiteral("p/") + name), name.toLatin1()) << name.toStdString();
        EXPECT_EQ(install.Read(QStringLiteral("p/") + QFileInfo(replaced).fileName()), "8\r\n");
    }
}

// ---- Leftovers of uploads cut short -----------------------------------------------------------

// A folder of someone else's files beside the program folder, which a link in the program folder
// may name; nothing may reach them through it.
class LeftoverTest : public ::testing::Test {
protected:
    LeftoverTest()
    {
        install.Write(QStringLiteral("p/PUMP.KPF"), "D\r\n");
        install.Write(QStringLiteral("outside/docs/notes.txt"), "notes");
        install.Write(QStringLiteral("outside/docs/deep/plan.txt"), "plan");
        install.Write(QStringLiteral("outside/alone.txt"), "alone");
    }

    void Link(const QString& target, const QString& link) const
    {
        ASSERT_TRUE(QFile::link(target, install.PathOf(link))) << link.toStdString();
    }

    void RemoveLeftovers() const
    {
        StagedProgram::RemoveLeftovers(install.PathOf(QStringLiteral("p")), [](const QString& name) {
            return name.compare(QStringLiteral("PUMP.KPF"), Qt::CaseInsensitive) == 0;
        });
    }

    void ExpectOutsideUntouched() const
    {
        EXPECT_EQ(install.Names(QStringLiteral("outside")), (QStringList{"alone.txt", "docs"}));
        EXPECT_EQ(install.Names(QStringLiteral("outside/docs")), (QStringList{"deep", "notes.txt"}));
        EXPECT_EQ(install.Read(QStringLiteral("outside/docs/notes.txt")), "notes");
        EXPECT_EQ(install.Read(QStringLiteral("outside/docs/deep/plan.txt")), "plan");
        EXPECT_EQ(install.Read(QStringLiteral("outside/alone.txt")), "alone");
    }

    TempInstall install;
};

TEST_F(LeftoverTest, ALinkInPlaceOfALeftoverIsNotFollowed)
{
    const struct {
        const char* name;
        std::function<QString(const TempInstall&)> target;
    } cases[] = {
        {"absolute", [](const TempInstall& i) { return i.PathOf(QStringLiteral("outside/docs")); }},
        {"relative", [](const TempInstall&) { return QStringLiteral("../outside/docs"); }},
        {"absolute, to a file", [](const TempInstall& i) { return i.PathOf(QStringLiteral("outside/alone.txt")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString leftover = QStringLiteral("p/.PUMP.KPF.upload-abcdef");
        Link(c.target(install), leftover);
        RemoveLeftovers();
        ExpectOutsideUntouched();
        // The link is no upload's folder: it stays.
        EXPECT_TRUE(QFileInfo(install.PathOf(leftover)).isSymLink());
        QFile::remove(install.PathOf(leftover));
    }
}

TEST_F(LeftoverTest, ARealLeftoverGoesWholeAndTheLinksInItGoWithoutWhatTheyName)
{
    const QString leftover = QStringLiteral("p/.PUMP.KPF.upload-Ab12Z9/");
    install.Write(leftover + QStringLiteral("PUMP.KPF"), "8\r\n");
    install.Write(leftover + QStringLiteral("one/two/three/PUMP.HEX"), "code");
    Link(install.PathOf(QStringLiteral("outside/docs")), leftover + QStringLiteral("docs"));
    Link(QStringLiteral("../../../outside/docs"), leftover + QStringLiteral("one/docs"));
    Link(install.PathOf(QStringLiteral("outside/alone.txt")), leftover + QStringLiteral("one/two/alone.txt"));
    Link(QStringLiteral("nowhere"), leftover + QStringLiteral("dangling"));
    // Another program's leftover stays.
    install.Write(QStringLiteral("p/.PUMPX.KPF.upload-abcdef/PUMPX.KPF"), "8\r\n");

    RemoveLeftovers();
    EXPECT_EQ(install.Names(QStringLiteral("p")), (QStringList{".PUMPX.KPF.upload-abcdef", "PUMP.KPF"}));
    ExpectOutsideUntouched();
}

TEST_F(LeftoverTest, TheFolderOfAnUploadStillRunningStays)
{
    StagedProgram running(install.PathOf(QStringLiteral("p/PUMP.KPF")), install.PathOf(QStringLiteral("p/PUMP.KPF")));
    ASSERT_TRUE(running.WriteProject("8\r\n").ok);
    RemoveLeftovers();
    QByteArray staged;
    EXPECT_TRUE(TextFile::ReadBytes(running.StagedProjectFile(), &staged).ok);
    EXPECT_EQ(staged, "8\r\n");
}

}  // namespace
