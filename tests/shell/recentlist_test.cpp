/*
 * Checks how the recent-programs list reads, updates, shows and writes its file. Each test fills a
 * RecentList through Update, where each call puts its path on top, so the newest path is passed
 * last. It then checks Entry, ItemVisible, ItemCaption or SeparatorVisible, or round-trips the
 * list through Save and Load in a TempInstall folder. Save reports through FileResult: an ok flag,
 * an errno value and a description whose end names the file or the entries it could not keep.
 */
#include "shell/recentlist.h"
#include "tests/support/tempinstall.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

// Path of the list relative to the TempInstall root; every test here reads and writes only this
// file.
const QString kList = QStringLiteral("support/RQ5817.dat");

// One load case: the file's raw bytes and the entries expected in order. A slot past the end of
// entries expects an empty string, because QStringList::value returns a default QString for an
// index out of range.
struct LoadCase {
    const char* name;
    QByteArray file;
    QStringList entries;
};

// Lets gtest print a failing case by its name instead of dumping the byte array.
void PrintTo(const LoadCase& c, std::ostream* os)
{
    *os << c.name;
}

class RecentListLoad : public ::testing::TestWithParam<LoadCase> {};

TEST_P(RecentListLoad, Entries)
{
    TempInstall install;
    install.Write(kList, GetParam().file);
    RecentList list;
    // Stale entries are added first, so a case whose file holds fewer lines shows whether Load
    // cleared the old entries rather than leaving them behind.
    for (const char* p : {"/stale/d.kpf", "/stale/c.kpf", "/stale/b.kpf", "/stale/a.kpf"})
        list.Update(QString::fromLatin1(p));
    list.Load(install.PathOf(kList));
    for (int i = 0; i < RecentList::kSize; ++i)
        EXPECT_EQ(list.Entry(i), GetParam().entries.value(i)) << i;
}

// Cases show that CR LF, LF or a lone CR ends a line and that leading blanks are dropped. An
// unquoted comma splits a line into two entries in consecutive slots. A leading quote keeps
// commas, the next lone quote ends the entry, and a doubled quote stands for one quote. A line
// with control bytes or 100000 characters reads as empty but keeps its slot, and each line decodes
// as UTF-8 when valid, else as Latin-1. In "binary", the length 16 keeps the NUL byte and stops
// before the final CR LF.
INSTANTIATE_TEST_SUITE_P(
    Shell, RecentListLoad,
    ::testing::Values(
        LoadCase{"four", "/a/one.kpf\r\n/a/two.kpf\r\n/a/three.kpf\r\n/a/four.kpf\r\n",
                 {"/a/one.kpf", "/a/two.kpf", "/a/three.kpf", "/a/four.kpf"}},
        LoadCase{"last_two_empty", "/a/one.kpf\r\n/a/two.kpf\r\n\r\n\r\n", {"/a/one.kpf", "/a/two.kpf"}},
        LoadCase{"comma_splits", "/a/x,y.kpf\r\n/a/two.kpf\r\n/a/3.kpf\r\n/a/4.kpf\r\n",
                 {"/a/x", "y.kpf", "/a/two.kpf", "/a/3.kpf"}},
        LoadCase{"quoted_comma", "\"/a/x,y.kpf\"\r\n/a/two.kpf\r\n", {"/a/x,y.kpf", "/a/two.kpf"}},
        LoadCase{"more_than_four", "1111.kpf\n2222.kpf\n3333.kpf\n4444.kpf\n5555.kpf\n",
                 {"1111.kpf", "2222.kpf", "3333.kpf", "4444.kpf"}},
        LoadCase{"cr_only_leading_blanks", "  /a/one.kpf\r/a/two.kpf\r", {"/a/one.kpf", "/a/two.kpf"}},
        LoadCase{"binary", QByteArray("\x01\x02\x00\xff\r\n/a/two.kpf\r\n", 16), {"", "/a/two.kpf"}},
        LoadCase{"very_long_line", QByteArray(100000, 'x') + "\r\n/a/two.kpf\r\n", {"", "/a/two.kpf"}},
        LoadCase{"empty", "", {}},
        // Older lists were written in Latin-1 and quoted without doubling; they read as before.
        LoadCase{"latin1", "/p/M\xfcller.kpf\r\n/p/\xc5ngel.kpf\r\n", {"/p/M\u00fcller.kpf", "/p/\u00c5ngel.kpf"}},
        LoadCase{"utf8", "/home/u/\xc5\x81\xc3\xb3" "d\xc5\xba/PUMP.KPF\r\n/p/\xe2\x82\xac.kpf\r\n",
                 {"/home/u/\u0141\u00f3d\u017a/PUMP.KPF", "/p/\u20ac.kpf"}},
        LoadCase{"latin1_and_utf8_lines", "/p/M\xfcller.kpf\r\n/p/M\xc3\xbcller.kpf\r\n",
                 {"/p/M\u00fcller.kpf", "/p/M\u00fcller.kpf"}},
        LoadCase{"quote_inside_unquoted", "/p/a \"b\".kpf\r\n/p/\"\"c.kpf\r\n", {"/p/a \"b\".kpf", "/p/\"\"c.kpf"}},
        LoadCase{"quoted_quote_ends_the_entry", "\"/p/x,y\"z.kpf\"\r\n/p/two.kpf\r\n", {"/p/x,y", "/p/two.kpf"}},
        LoadCase{"doubled_quotes", "\"/p/x,\"\"y\"\".kpf\"\r\n\"\"\"\"\r\n", {"/p/x,\"y\".kpf", "\""}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RecentList, MissingOrUnreadableFileGivesAnEmptyList)
{
    const struct {
        const char* name;
        bool folderInItsPlace;  // else no file at all
    } cases[] = {{"missing", false}, {"a folder where the file should be", true}};
    for (const auto& c : cases) {
        TempInstall install;
        if (c.folderInItsPlace)
            QDir().mkpath(install.PathOf(kList));
        // A list that held programs before: none of them may survive the load.
        RecentList list;
        for (const char* p : {"/p/d.kpf", "/p/c.kpf", "/p/b.kpf", "/p/a.kpf"})
            list.Update(QString::fromLatin1(p));
        // The file can't be read, either because it is missing or because a folder is in its
        // place, yet Load must still empty the list. No item and no separator may show afterwards.
        list.Load(install.PathOf(kList));
        for (int i = 0; i < RecentList::kSize; ++i) {
            EXPECT_TRUE(list.Entry(i).isEmpty()) << c.name << " " << i;
            EXPECT_FALSE(list.ItemVisible(i)) << c.name << " " << i;
        }
        EXPECT_FALSE(list.SeparatorVisible()) << c.name;
    }
}

TEST(RecentList, UpdateMovesTheCurrentProgramOnTop)
{
    RecentList list;
    for (const char* p : {"/p/d.kpf", "/p/c.kpf", "/p/b.kpf", "/p/a.kpf"})
        list.Update(QString::fromLatin1(p));
    ASSERT_EQ(list.Entry(0), QStringLiteral("/p/a.kpf"));

    // Update compares the path with the top entry case-insensitively. On a match the list keeps
    // its stored spelling, and nothing moves.
    list.Update(QStringLiteral("/P/A.KPF"));  // the same program in other letter case
    EXPECT_EQ(list.Entry(0), QStringLiteral("/p/a.kpf"));
    EXPECT_EQ(list.Entry(1), QStringLiteral("/p/b.kpf"));

    // Before this call the list is a, b, c, d. The new path is pushed on top and the rest shift
    // down, dropping d, which gives c, a, b, c. The caption is the 1-based slot after an
    // ampersand.
    list.Update(QStringLiteral("/p/c.kpf"));  // entry 2 moves on top and also stays lower down
    EXPECT_EQ(list.Entry(0), QStringLiteral("/p/c.kpf"));
    EXPECT_EQ(list.Entry(3), QStringLiteral("/p/c.kpf"));
    EXPECT_EQ(list.ItemCaption(0), QStringLiteral("&1 /p/c.kpf"));
}

TEST(RecentList, ItemsStandOnlyForEntriesLongerThanFourCharacters)
{
    RecentList list;
    // "a.kp" has exactly four characters, so its item stays hidden. With no visible item the
    // separator stays hidden too. A hidden slot still has the caption "&2 Recent File".
    list.Update(QStringLiteral("a.kp"));
    EXPECT_FALSE(list.ItemVisible(0));
    EXPECT_FALSE(list.SeparatorVisible());
    list.Update(QStringLiteral("/p/a.kpf"));
    EXPECT_TRUE(list.ItemVisible(0));
    EXPECT_FALSE(list.ItemVisible(1));
    EXPECT_EQ(list.ItemCaption(1), QStringLiteral("&2 Recent File"));
    EXPECT_TRUE(list.SeparatorVisible());
}

TEST(RecentList, SavedListReadsBackWholeAndMakesItsFolder)
{
    TempInstall install;
    RecentList list;
    list.Update(QStringLiteral("/p/x,\"y\".kpf"));
    list.Update(QStringLiteral("/home/u/\u0141\u00f3d\u017a/PUMP.KPF"));
    list.Update(QStringLiteral("/p/x,y.kpf"));
    list.Update(QStringLiteral("/p/plain.kpf"));
    // Expected output: newest first, one entry per CR LF line, in UTF-8. A path with a comma or a
    // quote is wrapped in quotes, with its inner quotes doubled; a plain path is written bare.
    ASSERT_TRUE(list.Save(install.PathOf(kList)).ok);
    // UTF-8, and quotes inside quotes doubled.
    EXPECT_EQ(install.Read(kList), QByteArray("/p/plain.kpf\r\n\"/p/x,y.kpf\"\r\n/home/u/\xc5\x81\xc3\xb3" "d\xc5\xba/PUMP.KPF\r\n"
                                              "\"/p/x,\"\"y\"\".kpf\"\r\n"));
    RecentList again;
    again.Load(install.PathOf(kList));
    for (int i = 0; i < RecentList::kSize; ++i)
        EXPECT_EQ(again.Entry(i), list.Entry(i)) << i;
}

TEST(RecentList, EveryPathReadsBackWholeInItsPlace)
{
    // Each path is awkward for the format: text outside Latin-1 or outside the 16-bit range,
    // commas, quotes at either end, a lone quote, or leading or trailing blanks. Each must still
    // read back unchanged.
    const char16_t* const paths[] = {
        u"/home/u/\u0141\u00f3d\u017a/PUMP.KPF",
        u"/p/\u20ac/PUMP.KPF",
        u"/p/\U0001F600.kpf",
        u"/p/M\u00fcller.kpf",
        u"/p/x,y.kpf",
        u"/p/\"x\".kpf",
        u"/p/x,\"y\".kpf",
        u"/p/\",\".kpf",
        u"\"/p/x.kpf\"",
        u"\"",
        u"  /p/x.kpf",
        u"/p/x.kpf  ",
        u" /p/\u0141, \"\u20ac\" ",
        u",",
    };
    for (const char16_t* p : paths) {
        const QString path = QString::fromUtf16(p);
        SCOPED_TRACE(path.toStdString());
        TempInstall install;
        // Between others, so that a path cut in two would push the later ones down.
        const QStringList entries{QStringLiteral("/p/one.kpf"), path, QStringLiteral("/p/three.kpf"),
                                  QStringLiteral("/p/four.kpf")};
        RecentList list;
        // Counting down from size - 1 to 0 updates the last entry first, so entries[0] ends on top
        // and Entry(i) matches entries[i]. With four entries, the calls go 3, 2, 1, 0.
        for (qsizetype i = entries.size(); i-- > 0;)
            list.Update(entries[i]);
        ASSERT_TRUE(list.Save(install.PathOf(kList)).ok);
        const QByteArray written = install.Read(kList);
        RecentList again;
        again.Load(install.PathOf(kList));
        for (int i = 0; i < RecentList::kSize; ++i)
            EXPECT_EQ(again.Entry(i), entries[i]) << i;
        // Saved again, the list is the same file.
        ASSERT_TRUE(again.Save(install.PathOf(kList)).ok);
        EXPECT_EQ(install.Read(kList), written);
    }
}

TEST(RecentList, APathTheListCannotHoldIsReportedAndTheOthersKeepTheirPlaces)
{
    const struct {
        const char* name;
        QString path;
    } cases[] = {
        {"line break", QStringLiteral("/p/a\nb.kpf")},
        {"carriage return", QStringLiteral("/p/a\rb.kpf")},
        {"control character", QStringLiteral("/p/a\x01" "b.kpf")},
        {"tab", QStringLiteral("\t/p/x.kpf")},
        {"half a character pair", QStringLiteral("/p/a") + QChar(0xD800) + QStringLiteral(".kpf")},
        {"longer than any path", QStringLiteral("/p/") + QString(5000, QLatin1Char('x'))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempInstall install;
        RecentList list;
        // Updated oldest first, so the path under test lands at index 1, between good entries.
        for (const QString& p : {QStringLiteral("/p/four.kpf"), QStringLiteral("/p/three.kpf"), c.path,
                                 QStringLiteral("/p/one.kpf")})
            list.Update(p);
        const FileResult result = list.Save(install.PathOf(kList));
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.errorNumber, EINVAL);
        EXPECT_TRUE(result.description.endsWith(c.path));
        // The path that can't be kept is written as a blank line, so the entries after it keep
        // their slots. Save still writes the file but returns EINVAL, with that path at the end of
        // the description.
        EXPECT_EQ(install.Read(kList), QByteArray("/p/one.kpf\r\n\r\n/p/three.kpf\r\n/p/four.kpf\r\n"));
    }
}

TEST(RecentList, AFailedSaveNamesEveryPathItCouldNotKeep)
{
    const QString lineBreak = QStringLiteral("/p/a\nb.kpf");
    const QString control = QStringLiteral("/p/c\x01" "d.kpf");
    const struct {
        const char* name;
        bool fileInTheWay;  // a folder where the list's file should be
        QStringList entries;
        int errorNumber;
        bool namesTheFile;
        QStringList named;  // the entries the failure names, in their order
        QByteArray written;
    } cases[] = {
        {"two entries", false, {QStringLiteral("/p/one.kpf"), lineBreak, QStringLiteral("/p/three.kpf"), control},
         EINVAL, false, {lineBreak, control}, "/p/one.kpf\r\n\r\n/p/three.kpf\r\n\r\n"},
        {"no file", true, {QStringLiteral("/p/new.kpf")}, EISDIR, true, {}, ""},
        {"no file and an entry", true, {lineBreak, QStringLiteral("/p/two.kpf")}, EISDIR, true, {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempInstall install;
        if (c.fileInTheWay)
            QDir().mkpath(install.PathOf(kList));
        RecentList list;
        for (qsizetype i = c.entries.size(); i-- > 0;)
            list.Update(c.entries[i]);
        const FileResult result = list.Save(install.PathOf(kList));
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.errorNumber, c.errorNumber);
        // When a folder blocks the file, the failure is EISDIR and the description ends with the
        // list's path. Otherwise it ends with every rejected entry, joined by ", " in list order,
        // and the file is still written with blank lines in their places.
        const QString named = c.namesTheFile ? install.PathOf(kList) : c.named.join(QStringLiteral(", "));
        EXPECT_TRUE(result.description.endsWith(QStringLiteral(": ") + named)) << result.description.toStdString();
        if (!c.fileInTheWay) {
            EXPECT_EQ(install.Read(kList), c.written);
        }
    }
}

}  // namespace
