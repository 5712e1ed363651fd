// The title, revision and code files that the browser's tree opens itself.
#include "shell/companionfiles.h"
#include "tests/support/scriptedboxes.h"
#include "tests/support/tempinstall.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <string>

namespace {

// Each test gets a temporary install and scripted message boxes. Kpf names a program file that is
// never written, since only the companion names built from it are used.
class CompanionFilesTest : public ::testing::Test {
protected:
    QString Kpf() const { return install.PathOf(QStringLiteral("PUMP.kpf")); }

    TempInstall install;
    ScriptedBoxes boxes;
};

// NameOf upper-cases the base name and adds the extension, giving PUMP.REV. PathOf returns an
// existing companion whatever its case, here pump.rev, and builds the upper-case name, PUMP.LTL,
// when none exists.
TEST_F(CompanionFilesTest, TheFileOfANodeIsFoundWhateverItsCase)
{
    install.Write(QStringLiteral("pump.rev"), "x");
    EXPECT_EQ(CompanionFiles::NameOf(Kpf(), QStringLiteral("REV")), QStringLiteral("PUMP.REV"));
    EXPECT_EQ(CompanionFiles::PathOf(Kpf(), QStringLiteral("REV")), install.PathOf(QStringLiteral("pump.rev")));
    EXPECT_EQ(CompanionFiles::PathOf(Kpf(), QStringLiteral("LTL")), install.PathOf(QStringLiteral("PUMP.LTL")));
}

// The title is the first comma-separated field of the first line. An unquoted title stops at a
// comma, quotes are removed with their commas kept, and leading blanks are dropped while trailing
// ones stay. A bare CR ends the line, an empty file or line gives an empty title, and a
// 10000-character line comes back whole. For example, "  Pump station 2  " gives "Pump station 2
// ".
TEST_F(CompanionFilesTest, TitleReadAsTheFirstField)
{
    const struct {
        QByteArray content;
        QByteArray title;
    } cases[] = {
        {"Line 3, north\r\n", "Line 3"},
        {"\"Line 3, north\"\r\n", "Line 3, north"},
        {"  Pump station 2  \r\n", "Pump station 2  "},
        {"Pump station 2 \t, north\r\n", "Pump station 2 \t"},
        {"First\rSecond\r", "First"},
        {"", ""},
        {"\r\n", ""},
        {QByteArray(10000, 'T') + "\r\nsecond line\r\n", QByteArray(10000, 'T')},
    };
    for (const auto& c : cases) {
        install.Write(QStringLiteral("PUMP.LTL"), c.content);
        QString title;
        ASSERT_TRUE(CompanionFiles::ReadTitle(install.PathOf(QStringLiteral("PUMP.LTL")), &title).ok);
        EXPECT_EQ(title, QString::fromLatin1(c.title)) << c.content.left(40).toStdString();
    }
}

// EditTitle passes the file name, prompt and current title to the asking function. It writes the
// answer quoted and followed by CRLF, replacing the whole file, so the second line is gone after
// the first edit. The current title is offered without the file's control character. An empty
// answer or Cancel keeps the file and still returns true.
TEST_F(CompanionFilesTest, TitleAskedAndWrittenAsTyped)
{
    const QString path = install.PathOf(QStringLiteral("PUMP.LTL"));
    install.Write(QStringLiteral("PUMP.LTL"), "Old\x01 title\r\nsecond line\r\n");
    const struct {
        std::optional<QString> answer;
        QByteArray after;
    } cases[] = {
        {QStringLiteral("Line 3, north"), "\"Line 3, north\"\r\n"},
        {QString(), "\"Line 3, north\"\r\n"},     // an empty answer leaves the file alone
        {std::nullopt, "\"Line 3, north\"\r\n"},  // and so does Cancel
        {QStringLiteral("  Spaced  "), "\"  Spaced  \"\r\n"},
    };
    // Collects each question as title|prompt|current so all four can be compared at the end.
    QStringList asked;
    for (const auto& c : cases) {
        const bool ok = CompanionFiles::EditTitle(boxes, path, QStringLiteral("PUMP.LTL"),
                                                  [&](const QString& title, const QString& prompt, const QString& current) {
                                                      asked << title + QLatin1Char('|') + prompt + QLatin1Char('|') + current;
                                                      return c.answer;
                                                  });
        EXPECT_TRUE(ok);
        EXPECT_EQ(install.Read(QStringLiteral("PUMP.LTL")), c.after);
    }
    EXPECT_EQ(asked, (QStringList{"PUMP.LTL|Enter Program Title.|Old title", "PUMP.LTL|Enter Program Title.|Line 3, north",
                                  "PUMP.LTL|Enter Program Title.|Line 3, north",
                                  "PUMP.LTL|Enter Program Title.|Line 3, north"}));
    EXPECT_TRUE(boxes.Boxes().empty());

    // A title the file cannot hold is refused before anything is written; the title before it
    // comes back with its blanks.
    boxes.Answer(BoxAnswer::Ok);
    QString shown;
    // The refusal names characters outside Latin-1 once each, in order of first appearance. The
    // euro sign appears twice but is named once, and ó, which Latin-1 holds, is not named.
    EXPECT_TRUE(CompanionFiles::EditTitle(boxes, path, QStringLiteral("PUMP.LTL"),
                                          [&](const QString&, const QString&, const QString& current) {
                                              shown = current;
                                              return QStringLiteral("Pumpe \u20AC5 \u0141\u00F3d\u017A \u20AC \U0001F600");
                                          }));
    EXPECT_EQ(shown, QStringLiteral("  Spaced  "));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("PUMP.LTL"));
    EXPECT_EQ(boxes.Last().text, QStringLiteral("The title was not changed: the title file cannot hold the characters "
                                                "\u20AC \u0141 \u017A \U0001F600."));
    EXPECT_EQ(boxes.Last().icon, BoxIcon::Information);
    EXPECT_EQ(install.Read(QStringLiteral("PUMP.LTL")), QByteArray("\"  Spaced  \"\r\n"));
    boxes.Clear();

    // A title that cannot be written: the old file stays and the failure is shown.
    boxes.Answer(BoxAnswer::Ok);
    // The folder gone does not exist, so the write fails; EditTitle returns false and shows the
    // File List error box.
    EXPECT_FALSE(CompanionFiles::EditTitle(boxes, install.PathOf(QStringLiteral("gone/PUMP.LTL")), QStringLiteral("PUMP.LTL"),
                                           [](const QString&, const QString&, const QString&) { return QStringLiteral("x"); }));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("File List"));
    EXPECT_TRUE(boxes.Last().text.startsWith(QStringLiteral("Error Number = ")));
    EXPECT_EQ(boxes.Last().icon, BoxIcon::Information);
}

// Each typed title is written and read back: a taken title must come back exactly, and a refusal
// leaves Before in the file. From the cases, a double quote is refused when the title starts with
// one, or when the title also has a comma or a leading blank, the titles written quoted. A quote
// elsewhere is taken, and any CR or LF is refused.
TEST_F(CompanionFilesTest, EveryTitleTheBoxTakesReadsBackAsTyped)
{
    const QString path = install.PathOf(QStringLiteral("PUMP.LTL"));
    const QString quotes = QStringLiteral("The title was not changed: the title file cannot hold its double quotes.");
    const QString lineBreak = QStringLiteral("The title was not changed: the title file cannot hold a line break.");
    // Long titles around the length of the file's first 4096 bytes, with and without the quotes.
    const auto longTitle = [](qsizetype length, const char* start) {
        // Builds a title of exactly length characters starting with start and padded with T; the
        // comma variants are written quoted, so their lines cross 4096 bytes two characters
        // sooner.
        return QString::fromLatin1(start) + QString(length - qsizetype(qstrlen(start)), QLatin1Char('T'));
    };
    const struct {
        QString typed;
        QString refusal;  // empty: taken; else the box's text, and the file keeps the title before
    } cases[] = {
        {QStringLiteral("Pump station, line 2"), {}},
        {QStringLiteral("   Pump station"), {}},
        {QStringLiteral("Pump station\t "), {}},
        {QStringLiteral("\"Pump\" station"), quotes},
        {QStringLiteral("The \"Pump\" station"), {}},
        {QStringLiteral("The \"Pump\" station, line 2"), quotes},
        {QStringLiteral(" The \"Pump\""), quotes},
        {QStringLiteral("\""), quotes},
        {QStringLiteral(","), {}},
        {QStringLiteral("Pump \"station"), {}},
        {QStringLiteral("Pump station\nline 2"), lineBreak},
        {QStringLiteral("Pump station\r\nline 2"), lineBreak},
        {QStringLiteral("Pump station\r"), lineBreak},
        {QStringLiteral("Pump, station\nline 2"), lineBreak},
        {QStringLiteral("\"Pump\"\nstation"), lineBreak},
        {QStringLiteral("\n"), lineBreak},
        {longTitle(4094, "Pump"), {}},
        {longTitle(4095, "Pump"), {}},
        {longTitle(4096, "Pump"), {}},
        {longTitle(4097, "Pump"), {}},
        {longTitle(4094, "Pump,"), {}},
        {longTitle(4095, "Pump,"), {}},
        {longTitle(4096, "Pump,"), {}},
        {longTitle(4097, "Pump,"), {}},
        {longTitle(20000, " Pump,"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.left(40).toStdString() + " (" + std::to_string(c.typed.size()) + ")");
        // Reset before each case so a refusal is told apart from the previous case's title.
        install.Write(QStringLiteral("PUMP.LTL"), "Before\r\n");
        boxes.Clear();
        // A box is expected only for a refusal, so Ok is scripted only then.
        if (!c.refusal.isEmpty())
            boxes.Answer(BoxAnswer::Ok);
        // EditTitle returns true for a refusal too; only the file and the box show the difference.
        EXPECT_TRUE(CompanionFiles::EditTitle(boxes, path, QStringLiteral("PUMP.LTL"),
                                              [&](const QString&, const QString&, const QString&) { return c.typed; }));
        QString title;
        ASSERT_TRUE(CompanionFiles::ReadTitle(path, &title).ok);
        EXPECT_EQ(title, c.refusal.isEmpty() ? c.typed : QStringLiteral("Before"));
        if (c.refusal.isEmpty()) {
            EXPECT_TRUE(boxes.Boxes().empty());
        } else {
            ASSERT_EQ(boxes.Boxes().size(), 1u);
            EXPECT_EQ(boxes.Last().title, QStringLiteral("PUMP.LTL"));
            EXPECT_EQ(boxes.Last().text, c.refusal);
            EXPECT_EQ(boxes.Last().icon, BoxIcon::Information);
        }
    }
}

// ShowRevision reads the first field: its last four characters give the revision and checksum, and
// what precedes them is the ident. The ident AB comes back without the NUL and escape bytes after
// it. A non-empty field shorter than four characters, such as 1: or 1:3, gives error 5 and false.
// An empty file shows zeros.
TEST_F(CompanionFilesTest, RevisionBoxShowsIdentRevisionAndChecksum)
{
    const struct {
        QByteArray content;
        const char* text;  // nullptr: the File List box
    } cases[] = {
        {"PUMP V23?1:\r\n", "Program Ident: \tPUMP V2\r\nRevision: \t\t26\r\nChecksum: \t63"},
        {"3?1:", "Program Ident: \t\r\nRevision: \t\t26\r\nChecksum: \t63"},
        {QByteArray("AB\0\0\0\0\x1b" "0001", 11) + "\r\n", "Program Ident: \tAB\r\nRevision: \t\t1\r\nChecksum: \t0"},
        {"\"PUMP,V2 3?1:\"\r\n", "Program Ident: \tPUMP,V2 \r\nRevision: \t\t26\r\nChecksum: \t63"},
        {"", "Program Ident: \t\r\nRevision: \t\t0\r\nChecksum: \t0"},
        {"1:\r\n", nullptr},
        {"1:3\r\n", nullptr},
    };
    for (const auto& c : cases) {
        boxes.Clear();
        boxes.Answer(BoxAnswer::Ok);
        install.Write(QStringLiteral("PUMP.REV"), c.content);
        const bool shown = CompanionFiles::ShowRevision(boxes, install.PathOf(QStringLiteral("PUMP.REV")), QStringLiteral("PUMP.REV"));
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        // A shown revision uses the file name as title, no icon and only an Ok button.
        if (c.text) {
            EXPECT_TRUE(shown);
            EXPECT_EQ(boxes.Last().title, QStringLiteral("PUMP.REV"));
            EXPECT_EQ(boxes.Last().text, QString::fromLatin1(c.text)) << c.content.toStdString();
            EXPECT_EQ(boxes.Last().icon, BoxIcon::None);
            EXPECT_EQ(boxes.Last().buttons, BoxButtons::Ok);
        } else {
            EXPECT_FALSE(shown);
            EXPECT_EQ(boxes.Last().title, QStringLiteral("File List"));
            EXPECT_EQ(boxes.Last().text, QStringLiteral("Error Number = 5\r\n\r\nInvalid procedure call or argument"));
            EXPECT_EQ(boxes.Last().icon, BoxIcon::Information);
        }
        // The file is only read.
        EXPECT_EQ(install.Read(QStringLiteral("PUMP.REV")), c.content);
    }
}

// ShowHex shows three CRLF-separated lines. Size is the byte count divided by 1000, with one
// decimal and the locale's group separator: 12345 bytes give 12.3 and 1234567 give 1,234.6.
// Dividing by 1024 would have given 12.1 for the first.
TEST_F(CompanionFilesTest, CodeFileBoxShowsItsDatesAndSize)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QDateTime accessed(QDate(2021, 3, 4), QTime(5, 6, 7));
    for (const auto& [bytes, size] : {std::pair{12345, "12.3"}, std::pair{1234567, "1,234.6"}, std::pair{0, "0.0"}}) {
        install.Write(QStringLiteral("PUMP.HEX"), QByteArray(bytes, ':'));
        QFile file(install.PathOf(QStringLiteral("PUMP.HEX")));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // The access time is set after writing, so the expected Last Accessed line in the English
        // short format is known.
        ASSERT_TRUE(file.setFileTime(accessed, QFileDevice::FileAccessTime));
        file.close();
        boxes.Clear();
        boxes.Answer(BoxAnswer::Ok);
        ASSERT_TRUE(CompanionFiles::ShowHex(boxes, install.PathOf(QStringLiteral("PUMP.HEX")), QStringLiteral("PUMP.HEX"), english));
        const QStringList lines = boxes.Last().text.split(QStringLiteral("\r\n"));
        ASSERT_EQ(lines.size(), 3);
        EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Date Created: \t")));
        // The label is 15 characters, so more than 16 means at least two characters of date follow
        // it; only that is checked, since the test sets only the access time.
        EXPECT_GT(lines[0].size(), 16);
        EXPECT_EQ(lines[1], QStringLiteral("Last Accessed: \t") + english.toString(accessed, QLocale::ShortFormat));
        EXPECT_EQ(lines[2], QStringLiteral("Size: \t") + QLatin1String(size) + QStringLiteral(" KB"));
        EXPECT_EQ(boxes.Last().title, QStringLiteral("PUMP.HEX"));
        EXPECT_EQ(boxes.Last().icon, BoxIcon::None);
    }
    boxes.Clear();
    boxes.Answer(BoxAnswer::Ok);
    // Called without a locale; a missing file gives false and the File List box with error 53.
    EXPECT_FALSE(CompanionFiles::ShowHex(boxes, install.PathOf(QStringLiteral("GONE.HEX")), QStringLiteral("GONE.HEX")));
    EXPECT_EQ(boxes.Last().title, QStringLiteral("File List"));
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Error Number = 53\r\n\r\nFile not found"));
}

}  // namespace
