// The target-board window's tables: layouts by board model, the identity on disk, codes and
// their texts, corrective actions and set-up entries.
#include "monitor/codetextfile.h"
#include "monitor/correctiveaction.h"
#include "monitor/targetboardfirstpass.h"
#include "monitor/targetboardregisters.h"
#include "platform/errorbox.h"
#include "tests/monitor/targetboardfixture.h"

#include <QDateTime>
#include <QFile>

namespace {

using R = TargetBoardRegisters;

// Each case writes a project naming a board model by one code character, or writes none, then
// opens the window and checks which controls it shows and enables. The table maps '2' to K7368
// with the co-CPU slot label, '6' to K7364 with the clock, 'A' to N6663 with the clock and a
// second network address, '1' to K7363 with neither, and no project to "-".
TEST_F(TargetBoardTest, LayoutByBoardModel)
{
    const struct {
        char code;  // 0: no project file
        bool coCpuSlot;
        bool clock;
        bool address2;
        const char* model;
    } cases[] = {
        {'2', true, false, false, "K7368"},  {'6', false, true, false, "K7364"}, {'A', false, true, true, "N6663"},
        {'1', false, false, false, "K7363"}, {0, false, false, false, "-"},
    };
    for (const auto& c : cases) {
        // The last case opens this path without writing it, so the file a previous case left must
        // be gone first.
        QFile::remove(install.PathOf(QStringLiteral("p/Press.kpf")));
        const QString project = c.code ? Program(c.code) : install.PathOf(QStringLiteral("p/Press.kpf"));
        OpenFor(project);
        const TargetBoardView& v = View();
        SCOPED_TRACE(c.model);
        // No board model shows the go-online button.
        EXPECT_FALSE(v.cmdGoOnline.visible);
        EXPECT_EQ(v.lblTargetBoard[2].visible, c.coCpuSlot);
        EXPECT_TRUE(v.lblSetupDesc[0].visible);
        EXPECT_EQ(v.lblSetupDesc[1].visible, c.address2);
        EXPECT_EQ(v.txtSetup[1].visible, c.address2);
        EXPECT_EQ(v.updSetup[1].visible, c.address2);
        // A shown second address starts empty, unlike the clock fields, which show "-".
        if (c.address2) {
            EXPECT_EQ(v.txtSetup[1].text, QString());
        }
        // Fields below kHour are the network addresses checked above. From kHour up to
        // kSetupFields every field shows "-", and its text, caption and spinner are enabled only
        // for a model with a clock.
        for (int i = R::kHour; i < R::kSetupFields; ++i) {
            EXPECT_EQ(v.txtSetup[i].text, QStringLiteral("-"));
            EXPECT_EQ(v.txtSetup[i].enabled, c.clock);
            EXPECT_EQ(v.lblSetupDesc[i].enabled, c.clock);
            EXPECT_EQ(v.updSetup[i].enabled, c.clock);
        }
        for (const ControlState* s : {&v.lblTargetBoardTime, &v.lblTargetBoardDate, &v.cmdSetToCurrTime,
                                      &v.cmdSetToCurrDate})
            EXPECT_EQ(s->enabled, c.clock);
        // Label 3 holds the board model, or "-" when there is no project file.
        EXPECT_EQ(v.lblRevIdentOnDisk[3].text, QString::fromLatin1(c.model));
    }
}

// The name is the revision line's first field up to its last four characters. These are two digit
// pairs: the first gives the checksum and the second the revision, so "ABCDEFGH0102" gives
// checksum 1 and revision 2. Characters above '9' count on from 10, so "?:" reads 15*16+10=250.
// Label 4 shows a date only when there is a code file and a usable revision line.
TEST_F(TargetBoardTest, IdentityOnDiskFromTheRevisionFile)
{
    const struct {
        const char* label;
        QByteArray revision;  // null: no file
        // Whether a code file is written beside the revision file.
        bool code;
        const char* name;
        const char* revisionText;
        const char* checksumText;
        bool dated;
    } cases[] = {
        {"letters", "ABCDEFGH?:1;\r\n", true, "ABCDEFGH", "27", "250", true},
        {"no code file", "ABCDEFGH0102\r\n", false, "ABCDEFGH", "2", "1", false},
        {"zero padding", QByteArray("ABC\0\0\0\0\0" "0:00\r\n", 14), true, "ABC", "0", "10", true},
        {"first field only", "  PUMP0001,whatever\r\n", true, "PUMP", "1", "0", true},
        {"missing", QByteArray(), true, "-", "0", "0", false},
        {"empty", QByteArray(""), true, "-", "0", "0", false},
        {"exactly the digits", "FFFF", true, "", "255", "255", true},
        {"not MarkHex", "NAMEzz!!", true, "NAME", "0", "0", true},
        {"binary", QByteArray("\x01\xFE\x7FNAME0102", 11), true, "\xFE" "NAME", "2", "1", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Both files are removed, so a case that writes neither cannot see one left by the case
        // before.
        QFile::remove(install.PathOf(QStringLiteral("p/Press.rev")));
        QFile::remove(install.PathOf(QStringLiteral("p/Press.hex")));
        OpenFor(Program('2', c.revision, c.code));
        EXPECT_EQ(View().lblRevIdentOnDisk[0].text, QString::fromLatin1(c.name));
        EXPECT_EQ(View().lblRevIdentOnDisk[1].text, QString::fromLatin1(c.revisionText));
        EXPECT_EQ(View().lblRevIdentOnDisk[2].text, QString::fromLatin1(c.checksumText));
        // Label 4 is "-" when undated, and otherwise holds some date text.
        EXPECT_EQ(View().lblRevIdentOnDisk[4].text != QStringLiteral("-"), c.dated);
    }
    // The name is kept as the file has it; only the label drops the zero bytes.
    QFile::remove(install.PathOf(QStringLiteral("p/Press.rev")));
    // With "0102", two zero bytes follow "AB" in the name.
    OpenFor(Program('2', QByteArray("AB\0\0" "0102", 8)));
    EXPECT_EQ(monitor.State().disk.name, QString::fromLatin1("AB\0\0", 4));
}

// The three files are written under differing cases and the project is opened by its lower-case
// path, so each must be found without regard to case. The code file gets a known modification
// time, and label 4 must show it.
TEST_F(TargetBoardTest, FilesOfTheProgramAreFoundWhateverTheirCase)
{
    install.Write(QStringLiteral("p/PRESS.KPF"), "6\r\n");
    install.Write(QStringLiteral("p/press.Rev"), "MIXER0102\r\n");
    install.Write(QStringLiteral("p/PrEsS.HEX"), ":00000001FF\r\n");
    QFile hex(install.PathOf(QStringLiteral("p/PrEsS.HEX")));
    // The modification time can only be set on an open file.
    ASSERT_TRUE(hex.open(QIODevice::ReadWrite));
    const QDateTime when(QDate(2026, 3, 7), QTime(9, 5, 3));
    ASSERT_TRUE(hex.setFileTime(when, QFileDevice::FileModificationTime));
    hex.close();
    OpenFor(install.PathOf(QStringLiteral("p/press.kpf")));
    EXPECT_EQ(View().lblRevIdentOnDisk[0].text, QStringLiteral("MIXER"));
    EXPECT_EQ(View().lblRevIdentOnDisk[3].text, QStringLiteral("K7364"));
    EXPECT_EQ(View().lblRevIdentOnDisk[4].text, DiskIdent::GeneralDate(when));
    // The hour may or may not be zero-padded, depending on the date format.
    EXPECT_TRUE(View().lblRevIdentOnDisk[4].text.contains(QStringLiteral("05:03"))
                || View().lblRevIdentOnDisk[4].text.contains(QStringLiteral("5:03")));
}

// A second opening of a project that does not exist must reset every identity label and the co-CPU
// slot label. Nothing from the first program may be left.
TEST_F(TargetBoardTest, EachOpeningForgetsTheProgramShownBefore)
{
    OpenFor(Program('2', "ABCDEFGH0102\r\n", true));
    ASSERT_EQ(View().lblRevIdentOnDisk[0].text, QStringLiteral("ABCDEFGH"));
    OpenFor(install.PathOf(QStringLiteral("q/Gone.kpf")));
    EXPECT_EQ(View().lblRevIdentOnDisk[0].text, QStringLiteral("-"));
    EXPECT_EQ(View().lblRevIdentOnDisk[1].text, QStringLiteral("0"));
    EXPECT_EQ(View().lblRevIdentOnDisk[2].text, QStringLiteral("0"));
    EXPECT_EQ(View().lblRevIdentOnDisk[3].text, QStringLiteral("-"));
    EXPECT_EQ(View().lblRevIdentOnDisk[4].text, QStringLiteral("-"));
    EXPECT_FALSE(View().lblTargetBoard[2].visible);
    EXPECT_NE(monitor.State().mBoardType, 50);
}

// A revision line shorter than a name plus four digits, empty, or with an empty first field fails
// the opening with error 5. The error box then shows that number and its text.
TEST_F(TargetBoardTest, RevisionFilesTooShortFailTheOpening)
{
    for (const QByteArray& content : {QByteArray("AB1\r\n"), QByteArray("\r\n"), QByteArray(",0102\r\n")}) {
        const FileResult opened = monitor.Open(Program('2', content));
        EXPECT_FALSE(opened.ok) << content.toStdString();
        EXPECT_EQ(opened.errorNumber, 5);
        EXPECT_EQ(ErrorBox::Text(opened.errorNumber, opened.description),
                  QStringLiteral("Error Number = 5\r\n\r\nInvalid procedure call or argument"));
    }
}

// The revision file exists but is made unreadable, so the opening must fail with a description of
// the error.
TEST_F(TargetBoardTest, UnreadableRevisionFileFailsTheOpening)
{
    const QString project = Program('2', "ABCDEFGH0102\r\n");
    QFile::setPermissions(install.PathOf(QStringLiteral("p/Press.rev")), QFileDevice::Permissions());
    // Some users can still read a file after every permission is removed; the test cannot hold for
    // them.
    if (QFile(install.PathOf(QStringLiteral("p/Press.rev"))).open(QIODevice::ReadOnly))
        GTEST_SKIP() << "permissions do not hold for this user";
    const FileResult opened = monitor.Open(project);
    EXPECT_FALSE(opened.ok);
    EXPECT_FALSE(opened.description.isEmpty());
}

// A missing value gives "42". Any other value is written as two upper-case hex digits,
// zero-padded, so "26" gives "1A" and "5" gives "05".
TEST(TargetBoardCodes, CodeTexts)
{
    EXPECT_EQ(TargetBoardFirstPass::CodeText(std::nullopt), QStringLiteral("42"));
    const struct {
        const char* value;
        const char* code;
    } cases[] = {{"0", "00"}, {"26", "1A"}, {"10", "0A"}, {"255", "FF"}, {"5", "05"}};
    for (const auto& c : cases)
        EXPECT_EQ(TargetBoardFirstPass::CodeText(QString::fromLatin1(c.value)), QString::fromLatin1(c.code));
}

// Codes 0 and below give "None". Codes 1 to 63 give the co-CPU text. Within 64 to 122, 66 gives
// the cable text, 69 the sfunc09 text and 92 and 93 the invalid-program text, while the rest of
// that range gives the generic text. Codes 123 and above give "None".
TEST(TargetBoardCodes, CorrectiveActionByLastFault)
{
    const QString none = QStringLiteral("None");
    const QString coCpu = QStringLiteral(
        "Replace CO-CPU board at \"CO-CPU Slot\" and try again.  If fault persists, peplace K7368 processor board "
        "and try again.  If fault persists, verify proper use of \"sfunc05/06/12\" in user program.");
    const QString cable = QStringLiteral(
        "Verify connection of cable between computer \"COM\" port and target board \"PROG PORT\".  Verify cable "
        "wiring and connectors.  If fault persists, replace target board and/or try a different computer.");
    const QString sfunc09 = QStringLiteral(
        "User program executed an sfunc09() system fault function call.  See User program for details on source of "
        "fault and corrective action.");
    const QString invalid = QStringLiteral(
        "Program is invalid.  Re-dump program to target board.  If fault persists, verify cable connections between "
        "computer and target board.  If fault persists, replace target board.");
    const QString generic = QStringLiteral(
        "Reset fault and try again.  If fault persists, replace target board and try again.  See Tavlin Manual for "
        "more details.");
    const struct {
        qint64 code;
        // The cases hold references to the strings above, which outlive the loop.
        const QString& text;
    } cases[] = {
        {-1, none},     {0, none},     {1, coCpu},    {63, coCpu},   {64, generic},  {65, generic},
        {66, cable},    {67, generic}, {68, generic}, {69, sfunc09}, {70, generic},  {80, generic},
        {91, generic},  {92, invalid}, {93, invalid}, {94, generic}, {122, generic}, {123, none},
        {200, none},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CorrectiveAction::Text(c.code), c.text) << c.code;
}

// Only whole decimal numbers inside the field's range are accepted. Blanks around the number and a
// leading '+' are allowed. Fractions, exponents, hex, signs below zero, "-" and text too large for
// any integer are refused. Network address 1 takes 1 to 32, the hour 0 to 23 and the month 1 to
// 12.
TEST(TargetBoardCodes, SetupEntriesAreWholeNumbersInTheFieldsRange)
{
    const struct {
        int field;
        const char* text;
        int value;  // -1: refused
    } cases[] = {
        {R::kNetworkAddress1, "7", 7},   {R::kNetworkAddress1, "33", -1},  {R::kNetworkAddress1, "0", -1},
        {R::kNetworkAddress1, "1", 1},   {R::kNetworkAddress1, "32", 32},  {R::kHour, "5.5", -1},
        {R::kHour, "5.", -1},            {R::kHour, " 5 ", 5},             {R::kHour, "+5", 5},
        {R::kHour, "-1", -1},            {R::kHour, "24", -1},             {R::kHour, "1e1", -1},
        {R::kHour, "abc", -1},           {R::kHour, "", -1},               {R::kHour, "-", -1},
        {R::kHour, "99999999999999999999", -1},                            {R::kMinute, "59", 59},
        {R::kMonth, "0", -1},            {R::kMonth, "12", 12},            {R::kDay, "31", 31},
        {R::kYear, "99", 99},            {R::kYear, "0x10", -1},
    };
    for (const auto& c : cases) {
        const std::optional<int> value = R::SetupValue(c.field, QString::fromLatin1(c.text));
        EXPECT_EQ(value.value_or(-1), c.value) << c.field << " " << c.text;
    }
}

// The field shows the value's last two digits, zero-padded: "123" gives "23" and "5" gives "05".
TEST(TargetBoardCodes, SetupFieldsShowTheLastTwoDigits)
{
    const struct {
        const char* value;
        const char* text;
    } cases[] = {{"5", "05"}, {"0", "00"}, {"23", "23"}, {"123", "23"}, {"255", "55"}};
    for (const auto& c : cases)
        EXPECT_EQ(R::SetupText(QString::fromLatin1(c.value)), QString::fromLatin1(c.text));
}

// There are eight register addresses in set-up field order. A refusal's title is "Set-up" followed
// directly by the field's caption, with no space.
TEST(TargetBoardCodes, RegistersAndCaptions)
{
    EXPECT_EQ(R::SetupAddresses(), QStringList({"B8180", "B8191", "B43012", "B43010", "B43008", "B43016",
                                                "B43015", "B43017"}));
    EXPECT_EQ(R::RefusalTitle(R::kNetworkAddress1), QStringLiteral("Set-upCurrent Network Address 1:"));
    EXPECT_EQ(R::RefusalTitle(R::kYear), QStringLiteral("Set-upYr."));
}

// The file is read as a stream of comma-separated fields taken two at a time, code then
// description. Line ends only separate fields, so "1A\r\nSplit" forms one record. Codes match in
// either case, quotes and blanks around fields are dropped, and the last matching record wins. An
// odd number of fields fails with error 62, and even an earlier match is then reported as not
// found.
TEST_F(TargetBoardTest, CodeTextFilesLastMatchingRecordWins)
{
    const struct {
        const char* label;
        QByteArray content;
        const char* code;
        bool ok;
        bool found;
        QByteArray description;
    } cases[] = {
        {"second record wins", "1A,First\r\n1B,Other\r\n1A,Second\r\n", "1A", true, true, "Second"},
        {"either case", "0a,Low Air\r\n", "0A", true, true, "Low Air"},
        {"quoted comma", "05,\"Hot, very hot\"\r\n", "05", true, true, "Hot, very hot"},
        {"blanks before fields", "   07 ,   Door open  \r\n", "07", true, true, "Door open"},
        {"one field a line", "1A\r\nSplit\r\n", "1A", true, true, "Split"},
        {"CR line ends", "01,One\r02,Two\r", "02", true, true, "Two"},
        {"empty description", "1A,\r\n1B,Next\r\n", "1B", true, true, "Next"},
        {"no match", "01,One\r\n", "02", true, false, ""},
        {"blank lines", "\r\n\r\n01,One\r\n\r\n", "01", true, true, "One"},
        {"NUL bytes", QByteArray("01,A\0B\r\n", 8), "01", true, true, QByteArray("A\0B", 3)},
        {"long line", "01," + QByteArray(200000, 'x') + "\r\n02,Short\r\n", "02", true, true, "Short"},
        {"odd field count", "01,One\r\n02\r\n", "01", false, false, ""},
        {"empty file", "", "01", true, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        install.Write(QStringLiteral("support/CommErrCodes.txt"), c.content);
        // The match is built fresh for each case, so found and description come only from this
        // case's file.
        CodeTextFile::Match match;
        const FileResult read =
            CodeTextFile::Find(install.PathOf(QStringLiteral("support/CommErrCodes.txt")), QString::fromLatin1(c.code),
                               &match);
        EXPECT_EQ(read.ok, c.ok);
        EXPECT_EQ(match.found, c.found);
        EXPECT_EQ(match.description, QString::fromLatin1(c.description));
        if (!c.ok) {
            EXPECT_EQ(ErrorBox::Text(read.errorNumber, read.description),
                      QStringLiteral("Error Number = 62\r\n\r\nInput past end of file"));
        }
    }
}

}  // namespace
