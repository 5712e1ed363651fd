// A replace or rename of a program cut short at any of its file calls, as by a kill or a power
// loss, and the next look at the program: it is the old program whole or the new one whole, and
// no hidden file stays. Two failures in a row: the box says which files are new and which old.
#include "link/programfiles.h"
#include "shell/programcopy.h"
#include "shell/programrename.h"
#include "shell/programrepair.h"
#include "platform/filesteps.h"
#include "shell/stagedprogram.h"
#include "tests/support/childprocess.h"
#include "tests/support/filecalls.h"
#include "tests/support/foldertree.h"
#include "tests/support/scriptedboxes.h"
#include "tests/support/smalldisk.h"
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

// The files and their contents on one line, for the failure messages.
std::string Listing(const Files& files)
{
    QStringList entries;
    for (auto it = files.begin(); it != files.end(); ++it)
        entries << it.key() + QLatin1Char('=') + QString::fromLatin1(it.value()).trimmed();
    return entries.join(QStringLiteral(", ")).toStdString();
}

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

const Files kPLS = {{"P.KPF", "8\r\n"}, {"P.PCF", "new configuration"}, {"P.CHL", "new channels"}};
const Files kLinkUpload = Joined(kOld, {{"P.HEX", "new code"}, {"P.REV", "new rev"}, {"P.LCF", "new lcf"}});

// The ways a program's files are replaced or renamed. S is copied onto P (whose P.LIN, of no
// extension S has, stays); the upload replaces P with P.KPF, P.HEX and P.REV (P.LIN goes), the PLS
// upload with P.KPF, P.PCF and P.CHL; the link's upload into the current program replaces its
// revision, configuration and code files; P is renamed Q.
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

FileResult PLSUpload(const QString& folder)
{
    const QString project = QDir(folder).filePath(QStringLiteral("P.KPF"));
    StagedProgram staged(project, project);
    const FileResult written = staged.WriteProject("8\r\n");
    if (!written.ok)
        return written;
    const QDir beside(QFileInfo(staged.StagedProjectFile()).absolutePath());
    return staged.Place({{beside.filePath(QStringLiteral("P.PCF")), "new configuration"},
                         {beside.filePath(QStringLiteral("P.CHL")), "new channels"}});
}

FileResult LinkUpload(const QString& folder)
{
    const QDir dir(folder);
    return ProgramFiles::ReplaceAll({{dir.filePath(QStringLiteral("P.REV")), "new rev"},
                                     {dir.filePath(QStringLiteral("P.LCF")), "new lcf"},
                                     {dir.filePath(QStringLiteral("P.HEX")), "new code"}});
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
        {"a PLS upload into an existing name", kOld, kPLS, PLSUpload},
        {"the link's upload into the current program", kOld, kLinkUpload, LinkUpload},
        {"Rename", kOld, kRenamed, Rename},
    };
    return operations;
}

// A folder "p" holding the files of a case; `linked`: P.HEX a link to a file in a folder "shared"
// beside it, as a user may keep the code that several machines share.
class Folder {
public:
    // An existing folder, as it is.
    explicit Folder(const QString& existing) : linked_(false), existing_(existing) {}
    explicit Folder(const Files& files, bool linked = false) : linked_(linked)
    {
        EXPECT_TRUE(QDir().mkpath(Path()));
        for (auto it = files.begin(); it != files.end(); ++it) {
            if (linked && it.key() == QLatin1String("P.HEX")) {
                install_.Write(QStringLiteral("shared/P.HEX"), it.value());
                EXPECT_TRUE(QFile::link(QStringLiteral("../shared/P.HEX"), Path(it.key())));
            } else {
                install_.Write(QStringLiteral("p/") + it.key(), it.value());
            }
        }
    }
    QString Path() const { return existing_.isEmpty() ? install_.PathOf(QStringLiteral("p")) : existing_; }
    QString Path(const QString& name) const { return Path() + QLatin1Char('/') + name; }
    QByteArray Read(const QString& name) const
    {
        QFile file(Path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Its files with their contents; the hidden entries (files and folders) apart.
    Files Found() const
    {
        Files found;
        for (const QString& name : QDir(Path()).entryList(QDir::Files))
            found.insert(name, Read(name));
        return found;
    }
    // The hidden entries of p, and of shared.
    QStringList Hidden() const
    {
        QStringList hidden;
        const QString shared = QFileInfo(Path()).absolutePath() + QStringLiteral("/shared");
        for (const QString& folder : {Path(), shared}) {
            const QStringList names =
                QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            for (const QString& name : names) {
                if (name.startsWith(QLatin1Char('.')))
                    hidden << QFileInfo(folder).fileName() + QLatin1Char('/') + name;
            }
        }
        return hidden;
    }
    // The code file of a linked program is still the link the user made.
    bool LinkKept(const Files& found) const
    {
        for (const QString& name : {QStringLiteral("P.HEX"), QStringLiteral("Q.HEX")}) {
            if (linked_ && found.contains(name)
                && QFile::symLinkTarget(Path(name)) != install_.PathOf(QStringLiteral("shared/P.HEX")))
                return false;
        }
        return true;
    }

private:
    TempInstall install_;
    bool linked_;
    QString existing_;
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
    ASSERT_TRUE(QFile::remove(folder.Path(QFileInfo(waiting.back()).fileName())));
    const ProgramRepair::Result repaired = ProgramRepair::Run(folder.Path(QStringLiteral("P.KPF")));
    ASSERT_EQ(repaired.texts.size(), 1);
    EXPECT_EQ(repaired.texts.front(),
              QStringLiteral("The replacing of the program P was cut short. It has been undone: P.HEX, P.KPF, P.REV "
                             "are the old files again."));
    EXPECT_EQ(folder.Found(), Joined(kOld, kSource));
    EXPECT_TRUE(folder.Hidden().isEmpty()) << folder.Hidden().join(QLatin1Char(' ')).toStdString();
}

// A journal is outside input: a folder from a colleague, a stick or a share may hold one made by
// hand. Folder p holds the programs P and Q, a folder P.DIR, a link P.LNK to a file outside, and
// P's new file waiting; beside p, a folder of other files ("out"). Selecting P, then Q, changes nothing
// outside P's own files and hidden copies; a journal that cannot be used changes nothing at all,
// stays, and its box names it.
TEST(ProgramRepair, AJournalActsOnlyOnTheFilesOfItsOwnProgramInItsOwnFolder)
{
    const QString id = QStringLiteral("0123456789abcdef");
    const QString other = QStringLiteral("fedcba9876543210");
    const QString journalOfP = QStringLiteral(".P.KPF.%1.journal").arg(id);
    const QString journalOfQ = QStringLiteral(".Q.KPF.%1.journal").arg(id);
    const QString waiting = QStringLiteral(".P.HEX.%1.new").arg(id);
    const QString oldCopy = QStringLiteral(".P.HEX.%1.old").arg(id);
    const struct {
        const char* name;
        QString journal;  // its name in p
        QString lines;    // "<p>" and "<out>": the folders' paths; "link" makes the journal a link to them
        bool usable;      // by the program it is named after
        QMap<QString, QString> then = {};  // what a journal it can use leaves
    } cases[] = {
        {"the old version, with paths", journalOfP,
         "quorvia-file-set 1\nR <p>/P.KPF <p>/.P.KPF." + id + ".new -\nD <out>/notes.txt\n", false},
        {"a path", journalOfP, "R <p>/P.HEX " + waiting + " -\nforward\n", false},
        {"a removal through ..", journalOfP, "R P.HEX " + waiting + " -\nD ../out/notes.txt\nforward\n", false},
        {"a name in a folder below", journalOfP, "R P.HEX " + waiting + " -\nD P.DIR/P.TXT\nforward\n", false},
        {"another program's file", journalOfP, "R P.HEX " + waiting + " -\nD Q.HEX\nforward\n", false},
        {"a new file outside", journalOfP, "R P.HEX ../out/" + waiting + " -\nforward\n", false},
        {"another file's new file", journalOfP, "R P.KPF " + waiting + " -\nforward\n", false},
        {"another program's new file", journalOfP,
         "R P.HEX .Q.HEX." + id + ".new -\nforward\n", false},
        {"an old copy outside", journalOfP, "R P.HEX " + waiting + " ../out/notes.txt\nback\n", false},
        {"an old copy of another number", journalOfP,
         "R P.HEX " + waiting + " .P.HEX." + other + ".old\nforward\n", false},
        {"a move out of the folder", journalOfP, "M P.KPF ../out/P.KPF\nforward\n", false},
        {"a move from outside", journalOfP, "M ../out/notes.txt P.TXT\nforward\n", false},
        {"a move to another extension", journalOfP, "M P.HEX Z.KPF\nforward\n", false},
        {"a move to two programs", journalOfP, "M P.HEX Y.HEX\nM P.KPF Z.KPF\nforward\n", false},
        {"a target twice", journalOfP,
         "R P.HEX " + waiting + " -\nR P.HEX .P.HEX." + other + ".new -\nforward\n", false},
        {"a removal of a folder", journalOfP, "R P.HEX " + waiting + " -\nD P.DIR\nforward\n", false},
        {"a new file that is a link", journalOfP, "R P.HEX .P.HEX." + other + ".new -\nforward\n", false},
        {"the journal a link", journalOfP, "link", false},
        {"a journal of Q naming P", journalOfQ, "R P.HEX " + waiting + " -\nforward\n", false},
        {"cut short", journalOfP, "R P.HEX " + waiting + " -\nforw", false},
        {"without its direction", journalOfP, "R P.HEX " + waiting + " -\n", false},
        {"damaged", journalOfP, QString::fromLatin1("R P.HEX \x01\xff\nforward\n"), false},
        {"empty", journalOfP, "", false},
        // Journals it can use: what they touch is P's own.
        {"P's own replace", journalOfP, "R P.HEX " + waiting + " " + oldCopy + "\nforward\n", true,
         {{"p/P.HEX", "file: new code"}, {"p/" + waiting, "gone"}, {"p/" + journalOfP, "gone"}}},
        {"a removal of P's link", journalOfP, "R P.HEX " + waiting + " -\nD P.LNK\nforward\n", true,
         {{"p/P.HEX", "file: new code"}, {"p/P.LNK", "gone"}, {"out/notes.txt", "file: notes"}}},
        {"a move onto Q's file", journalOfP, "M P.HEX Q.HEX\nforward\n", true,
         {{"p/P.HEX", "file: old code"}, {"p/Q.HEX", "file: Q code"}, {"p/" + journalOfP, "gone"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempInstall install;
        install.Write(QStringLiteral("p/P.KPF"), "D\r\n");
        install.Write(QStringLiteral("p/P.HEX"), "old code");
        install.Write(QStringLiteral("p/Q.KPF"), "8\r\n");
        install.Write(QStringLiteral("p/Q.HEX"), "Q code");
        install.Write(QStringLiteral("p/P.DIR/P.TXT"), "in a folder");
        install.Write(QStringLiteral("p/") + waiting, "new code");
        install.Write(QStringLiteral("out/notes.txt"), "notes");
        install.Write(QStringLiteral("out/") + waiting, "outside");
        install.Write(QStringLiteral("out/journal"),
                      "quorvia-file-set 2\nR P.HEX " + waiting.toUtf8() + " -\nforward\n");
        ASSERT_TRUE(QFile::link(QStringLiteral("../out/notes.txt"), install.PathOf(QStringLiteral("p/P.LNK"))));
        ASSERT_TRUE(QFile::link(QStringLiteral("../out/notes.txt"),
                                install.PathOf(QStringLiteral("p/.P.HEX.") + other + QStringLiteral(".new"))));
        const QString journal = install.PathOf(QStringLiteral("p/") + c.journal);
        if (c.lines == QLatin1String("link")) {
            ASSERT_TRUE(QFile::link(QStringLiteral("../out/journal"), journal));
        } else {
            QString lines = c.lines;
            lines.replace(QStringLiteral("<p>"), install.PathOf(QStringLiteral("p")));
            lines.replace(QStringLiteral("<out>"), install.PathOf(QStringLiteral("out")));
            const QByteArray header = c.lines.startsWith(QStringLiteral("quorvia")) || c.lines.isEmpty()
                                          ? QByteArray()
                                          : QByteArray("quorvia-file-set 2\n");
            install.Write(QStringLiteral("p/") + c.journal, header + lines.toLatin1());
        }
        const QMap<QString, QString> before = FolderTree::Of(install.Root());

        QStringList texts = ProgramRepair::Run(install.PathOf(QStringLiteral("p/P.KPF"))).texts;
        texts += ProgramRepair::Run(install.PathOf(QStringLiteral("p/Q.KPF"))).texts;

        const QMap<QString, QString> after = FolderTree::Of(install.Root());
        const bool namedAfterP = c.journal == journalOfP;
        for (auto entry = before.begin(); entry != before.end(); ++entry) {
            QString stem = QFileInfo(entry.key()).fileName();
            QString number;
            QString kind;
            (void)FileSteps::HiddenParts(stem, &stem, &number, &kind);
            const bool ofP = entry.key().startsWith(QStringLiteral("p/"))
                             && !entry.key().startsWith(QStringLiteral("p/P.DIR"))
                             && ProgramRepair::SetOf(stem) == QStringLiteral("p");
            if (ofP && (c.usable || !namedAfterP))
                continue;
            EXPECT_EQ(after.value(entry.key(), QStringLiteral("gone")).toStdString(), entry.value().toStdString())
                << entry.key().toStdString();
        }
        for (auto entry = c.then.begin(); entry != c.then.end(); ++entry)
            EXPECT_EQ(after.value(entry.key(), QStringLiteral("gone")).toStdString(), entry.value().toStdString())
                << entry.key().toStdString();
        if (!c.usable) {
            EXPECT_EQ(texts.size(), 1) << texts.join(QLatin1Char('|')).toStdString();
            const QString text = texts.value(0);
            EXPECT_TRUE(text.contains(QDir::toNativeSeparators(journal) + QStringLiteral(" cannot be used")))
                << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("No file has been changed"))) << text.toStdString();
            EXPECT_TRUE(QFileInfo::exists(journal) || QFileInfo(journal).isSymLink());
        }
    }
}

// Every box says what is on disk: "finished" only over the new program, "undone" only over the
// old one.
void ExpectTrue(const QStringList& texts, const Files& found, const Operation& operation)
{
    for (const QString& text : texts) {
        EXPECT_FALSE(text.contains(QStringLiteral("neither")) || text.contains(QStringLiteral("cannot be used")))
            << text.toStdString();
        if (text.contains(QStringLiteral("It has been finished"))) {
            EXPECT_EQ(Listing(found), Listing(operation.after)) << text.toStdString();
        }
        if (text.contains(QStringLiteral("It has been undone"))) {
            EXPECT_EQ(Listing(found), Listing(operation.before)) << text.toStdString();
        }
    }
}

QByteArray Said(const ProgramRepair::Result& repaired)
{
    return repaired.texts.join(QChar(0x1e)).toUtf8();
}

// The step cut short at any of its file calls, the repair that the next selection starts cut short
// at any of its own, and the selection after it: the old or the new program whole, no hidden file,
// and each box true. The same with the program's code file a link into a shared folder.
class RepairCutShortTest : public testing::TestWithParam<std::tuple<size_t, bool>> {};

TEST_P(RepairCutShortTest, TheNextSelectionTakesItUp)
{
    const Operation& operation = Operations()[std::get<0>(GetParam())];
    const bool linked = std::get<1>(GetParam());
    bool stepEnded = false;
    for (int step = 1; !stepEnded; ++step) {
        for (int call = 1;; ++call) {
            SCOPED_TRACE(testing::Message() << operation.name << (linked ? ", linked" : "") << ", killed at file call "
                                            << step << ", its repair at file call " << call);
            const Folder folder(operation.before, linked);
            const QString project = folder.Path(QStringLiteral("P.KPF"));
            if (!KilledAtFileCall::Run(step, [&operation, &folder] { (void)operation.run(folder.Path()); })) {
                stepEnded = true;
                break;
            }
            const std::optional<QByteArray> said =
                KilledAtFileCall::Result(call, [&project] { return Said(ProgramRepair::Run(project)); });
            const ProgramRepair::Result next = ProgramRepair::Run(project);
            const Files found = folder.Found();
            EXPECT_TRUE(found == operation.before || found == operation.after) << Listing(found);
            EXPECT_TRUE(folder.Hidden().isEmpty()) << folder.Hidden().join(QLatin1Char(' ')).toStdString();
            EXPECT_TRUE(folder.LinkKept(found));
            ExpectTrue(next.texts, found, operation);
            if (said) {
                ExpectTrue(QString::fromUtf8(*said).split(QChar(0x1e), Qt::SkipEmptyParts), found, operation);
                break;
            }
        }
    }
}

std::string WriterName(const testing::TestParamInfo<std::tuple<size_t, bool>>& info)
{
    static const char* const kWriters[] = {"SaveAs", "Upload", "PLSUpload", "LinkUpload", "Rename"};
    return std::string(kWriters[std::get<0>(info.param)]) + (std::get<1>(info.param) ? "WithALinkedFile" : "");
}

INSTANTIATE_TEST_SUITE_P(EveryWriter, RepairCutShortTest,
                         testing::Combine(testing::Range<size_t>(0, 5), testing::Bool()), WriterName);

// A Save As onto P cut short after its first file went in leaves P mixed, its journal beside it.
// Reached as a copy of its folder or through a link to it, the program is made whole; a journal
// that cannot be read or is damaged leaves every file, old copies included, as it is, and says so.
TEST(ProgramRepair, AMixedProgramIsMadeWholeWhereverItIsReachedFromOrKeepsItsOldCopies)
{
    const Operation& saveAs = Operations().front();
    enum class Then { Whole, CopyWhole, Kept };
    const struct {
        const char* name;
        // Changes the folder p below `root`; gives the project file to select.
        std::function<QString(const QString& root, const QString& journal)> prepare;
        Then then;
        bool asAnotherUser = false;
    } cases[] = {
        {"a copy of the folder",
         [](const QString& root, const QString&) {
             EXPECT_TRUE(FolderTree::Copy(root + QStringLiteral("/p"), root + QStringLiteral("/copy")));
             return root + QStringLiteral("/copy/P.KPF");
         },
         Then::CopyWhole},
        {"the folder reached through a link",
         [](const QString& root, const QString&) {
             EXPECT_TRUE(QFile::link(root + QStringLiteral("/p"), root + QStringLiteral("/link")));
             return root + QStringLiteral("/link/P.KPF");
         },
         Then::Whole},
        {"a journal another user's umask made unreadable",
         [](const QString& root, const QString& journal) {
             const auto all = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                              | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
             EXPECT_TRUE(QFile::setPermissions(root, all));
             EXPECT_TRUE(QFile::setPermissions(root + QStringLiteral("/p"), all));
             EXPECT_TRUE(QFile::setPermissions(journal, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
             return root + QStringLiteral("/p/P.KPF");
         },
         Then::Kept, true},
        {"a damaged journal",
         [](const QString& root, const QString& journal) {
             QFile file(journal);
             EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
             file.write("quorvia-file-set 2\n\x01\x02\n");
             return root + QStringLiteral("/p/P.KPF");
         },
         Then::Kept},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Folder folder(saveAs.before);
        ASSERT_TRUE(KilledAtFileCall::Run(8, [&folder] { (void)SaveAs(folder.Path()); }));
        const Files mixed = folder.Found();
        ASSERT_NE(mixed, saveAs.before);
        ASSERT_NE(mixed, saveAs.after);
        const QStringList journals = folder.Hidden().filter(QRegularExpression(QStringLiteral("\\.journal$")));
        ASSERT_EQ(journals.size(), 1);
        const QString journal = folder.Path(QFileInfo(journals.front()).fileName());
        const QString root = QFileInfo(folder.Path()).absolutePath();
        const QString selected = c.prepare(root, journal);
        const QMap<QString, QString> before = FolderTree::Of(folder.Path());

        const QStringList texts =
            c.asAnotherUser ? QString::fromUtf8(ChildProcess::RunWithPermissions([&selected] {
                                  return Said(ProgramRepair::Run(selected));
                              })).split(QChar(0x1e), Qt::SkipEmptyParts)
                            : ProgramRepair::Run(selected).texts;
        EXPECT_EQ(texts.size(), 1);
        const QString text = texts.value(0);
        const Folder reached(QFileInfo(selected).absolutePath());
        if (c.then == Then::Kept) {
            EXPECT_TRUE(text.contains(QStringLiteral("cannot be used"))) << text.toStdString();
            EXPECT_EQ(FolderTree::Of(folder.Path()), before);
            for (const QString& copy : folder.Hidden().filter(QRegularExpression(QStringLiteral("\\.old$"))))
                EXPECT_TRUE(text.contains(QFileInfo(copy).fileName())) << copy.toStdString();
            continue;
        }
        EXPECT_TRUE(text.contains(QStringLiteral("It has been finished"))) << text.toStdString();
        EXPECT_EQ(reached.Found(), saveAs.after);
        EXPECT_TRUE(reached.Hidden().isEmpty()) << reached.Hidden().join(QLatin1Char(' ')).toStdString();
        if (c.then == Then::CopyWhole) {
            // The original is the user's to select: untouched until then, and made whole then.
            EXPECT_EQ(FolderTree::Of(folder.Path()), before);
            (void)ProgramRepair::Run(folder.Path(QStringLiteral("P.KPF")));
        }
        EXPECT_TRUE(ProgramRepair::Run(folder.Path(QStringLiteral("P.KPF"))).texts.isEmpty());
        EXPECT_EQ(folder.Found(), saveAs.after);
        EXPECT_TRUE(folder.Hidden().isEmpty()) << folder.Hidden().join(QLatin1Char(' ')).toStdString();
    }
}

// A name is put into hidden names as it is: "%1" in it is no place for a number, and blanks and
// dots are part of it. Save As onto such a program, cut short at any file call: the next selection
// makes it whole and leaves no hidden file.
TEST(ProgramRepair, ProgramsNamedWithPercentSignsBlanksAndDotsAreMadeWhole)
{
    for (const QString& name : {QStringLiteral("A%1B"), QStringLiteral("P%2F"), QStringLiteral("Q%3"),
                                QStringLiteral("A B"), QStringLiteral("X.Y")}) {
        Files old;
        Files fresh;
        for (auto it = kOld.begin(); it != kOld.end(); ++it) {
            const QString file = name + it.key().mid(1);
            old.insert(file, it.value());
            fresh.insert(file, kNew.value(it.key(), it.value()));
        }
        const Operation copy{"Save As", Joined(old, kSource), Joined(fresh, kSource), [&name](const QString& folder) {
                                 ScriptedBoxes boxes;
                                 ProgramCopy saveAs(boxes, nullptr, {});
                                 (void)saveAs.Run(ProgramFileSet(folder, QStringLiteral("S")), folder, name, QString());
                                 return saveAs.Failure();
                             }};
        bool ended = false;
        for (int call = 1; !ended; ++call) {
            SCOPED_TRACE(testing::Message() << name.toStdString() << ", killed at file call " << call);
            const Folder folder(copy.before);
            ended = !KilledAtFileCall::Run(call, [&copy, &folder] { (void)copy.run(folder.Path()); });
            const ProgramRepair::Result repaired = ProgramRepair::Run(folder.Path(name + QStringLiteral(".KPF")));
            const Files found = folder.Found();
            EXPECT_TRUE(found == copy.before || found == copy.after) << Listing(found);
            EXPECT_TRUE(folder.Hidden().isEmpty()) << folder.Hidden().join(QLatin1Char(' ')).toStdString();
            ExpectTrue(repaired.texts, found, copy);
            if (found != copy.before && !ended) {
                EXPECT_EQ(repaired.texts.size(), 1);
                EXPECT_TRUE(repaired.texts.value(0).startsWith(QStringLiteral("The replacing of the program ") + name
                                                              + QStringLiteral(" was cut short. It has been finished")))
                    << repaired.texts.value(0).toStdString();
            }
        }
    }
}

// A Save As whose file fails to go in puts the old files back; when it cannot then remove what is
// left (the new files that waited, its journal), the box says the old program is there, and so
// does the next selection: it never finishes that Save As.
TEST(ProgramRepair, AFailedSaveAsWhoseOldFilesAreBackIsNotFinishedByTheNextSelection)
{
    const Operation& saveAs = Operations().front();
    const Folder folder(saveAs.before);
    bool putBack = false;
    QString text;
    {
        // P.REV fails to go in; the journal is marked to go back; then every removal of a hidden
        // new file or of the journal fails.
        const FailingFileCalls failing([&putBack, marked = 0](const QString& path) mutable {
            const QString name = QFileInfo(path).fileName();
            if (name == QLatin1String("P.REV") && !putBack)
                return putBack = true;
            const bool hidden = name.endsWith(QLatin1String(".new")) || name.endsWith(QLatin1String(".journal"));
            return putBack && hidden && ++marked > 2;
        });
        text = ProgramRepair::Described(SaveAs(folder.Path()));
    }
    ASSERT_TRUE(putBack);
    EXPECT_EQ(text, QStringLiteral("Input/output error: ") + folder.Path(QStringLiteral("P.REV")));
    EXPECT_EQ(folder.Found(), saveAs.before);
    ASSERT_FALSE(folder.Hidden().isEmpty());

    const ProgramRepair::Result repaired = ProgramRepair::Run(folder.Path(QStringLiteral("P.KPF")));
    EXPECT_EQ(folder.Found(), saveAs.before);
    EXPECT_TRUE(folder.Hidden().isEmpty()) << folder.Hidden().join(QLatin1Char(' ')).toStdString();
    ExpectTrue(repaired.texts, saveAs.before, saveAs);
}

// The same failure, and the process killed at any file call after it: once going back is in the
// journal (its temporary file and its rename), the next selection goes on putting the old files
// back; before, it finishes the Save As. Either way the program is whole and the box true.
TEST(ProgramRepair, ASaveAsKilledWhilePuttingTheOldFilesBackIsUndoneByTheNextSelection)
{
    const Operation& saveAs = Operations().front();
    const auto failsOnce = [] {
        return FailingCall([failed = false](const QString& path) mutable {
            const bool now = !failed && QFileInfo(path).fileName() == QLatin1String("P.REV");
            failed = failed || now;
            return now;
        });
    };
    // The calls up to and with the failure, once without a kill.
    int failing = 0;
    {
        const Folder folder(saveAs.before);
        const FailingCall fails = failsOnce();
        const FailingFileCalls counted([&failing, &fails, counting = true](const QString& path) mutable {
            const bool now = fails(path);
            failing += counting ? 1 : 0;
            counting = counting && !now;
            return now;
        });
        (void)SaveAs(folder.Path());
    }
    const int marked = failing + 2;
    for (int call = failing + 1;; ++call) {
        SCOPED_TRACE(testing::Message() << "failed at file call " << failing << ", killed at file call " << call);
        const Folder folder(saveAs.before);
        const auto said = KilledAtFileCall::Result(
            call, [&folder] { return ProgramRepair::Described(SaveAs(folder.Path())).toUtf8(); }, failsOnce());
        const ProgramRepair::Result repaired = ProgramRepair::Run(folder.Path(QStringLiteral("P.KPF")));
        const Files found = folder.Found();
        if (call > marked) {
            EXPECT_EQ(Listing(found), Listing(saveAs.before));
        } else {
            EXPECT_TRUE(found == saveAs.before || found == saveAs.after) << Listing(found);
        }
        EXPECT_TRUE(folder.Hidden().isEmpty()) << folder.Hidden().join(QLatin1Char(' ')).toStdString();
        ExpectTrue(repaired.texts, found, saveAs);
        if (said)
            break;
    }
}

// A Save As cut short after its last file went in, in a folder that has since become read-only
// (a share mounted so, a stick locked): the program is the new one, and that the hidden files
// cannot be removed is said at the first selection only, not at each one after.
TEST(ProgramRepair, HiddenFilesThatCannotBeRemovedAreNamedOnce)
{
    const Operation& saveAs = Operations().front();
    const Folder folder(saveAs.before);
    // Three new files, the journal's two calls, two calls a file: killed before the first old copy goes.
    ASSERT_TRUE(KilledAtFileCall::Run(12, [&folder] { (void)SaveAs(folder.Path()); }));
    ASSERT_EQ(Listing(folder.Found()), Listing(saveAs.after));
    const QStringList hidden = folder.Hidden();
    ASSERT_EQ(hidden.size(), 4) << hidden.join(QLatin1Char(' ')).toStdString();
    const QString root = QFileInfo(folder.Path()).absolutePath();
    const auto readable =
        QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther | QFileDevice::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(root, readable | QFileDevice::WriteOwner));
    ASSERT_TRUE(QFile::setPermissions(folder.Path(), readable));
    // Permissions hold only for a user other than root.
    const QByteArray said = ChildProcess::RunWithPermissions([&folder] {
        const QString project = folder.Path(QStringLiteral("P.KPF"));
        const QByteArray first = Said(ProgramRepair::Run(project));
        return first + '\n' + Said(ProgramRepair::Run(project));
    });
    ASSERT_TRUE(QFile::setPermissions(folder.Path(), readable | QFileDevice::WriteOwner));
    const QList<QByteArray> selections = said.split('\n');
    ASSERT_EQ(selections.size(), 2) << said.toStdString();
    const QString first = QString::fromUtf8(selections[0]);
    EXPECT_TRUE(first.startsWith(QStringLiteral("The replacing of the program P was cut short. It has been finished: "
                                                 "P.HEX, P.KPF, P.REV are the new files. These files could not be "
                                                 "removed: ")))
        << first.toStdString();
    EXPECT_TRUE(first.endsWith(QStringLiteral(": Permission denied (Error Number = %1).").arg(EACCES)))
        << first.toStdString();
    for (const QString& name : hidden)
        EXPECT_TRUE(first.contains(QFileInfo(name).fileName())) << name.toStdString();
    EXPECT_TRUE(selections[1].isEmpty()) << selections[1].toStdString();
    EXPECT_EQ(Listing(folder.Found()), Listing(saveAs.after));
    EXPECT_EQ(folder.Hidden(), hidden);
}

// A full disk that takes the new files but not the journal: the Save As fails naming the journal,
// leaves the old program, and no hidden file.
TEST(ProgramRepair, AJournalThatCannotBeWrittenIsNamedAndLeavesNothingBehind)
{
    const Operation& saveAs = Operations().front();
    const Folder folder(saveAs.before);
    // The program's files are a few bytes each; the journal is larger.
    const FileResult failure = SmallDisk(100).Write([&folder] { return SaveAs(folder.Path()); });
    EXPECT_FALSE(failure.ok);
    EXPECT_EQ(failure.errorNumber, EFBIG);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^File too large: .*/p/\\.P\\.HEX\\.[0-9a-f]{16}\\.journal$"))
                    .match(failure.description)
                    .hasMatch())
        << failure.description.toStdString();
    EXPECT_EQ(Listing(folder.Found()), Listing(saveAs.before));
    EXPECT_TRUE(folder.Hidden().isEmpty()) << folder.Hidden().join(QLatin1Char(' ')).toStdString();
}

}  // namespace
