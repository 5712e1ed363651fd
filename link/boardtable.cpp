#include "link/boardtable.h"

#include "link/boardaddress.h"
#include "link/commsettings.h"

#include <algorithm>
#include <limits>

namespace {

using Group = BoardTable::AddressGroup;
using Rule = BoardTable::DownloadRule;

struct Board {
    int code;
    const char* name;
    const char* lcfIndex;
    bool pls;
    Group group;
    Rule download;
};

// One row per defined character "1" to "E".
constexpr Board kBoards[] = {
    {49, "K7363", "1", false, Group::Small, Rule::Incompatible},
    {50, "K7368", "1", false, Group::Large, Rule::Revision},
    {51, "K7361", "?", false, Group::Small, Rule::Revision},
    {52, "K7386", "2", false, Group::Small, Rule::Revision},
    {53, "K7388", "3", false, Group::Small, Rule::Revision},
    {54, "K7364", "D", false, Group::Small, Rule::Revision},
    {55, "K7316", "", true, Group::Other, Rule::PLS},
    {56, "K7381", "F", false, Group::Small, Rule::RevisionAndConfiguration},
    {57, "Not Defined", "", false, Group::Other, Rule::Incompatible},
    {58, "R6363", "@", false, Group::Small, Rule::RevisionAndConfiguration},
    {59, "R6366", "A", false, Group::Small, Rule::RevisionAndConfiguration},
    {60, "R6368", "B", false, Group::Small, Rule::RevisionAndConfiguration},
    {61, "R6383(PLC)", "C", false, Group::Small, Rule::RevisionAndConfiguration},
    {62, "R6383(PLS)", "", true, Group::Other, Rule::PLS},
    {63, "R6313", "", true, Group::Other, Rule::PLS},
    {64, "R6316", "", true, Group::Other, Rule::PLS},
    {65, "N6663", "E", false, Group::Small, Rule::RevisionAndConfiguration},
    {66, "R6386(PLC)", "", false, Group::Small, Rule::Revision},
    {67, "R6386(PLS)", "", true, Group::Other, Rule::PLS},
    {68, "R6933(PLC)", "G", false, Group::Large, Rule::Revision},
    {69, "R6933(PLS)", "", true, Group::Other, Rule::PLS},
};

constexpr int kUndefinedCode = 57;  // "9": in the table, but no board
const QString kNotDefined = QStringLiteral(" Is Not Defined.");

// The codes of the monitor board lists, after "(none)".
constexpr int kMonitorCodes[] = {49, 50, 51, 52, 53, 54, 56, 58, 59, 60, 61, 65, 66, 68};

// Download: the configuration registers are set for this span of codes.
constexpr int kFirstConfigurationCode = 56;
constexpr int kLastConfigurationCode = 65;

// Data image windows: the two large-memory boards hold their data from address 0, and an image
// download leaves their addresses 156 to 511 alone.
constexpr int kSkipFirst = 156;
constexpr int kSkipLast = 511;
constexpr BoardTable::DataWindow kWindowK7368 = {0, 8175, 32, 8175, kSkipFirst, kSkipLast};
constexpr BoardTable::DataWindow kWindowR6933 = {0, 7167, 32, 7167, kSkipFirst, kSkipLast};
constexpr BoardTable::DataWindow kWindowOther = {70, 219, 70, 219};

// The new-program dialog: codes 50 to 69 in order, these left out.
constexpr int kNotNewProgramCodes[] = {52, 53, 57};

// The programming tools, by the index of their folder in CommSettings::ToolFolders().
struct Tool {
    int folder;
    const char* program;
    bool takesIndex;
};
constexpr Tool kControllerTool = {0, "vunta1.exe", true};
constexpr Tool kLargeControllerTool = {1, "vunta.exe", true};
constexpr Tool kPLSTool = {2, "torvik.exe", false};
constexpr Tool kPLS4096Tool = {2, "torvik45.exe", false};

Tool ToolOf(int code)
{
    switch (code) {
    case 50:
    case 68: return kLargeControllerTool;
    case 69: return kPLS4096Tool;
    default: break;
    }
    return BoardTable::IsPLS(code) ? kPLSTool : kControllerTool;
}

// The PLS timing window's list in its order; the last entry is the 4096 family's.
constexpr int kTimingCodes[] = {55, 62, 67, 63, 64, 69};
constexpr int kTiming4096Code = 69;

// Address limits, by letter and group (inclusive).
struct Limits {
    qint64 low;
    qint64 small;
    qint64 large;
    qint64 other;
};
constexpr Limits kByteLimits = {32, 255, 8275, 65535};  // every byte a variable covers lies here
constexpr Limits kFlagLimits = {0, 120, 991, 991};

// Input/output names: n = 10g + d with d 0 or 1 names the byte base + 2g + d.
constexpr int kIoGroups = 16;
constexpr int kK7368OutputBase = 160;  // "X" and "Y" share these bytes
constexpr int kK7368InputBase = 192;
constexpr int kMaxBit = 7;

struct Mapped {
    int board;
    char letter;
    int n;
    int byte;
};

// The fixed names of the boards that are not mapped by a rule.
constexpr Mapped kMappedNames[] = {
    {49, 'X', 30, 49},  {49, 'X', 31, 50},  {49, 'X', 50, 51},  {49, 'X', 51, 52},  {49, 'X', 60, 53},
    {49, 'X', 61, 54},  {49, 'X', 70, 55},  {49, 'X', 71, 56},  {49, 'X', 80, 57},
    {49, 'Y', 81, 58},  {49, 'Y', 90, 59},  {49, 'Y', 100, 60}, {49, 'Y', 110, 61}, {49, 'Y', 111, 62},
    {49, 'Y', 120, 63}, {49, 'Y', 121, 64}, {49, 'Y', 130, 65}, {49, 'Y', 140, 66}, {49, 'Y', 141, 67},
    {58, 'X', 10, 51},  {58, 'X', 11, 52},
    {58, 'Y', 0, 49},   {58, 'Y', 1, 50},
    {59, 'X', 10, 51},  {59, 'X', 11, 52},  {59, 'X', 20, 53},  {59, 'X', 21, 54},
    {59, 'Y', 0, 49},   {59, 'Y', 1, 50},
    {66, 'X', 10, 51},  {66, 'X', 11, 52},  {66, 'X', 20, 53},  {66, 'X', 21, 54},
    {66, 'Y', 0, 49},   {66, 'Y', 1, 50},
    {60, 'X', 10, 51},  {60, 'X', 11, 52},  {60, 'X', 20, 53},
    {60, 'Y', 0, 49},   {60, 'Y', 1, 50},   {60, 'Y', 21, 54},
    {65, 'X', 10, 51},  {65, 'X', 11, 52},  {65, 'X', 20, 53},
    {65, 'Y', 0, 49},   {65, 'Y', 1, 50},   {65, 'Y', 21, 54},
    {61, 'X', 0, 49},   {61, 'X', 1, 50},   {61, 'X', 10, 51},
    {61, 'Y', 11, 52},
};

const Board* Find(int code)
{
    for (const Board& b : kBoards) {
        if (b.code == code)
            return &b;
    }
    return nullptr;
}

bool InRange(qint64 n, qint64 low, qint64 high)
{
    return n >= low && n <= high;
}

qint64 UpperLimit(const Limits& limits, Group group)
{
    switch (group) {
    case Group::Small: return limits.small;
    case Group::Large: return limits.large;
    case Group::Other: return limits.other;
    }
    return limits.other;
}

// The byte an input or output name lies in, or -1.
int MappedByte(int code, QChar letter, qint64 n)
{
    if (code == 50) {
        const int base = letter == QLatin1Char('I') ? kK7368InputBase
            : (letter == QLatin1Char('X') || letter == QLatin1Char('Y')) ? kK7368OutputBase
                                                                         : -1;
        const qint64 group = n / 10;
        const qint64 digit = n % 10;
        if (base < 0 || group >= kIoGroups || digit > 1)
            return -1;
        return base + static_cast<int>(2 * group + digit);
    }
    for (const Mapped& m : kMappedNames) {
        if (m.board == code && letter == QLatin1Char(m.letter) && m.n == n)
            return m.byte;
    }
    return -1;
}

QString ReplaceEach(QString text, const QString& from, const QString& to)
{
    for (QChar& c : text) {
        const qsizetype k = from.indexOf(c);
        if (k >= 0)
            c = to[k];
    }
    return text;
}

const QString kMarkDigits = QStringLiteral(":;<=>?");
const QString kHexLetters = QStringLiteral("ABCDEF");

}  // namespace

QString BoardTable::GetBoardName(int BoardType)
{
    if (const Board* b = Find(BoardType))
        return QString::fromLatin1(b->name);
    // The character itself where it can be shown; otherwise its number.
    const QChar c = BoardType >= 0 && BoardType <= 0xFF ? QChar(BoardType) : QChar();
    if (!c.isNull() && c.isPrint() && !c.isSpace())
        return c + kNotDefined;
    return QStringLiteral("Code %1").arg(BoardType) + kNotDefined;
}

QString BoardTable::GetLCFIndex(int BoardType)
{
    const Board* b = Find(BoardType);
    return b ? QString::fromLatin1(b->lcfIndex) : QString();
}

QString BoardTable::TargetboardName(int BoardType)
{
    return GetBoardName(BoardType);
}

QString BoardTable::LCFBoardIndex(int BoardType)
{
    return GetLCFIndex(BoardType);
}

bool BoardTable::IsDefined(int code)
{
    return Find(code) != nullptr && code != kUndefinedCode;
}

bool BoardTable::IsPLS(int code)
{
    const Board* b = Find(code);
    return b && b->pls;
}

BoardTable::AddressGroup BoardTable::GroupOf(int code)
{
    const Board* b = Find(code);
    return b ? b->group : AddressGroup::Other;
}

BoardTable::DownloadRule BoardTable::DownloadRuleOf(int code)
{
    const Board* b = Find(code);
    return b ? b->download : DownloadRule::Incompatible;
}

bool BoardTable::SendsConfiguration(int code)
{
    return code >= kFirstConfigurationCode && code <= kLastConfigurationCode;
}

BoardTable::ProgramWindow BoardTable::ProgramWindowOf(int code)
{
    // Program memory by board; boards not named here (PLS boards, "1", "9") have none to read.
    static constexpr struct {
        int codes[8];
        ProgramWindow window;
    } kProgramWindows[] = {
        {{50}, {0x5000, 0xFFFF}},
        {{51, 54, 58, 59, 60, 61, 65, 66}, {0x2000, 0x7FFF}},
        {{52, 53, 56}, {0x2000, 0x3FFF}},
        {{68}, {0x4000, 0xBFFF}},
    };
    for (const auto& entry : kProgramWindows)
        for (int c : entry.codes)
            if (c != 0 && c == code)
                return entry.window;
    return {0, -1};
}

BoardTable::DataWindow BoardTable::DataWindowOf(int code)
{
    if (code == 50)
        return kWindowK7368;
    if (code == 68)
        return kWindowR6933;
    return kWindowOther;
}

const QList<BoardTable::MonitorBoard>& BoardTable::MonitorBoards()
{
    static const QList<MonitorBoard> boards = [] {
        QList<MonitorBoard> list{{kNoBoard, QStringLiteral("(none)")}};
        for (int code : kMonitorCodes)
            list.append({code, BareModelName(code)});
        return list;
    }();
    return boards;
}

QString BoardTable::BareModelName(int code)
{
    const QString name = TargetboardName(code);
    const qsizetype paren = name.indexOf(QLatin1Char('('));
    return IsDefined(code) && paren > 0 ? name.left(paren) : name;
}

const QList<BoardTable::NewProgramBoard>& BoardTable::NewProgramBoards()
{
    static const QList<NewProgramBoard> boards = [] {
        QList<NewProgramBoard> list;
        for (int code = 50; code <= kLastCode; ++code) {
            if (std::find(std::begin(kNotNewProgramCodes), std::end(kNotNewProgramCodes), code)
                != std::end(kNotNewProgramCodes))
                continue;
            const Tool tool = ToolOf(code);
            list.append({code, TargetboardName(code), CommSettings::ToolFolders().at(tool.folder),
                         QString::fromLatin1(tool.program), tool.takesIndex});
        }
        return list;
    }();
    return boards;
}

int BoardTable::NewProgramRow(int code)
{
    const QList<NewProgramBoard>& boards = NewProgramBoards();
    for (qsizetype row = 0; row < boards.size(); ++row) {
        if (boards[row].code == code)
            return static_cast<int>(row);
    }
    return -1;
}

const QList<BoardTable::TimingBoard>& BoardTable::TimingBoards()
{
    static const QList<TimingBoard> boards = [] {
        QList<TimingBoard> list;
        for (int code : kTimingCodes)
            list.append({code, TargetboardName(code),
                         code == kTiming4096Code ? PLSFamily::Family4096 : PLSFamily::Family512});
        return list;
    }();
    return boards;
}

int BoardTable::TimingBoardEntry(int code)
{
    const QList<TimingBoard>& boards = TimingBoards();
    for (qsizetype entry = 0; entry < boards.size(); ++entry) {
        if (boards[entry].code == code)
            return static_cast<int>(entry);
    }
    return static_cast<int>(boards.size()) - 1;
}

bool BoardTable::ValidAdd(const QString& Var, int TargetBoardIndex)
{
    if (Var.isEmpty())
        return false;
    const QChar letter = Var.front().toUpper();
    const qint64 n = BoardAddress::NumberAfterLetter(Var).value;
    const Group group = GroupOf(TargetBoardIndex);

    // The rules below check the address by its letter; the link reads the text a caller hands it
    // (an input or output name mapped first) by the first of its own rules that fits. A text that
    // the link would take by another rule would be read and written somewhere else than checked
    // here. A hexadecimal address is checked as the byte the link reads, but not under a width or
    // flag letter, which it would not read as that width or flag; a bit of byte n under a letter
    // that is not the byte's is refused.
    const QString read = EquateAdd(Var, TargetBoardIndex);
    const bool widthOrFlag = letter == QLatin1Char('B') || letter == QLatin1Char('W') || letter == QLatin1Char('D')
        || letter == QLatin1Char('F');
    if (read.back().toUpper() == QLatin1Char('H')) {
        return !widthOrFlag
            && InRange(BoardAddress::Parse(read).byteAddress, kByteLimits.low, UpperLimit(kByteLimits, group));
    }
    const bool readAsBit = read.contains(QLatin1Char('.'));
    const bool io = letter == QLatin1Char('I') || letter == QLatin1Char('X') || letter == QLatin1Char('Y');
    const bool mapped = io && MappedByte(TargetBoardIndex, letter, n) >= 0;
    // A bit of a byte, word or double word is a bit of the byte checked; a mapped name's bit is
    // a bit of its own byte. Any other letter with "." would be read as a bit of byte n.
    const bool bitOfChecked = letter == QLatin1Char('B') || letter == QLatin1Char('W') || letter == QLatin1Char('D') || mapped;
    if (readAsBit && !bitOfChecked)
        return false;

    if (letter == QLatin1Char('B'))
        return InRange(n, kByteLimits.low, UpperLimit(kByteLimits, group));
    if (letter == QLatin1Char('W') || letter == QLatin1Char('D')) {
        // A word or double word starts on an even byte, and every byte it covers is the board's:
        // a write of D254 on a board ending at byte 255 would reach 256 and 257.
        const qint64 last = n + (readAsBit ? 0 : BoardAddress::Parse(read).ByteCount() - 1);
        return n % 2 == 0 && n >= kByteLimits.low && last <= UpperLimit(kByteLimits, group);
    }
    if (letter == QLatin1Char('F'))
        return InRange(n, kFlagLimits.low, UpperLimit(kFlagLimits, group));
    // An input or output name is the board's only where its map puts it: the link would read any
    // other as its catch-all byte.
    if (io)
        return mapped;
    return n == 0;
}

QString BoardTable::EquateAdd(const QString& Var, int TargetBoardIndex)
{
    if (Var.isEmpty())
        return Var;
    const QChar letter = Var.front().toUpper();
    const qint64 n = BoardAddress::NumberAfterLetter(Var).value;
    const int byte = MappedByte(TargetBoardIndex, letter, n);
    if (byte < 0)
        return Var;
    QString mapped = QStringLiteral("B%1").arg(byte);
    if (Var.contains(QLatin1Char('.'))) {
        const QChar last = Var.back();
        const int bit = last >= QLatin1Char('0') && last <= QLatin1Char('9') ? last.unicode() - '0' : 0;
        mapped += QStringLiteral(".%1").arg(qMin(bit, kMaxBit));
    }
    return mapped;
}

QString BoardTable::MarkHex2HEX(QString& MarkHEX)
{
    MarkHEX = ReplaceEach(MarkHEX, kMarkDigits, kHexLetters);
    return MarkHEX;
}

QString BoardTable::MarkHex2HEX(const QString& MarkHEX)
{
    return ReplaceEach(MarkHEX, kMarkDigits, kHexLetters);
}

QString BoardTable::HEX2MarkHEX(QString& HexCode)
{
    HexCode = ReplaceEach(HexCode, kHexLetters, kMarkDigits);
    return HexCode;
}

QString BoardTable::HEX2MarkHEX(const QString& HexCode)
{
    return ReplaceEach(HexCode, kHexLetters, kMarkDigits);
}

int BoardTable::Dec2Octal(int DecNum)
{
    // Computed wide: from about 1.7 thousand million on the result no longer fits and is capped.
    const qint64 octal = (qint64{DecNum} / 8) * 10 + DecNum % 8;
    return static_cast<int>(std::clamp<qint64>(octal, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int BoardTable::Octal2Dec(int OctNum)
{
    return (OctNum / 10) * 8 + OctNum % 10;
}

qint32 BoardTable::HexToLong(const QString& text)
{
    quint64 value = 0;
    int digits = 0;
    for (QChar c : text) {
        const int d = QStringLiteral("0123456789ABCDEF").indexOf(c.toUpper());
        if (d < 0 || c.unicode() > 0x7F)
            break;
        if (value <= std::numeric_limits<quint32>::max())
            value = value * 16 + static_cast<quint64>(d);
        ++digits;
    }
    if (digits <= 4)
        return static_cast<qint16>(static_cast<quint16>(value));
    if (value <= std::numeric_limits<quint32>::max())
        return static_cast<qint32>(static_cast<quint32>(value));
    return std::numeric_limits<qint32>::max();
}

QString BoardTable::MarkHexToDec(const QString& markHex)
{
    const qint32 value = HexToLong(MarkHex2HEX(markHex));
    return value < 0 ? QString::number(value) : QLatin1Char(' ') + QString::number(value);
}
