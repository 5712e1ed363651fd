// A replace or rename of a program cut short at any of its file calls, as by a kill or a power
// loss, and the next look at the program: it is the old program whole or the new one whole, and
// no hidden file stays. Two failures in a row: the box says which files are new and which old.
#include "shell/programcopy.h"
#include "shell/programrename.h"
#include "shell/programrepair.h"
#include "shell/stagedprogram.h"
#include "tests/support/filecalls.h"
#include "tests/support/scriptedboxes.h"
#include "tests/support/tempinstall.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QMap>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <vector>

namespace {

using Files = QMap<QString, QByteArray>;

Files Joined(Files a, const Files& b)
{
    for (auto it = b.begin(); it != b.end(); ++it)
        a.insert(it.key(), it.value());
    return a;
}

const Files kOld = {{"P.KPF", "D\r\n"}, {"P.HEX", "old code"}, {"P.REV", "old rev"}, {"P.LIN", "init"}};
const Files kSource = {{"S.KPF", "8\r\n"}, {"S.HEX", "new code"}, {"S.REV", "new rev"}};
const Files kNew = {{"P.KPF", "8\r\n"}, {"P.HEX", "new code"}, {"P.REV", "new rev"}};
const Files kRenamed = {{"Q.KPF", "D\r\n"}, {"Q.HEX", "old code"}, {"Q.REV", "old rev"}, {"Q.LIN", "init"}};

// The three ways a program's files are replaced or renamed. S is copied onto P (whose P.LIN, of
// no extension S has, stays); the upload replaces P with P.KPF, P.HEX and P.REV (P.LIN goes);
// P is renamed Q.
FileResult SaveAs(const QString& folder)
{
    ScriptedBoxes boxes;
    ProgramCopy copy(boxes, nullptr, {});
    (void)copy.Run(ProgramFileSet(folder, QStringLiteral("S")), folder, QStringLiteral("P"), QString());
    return copy.Failure();
}

FileResult Upload(StagedProgram& staged)
{
    const FileResult project = staged.WriteProject("8\r\n");
    if (!project.ok)
        return project;
    const QDir beside(QFileInfo(staged.StagedProjectFile()).absolutePath());
    return staged.Place({{beside.filePath(QStringLiteral("P.HEX")), "new code"},
                         {beside.filePath(QStringLiteral("P.REV")), "new rev"}});
}

FileResult Upload(const QString& folder)
{
    const QString project = QDir(folder).filePath(QStringLiteral("P.KPF"));
    StagedProgram staged(project, project);
    return Upload(staged);
}

FileResult Rename(const QString& folder)
{
    return ProgramRename(ProgramFileSet(folder, QStringLiteral("P")), QStringLiteral("Q")).Run();
}

struct Operation {
    const char* name;
    Files before;  // the folder before and after the operation
    Files after;
    std::function<FileResult(const QString& folder)> run;
};

const std::vector<Operation>& Operations()
{
    static const std::vector<Operation> operations = {
        {"Save As onto a program", Joined(kOld, kSource), Joined(Joined(kSource, kNew), {{"P.LIN", "init"}}), SaveAs},
        {"an upload into an existing name", kOld, kNew, [](const QString& folder) { return Upload(folder); }},
        {"Rename", kOld, kRenamed, Rename},
    };
    return operations;
}

// A folder "p" holding the files of a case.
class Folder {
public:
    explicit Folder(const Files& files)
    {
        for (auto it = files.begin(); it != files.end(); ++it)
            install_.Write(QStringLiteral("p/") + it.key(), it.value());
    }
    QString Path() const { return install_.PathOf(QStringLiteral("p")); }
    QString Path(const QString& name) const { return install_.PathOf(QStringLiteral("p/") + name); }
    QByteArray Read(const QString& name) const { return install_.Read(QStringLiteral("p/") + name); }

    // Its files with their contents; the hidden entries (files and folders) apart.
    Files Found() const
    {
        Files found;
        for (const QString& name : QDir(Path()).entryList(QDir::Files))
            found.insert(name, Read(name));
        return found;
    }
    QStringList Hidden() const
    {
        QStringList hidden;
        for (const QString& name : install_.Names(QStringLiteral("p"))) {
            if (name.startsWith(QLatin1Char('.')))
                hidden << name;
        }
        return hidden;
    }

private:
    TempInstall install_;
};

TEST(ProgramRepair, AKillAtAnyFileCallLeavesTheOldOrTheNewProgramWholeAtTheNextSelection)
{
    for (const Operation& operation : Operations()) {
        int finished = 0;
        for (int call = 1;; ++call) {
            SCOPED_TRACE(testing::Message() << operation.name << ", killed at file call " << call);
            const Folder folder(operation.before);
            const bool killed =
                KilledAtFileCall::Run(call, [&operation, &folder] { (void)operation.run(folder.Path()); });
            // The next selection of the program in the browser.
            const ProgramRepair::Result repaired = ProgramRepair::Run(folder.Path(QStringLiteral("P.KPF")));
            const Files found = folder.Found();
            EXPECT_TRUE(folder.Hidden().isEmpty()) << folder.Hidden().join(QLatin1Char(' ')).toStdString();
            if (!killed) {
                // The operation ran to its end before this call.
                EXPECT_GT(call, 1);
                EXPECT_EQ(found, operation.after);
                EXPECT_TRUE(repaired.texts.isEmpty());
                break;
            }
            if (found == operation.after) {
                ++finished;
                ASSERT_EQ(repaired.texts.size(), 1);
                EXPECT_TRUE(repaired.texts.front().contains(QStringLiteral("It has been finished")))
                    << repaired.texts.front().toStdString();
            } else {
                EXPECT_EQ(found, operation.before);
                for (const QString& text : repaired.texts)
                    EXPECT_TRUE(text.contains(QStringLiteral("It has been undone"))) << text.toStdString();
            }
            // The browser goes on with the program under the name it has now.
            const QString project =
                found.contains(QStringLiteral("Q.KPF")) ? QStringLiteral("Q.KPF") : QStringLiteral("P.KPF");
            EXPECT_EQ(repaired.projectFile, folder.Path(project));
        }
        EXPECT_GT(finished, 0) << operation.name;
    }
}

// The old copies a box names ("NAME (the old TARGET)") are there and hold the old content; the
// number of them named.
int ExpectCopiesNamed(const QString& text, const Folder& folder, const Files& old)
{
    static const QRegularExpression copy(QStringLiteral("(\\.[^ ]+\\.old) \\(the old ([^)]+)\\)"));
    int named = 0;
    for (auto it = copy.globalMatch(text); it.hasNext(); ++named) {
        const QRegularExpressionMatch match = it.next();
        EXPECT_EQ(folder.Read(match.captured(1)), old.value(match.captured(2))) << match.captured(0).toStdString();
    }
    return named;
}

TEST(ProgramRepair, WhenThePutBackFailsTooTheBoxSaysWhichFilesAreNewAndWhichOld)
{
    // The second file's step fails, and every call after it too, as on a disk gone bad: the first
    // file cannot go back.
    const struct {
        const char* name;
        Files before;
        QString failingFrom;
        std::function<QString(const QString& folder)> run;  // the text of the box
        Files found;                                       // the folder's files afterwards
        QString said;                                      // what the box says of them
        int copies;                                        // old copies it names
        Files repaired;                                    // after the next selection
    } cases[] = {
        {"Save As onto a program", Joined(kOld, kSource), "P.KPF",
         [](const QString& folder) { return ProgramRepair::Described(SaveAs(folder)); },
         Joined(Joined(kOld, kSource), {{"P.HEX", "new code"}}),
         "Not every file could be put back. New: P.HEX. Old: P.KPF, P.REV. The old copies wait beside them: ", 1,
         Joined(Joined(kSource, kNew), {{"P.LIN", "init"}})},
        {"an upload into an existing name", kOld, "P.HEX",
         [](const QString& folder) {
             const QString project = QDir(folder).filePath(QStringLiteral("P.KPF"));
             StagedProgram staged(project, project);
             return staged.NotPlacedText(Upload(staged));
         },
         Joined(kOld, {{"P.KPF", "8\r\n"}}),
         "Not every file could be put back. New: P.KPF. Old: P.HEX, P.REV. The old copies wait beside them: ", 1,
         kNew},
        {"Rename", kOld, "Q.KPF", [](const QString& folder) { return ProgramRepair::Described(Rename(folder)); },
         {{"Q.HEX", "old code"}, {"P.KPF", "D\r\n"}, {"P.REV", "old rev"}, {"P.LIN", "init"}},
         "Not every file could be put back. P.HEX is now Q.HEX. Kept their names: P.KPF, P.LIN, P.REV. ", 0,
         kRenamed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Folder folder(c.before);
        QString text;
        {
            const FailingFileCalls failing(c.failingFrom, true);
            text = c.run(folder.Path());
        }
        EXPECT_EQ(folder.Found(), c.found);
        EXPECT_TRUE(text.contains(QStringLiteral("Input/output error"))) << text.toStdString();
        EXPECT_TRUE(text.contains(c.said)) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("kept"))) << text.toStdString();
        EXPECT_TRUE(text.endsWith(ProgramRepair::kRepairedNextTime)) << text.toStdString();
        EXPECT_EQ(ExpectCopiesNamed(text, folder, c.before), c.copies);

        const ProgramRepair::Result repaired = ProgramRepair::Run(folder.Path(QStringLiteral("P.KPF")));
        ASSERT_EQ(repaired.texts.size(), 1);
        EXPECT_TRUE(repaired.texts.front().contains(QStringLiteral("It has been finished")))
            << repaired.texts.front().toStdString();
        EXPECT_EQ(folder.Found(), c.repaired);
        EXPECT_TRUE(folder.Hidden().isEmpty()) << folder.Hidden().join(QLatin1Char(' ')).toStdString();
    }
}

TEST(ProgramRepair, AnOldFileThatCannotGoAfterAnUploadIsNamedBesideTheNewProgram)
{
    const Folder folder(kOld);
    const QString project = folder.Path(QStringLiteral("P.KPF"));
    StagedProgram staged(project, project);
    {
        const FailingFileCalls failing(QStringLiteral("P.LIN"), false);
        ASSERT_TRUE(Upload(staged).ok);
    }
    EXPECT_TRUE(staged.InPlace());
    EXPECT_EQ(folder.Found(), Joined(kNew, {{"P.LIN", "init"}}));
    EXPECT_EQ(staged.StayedText(),
              QStringLiteral("The old file %1 could not be removed and stays beside the new program: Input/output error "
                             "(Error Number = %2).")
                  .arg(QDir::toNativeSeparators(folder.Path(QStringLiteral("P.LIN"))))
                  .arg(EIO));
}

TEST(ProgramRepair, AReplaceWhoseNewFileIsLostIsUndone)
{
    // Cut short after the first file went in; then a new file that waited is gone.
    const Folder folder(Joined(kOld, kSource));
    ASSERT_TRUE(KilledAtFileCall::Run(8, [&folder] { (void)SaveAs(folder.Path()); }));
    QStringList waiting = folder.Hidden().filter(QRegularExpression(QStringLiteral("\\.new$")));
    ASSERT_FALSE(waiting.isEmpty());
    ASSERT_TRUE(QFile::remove(folder.Path(waiting.back())));
    const ProgramRepair::Result repaired = ProgramRepair::Run(folder.Path(QStringLiteral("P.KPF")));
    ASSERT_EQ(repaired.texts.size(), 1);
    EXPECT_EQ(repaired.texts.front(),
              QStringLiteral("The replacing of the program P was cut short. It has been undone: P.HEX, P.KPF, P.REV "
                             "are the old files again."));
    EXPECT_EQ(folder.Found(), Joined(kOld, kSource));
    EXPECT_TRUE(folder.Hidden().isEmpty()) << folder.Hidden().join(QLatin1Char(' ')).toStdString();
}

}  // namespace
