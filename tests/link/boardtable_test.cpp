// Board codes, address rules and the number conversions.
#include "link/boardaddress.h"
#include "link/boardtable.h"
#include "link/commsettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <limits>
#include <set>

namespace {

TEST(BoardTable, EveryBoardCode)
{
    const struct {
        int code;
        const char* name;
        const char* index;
        bool pls;
    } cases[] = {
        {49, "K7363", "1", false},       {50, "K7368", "1", false},       {51, "K7361", "?", false},
        {52, "K7386", "2", false},       {53, "K7388", "3", false},       {54, "K7364", "D", false},
        {55, "K7316", "", true},         {56, "K7381", "F", false},       {57, "Not Defined", "", false},
        {58, "R6363", "@", false},       {59, "R6366", "A", false},       {60, "R6368", "B", false},
        {61, "R6383(PLC)", "C", false},  {62, "R6383(PLS)", "", true},    {63, "R6313", "", true},
        {64, "R6316", "", true},         {65, "N6663", "E", false},       {66, "R6386(PLC)", "", false},
        {67, "R6386(PLS)", "", true},    {68, "R6933(PLC)", "G", false},  {69, "R6933(PLS)", "", true},
        // Outside the table: the character, or its number where it cannot be shown.
        {90, "Z Is Not Defined.", "", false},
        {48, "0 Is Not Defined.", "", false},
        {70, "F Is Not Defined.", "", false},
        {255, "\xff Is Not Defined.", "", false},
        {0, "Code 0 Is Not Defined.", "", false},
        {10, "Code 10 Is Not Defined.", "", false},
        {32, "Code 32 Is Not Defined.", "", false},
        {127, "Code 127 Is Not Defined.", "", false},
        {300, "Code 300 Is Not Defined.", "", false},
        {-1, "Code -1 Is Not Defined.", "", false},
        {-32768, "Code -32768 Is Not Defined.", "", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BoardTable::TargetboardName(c.code), QString::fromLatin1(c.name)) << c.code;
        EXPECT_EQ(BoardTable::LCFBoardIndex(c.code), QString::fromLatin1(c.index)) << c.code;
        EXPECT_EQ(BoardTable::IsPLS(c.code), c.pls) << c.code;
    }
}

TEST(BoardTable, RulesByCode)
{
    std::set<int> pls;
    for (int code = -300; code <= 300; ++code) {
        if (BoardTable::IsPLS(code))
            pls.insert(code);
        EXPECT_EQ(BoardTable::IsDefined(code), code >= 49 && code <= 69 && code != 57) << code;
    }
    EXPECT_EQ(pls, (std::set<int>{55, 62, 63, 64, 67, 69}));

    using Rule = BoardTable::DownloadRule;
    EXPECT_EQ(BoardTable::DownloadRuleOf(49), Rule::Incompatible);
    EXPECT_EQ(BoardTable::DownloadRuleOf(57), Rule::Incompatible);
    EXPECT_EQ(BoardTable::DownloadRuleOf(0), Rule::Incompatible);
    EXPECT_EQ(BoardTable::DownloadRuleOf(66), Rule::Revision);
    EXPECT_EQ(BoardTable::DownloadRuleOf(68), Rule::Revision);
    EXPECT_EQ(BoardTable::DownloadRuleOf(56), Rule::RevisionAndConfiguration);
    EXPECT_EQ(BoardTable::DownloadRuleOf(65), Rule::RevisionAndConfiguration);
    EXPECT_EQ(BoardTable::DownloadRuleOf(69), Rule::PLS);

    const auto window = [](int code) {
        const BoardTable::DataWindow w = BoardTable::DataWindowOf(code);
        return std::vector<int>{w.first, w.last, w.standardFirst, w.standardLast};
    };
    EXPECT_EQ(window(50), (std::vector<int>{0, 8175, 32, 8175}));
    EXPECT_EQ(window(68), (std::vector<int>{0, 7167, 32, 7167}));
    EXPECT_EQ(window(49), (std::vector<int>{70, 219, 70, 219}));
    EXPECT_EQ(window(-7), (std::vector<int>{70, 219, 70, 219}));
}

TEST(BoardTable, ImageDownloadsSkipTheSameSpanOnBothLargeBoards)
{
    // The addresses of each window that an image download leaves alone.
    const struct {
        int code;
        int skipFirst;  // -1: none
        int skipLast;
    } cases[] = {{50, 156, 511}, {68, 156, 511}, {49, -1, -1}, {69, -1, -1}, {0, -1, -1}, {300, -1, -1}};
    for (const auto& c : cases) {
        const BoardTable::DataWindow w = BoardTable::DataWindowOf(c.code);
        std::vector<int> skipped;
        for (int address = w.first; address <= w.last; ++address) {
            if (w.DownloadSkips(address))
                skipped.push_back(address);
        }
        EXPECT_EQ(skipped.empty() ? -1 : skipped.front(), c.skipFirst) << c.code;
        EXPECT_EQ(skipped.empty() ? -1 : skipped.back(), c.skipLast) << c.code;
        EXPECT_EQ(skipped.size(), skipped.empty() ? 0u : static_cast<size_t>(c.skipLast - c.skipFirst + 1)) << c.code;
    }
}

TEST(BoardTable, NewProgramBoardsAndTheirTools)
{
    const struct {
        int code;
        const char* text;
        const char* folder;
        const char* program;
        bool takesIndex;
        const char* index;
    } rows[] = {
        {50, "K7368", "LUMO", "vunta.exe", true, "1"},        {51, "K7361", "KAPA", "vunta1.exe", true, "?"},
        {54, "K7364", "KAPA", "vunta1.exe", true, "D"},       {55, "K7316", "ZEFI", "torvik.exe", false, ""},
        {56, "K7381", "KAPA", "vunta1.exe", true, "F"},       {58, "R6363", "KAPA", "vunta1.exe", true, "@"},
        {59, "R6366", "KAPA", "vunta1.exe", true, "A"},       {60, "R6368", "KAPA", "vunta1.exe", true, "B"},
        {61, "R6383(PLC)", "KAPA", "vunta1.exe", true, "C"},  {62, "R6383(PLS)", "ZEFI", "torvik.exe", false, ""},
        {63, "R6313", "ZEFI", "torvik.exe", false, ""},       {64, "R6316", "ZEFI", "torvik.exe", false, ""},
        {65, "N6663", "KAPA", "vunta1.exe", true, "E"},       {66, "R6386(PLC)", "KAPA", "vunta1.exe", true, ""},
        {67, "R6386(PLS)", "ZEFI", "torvik.exe", false, ""},  {68, "R6933(PLC)", "LUMO", "vunta.exe", true, "G"},
        {69, "R6933(PLS)", "ZEFI", "torvik45.exe", false, ""},
    };
    const QList<BoardTable::NewProgramBoard>& boards = BoardTable::NewProgramBoards();
    ASSERT_EQ(boards.size(), static_cast<qsizetype>(std::size(rows)));
    for (int row = 0; row < boards.size(); ++row) {
        const auto& b = boards[row];
        const auto& r = rows[row];
        EXPECT_EQ(b.code, r.code) << row;
        EXPECT_EQ(b.text, QString::fromLatin1(r.text)) << row;
        EXPECT_EQ(b.toolFolder, QString::fromLatin1(r.folder)) << row;
        EXPECT_TRUE(CommSettings::ToolFolders().contains(b.toolFolder)) << row;
        EXPECT_EQ(b.toolProgram, QString::fromLatin1(r.program)) << row;
        EXPECT_EQ(b.toolTakesIndex, r.takesIndex) << row;
        EXPECT_EQ(BoardTable::LCFBoardIndex(b.code), QString::fromLatin1(r.index)) << row;
    }

    // Every other code has no row; the dialog opens on R6933(PLC), row 15.
    for (int code = -300; code <= 300; ++code) {
        const auto* row = std::find_if(std::begin(rows), std::end(rows), [code](const auto& r) { return r.code == code; });
        const int expected = row == std::end(rows) ? -1 : static_cast<int>(row - std::begin(rows));
        EXPECT_EQ(BoardTable::NewProgramRow(code), expected) << code;
    }
    EXPECT_EQ(BoardTable::NewProgramRow(BoardTable::kNewProgramStartCode), 15);
}

TEST(BoardTable, TimingWindowBoardsAndTheirFamily)
{
    using Family = BoardTable::PLSFamily;
    QStringList texts;
    QList<int> codes;
    QList<Family> families;
    for (const auto& board : BoardTable::TimingBoards()) {
        texts << board.text;
        codes << board.code;
        families << board.family;
    }
    EXPECT_EQ(texts, (QStringList{"K7316", "R6383(PLS)", "R6386(PLS)", "R6313", "R6316", "R6933(PLS)"}));
    EXPECT_EQ(codes, (QList<int>{55, 62, 67, 63, 64, 69}));
    EXPECT_EQ(families, (QList<Family>{Family::Family512, Family::Family512, Family::Family512, Family::Family512,
                                       Family::Family512, Family::Family4096}));

    // A code selects its own entry; every other code, PLC boards and missing project files
    // included, the 4096-family entry.
    const struct {
        int code;
        int entry;
    } cases[] = {{55, 0}, {62, 1}, {67, 2}, {63, 3}, {64, 4}, {69, 5}, {68, 5},
                 {50, 5}, {49, 5}, {57, 5}, {0, 5},  {-1, 5}, {300, 5}};
    for (const auto& c : cases)
        EXPECT_EQ(BoardTable::TimingBoardEntry(c.code), c.entry) << c.code;
}

TEST(BoardTable, MonitorBoardList)
{
    QStringList texts;
    QList<int> codes;
    for (const auto& board : BoardTable::MonitorBoards()) {
        texts << board.text;
        codes << board.code;
    }
    EXPECT_EQ(texts, (QStringList{"(none)", "K7363", "K7368", "K7361", "K7386", "K7388", "K7364", "K7381", "R6363",
                                  "R6366", "R6368", "R6383", "N6663", "R6386", "R6933"}));
    EXPECT_EQ(codes, (QList<int>{0, 49, 50, 51, 52, 53, 54, 56, 58, 59, 60, 61, 65, 66, 68}));
}

struct AddressCase {
    const char* address;
    int board;
    bool valid;
};

TEST(BoardTable, ValidAdd)
{
    const AddressCase cases[] = {
        {"B31", 49, false},   {"B31", 50, false},    {"B31", 62, false},   {"B31", 0, false},
        {"B32", 49, true},    {"B255", 49, true},    {"B256", 49, false},  {"B8275", 50, true},
        {"B8276", 68, false}, {"B65535", 0, true},   {"B65536", 55, false}, {"b100", 49, true},
        {"W33", 50, false},   {"W254", 49, true},    {"W256", 49, false},  {"W30", 50, false},
        // Every byte of a word or double word is the board's: D252 covers 252 to 255.
        {"D252", 49, true},   {"D254", 49, false},   {"W8274", 50, true},  {"D8272", 50, true},
        {"D8274", 50, false}, {"D8272", 68, true},   {"D8274", 68, false}, {"D65532", 69, true},
        {"D65534", 69, false}, {"W65534", 0, true},  {"D32", 49, true},    {"d254", 49, false},
        {"F120", 49, true},   {"F121", 49, false},   {"F991", 50, true},   {"F992", 0, false},
        {"F0", 49, true},
        // Input and output names: only those the board maps to a byte.
        {"X22", 51, false},   {"X30", 51, false},    {"I5", 58, false},
        {"Y10", 68, false},   {"X151", 50, true},    {"I151", 50, true},   {"I151", 49, false},
        {"I0", 58, false},    {"X10", 58, true},     {"Y0", 0, false},     {"I0", 0, false},
        {"x30", 49, true},    {"Y150", 50, true},    {"Y152", 50, false},  {"Y141", 49, true},
        {"X0", 49, false},    {"Y10", 49, false},    {"X21", 51, false},   {"X21", 58, false},
        {"X21", 59, true},    {"X10", 90, false},    {"X1", 61, true},     {"Y1", 61, false},
        {"A0", 49, true},     {"T0", 49, true},      {"T5", 49, false},    {"", 49, false},
        // The bit part is not checked.
        {"B100.9", 49, true}, {"B31.2", 49, false},
        // Texts read by another rule than the letter's are refused.
        {"B64H", 49, false},  {"W64h", 50, false},   {"F10.3", 49, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BoardTable::ValidAdd(QString::fromLatin1(c.address), c.board), c.valid) << c.address << " on " << c.board;
}

// The number in an address is read the same way where it is checked and where it is read or
// written: what validates is the byte the link uses.
TEST(BoardTable, CheckAndReadShareTheAddressNumber)
{
    const struct {
        const char* address;
        qint64 number;    // after the letter
        qint64 byte;      // the first byte the link reads
        bool validSmall;  // board "1"
        bool validLarge;  // board "2"
    } cases[] = {
        {"B1E3", 1, 1, false, false},
        {"B12abc", 12, 12, false, false},
        {"B100abc", 100, 100, true, true},
        {"B 100", 100, 100, true, true},
        {"B-5", 0, 0, false, false},
        {"F", 0, 32, true, true},
        {"F17", 17, 34, true, true},
        {"W1E3", 1, 1, false, false},
        {"B1000", 1000, 1000, false, true},
        {"B99999999999999999999", 999999999999, 999999999999, false, false},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromLatin1(c.address);
        EXPECT_EQ(BoardAddress::NumberAfterLetter(text).value, c.number) << c.address;
        EXPECT_EQ(BoardAddress::Parse(text).byteAddress, c.byte) << c.address;
        EXPECT_EQ(BoardTable::ValidAdd(text, 49), c.validSmall) << c.address;
        EXPECT_EQ(BoardTable::ValidAdd(text, 50), c.validLarge) << c.address;
    }
}

// An address is accepted only where the link reads it as the address that was checked: a text the
// link takes as a hexadecimal address, or as a bit of another byte, is refused. Callers map input
// and output names before they read or write, so the link's reading is that of the mapped text.
TEST(BoardTable, ValidAddRefusesWhatTheLinkReadsAsAnotherAddress)
{
    const struct {
        const char* address;
        int board;
        bool valid;
        qint64 byte;  // the byte the link reads
    } cases[] = {
        // A hexadecimal address is the byte the link reads, checked as that byte; under a width or
        // flag letter it is refused, as the link would not read that width.
        {"CFFFFFFH", 69, false, 0xCFFFFFF},
        {"CFFH", 68, true, 0xCFF},
        {"CFFH", 49, false, 0xCFF},
        {"1FA0H", 50, true, 0x1FA0},
        {"1FA0H", 49, false, 0x1FA0},
        {"afh", 49, true, 0xAF},
        {"2FH", 49, true, 0x2F},
        {"1FH", 49, false, 0x1F},
        {"B64H", 49, false, 0xB64},
        {"B64H", 69, false, 0xB64},
        {"0B64H", 69, true, 0xB64},
        {"D100H", 50, false, 0xD100},
        {"FFFFH", 69, false, 0xFFFF},
        {"0FFFFH", 69, true, 0xFFFF},
        // A bit of byte n under a letter without that byte's rule.
        {"T0.3", 49, false, 0},
        {"A.1", 49, false, 0},
        {"F10.3", 49, false, 10},
        // Input and output names the board does not map are read as they stand.
        {"X21.3", 51, false, 21},
        {"X1H", 51, false, 0},
        {"Y21.1", 62, false, 21},
        // Mapped names are read at their own byte.
        {"X30.5", 49, true, 49},
        {"X30H", 49, true, 49},
        {"Y0H", 58, true, 49},
        {"I151.7", 50, true, 223},
        // Read where checked.
        {"B100.3", 49, true, 100},
        {"W100.3", 49, true, 100},
        {"F17", 49, true, 34},
        {"D8272", 68, true, 8272},
        // Read by the link's catch-all (byte 32), which it never writes.
        {"A0", 49, true, 32},
        {" B100", 49, true, 32},
        // An input or output name the board does not map would be read there too.
        {"X21", 51, false, 32},
        {"X0", 49, false, 32},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromLatin1(c.address);
        const BoardAddress read = BoardAddress::Parse(BoardTable::EquateAdd(text, c.board));
        EXPECT_EQ(read.byteAddress, c.byte) << c.address << " on " << c.board;
        EXPECT_EQ(BoardTable::ValidAdd(text, c.board), c.valid) << c.address << " on " << c.board;
        // What is accepted and written lies on a byte the rules accept.
        if (c.valid && read.understood) {
            EXPECT_TRUE(BoardTable::ValidAdd(QStringLiteral("B%1").arg(read.byteAddress), c.board)) << c.address;
        }
    }
}

TEST(BoardTable, EquateAdd)
{
    const struct {
        const char* name;
        int board;
        const char* address;
    } cases[] = {
        {"X30", 49, "B49"},      {"x30", 49, "B49"},      {"X80", 49, "B57"},      {"Y81", 49, "B58"},
        {"Y141", 49, "B67"},     {"X30.5", 49, "B49.5"},  {"Y81", 50, "B177"},     {"X0", 50, "B160"},
        {"Y1", 50, "B161"},      {"X10.9", 50, "B162.7"}, {"X151", 50, "B191"},    {"I0", 50, "B192"},
        {"I151", 50, "B223"},    {"X152", 50, "X152"},    {"X160", 50, "X160"},    {"I5", 49, "I5"},
        {"X10", 58, "B51"},      {"Y1", 58, "B50"},       {"X21", 59, "B54"},      {"X21", 66, "B54"},
        {"Y21", 60, "B54"},      {"Y21", 65, "B54"},      {"X20", 65, "B53"},      {"X1", 61, "B50"},
        {"Y11", 61, "B52"},      {"Y0", 61, "Y0"},        {"X10", 51, "X10"},      {"Y0", 68, "Y0"},
        {"X0", 0, "X0"},         {"X10.", 50, "B161.0"},  {"X.5", 50, "B160.5"},   {"B100", 50, "B100"},
        {"", 49, ""},            {"X30", 300, "X30"},     {"X30", -1, "X30"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BoardTable::EquateAdd(QString::fromLatin1(c.name), c.board), QString::fromLatin1(c.address))
            << c.name << " on " << c.board;
}

TEST(BoardTable, MarkHexBothWaysAndInPlace)
{
    EXPECT_EQ(BoardTable::MarkHex2HEX(QStringLiteral("1?;0")), QStringLiteral("1FB0"));
    EXPECT_EQ(BoardTable::HEX2MarkHEX(QStringLiteral("1fB0")), QStringLiteral("1f;0"));
    EXPECT_EQ(BoardTable::HEX2MarkHEX(QStringLiteral("ABCDEF0123456789")), QStringLiteral(":;<=>?0123456789"));
    for (int byte = 0; byte < 256; ++byte) {
        const QString hex = QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
        EXPECT_EQ(BoardTable::MarkHex2HEX(BoardTable::HEX2MarkHEX(hex)), hex);
        EXPECT_EQ(BoardTable::MarkHexToDec(BoardTable::HEX2MarkHEX(hex)), QLatin1Char(' ') + QString::number(byte));
    }

    QString field = QStringLiteral("?;");
    EXPECT_EQ(BoardTable::MarkHex2HEX(field), QStringLiteral("FB"));
    EXPECT_EQ(field, QStringLiteral("FB"));
    EXPECT_EQ(BoardTable::HEX2MarkHEX(field), QStringLiteral("?;"));
    EXPECT_EQ(field, QStringLiteral("?;"));
    const QString fixed = QStringLiteral("?;");
    BoardTable::MarkHex2HEX(fixed);
    EXPECT_EQ(fixed, QStringLiteral("?;"));
}

TEST(BoardTable, HexToLongAndMarkHexToDec)
{
    const struct {
        const char* text;
        qint32 value;
    } cases[] = {
        {"", 0},          {"FF", 255},         {"ff", 255},          {"7FFF", 32767},        {"8000", -32768},
        {"FFFF", -1},     {"0FFFF", 65535},    {"10000", 65536},     {"FFFFFFFF", -1},      {"7FFFFFFF", 2147483647},
        {"1Fz9", 31},     {"z1", 0},           {"123456789", 2147483647}, {"FFFFFFFFFFFFFFFFFFFFFFFF", 2147483647},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BoardTable::HexToLong(QString::fromLatin1(c.text)), c.value) << c.text;

    EXPECT_EQ(BoardTable::MarkHexToDec(QStringLiteral("=")), QStringLiteral(" 13"));
    EXPECT_EQ(BoardTable::MarkHexToDec(QStringLiteral("")), QStringLiteral(" 0"));
    EXPECT_EQ(BoardTable::MarkHexToDec(QStringLiteral("3?")), QStringLiteral(" 63"));
    EXPECT_EQ(BoardTable::MarkHexToDec(QStringLiteral("????")), QStringLiteral("-1"));
}

TEST(BoardTable, OctalChannelNumbers)
{
    EXPECT_EQ(BoardTable::Dec2Octal(63), 77);
    EXPECT_EQ(BoardTable::Octal2Dec(77), 63);
    EXPECT_EQ(BoardTable::Dec2Octal(8), 10);
    EXPECT_EQ(BoardTable::Dec2Octal(10), 12);
    for (int channel = 0; channel <= 63; ++channel)
        EXPECT_EQ(BoardTable::Octal2Dec(BoardTable::Dec2Octal(channel)), channel);
    // Far outside their range they still give (n / 8) * 10 + n % 8 and (n / 10) * 8 + n % 10,
    // the octal form capped at the limits of int: never an overflow.
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    const struct {
        int decimal;
        int octal;
    } wide[] = {
        {32767, 40957},       {-8, -10},         {-63, -77},   {214748365, 268435455},
        {1717986919, kMax},   {1717986920, kMax}, {kMax, kMax}, // the last one that fits, then capped
        {-1717986919, -kMax}, {-1717986920, kMin}, {kMin, kMin},
    };
    for (const auto& c : wide)
        EXPECT_EQ(BoardTable::Dec2Octal(c.decimal), c.octal) << c.decimal;
    const struct {
        int octal;
        int decimal;
    } back[] = {{-32768, -26216}, {kMax, 1717986919}, {kMin, -1717986920}, {-77, -63}};
    for (const auto& c : back)
        EXPECT_EQ(BoardTable::Octal2Dec(c.octal), c.decimal) << c.octal;
}

}  // namespace
