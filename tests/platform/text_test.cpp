// Field reading, number texts and text files.
#include "platform/fieldreader.h"
#include "platform/numerictext.h"
#include "platform/plaintext.h"
#include "platform/qtmessageboxes.h"
#include "platform/textfile.h"
#include "tests/support/filecalls.h"
#include "tests/support/smalldisk.h"
#include "tests/support/tempinstall.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <limits>

namespace {

// Blanks and tabs around a field are dropped, a quoted field keeps its commas, text after a
// closing quote is dropped up to the comma, an empty field between two commas stays, an unclosed
// quote runs to the end of the line, and an empty line gives no fields.
TEST(FieldReader, SplitsLikeTheSystemsTextFiles)
{
    const struct {
        const char* line;
        QStringList fields;
    } cases[] = {
        {"1,9600", {"1", "9600"}},
        {"  4 , 19200 ", {"4", "19200"}},
        {"\t5\t,\t19200", {"5", "19200"}},
        {"02,\"Input, Output\"", {"02", "Input, Output"}},
        {"\"a\" junk,b", {"a", "b"}},
        {"a,,b", {"a", "", "b"}},
        {"\"unterminated", {"unterminated"}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FieldReader::Split(QString::fromLatin1(c.line)), c.fields) << c.line;
}

TEST(FieldReader, ReadsOnAcrossLines)
{
    // CR LF, a lone CR and a lone LF all end a field just as a comma does, so the text gives four
    // fields.
    FieldReader reader(QStringLiteral("a,b\r\nc\rd\n"));
    QStringList fields;
    while (!reader.AtEnd())
        fields << reader.Next();
    EXPECT_EQ(fields, (QStringList{"a", "b", "c", "d"}));
}

TEST(FieldReader, AFieldWrittenByAsFieldReadsBackWhole)
{
    // End closes a quoted field at its next quote; Doubled reads two quotes in a row as one quote
    // inside the field.
    constexpr auto kEnd = FieldReader::InnerQuotes::End;
    constexpr auto kDoubled = FieldReader::InnerQuotes::Doubled;
    const struct {
        const char* text;
        FieldReader::InnerQuotes inner;
        const char* written;
    } cases[] = {
        {"B100", kEnd, "B100"},
        {"B100,", kEnd, "\"B100,\""},
        {" B100", kEnd, "\" B100\""},
        {"B100\t", kEnd, "\"B100\t\""},
        {"a \"b\" c", kEnd, "a \"b\" c"},
        {"", kEnd, ""},
        // Doubled, a field holds commas and double quotes together.
        {"a,\"b\"", kDoubled, "\"a,\"\"b\"\"\""},
        {"\"", kDoubled, "\"\"\"\""},
        {"\"a\"", kDoubled, "\"\"\"a\"\"\""},
        {" \"a", kDoubled, "\" \"\"a\""},
        {"a \"b\" c", kDoubled, "a \"b\" c"},
        {"", kDoubled, ""},
    };
    // AsField quotes a text only when it would not read back as it stands (a comma, or a blank or
    // tab at either end); with Doubled it also doubles each inner quote, so "\"" becomes four
    // quote marks.
    for (const auto& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(FieldReader::AsField(text, c.inner), QString::fromLatin1(c.written)) << c.text;
        // Appending ",next" checks that the written field ends exactly at its comma: the reader
        // must give back the text and then "next".
        FieldReader reader(FieldReader::AsField(text, c.inner) + QStringLiteral(",next"),
                           FieldReader::TrailingBlanks::Drop, c.inner);
        EXPECT_EQ(reader.Next(), text) << c.text;
        EXPECT_EQ(reader.Next(), QStringLiteral("next")) << c.text;
    }
    // Doubled, a quote not doubled still ends the field, and what follows it up to the comma is
    // dropped.
    FieldReader reader(QStringLiteral("\"a,b\"c,d"), FieldReader::TrailingBlanks::Drop, kDoubled);
    // The quote after b is followed by c and not by another quote, so it closes the field, and "c"
    // is dropped as far as the comma.
    EXPECT_EQ(reader.Next(), QStringLiteral("a,b"));
    EXPECT_EQ(reader.Next(), QStringLiteral("d"));
}

TEST(FieldReader, TrailingBlanksKeptWhereATextIsUsedAsItStands)
{
    FieldReader reader(QStringLiteral("  Line 3 \t, north \r\n\"q \" \r\nlast  "), FieldReader::TrailingBlanks::Keep);
    QStringList fields;
    while (!reader.AtEnd())
        fields << reader.Next();
    EXPECT_EQ(fields, (QStringList{"Line 3 \t", "north ", "q ", "last  "}));
}

// Leading blanks are skipped, then digits are read until the first non-digit ("1E3" gives 1); a
// sign or no digit gives nullopt, and too many digits are capped at kMaxMagnitude instead of
// overflowing.
TEST(NumericText, LeadingDigits)
{
    const struct {
        const char* text;
        std::optional<qint64> value;
    } cases[] = {
        {"100", 100}, {" 100", 100}, {"12abc", 12}, {"1E3", 1}, {"-5", std::nullopt},
        {"", std::nullopt}, {"abc", std::nullopt}, {"99999999999999999999999", NumericText::kMaxMagnitude},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumericText::LeadingDigits(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST(NumericText, NumbersAndWholeNumbers)
{
    // LeadingNumber reads the longest number at the start, exponent included ("1e3" gives 1000, "5
    // e1" gives 5, "1e" gives 1); IsNumber needs the whole text, blanks aside, to be a decimal
    // without exponent, and IsWholeNumber also needs no fraction.
    constexpr double kCap = NumericText::kMaxLeadingNumber;
    // 400 nines go past the largest double, so they test the cap and not a rounding of a finite
    // value.
    const QString nines(400, QLatin1Char('9'));  // beyond the range of a double
    const struct {
        QString text;
        double leading;
        bool number;
        bool whole;
    } cases[] = {
        {"12", 12, true, true},   {" -3 ", -3, true, true}, {"2.5", 2.5, true, false}, {".5", 0.5, true, false},
        {"1e3", 1000, false, false}, {"12ab", 12, false, false}, {"", 0, false, false}, {"+", 0, false, false},
        {"\t 7", 7, true, true}, {"-.5x", -0.5, false, false}, {"3.e2", 300, false, false}, {".", 0, false, false},
        {"-.e1", 0, false, false}, {"1e", 1, false, false}, {"2E+x", 2, false, false}, {"4e-1", 0.4, false, false},
        {"5 e1", 5, false, false}, {QString::fromUtf8("\u0663"), 0, false, false}, {"1.5.6", 1.5, false, false},
        // Too large is capped and so out of every range; never 0.
        {"1e999", kCap, false, false}, {"-1e999", -kCap, false, false}, {"1e20", kCap, false, false},
        {nines, kCap, true, true}, {"-" + nines, -kCap, true, true}, {nines + ".5", kCap, true, false},
        {"99999999999999999999", kCap, true, true},
        // Too small to tell from 0 is 0.
        {"1e-999", 0, false, false}, {"0." + QString(400, QLatin1Char('0')) + "1", 0, true, false},
    };
    // The failure messages show only the first 24 characters so the 400-digit cases stay readable.
    for (const auto& c : cases) {
        const QString& text = c.text;
        EXPECT_DOUBLE_EQ(NumericText::LeadingNumber(text), c.leading) << c.text.left(24).toStdString();
        EXPECT_EQ(NumericText::IsNumber(text), c.number) << c.text.left(24).toStdString();
        EXPECT_EQ(NumericText::IsWholeNumber(text), c.whole) << c.text.left(24).toStdString();
    }
}

TEST(NumericText, HexMarkHexOctalAndPadding)
{
    EXPECT_EQ(NumericText::LeadingHex(QStringLiteral("1Fz")), 31);
    EXPECT_EQ(NumericText::LeadingHex(QStringLiteral("")), 0);
    EXPECT_EQ(NumericText::Hex(5, 2), QStringLiteral("05"));
    EXPECT_EQ(NumericText::Hex(26, 2), QStringLiteral("1A"));
    // -1 comes out as FFFF, four digits, even though the width asked for is 2.
    EXPECT_EQ(NumericText::Hex(-1, 2), QStringLiteral("FFFF"));
    // Hex letters of either case become other marks, and MarkHexToHex gives them back as
    // upper-case letters, so "1AfF09" goes there and back as "1AFF09".
    EXPECT_EQ(NumericText::HexToMarkHex(QStringLiteral("1AfF09")), QStringLiteral("1:??09"));
    EXPECT_EQ(NumericText::MarkHexToHex(QStringLiteral("1:??09")), QStringLiteral("1AFF09"));
    for (int v : {0, 7, 8, 63, 511}) {
        EXPECT_EQ(NumericText::LeadingOctal(NumericText::Octal(v)), v);
    }
    // Sign, then the magnitude: defined for every 64-bit value and every width, the smallest
    // value (which has no positive counterpart) included; a width too small pads nothing.
    constexpr qint64 kMin = std::numeric_limits<qint64>::min();
    // 2^63 is 8^21, so the smallest value's magnitude in octal is a 1 followed by 21 zeros, and
    // the largest value is 21 sevens.
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    const struct {
        qint64 value;
        const char* octal;
    } octals[] = {
        {8, "10"}, {0, "0"}, {-8, "-10"}, {kMax, "777777777777777777777"}, {kMin, "-1000000000000000000000"},
    };
    for (const auto& c : octals)
        EXPECT_EQ(NumericText::Octal(c.value), QString::fromLatin1(c.octal)) << c.value;
    // The width counts the sign: -5 at width 3 gives "-05"; a number already as wide stays
    // unchanged; a width of zero, a negative width or the smallest int pads nothing; kMin's 20
    // characters at width 21 get one zero after the sign.
    const struct {
        qint64 value;
        int width;
        const char* padded;
    } pads[] = {
        {5, 3, "005"},   {-5, 3, "-05"},  {1234, 3, "1234"}, {-5, 0, "-5"}, {5, -1, "5"},
        {-5, std::numeric_limits<int>::min(), "-5"},         {0, 2, "00"},
        {kMax, 20, "09223372036854775807"},                  {kMin, 1, "-9223372036854775808"},
        {kMin, 21, "-09223372036854775808"},
    };
    for (const auto& c : pads)
        EXPECT_EQ(NumericText::ZeroPad(c.value, c.width), QString::fromLatin1(c.padded)) << c.value << " " << c.width;
}

TEST(TextFile, LinesAcceptEveryLineEndAndAreWrittenWithCrLf)
{
    // A line end at the very end adds no empty line, but a blank line before it stays: "a\r\n\r\n"
    // gives "a" and "".
    EXPECT_EQ(TextFile::SplitLines("a\r\nb\nc\rd"), (QStringList{"a", "b", "c", "d"}));
    EXPECT_EQ(TextFile::SplitLines("a\r\n\r\n"), (QStringList{"a", ""}));
    // The byte \xe9 is read as Latin-1, so it becomes é.
    EXPECT_EQ(TextFile::SplitLines("\xe9t\xe9"), (QStringList{QStringLiteral("\u00e9t\u00e9")}));

    TempInstall install;
    const QString path = install.PathOf(QStringLiteral("f.txt"));
    // Lines are written in Latin-1, and each one ends in CR LF, the last one included.
    ASSERT_TRUE(TextFile::WriteLines(path, {QStringLiteral("\u00e9"), QStringLiteral("x")}).ok);
    EXPECT_EQ(install.Read(QStringLiteral("f.txt")), QByteArray("\xe9\r\nx\r\n"));
}

// Each write replaces keep.txt (ReplaceAll also first.txt) with more than the disk holds.
TEST(TextFile, AFailedWriteLeavesTheOldFile)
{
    const QByteArray old = "old content\r\n";
    const QByteArray oldFirst = "first\r\n";
    const QByteArray large(10000, 'n');  // within the file layer's write buffer
    const struct {
        const char* name;
        std::function<FileResult(const QString& keep, const QString& first)> write;
    } cases[] = {
        {"WriteBytes", [&](const QString& keep, const QString&) { return TextFile::WriteBytes(keep, large); }},
        {"WriteLines",
         [&](const QString& keep, const QString&) { return TextFile::WriteLines(keep, {"a", QString::fromLatin1(large)}); }},
        {"ReplaceAll",
         [&](const QString& keep, const QString& first) {
             // first.txt's new content is small enough; keep.txt's is not, so the set fails and
             // both files must still hold their old content, not only the file that failed.
             return TextFile::ReplaceAll({{first, "new first"}, {keep, large}});
         }},
    };
    for (const auto& c : cases) {
        TempInstall install;
        install.Write(QStringLiteral("keep.txt"), old);
        install.Write(QStringLiteral("first.txt"), oldFirst);
        const QString keep = install.PathOf(QStringLiteral("keep.txt"));
        const QString first = install.PathOf(QStringLiteral("first.txt"));
        // Under SmallDisk(4096) the test expects each write of 10000 bytes to fail with EFBIG,
        // "File too large".
        const FileResult result = SmallDisk(4096).Write([&] { return c.write(keep, first); });
        EXPECT_FALSE(result.ok) << c.name;
        EXPECT_EQ(result.errorNumber, EFBIG) << c.name;
        EXPECT_EQ(result.description, QStringLiteral("File too large")) << c.name;
        // keep.txt existed before the write, so the result says that the old file was kept.
        EXPECT_TRUE(result.oldKept) << c.name;
        EXPECT_EQ(install.Read(QStringLiteral("keep.txt")), old) << c.name;
        EXPECT_EQ(install.Read(QStringLiteral("first.txt")), oldFirst) << c.name;
        // No temporary or hidden file may be left in the folder after the failure.
        EXPECT_EQ(install.Names(), (QStringList{"first.txt", "keep.txt"})) << c.name;  // nothing left behind
    }
}

// A failed write of a file that did not exist before kept no old file, and leaves no file.
TEST(TextFile, AFailedWriteOfANewFileKeptNothing)
{
    TempInstall install;
    install.Write(QStringLiteral("keep.txt"), "old");
    const QString fresh = install.PathOf(QStringLiteral("new.txt"));
    const FileResult single = SmallDisk(4096).Write([&] { return TextFile::WriteBytes(fresh, QByteArray(10000, 'n')); });
    EXPECT_FALSE(single.ok);
    // new.txt did not exist, so there was no old file to keep, and the failed write must not leave
    // one behind.
    EXPECT_FALSE(single.oldKept);
    // Of a set, the file that failed is the one told about.
    const FileResult set = SmallDisk(4096).Write([&] {
        // keep.txt fits and new.txt does not; the result describes new.txt, and keep.txt must
        // still read "old".
        return TextFile::ReplaceAll({{install.PathOf(QStringLiteral("keep.txt")), "new"}, {fresh, QByteArray(10000, 'n')}});
    });
    EXPECT_FALSE(set.ok);
    EXPECT_FALSE(set.oldKept);
    EXPECT_EQ(install.Names(), QStringList{"keep.txt"});
    EXPECT_EQ(install.Read(QStringLiteral("keep.txt")), QByteArray("old"));

    FileResult failed{false, 28, QStringLiteral("No space left on device")};
    // OnWritten adds ": " and the path to the description, and when oldKept is set it also adds a
    // blank line and "The old file was kept."
    EXPECT_EQ(failed.OnWritten(fresh).description, QStringLiteral("No space left on device: ") + fresh);
    failed.oldKept = true;
    EXPECT_EQ(failed.OnWritten(fresh).description,
              QStringLiteral("No space left on device: ") + fresh + QStringLiteral("\r\n\r\nThe old file was kept."));
}

TEST(TextFile, AWriteThatCannotBeginGivesTheSystemsError)
{
    TempInstall install;
    // Writing "dir/inside.txt" creates the folder "dir", which the cases below use as a folder and
    // as a parent.
    install.Write(QStringLiteral("dir/inside.txt"), "x");
    const struct {
        const char* path;
        int number;
        const char* description;
    } cases[] = {
        {"missing/dir/f.txt", ENOENT, "No such file or directory"},
        {"dir", EISDIR, "Is a directory"},
        {"dir/inside.txt/f.txt", ENOTDIR, "Not a directory"},
    };
    // A missing parent folder gives ENOENT, a target that is a folder gives EISDIR, and a parent
    // that is a file gives ENOTDIR, each with the system's own text.
    for (const auto& c : cases) {
        const FileResult result = TextFile::WriteLines(install.PathOf(QString::fromLatin1(c.path)), {"x"});
        EXPECT_FALSE(result.ok) << c.path;
        EXPECT_EQ(result.errorNumber, c.number) << c.path;
        EXPECT_EQ(result.description, QString::fromLatin1(c.description)) << c.path;
        EXPECT_FALSE(result.oldKept) << c.path;  // no file stood there to keep
    }
    // None of the failed writes may create anything, and inside.txt stays untouched.
    EXPECT_EQ(install.Names(), QStringList{"dir"});
    EXPECT_EQ(install.Names(QStringLiteral("dir")), QStringList{"inside.txt"});
    EXPECT_EQ(install.Read(QStringLiteral("dir/inside.txt")), QByteArray("x"));
}

// The file layer's failures carry the system's number, as every other box does, not the file
// layer's own code (5 for any failed open, 6 for any failed remove).
TEST(TextFile, AFailureCarriesTheSystemsErrorNumber)
{
    TempInstall install;
    install.Write(QStringLiteral("file.txt"), "x");
    ASSERT_TRUE(QDir(install.Root()).mkpath(QStringLiteral("dir/inside")));
    const struct {
        const char* what;
        std::function<bool(QFile&)> fail;  // false: failed, as wanted
        const char* path;
        int number;
    } cases[] = {
        {"open of a missing file", [](QFile& f) { return f.open(QIODevice::ReadOnly); }, "missing.txt", ENOENT},
        {"open below a file", [](QFile& f) { return f.open(QIODevice::ReadOnly); }, "file.txt/f.txt", ENOTDIR},
        {"open of a folder", [](QFile& f) { return f.open(QIODevice::ReadOnly); }, "dir", EISDIR},
        {"remove of a folder", [](QFile& f) { return f.remove(); }, "dir", EISDIR},
        {"open of a name too long", [](QFile& f) { return f.open(QIODevice::ReadOnly); }, nullptr, ENAMETOOLONG},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A null path stands for a name of 300 characters, longer than a single file name may be
        // on common file systems, which gives ENAMETOOLONG.
        QFile file(c.path ? install.PathOf(QString::fromLatin1(c.path)) : install.PathOf(QString(300, QLatin1Char('n'))));
        errno = 0;  // the number comes from the file layer's failure, not from a call made before
        ASSERT_FALSE(c.fail(file));
        // errno is cleared again after the failure, so Failure has to get the number from the
        // file's own failure and not from errno at the time it is called.
        errno = 0;
        const FileResult failure = TextFile::Failure(file);
        EXPECT_FALSE(failure.ok);
        EXPECT_EQ(failure.errorNumber, c.number);
        // The description is the system's text for that same number.
        EXPECT_EQ(failure.description, qt_error_string(c.number));
    }
}

TEST(TextFile, ReplaceAllPutsBackWhatWasReplacedWhenALaterFileCannotGoInPlace)
{
    // c.txt is a folder: the new content of c.txt is written, but cannot take the folder's place,
    // after a.txt has been replaced and b.txt made.
    TempInstall install;
    install.Write(QStringLiteral("a.txt"), "old a");
    ASSERT_TRUE(QDir(install.Root()).mkpath(QStringLiteral("c.txt")));
    // a.txt is replaced and b.txt is made before c.txt fails, so the failure has to put a.txt back
    // to "old a", remove the new b.txt, and leave the folder c.txt empty.
    const FileResult result = TextFile::ReplaceAll({{install.PathOf(QStringLiteral("a.txt")), "new a"},
                                                    {install.PathOf(QStringLiteral("b.txt")), "new b"},
                                                    {install.PathOf(QStringLiteral("c.txt")), "new c"}});
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.errorNumber, EISDIR);
    EXPECT_EQ(result.description, QStringLiteral("Is a directory"));
    EXPECT_EQ(install.Read(QStringLiteral("a.txt")), QByteArray("old a"));
    EXPECT_EQ(install.Names(), (QStringList{"a.txt", "c.txt"}));
    EXPECT_TRUE(install.Names(QStringLiteral("c.txt")).isEmpty());

    // Once the folder is gone, the same set succeeds; empty content still creates c.txt.
    ASSERT_TRUE(QDir(install.Root()).rmdir(QStringLiteral("c.txt")));
    ASSERT_TRUE(TextFile::ReplaceAll({{install.PathOf(QStringLiteral("a.txt")), "new a"},
                                      {install.PathOf(QStringLiteral("b.txt")), "new b"},
                                      {install.PathOf(QStringLiteral("c.txt")), ""}})
                    .ok);
    EXPECT_EQ(install.Read(QStringLiteral("a.txt")), QByteArray("new a"));
    EXPECT_EQ(install.Read(QStringLiteral("b.txt")), QByteArray("new b"));
    EXPECT_TRUE(install.Exists(QStringLiteral("c.txt")));
    EXPECT_EQ(install.Names(), (QStringList{"a.txt", "b.txt", "c.txt"}));
}

TEST(TextFile, AReplacedFileKeepsItsPermissionsAndTheLinkToIt)
{
    TempInstall install;
    install.Write(QStringLiteral("shared/RSPort.cfg"), "1,9600\r\n");
    const QString real = install.PathOf(QStringLiteral("shared/RSPort.cfg"));
    // The user bits are masked out in the check below because Qt sets them from the current user's
    // own access, while the owner and group bits are the mode that was set.
    const QFileDevice::Permissions mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(real, mode));
    // RSPort.cfg is a link to the real file in shared, and the write goes through that link.
    ASSERT_TRUE(QFile::link(real, install.PathOf(QStringLiteral("RSPort.cfg"))));
    ASSERT_TRUE(TextFile::WriteLines(install.PathOf(QStringLiteral("RSPort.cfg")), {"5,19200"}).ok);
    // The link must stay a link, the new content must land in the real file, its mode must be
    // unchanged, and no hidden file may remain in shared.
    EXPECT_TRUE(QFileInfo(install.PathOf(QStringLiteral("RSPort.cfg"))).isSymLink());
    EXPECT_EQ(install.Read(QStringLiteral("shared/RSPort.cfg")), QByteArray("5,19200\r\n"));
    EXPECT_EQ(QFile::permissions(real) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), mode);
    EXPECT_EQ(install.Names(QStringLiteral("shared")), QStringList{"RSPort.cfg"});
}

// A single file written (a status table, a trend file, the port settings) and the process killed
// at each of the write's file calls: the next write of that file leaves no hidden file beside it,
// nor beside the file a link leads to; while a journal is in the folder, they stay for its repair.
TEST(TextFile, TheHiddenFilesOfAWriteCutShortGoWithTheNextWriteOfThatFile)
{
    for (const bool linked : {false, true}) {
        bool ended = false;
        // Run returns false once the write ends before the given call is reached, so the loop
        // stops after trying a kill at every file call the write makes.
        for (int call = 1; !ended; ++call) {
            SCOPED_TRACE(testing::Message() << (linked ? "through a link, " : "") << "killed at file call " << call);
            TempInstall install;
            install.Write(QStringLiteral("shared/t.tbl"), "old");
            install.Write(QStringLiteral("t/other.tbl"), "other");
            const QString path = install.PathOf(QStringLiteral("t/t.tbl"));
            // In the linked run, t/t.tbl is a relative link to shared/t.tbl, so leftovers may lie
            // beside the file the link leads to.
            if (linked)
                ASSERT_TRUE(QFile::link(QStringLiteral("../shared/t.tbl"), path));
            else
                install.Write(QStringLiteral("t/t.tbl"), "old");
            ended = !KilledAtFileCall::Run(call, [&path] { (void)TextFile::WriteBytes(path, "new"); });
            // Another file is written in the same folder first; its write must not remove t.tbl's
            // leftovers, which "left" records.
            ASSERT_TRUE(TextFile::WriteBytes(install.PathOf(QStringLiteral("t/other.tbl")), "other").ok);
            const QStringList left = install.Names(QStringLiteral("t")) + install.Names(QStringLiteral("shared"));
            ASSERT_TRUE(TextFile::WriteBytes(path, "newer").ok);
            EXPECT_EQ(install.Read(QStringLiteral("t/t.tbl")), QByteArray("newer"));
            EXPECT_EQ(install.Names(QStringLiteral("t")), (QStringList{"other.tbl", "t.tbl"}));
            EXPECT_EQ(install.Names(QStringLiteral("shared")), QStringList{"t.tbl"});
            // A kill at the second file call leaves exactly one hidden file named after t.tbl,
            // still there after other.tbl was written.
            if (call == 2) {
                EXPECT_EQ(left.filter(QStringLiteral(".t.tbl.")).size(), 1)
                    << left.join(QLatin1Char(' ')).toStdString();
            }
        }
    }
    TempInstall install;
    install.Write(QStringLiteral("t/t.tbl"), "old");
    const QString path = install.PathOf(QStringLiteral("t/t.tbl"));
    // With a journal file in the folder, the next write keeps the leftover for its repair: t.tbl,
    // the journal and the leftover make three names.
    ASSERT_TRUE(KilledAtFileCall::Run(2, [&path] { (void)TextFile::WriteBytes(path, "new"); }));
    install.Write(QStringLiteral("t/.t.KPF.0123456789abcdef.journal"), "");
    ASSERT_TRUE(TextFile::WriteBytes(path, "newer").ok);
    EXPECT_EQ(install.Names(QStringLiteral("t")).size(), 3)
        << install.Names(QStringLiteral("t")).join(QLatin1Char(' ')).toStdString();
}

TEST(TextFile, ReadHeadReadsOnlyTheBeginning)
{
    TempInstall install;
    install.Write(QStringLiteral("big.txt"), QByteArray(100000, 'a'));
    QByteArray head;
    // Only the 16 bytes asked for are read out of 100000, and a missing file is reported as not
    // ok.
    ASSERT_TRUE(TextFile::ReadHead(install.PathOf(QStringLiteral("big.txt")), 16, &head).ok);
    EXPECT_EQ(head, QByteArray(16, 'a'));
    EXPECT_FALSE(TextFile::ReadHead(install.PathOf(QStringLiteral("none.txt")), 16, &head).ok);
}

TEST(InstallFolder, FindsNamesWhateverTheirCase)
{
    TempInstall install;
    install.Write(QStringLiteral("support/FaultErrCodes.TXT"), "x");
    const InstallFolder& folder = install.Folder();
    // Each part of the path is matched without regard to case, and a backslash also works as a
    // separator.
    EXPECT_EQ(folder.Path(QStringLiteral("Support\\faulterrcodes.txt")),
              install.PathOf(QStringLiteral("support/FaultErrCodes.TXT")));
    // Names that do not exist keep the spelling asked for.
    EXPECT_EQ(folder.Path(QStringLiteral("Support/RSPort.cfg")), install.PathOf(QStringLiteral("support/RSPort.cfg")));
    EXPECT_EQ(folder.Path(QStringLiteral("Help/x.hlp")), install.PathOf(QStringLiteral("Help/x.hlp")));
}

TEST(InstallFolder, OfSeveralSpellingsTheFirstInCharacterOrderWinsWhateverWasAsked)
{
    TempInstall install;
    install.Write(QStringLiteral("prog/Press.kpf"), "E");
    install.Write(QStringLiteral("prog/Press.KPF"), "8");
    install.Write(QStringLiteral("prog/press.KPF"), "4");
    install.Write(QStringLiteral("support/x.cfg"), "");
    install.Write(QStringLiteral("Support/y.cfg"), "");
    const InstallFolder& folder = install.Folder();
    // In character order, upper case comes before lower case: "Press.KPF" sorts before "Press.kpf"
    // and "press.KPF", so every spelling asked for resolves to Press.KPF.
    for (const char* asked : {"prog/Press.kpf", "prog/Press.KPF", "PROG/press.kpf", "prog/pRESS.Kpf"})
        EXPECT_EQ(folder.Path(QString::fromLatin1(asked)), install.PathOf(QStringLiteral("prog/Press.KPF"))) << asked;
    // "Support" sorts before "support", so that folder is taken.
    for (const char* asked : {"support/y.cfg", "SUPPORT/Y.CFG"})
        EXPECT_EQ(folder.Path(QString::fromLatin1(asked)), install.PathOf(QStringLiteral("Support/y.cfg"))) << asked;
    // One folder stands for both spellings: a file that only the other one holds is not found.
    EXPECT_EQ(folder.Path(QStringLiteral("support/x.cfg")), install.PathOf(QStringLiteral("Support/x.cfg")));
}

TEST(InstallFolder, PortNumbersMapToDevices)
{
    TempInstall install;
    // Without a link, port n maps to /dev/ttyS(n-1): 1 gives ttyS0 and 12 gives ttyS11.
    EXPECT_EQ(install.Folder().DeviceForPort(1), QStringLiteral("/dev/ttyS0"));
    EXPECT_EQ(install.Folder().DeviceForPort(12), QStringLiteral("/dev/ttyS11"));
    install.Write(QStringLiteral("support/.keep"), "");
    // A link named COM3 in support replaces the default device for port 3 with the link's target.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/pts/99"), install.PathOf(QStringLiteral("support/COM3"))));
    EXPECT_EQ(install.Folder().DeviceForPort(3), QStringLiteral("/dev/pts/99"));
}

TEST(MessageBoxText, ShowsLineBreaksAndNoControlCharacters)
{
    // CR and CR LF become LF, NUL and BEL are dropped, and markup stays as it is.
    EXPECT_EQ(QtMessageBoxes::DisplayText(QStringLiteral("a\rb\r\nc\nd")), QStringLiteral("a\nb\nc\nd"));
    EXPECT_EQ(QtMessageBoxes::DisplayText(QString::fromLatin1("x\0y\x07z", 5)), QStringLiteral("xyz"));
    EXPECT_EQ(QtMessageBoxes::DisplayText(QStringLiteral("<b>bold</b>")), QStringLiteral("<b>bold</b>"));
}

TEST(PlainText, ControlCharactersGoUnlessKept)
{
    // Without a second argument every control character goes, CR and LF included; the second
    // argument lists the ones to keep, so "\n" stays while tab and CR go.
    EXPECT_EQ(PlainText::WithoutControls(QString::fromLatin1("a\0b\x07" "c\r\n", 7)), QStringLiteral("abc"));
    EXPECT_EQ(PlainText::WithoutControls(QStringLiteral("a\nb\tc\r"), QStringLiteral("\n")), QStringLiteral("a\nbc"));
    EXPECT_TRUE(PlainText::HasControls(QStringLiteral("a\x01")));
    // Backslashes, blanks and é are not control characters.
    EXPECT_FALSE(PlainText::HasControls(QStringLiteral("C:\\Work\\Press.kpf \u00e9")));
}

}  // namespace
