// Choosing a program for download, its files, and the download on the wire.
#include "link/codefile.h"
#include "link/programfiles.h"
#include "tests/support/programfixture.h"


namespace {

using Bytes = std::vector<int>;
using Shown = std::vector<std::pair<QString, QString>>;

// Tests, with GoogleTest and the simulated board of the program fixture, three things: how the
// link chooses a program from its project, revision and configuration files; how single code-file
// lines and whole code files parse; and the exact bytes a download puts on the wire. Table-driven
// cases carry a name that becomes the test name through PrintTo and the suite-name lambdas.
// Download tests queue one answer per expected box before calling DumpProgram or DownloadFile.
// They then compare the written bytes, board memory, box titles, texts and icons, and the link's
// mode flags. The tamper and lose hooks alter replies or drop bytes mid-download to force each
// failure path.
const QString kDownload = QStringLiteral("Program Download");
const QString kComplete = QStringLiteral("Program Download Complete!");
const QString kNotComplete = QStringLiteral("Program Download Not Complete!");
const QString kInvalidProgram =
    QStringLiteral("Currently Selected Program is Invalid.\r\n\r\nProgram Download Halted!");
// A single data record at 0x2000 carrying 1, 2 and 0x3F, followed by the end record. Most download
// tests use it as the code file.
const QByteArray kOneRecord = ":0320000001023F97\r\n:00000001FF\r\n";

// ---------------------------------------------------------------------------------------------
// Choosing the program

struct ChooseCase {
    const char* name;
    // The first line of the project file. It decides which board the program targets and whether a
    // configuration file is required.
    char board;
    // nullopt writes no revision file at all, while an empty QByteArray writes an empty file; the
    // table tests both cases.
    std::optional<QByteArray> rev;
    std::optional<QByteArray> lcf;
    // The expected result of ValidProgram() after choosing.
    bool valid;
    std::vector<std::pair<const char*, const char*>> boxes;  // {rev}, {lcf}: the files' paths
};

// GoogleTest calls this to print a parameter, so a failure shows the case name instead of a byte
// dump of the struct.
void PrintTo(const ChooseCase& c, std::ostream* os)
{
    *os << c.name;
}

// The {rev} and {lcf} placeholders are replaced with the full file paths in the test body, because
// the real box names the file.
const char kRevisionBad[] = "{rev} Revision File is Not Valid\r\n\r\nProgram Downloaded Halted!";
const char kConfigBad[] = "{lcf} Configuration File is Not Valid\r\n\r\nProgram Downloaded Halted!";
// The registers this configuration produces are checked later: 8188, 8189 and 8190 end up holding
// 5, 4 and 5.
const QByteArray kConfig = "F00000000000000000000000000000000002004100%\r\n";  // a 2, b 4, c 1

// The revision is checked before the configuration, so board 'A' with a good configuration still
// fails on its revision. Boards '8' and ':' need a configuration that is present and non-empty. A
// revision only needs its two-character checksum and revision fields at the end: "3?01" passes and
// "3?0" does not. NUL padding before those fields is accepted. The 14 in the padding case makes
// QByteArray keep the NULs rather than stop at the first one.
const ChooseCase kChooseCases[] = {
    {"RevisionBoard", 'D', kPressRevision, std::nullopt, true, {}},
    {"ConfigurationBoard", '8', kPressRevision, kConfig, true, {}},
    {"ConfigurationBoardWithoutConfiguration", '8', kPressRevision, std::nullopt, false,
     {{"Program Download", kConfigBad}}},
    {"EmptyConfiguration", ':', kPressRevision, QByteArray(), false, {{"Program Download", kConfigBad}}},
    {"BadRevisionIsNotMadeGoodByTheConfiguration", 'A', std::nullopt, kConfig, false,
     {{"Program Download", kRevisionBad}}},
    {"NoRevisionFile", '3', std::nullopt, std::nullopt, false, {{"Program Download", kRevisionBad}}},
    {"EmptyRevisionFile", '2', QByteArray(), std::nullopt, false, {{"Program Download", kRevisionBad}}},
    {"RevisionShorterThanItsFields", 'B', QByteArray("3?0\r\n"), std::nullopt, false,
     {{"Program Download", kRevisionBad}}},
    {"RevisionWithEmptyFirstLine", 'B', QByteArray("\r\nPRESS0013?01\r\n"), std::nullopt, false,
     {{"Program Download", kRevisionBad}}},
    {"RevisionOfChecksumAndRevisionOnly", 'B', QByteArray("3?01"), std::nullopt, true, {}},
    {"RevisionWithPaddingBytes", '6', QByteArray("AB\0\0\0\0\0\0" "3?01\r\n", 14), std::nullopt, true, {}},
    {"IncompatibleBoard", '1', kPressRevision, std::nullopt, false,
     {{"Program Download", "Press file is incompatible with target board.\r\n\r\nProgram Downloaded Halted!"}}},
    {"UndefinedBoard", 'Z', kPressRevision, std::nullopt, false,
     {{"Program Download", "Press file is incompatible with target board.\r\n\r\nProgram Downloaded Halted!"}}},
    {"PLSBoard", 'E', kPressRevision, std::nullopt, false,
     {{"PLS Program Download",
       "Press file is a PLS target board program.\r\nOpen PLS program to download to target board.\r\n\r\n"
       "Program Downloaded Halted."}}},
};

// Combines the program fixture with GoogleTest parameters so each ChooseCase row runs against a
// fresh install.
class ChooseTest : public ProgramTest, public ::testing::WithParamInterface<ChooseCase> {};

TEST_P(ChooseTest, ValidityAndBoxes)
{
    const ChooseCase& c = GetParam();
    // No code file is written here, so these cases show that choosing a program never needs the
    // code file.
    const QString kpf = WriteProgram(QStringLiteral("Press"), c.board, c.rev, std::nullopt, c.lcf);
    // One Ok is queued per expected box, so the answers match the boxes one for one.
    for (std::size_t i = 0; i < c.boxes.size(); ++i)
        boxes.Answer(BoxAnswer::Ok);
    link.DownloadFile(kpf);
    EXPECT_EQ(link.ValidProgram(), c.valid);
    Shown expected;
    for (auto [title, text] : c.boxes)
        expected.emplace_back(QString::fromLatin1(title),
                              QString::fromLatin1(text)
                                  .replace(QStringLiteral("{rev}"), PathOf(QStringLiteral("Press.rev")))
                                  .replace(QStringLiteral("{lcf}"), PathOf(QStringLiteral("Press.lcf"))));
    EXPECT_EQ(Boxes(), expected);
    // Choosing a program is purely local; nothing is sent to the port even when boxes appear.
    EXPECT_TRUE(Written().empty());
}

INSTANTIATE_TEST_SUITE_P(Download, ChooseTest, ::testing::ValuesIn(kChooseCases),
                         [](const auto& info) { return std::string(info.param.name); });

// kPressRevision comes from the fixture. Its fields give the ident PRESS001, checksum " 63" and
// revision " 1". The board code is taken from the project file's first character.
TEST_F(ProgramTest, RevisionFileFieldsAreReadFromTheEnd)
{
    link.DownloadFile(WriteProgram(QStringLiteral("Press"), 'D', kPressRevision, kOneRecord));
    ASSERT_TRUE(link.ValidProgram());
    EXPECT_EQ(link.FileIdent(), QStringLiteral("PRESS001"));
    EXPECT_EQ(link.FileChecksum(), QStringLiteral(" 63"));
    EXPECT_EQ(link.FileRevision(), QStringLiteral(" 1"));
    EXPECT_EQ(link.BoardCode(), 'D');
}

TEST_F(ProgramTest, AnIdentityWithACommaOrQuoteIsTakenWhole)
{
    // The last four characters "0102" split into checksum "01" and revision "02". Everything
    // before them, quotes and comma included, is the identity. The checksum "01" reads back as "
    // 1".
    link.DownloadFile(WriteProgram(QStringLiteral("Press"), 'D', QByteArray("\"A,B\"xyz0102\r\n"), kOneRecord));
    EXPECT_EQ(link.FileIdent(), QStringLiteral("\"A,B\"xyz"));
    EXPECT_EQ(link.FileChecksum(), QStringLiteral(" 1"));
}

TEST_F(ProgramTest, CompanionFilesAreFoundWhateverTheirCase)
{
    // The project and revision names are all upper case. The code path is still expected as
    // PRESS.hex with a lower-case extension, even though no code file exists at that point.
    install.Write(QStringLiteral("prog/PRESS.KPF"), "D\r\n");
    install.Write(QStringLiteral("prog/PRESS.REV"), kPressRevision);
    link.DownloadFile(install.PathOf(QStringLiteral("prog/PRESS.KPF")));
    EXPECT_TRUE(link.ValidProgram());
    EXPECT_EQ(link.ProgramFileSet().revision, install.PathOf(QStringLiteral("prog/PRESS.REV")));
    EXPECT_EQ(link.ProgramFileSet().code, install.PathOf(QStringLiteral("prog/PRESS.hex")));
}

TEST_F(ProgramTest, MissingOrEmptyProjectFileChoosesNothingSilently)
{
    // A project file that does not exist, and one that is empty but has a valid revision beside
    // it, both leave no program chosen without showing any box.
    link.DownloadFile(PathOf(QStringLiteral("None.kpf")));
    EXPECT_FALSE(link.ValidProgram());
    install.Write(QStringLiteral("prog/Empty.kpf"), "");
    install.Write(QStringLiteral("prog/Empty.rev"), kPressRevision);
    link.DownloadFile(PathOf(QStringLiteral("Empty.kpf")));
    EXPECT_FALSE(link.ValidProgram());
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(ProgramTest, UnreadableRevisionFileShowsTheErrorThenTheRevisionBox)
{
    const QString kpf = WriteProgram(QStringLiteral("Press"), 'D', std::nullopt, kOneRecord);
    // A folder at the revision path makes the file unreadable rather than missing, which takes the
    // error-number path.
    QDir().mkpath(PathOf(QStringLiteral("Press.rev")));  // a folder where the file should be
    boxes.Answer(BoxAnswer::Ok);
    boxes.Answer(BoxAnswer::Ok);
    link.DownloadFile(kpf);
    EXPECT_FALSE(link.ValidProgram());
    // First comes the error box titled "RSComm-Set Program Ident", then the usual revision box.
    // "Program Downloaded Halted!" is exactly 26 characters, so right(26) checks the ending of the
    // second box.
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[0].title, QStringLiteral("RSComm-Set Program Ident"));
    EXPECT_TRUE(boxes.Boxes()[0].text.startsWith(QStringLiteral("Error Number = ")));
    EXPECT_EQ(boxes.Boxes()[1].text.right(26), QStringLiteral("Program Downloaded Halted!"));
}

// ---------------------------------------------------------------------------------------------
// The code file

struct LineCase {
    const char* name;
    const char* line;
    bool valid;
    // address and data default to zero and empty, so rows that must be rejected can omit them.
    int address = 0;
    Bytes data = {};
};

void PrintTo(const LineCase& c, std::ostream* os)
{
    *os << c.name;
}

// The longest records: 254 data bytes, and 255, whose count the board would take for attention.
const std::string kCountFE = ":FE200000" + std::string(254 * 2, '1');
// Each data byte is "11", which is 0x11, so the line is ':' plus 8 header characters plus 510 data
// characters. Its count byte is 0xFF.
const std::string kCountFF = ":FF200000" + std::string(255 * 2, '1');

// Any trailing byte after the counted data, such as the 97 in the first row, is not data and may
// be absent. Rows show that only data records and the end record parse; type 04 and type 03
// records are rejected. The end record yields address 0 and no data. Leading blanks and lower-case
// hex are accepted.
const LineCase kLineCases[] = {
    {"DataRecord", ":0320000001023F97", true, 0x2000, {1, 2, 0x3F}},
    {"CountFE", kCountFE.c_str(), true, 0x2000, Bytes(254, 0x11)},
    {"CountFFIsTheAttentionByte", kCountFF.c_str(), false},
    {"LowerCaseHex", ":03a0ff00ab02ff97", true, 0xA0FF, {0xAB, 2, 0xFF}},
    {"WithoutLineChecksum", ":0220000001FF", true, 0x2000, {1, 0xFF}},
    {"LeadingBlanks", " \t :0120000042", true, 0x2000, {0x42}},
    {"EndRecord", ":00000001FF", true, 0, {}},
    {"CountLongerThanTheLine", ":0420000001023F", false},
    {"NonHexInData", ":0220000001G2", false},
    {"NonHexInCount", ":x220000001", false},
    {"NonHexInAddress", ":0120Z00001", false},
    {"HeaderCutShort", ":0120", false},
    {"ExtendedAddressRecord", ":020000040001F9", false},
    {"StartAddressRecord", ":0400000300002000D9", false},
    {"NoStartCode", ";0320000001023F97", false},
    {"EmptyLine", "", false},
    {"BlanksOnly", "   ", false},
};

class CodeLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(CodeLineTest, RecordOrInvalid)
{
    const LineCase& c = GetParam();
    // ParseLine is called statically on one line without its line ending. Its result is empty
    // exactly when the line is rejected.
    const std::optional<CodeRecord> record = CodeFile::ParseLine(QString::fromLatin1(c.line));
    ASSERT_EQ(record.has_value(), c.valid);
    if (!record)
        return;
    EXPECT_EQ(record->address, c.address);
    Bytes data;
    // Each char goes through unsigned char so that bytes such as 0xFF compare as 255, not as a
    // negative value.
    for (char b : record->data)
        data.push_back(static_cast<unsigned char>(b));
    EXPECT_EQ(data, c.data);
}

INSTANTIATE_TEST_SUITE_P(Download, CodeLineTest, ::testing::ValuesIn(kLineCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct FileCase {
    const char* name;
    QByteArray bytes;
    CodeFile::State state;
    // The number of parsed records, with the end record counted. Invalid files must report 0.
    int records;
};

void PrintTo(const FileCase& c, std::ostream* os)
{
    *os << c.name;
}

// CR, LF and CR-LF line endings all load, and a missing final line ending is fine. A trailing
// empty line makes the whole file Invalid with no records, because an empty line is rejected. An
// empty file has its own Empty state, distinct from Invalid.
const FileCase kFileCases[] = {
    {"CrLf", ":0120000001\r\n:00000001FF\r\n", CodeFile::State::Loaded, 2},
    {"CrOnly", ":0120000001\r:00000001FF\r", CodeFile::State::Loaded, 2},
    {"LfOnly", ":0120000001\n:00000001FF", CodeFile::State::Loaded, 2},
    {"TrailingEmptyLine", ":0120000001\r\n:00000001FF\r\n\r\n", CodeFile::State::Invalid, 0},
    {"BadSecondLine", ":0120000001\r\n;0120100001\r\n", CodeFile::State::Invalid, 0},
    {"Empty", "", CodeFile::State::Empty, 0},
};

class CodeFileTest : public ::testing::TestWithParam<FileCase> {};

TEST_P(CodeFileTest, ReadWhole)
{
    // TempInstall supplies a scratch directory, so this plain TEST needs no fixture.
    TempInstall dir;
    dir.Write(QStringLiteral("p.hex"), GetParam().bytes);
    const CodeFile file = CodeFile::Read(dir.PathOf(QStringLiteral("p.hex")));
    EXPECT_EQ(file.state, GetParam().state);
    EXPECT_EQ(file.records.size(), GetParam().records);
}

INSTANTIATE_TEST_SUITE_P(Download, CodeFileTest, ::testing::ValuesIn(kFileCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CodeFile, TenMegabytesAreCheckedToTheLastLine)
{
    TempInstall dir;
    QByteArray bytes;
    // The line is 43 bytes including CR-LF: 9 header characters plus 32 data characters plus 2.
    const QByteArray line = ":10200000000102030405060708090A0B0C0D0E0F\r\n";
    // 243854 lines give 10485722 bytes, which is still short of 10485760. The loop therefore stops
    // at 243855 lines, or 10485765 bytes.
    while (bytes.size() < 10 * 1024 * 1024)
        bytes += line;
    // The last line has a 'G' in its address, so only a reader that reaches the final line can
    // reject the file.
    dir.Write(QStringLiteral("big.hex"), bytes + ":0120000G01\r\n");
    const CodeFile bad = CodeFile::Read(dir.PathOf(QStringLiteral("big.hex")));
    EXPECT_EQ(bad.state, CodeFile::State::Invalid);
    // invalidLine counts from zero. With 243855 good lines before it, the bad line's index is
    // 243855.
    EXPECT_EQ(bad.invalidLine, bytes.size() / line.size());
    dir.Write(QStringLiteral("big.hex"), bytes);
    const CodeFile good = CodeFile::Read(dir.PathOf(QStringLiteral("big.hex")));
    EXPECT_EQ(good.state, CodeFile::State::Loaded);
    // This file has no end record and still loads, so an end record is not required.
    EXPECT_EQ(good.records.size(), bytes.size() / line.size());
}

// ---------------------------------------------------------------------------------------------
// The download

class DownloadTest : public ProgramTest {
protected:
    // Chooses the program and puts the link on-line with a clean write log.
    void Ready(char boardChar, const QByteArray& hex, std::optional<QByteArray> lcf = std::nullopt,
               const QByteArray& rev = kPressRevision)
    {
        // The revision defaults to kPressRevision, so the identity sent later is PRESS001 with
        // checksum 63 and revision 1.
        link.DownloadFile(WriteProgram(QStringLiteral("Press"), boardChar, rev, hex, lcf));
        ASSERT_TRUE(link.ValidProgram());
        Online();
    }

    // Yes to the question, OK to every later box.
    void Dump(int laterBoxes = 1)
    {
        // Yes answers the download question. The default of one Ok covers the closing box.
        boxes.Answer(BoxAnswer::Yes);
        for (int i = 0; i < laterBoxes; ++i)
            boxes.Answer(BoxAnswer::Ok);
        link.DumpProgram();
    }

    // The host bytes after the identity read, up to the end.
    Bytes AfterIdentityRead() const
    {
        const Bytes all = Written();
        const std::size_t readBytes = 2 + 10 * 2;  // handshake, then high and low of ten bytes
        // Returns empty when 22 or fewer bytes were written, for example when the download stopped
        // at the question.
        return all.size() > readBytes ? Bytes(all.begin() + readBytes, all.end()) : Bytes{};
    }

    void ExpectFlagsAfterFailure()
    {
        // Every failed download clears all four flags: program mode, online mode, the chosen
        // program and identity writing.
        EXPECT_FALSE(link.InProgramMode);
        EXPECT_FALSE(link.OnlineMode);
        EXPECT_FALSE(link.ValidProgram());
        EXPECT_FALSE(link.WritingIdent());
    }
};

TEST_F(DownloadTest, ARecordGoesOutUnansweredAndIsConfirmedByItsChecksum)
{
    Ready('D', kOneRecord);
    Dump();
    // A record goes out as its count, address high, address low, then the data; the file's
    // trailing 97 is never sent. The identity then goes to 0xEFF0 through 0xEFF9, which is 61424
    // through 61433: eight characters, then checksum 63 and revision 1.
    const Bytes expected = {
        0xFF, 2, 0x1F, 0xF5, 86,  // B8181 = 86
        0x1F, 0xF0, 0,            // B8176 = 0
        0xFF, 0xFF,               // attention, twice without a configuration
        3,                        // program load
        3, 0x20, 0x00, 1, 2, 0x3F,
        0xFF,                     // out of program load
        0xFF, 2,                  // identity
        0xEF, 0xF0, 'P', 0xEF, 0xF1, 'R', 0xEF, 0xF2, 'E', 0xEF, 0xF3, 'S', 0xEF, 0xF4, 'S',
        0xEF, 0xF5, '0', 0xEF, 0xF6, '0', 0xEF, 0xF7, '1',
        0xEF, 0xF8, 63, 0xEF, 0xF9, 1,
    };
    EXPECT_EQ(AfterIdentityRead(), expected);
    EXPECT_EQ(board.Peek(0x2000), 1);
    EXPECT_EQ(board.Peek(0x2001), 2);
    EXPECT_EQ(board.Peek(0x2002), 0x3F);
    // The simulated board counted exactly one record received.
    EXPECT_EQ(board.model.ProgramLoad().Status().records, 1);
    EXPECT_FALSE(BoardLoading());
    EXPECT_EQ(boxes.Last().title, kDownload);
    EXPECT_EQ(boxes.Last().text, kComplete);
    EXPECT_EQ(boxes.Last().icon, BoxIcon::Information);
    EXPECT_TRUE(link.OnlineMode);
    EXPECT_FALSE(link.InProgramMode);
    // Success keeps the link online but clears the choice, as the existing comment notes.
    EXPECT_FALSE(link.ValidProgram());  // a second download chooses again
    EXPECT_FALSE(link.CommError);
}

TEST_F(DownloadTest, BoardWorkAskedForWhileRecordsGoOutIsRefused)
{
    Ready('D', kOneRecord);
    bool tried = false;
    // tamper sees every byte and its reply from inside the download. Calls made here therefore
    // re-enter the link while it is busy.
    tamper = [&](int, std::vector<int> reply) {
        if (BoardLoading() && !tried) {
            tried = true;
            const std::size_t before = port.Written().size();
            EXPECT_TRUE(link.IsBusy());
            EXPECT_EQ(link.RSRead(QStringLiteral("B100")), std::nullopt);
            link.DumpProgram();
            link.UploadProgram();
            // The refused read, dump and upload added no bytes to the port.
            EXPECT_EQ(port.Written().size(), before);
        }
        return reply;
    };
    Dump();
    EXPECT_TRUE(tried);
    EXPECT_EQ(boxes.Last().text, kComplete);
    EXPECT_FALSE(link.IsBusy());
}

TEST_F(DownloadTest, PausesBeforeTheFirstAttentionAndAfterLeavingProgramLoad)
{
    Ready('D', kOneRecord);
    Dump();
    const Bytes all = Written();
    const std::vector<qint64>& times = port.WriteTimes();
    // The identity read takes 22 bytes and the two register writes take 8, so the first attention
    // byte is at index 30. It is followed by a second attention byte, the mode byte and six record
    // bytes (31 to 38), which puts the exit attention at 39.
    const std::size_t firstAttention = 22 + 8;   // after the identity read and the two register writes
    const std::size_t exitAttention = 22 + 17;
    ASSERT_EQ(all[firstAttention], 0xFF);
    ASSERT_EQ(all[exitAttention], 0xFF);
    // The gap before the first attention byte must be 100 to 110 ms on the test clock.
    EXPECT_GE(times[firstAttention] - times[firstAttention - 1], 100);
    EXPECT_LT(times[firstAttention] - times[firstAttention - 1], 110);
    // After the exit attention, the next byte must wait 2000 to 2010 ms.
    EXPECT_GE(times[exitAttention + 1] - times[exitAttention], 2000);
    EXPECT_LT(times[exitAttention + 1] - times[exitAttention], 2010);
}

TEST_F(DownloadTest, TheQuestionSetsTheProgramOnDiskBesideTheOneInTheBoard)
{
    // A configuration board with its own configuration. The question shows its target as
    // "R6383(PLC)".
    Ready('=', kOneRecord, QByteArray("C00000000000000000000000000000000003003300%"));
    const char ident[] = "OLD\x01PROG";  // a padding byte below 32 is skipped
    // This writes the board's current identity at 61424 to 61431, checksum 200 at 61432 and
    // revision 7 at 61433. The question shows these without the padding byte.
    for (int i = 0; i < 8; ++i)
        board.Poke(61424 + i, ident[i]);
    board.Poke(61432, 200);
    board.Poke(61433, 7);
    boxes.Answer(BoxAnswer::No);
    link.DumpProgram();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Program Download - [PRESS001]"));
    EXPECT_EQ(boxes.Last().icon, BoxIcon::Question);
    EXPECT_EQ(boxes.Last().buttons, BoxButtons::YesNoCancel);
    EXPECT_EQ(boxes.Last().text,
              QStringLiteral("Program to be loaded into module (on disk):\r\n"
                             "  Program Ident: \t\tPRESS001\r\n"
                             "  Program Revision: \t\t 1\r\n"
                             "  Program Checksum: \t 63\r\n"
                             "  Target Board: \t\tR6383(PLC)\r\n"
                             "\r\n"
                             "Program currently loaded in module:\r\n"
                             "  Program Ident: \t\tOLDPROG\r\n"
                             "  Program Revision: \t\t7\r\n"
                             "  Program Checksum: \t200\r\n"
                             "\r\n"
                             "Entire program file will be dumped to the PLC.\r\n"
                             "All outputs are off while program dump occurrs.\r\n"
                             "\r\n"
                             "Do You Wish to Continue?\r\n"));
    // No: nothing but the identity read went out, and the program stays chosen.
    EXPECT_EQ(Written().size(), 22u);
    EXPECT_TRUE(link.ValidProgram());
    EXPECT_TRUE(link.OnlineMode);
    EXPECT_FALSE(link.InProgramMode);
}

TEST_F(DownloadTest, ConfigurationRegistersAreWrittenForConfigurationBoards)
{
    Ready('8', kOneRecord, kConfig);  // a 2, b 4, c 1
    Dump();
    // 8188 to 8190 are 0x1FFC to 0x1FFE, the addresses written in the byte sequence below.
    EXPECT_EQ(board.Peek(8188), 5);
    EXPECT_EQ(board.Peek(8189), 4);
    EXPECT_EQ(board.Peek(8190), 5);
    const Bytes after = AfterIdentityRead();
    // The sequence starts after the two register writes, hence offset 8. It has two attention
    // bytes, mode 2, then three register writes. A single attention byte then leads into program
    // load (mode 3), followed by the first record's count, which is also 3.
    const Bytes configuration = {0xFF, 0xFF, 2, 0x1F, 0xFC, 5, 0x1F, 0xFD, 4, 0x1F, 0xFE, 5, 0xFF, 3, 3};
    ASSERT_GE(after.size(), 8 + configuration.size());
    // The size is cast to a signed type for iterator arithmetic.
    EXPECT_EQ(Bytes(after.begin() + 8, after.begin() + 8 + static_cast<long>(configuration.size())), configuration);
    EXPECT_EQ(boxes.Last().text, kComplete);
}

TEST_F(DownloadTest, AShortIdentityIsPaddedWithZeros)
{
    // Blanks around the identity are dropped, leaving "ABCDE". "01" and "02" become checksum 1 and
    // revision 2.
    Ready('D', kOneRecord, std::nullopt, QByteArray("  ABCDE  0102\r\n"));
    // The board is filled with 0x77 first, so the zero padding has to be written rather than left
    // over.
    for (int i = 0; i < 8; ++i)
        board.Poke(61424 + i, 0x77);
    Dump();
    const int expected[] = {'A', 'B', 'C', 'D', 'E', 0, 0, 0};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(board.Peek(61424 + i), expected[i]) << i;
    EXPECT_EQ(board.Peek(61432), 1);
    EXPECT_EQ(board.Peek(61433), 2);
}

struct RefusalCase {
    const char* name;
    bool online;
    bool chosen;
    BoxAnswer answer;  // to the question, where it comes
    // A null text means only the title is checked, since the question text depends on the board's
    // identity.
    std::vector<std::pair<const char*, const char*>> boxes;
};

void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << c.name;
}

// Offline and NotChosen refuse before any question is asked. No and Cancel refuse at the question.
const RefusalCase kRefusals[] = {
    {"Offline", false, true, BoxAnswer::Ok,
     {{"Program Download", "Program is Currently OFFLINE.\r\n\r\nSwitch to ONLINE MODE to Continue."}}},
    {"NotChosen", true, false, BoxAnswer::Ok,
     {{"Program Download", "Currently Selected Program is Invalid.\r\n\r\nProgram Download Halted!"}}},
    {"No", true, true, BoxAnswer::No, {{"Program Download - [PRESS001]", nullptr}}},
    {"Cancel", true, true, BoxAnswer::Cancel, {{"Program Download - [PRESS001]", nullptr}}},
};

class RefusalTest : public DownloadTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusalTest, NothingIsLoadedAndTheBoardIsFreeAgain)
{
    const RefusalCase& c = GetParam();
    // The files are always written; only chosen decides whether DownloadFile picks them up.
    WriteProgram(QStringLiteral("Press"), 'D', kPressRevision, kOneRecord);
    if (c.chosen)
        link.DownloadFile(PathOf(QStringLiteral("Press.kpf")));
    if (c.online)
        Online();
    boxes.Answer(c.answer);
    link.DumpProgram();
    ASSERT_EQ(boxes.Boxes().size(), c.boxes.size());
    for (std::size_t i = 0; i < c.boxes.size(); ++i) {
        EXPECT_EQ(boxes.Boxes()[i].title, QString::fromLatin1(c.boxes[i].first));
        if (c.boxes[i].second) {
            EXPECT_EQ(boxes.Boxes()[i].text, QString::fromLatin1(c.boxes[i].second));
        }
    }
    EXPECT_FALSE(link.InProgramMode);
    EXPECT_EQ(link.OnlineMode, c.online);
    // No refusal ever puts the board into program load.
    EXPECT_EQ(board.model.ProgramLoad().Status().loads, 0);
}

INSTANTIATE_TEST_SUITE_P(Download, RefusalTest, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DownloadTest, MissingCodeFileIsReportedAfterTheQuestionAndStaysOnline)
{
    Ready('D', kOneRecord);
    // The file is removed after choosing, which shows that its existence is checked only after the
    // question.
    QFile::remove(PathOf(QStringLiteral("Press.hex")));
    Dump();
    EXPECT_EQ(boxes.Last().text,
              PathOf(QStringLiteral("Press.hex")) + QStringLiteral(" File Does Not Exist.\r\n\r\nProgram Downloaded Halted"));
    EXPECT_EQ(boxes.Last().icon, BoxIcon::Information);
    // Only the 22-byte identity read reached the port.
    EXPECT_EQ(Written().size(), 22u);
    EXPECT_TRUE(link.OnlineMode);
    EXPECT_FALSE(link.InProgramMode);
}

TEST_F(DownloadTest, EmptyCodeFileIsReportedAfterTheQuestionAndStaysOnline)
{
    Ready('D', QByteArray());
    Dump();
    EXPECT_EQ(boxes.Last().text,
              PathOf(QStringLiteral("Press.hex")) + QStringLiteral(" File is Not Valid\r\n\r\nProgram Downloaded Halted"));
    // An empty code file warns, while a missing one only informs.
    EXPECT_EQ(boxes.Last().icon, BoxIcon::Warning);
    EXPECT_TRUE(link.OnlineMode);
    EXPECT_FALSE(link.InProgramMode);
}

// A close asked for while the download's closing box is up stands: the link stays off-line.
TEST_F(DownloadTest, ACloseDuringTheClosingBoxStands)
{
    const struct {
        const char* name;
        QByteArray hex;
        bool removeHex;
        QString closingText;
    } cases[] = {
        {"complete", kOneRecord, false, kComplete},
        {"missing", kOneRecord, true, QStringLiteral(" File Does Not Exist.")},
        {"empty", QByteArray(), false, QStringLiteral(" File is Not Valid")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Boxes are cleared each round so that the closing box is always the second one.
        boxes.Clear();
        Ready('D', c.hex);
        if (c.removeHex)
            QFile::remove(PathOf(QStringLiteral("Press.hex")));
        // The callback runs while a box is shown. Closing at the second box means the close
        // happens during the closing box.
        boxes.WhileShown([this] {
            if (boxes.Boxes().size() == 2)
                link.CloseRSComm();
        });
        Dump();
        ASSERT_EQ(boxes.Boxes().size(), 2u);
        EXPECT_TRUE(boxes.Last().text.contains(c.closingText));
        EXPECT_FALSE(port.IsOpen());
        EXPECT_FALSE(link.OnlineMode);
        // Removes the callback so it cannot fire in later rounds or at teardown.
        boxes.WhileShown({});
    }
}

struct BadFileCase {
    const char* name;
    QByteArray hex;
};

void PrintTo(const BadFileCase& c, std::ostream* os)
{
    *os << c.name;
}

// A good first record, then the line the board must never get.
const BadFileCase kBadFiles[] = {
    {"NoStartCode", ":0320000001023F97\r\n;0320100001023F97\r\n:00000001FF\r\n"},
    {"CountFF", ":0320000001023F97\r\n" + QByteArray::fromStdString(kCountFF) + "\r\n:00000001FF\r\n"},
    {"ShorterThanItsCount", ":0320000001023F97\r\n:0420100001023F\r\n:00000001FF\r\n"},
    {"ExtendedAddressRecord", ":0320000001023F97\r\n:020000040001F9\r\n:00000001FF\r\n"},
};

class BadFileTest : public DownloadTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(BadFileTest, AnInvalidLineStopsTheDownloadBeforeAnyByteGoesOut)
{
    // Ready asserts the program is valid, so these files pass choosing and are rejected only when
    // the dump starts.
    Ready('D', GetParam().hex);
    // A single Ok is queued because the warning replaces the question.
    boxes.Answer(BoxAnswer::Ok);
    link.DumpProgram();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Program Dump"));
    EXPECT_EQ(boxes.Last().text, kInvalidProgram);
    EXPECT_EQ(boxes.Last().icon, BoxIcon::Warning);
    // Not even the identity read goes out, which means the code file is checked as a whole before
    // the port is used.
    EXPECT_TRUE(Written().empty());
    EXPECT_EQ(board.model.ProgramLoad().Status().loads, 0);
    ExpectFlagsAfterFailure();
}

INSTANTIATE_TEST_SUITE_P(Download, BadFileTest, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DownloadTest, UnreadableCodeFileShowsTheErrorBox)
{
    Ready('D', kOneRecord);
    QFile::remove(PathOf(QStringLiteral("Press.hex")));
    // A folder at the code path makes the file unreadable rather than missing.
    QDir().mkpath(PathOf(QStringLiteral("Press.hex")));
    boxes.Answer(BoxAnswer::Ok);
    link.DumpProgram();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("RSComm DumpProgram"));
    EXPECT_TRUE(Written().empty());
    ExpectFlagsAfterFailure();
}

// Three records, so that faults can hit the middle one.
const QByteArray kThreeRecords =
    ":0220000011129B\r\n:022002002122B9\r\n:022004003132D7\r\n:00000001FF\r\n";

// kThreeRecords puts 0x11 0x12 at 0x2000, 0x21 0x22 at 0x2002 and 0x31 0x32 at 0x2004.
TEST_F(DownloadTest, WrongChecksumHaltsWithoutLeavingProgramLoad)
{
    Ready('D', kThreeRecords);
    board.model.ProgramLoad().SetFaults({1, -1});
    Dump();
    EXPECT_EQ(Boxes().back(), (std::pair{kDownload, QStringLiteral("Checksum Error, Program Download Halted!")}));
    EXPECT_EQ(boxes.Last().icon, BoxIcon::Warning);
    const Bytes after = AfterIdentityRead();
    EXPECT_EQ(after.back(), 0x22);  // the last byte of the second record; no attention byte after it
    // The board is left in program load, yet the link still goes offline.
    EXPECT_TRUE(BoardLoading());
    EXPECT_FALSE(link.InProgramMode);
    EXPECT_FALSE(link.OnlineMode);
}

TEST_F(DownloadTest, SilenceMidDownloadHaltsAfterTheChecksumWait)
{
    Ready('D', kThreeRecords);
    board.model.ProgramLoad().SetFaults({-1, 1});
    Dump();
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Checksum Error, Program Download Halted!"));
    const std::vector<qint64>& times = port.WriteTimes();
    // The halt comes 1000 to 1010 ms after the last write, which is the checksum wait.
    EXPECT_GE(clock.NowMs() - times.back(), 1000);
    EXPECT_LT(clock.NowMs() - times.back(), 1010);
    // 0x2002 is where the second record's first byte would land, so the second record never took
    // effect.
    EXPECT_EQ(board.Peek(0x2002), 0);
    EXPECT_FALSE(link.InProgramMode);
    EXPECT_FALSE(link.OnlineMode);
}

TEST_F(DownloadTest, AModeByteAnsweredOnlyAfterAResentAttentionEndsTheDownload)
{
    Ready('D', kThreeRecords);
    // The board misses the mode byte; the re-sent attention byte is what it answers.
    lose = [this](int byte) {
        const Bytes& w = port.Written();
        // Written already ends with the byte being sent, so positions size-2 and size-3 are the
        // two attention bytes just before it.
        return byte == 3 && w.size() >= 3 && w[w.size() - 2] == 0xFF && w[w.size() - 3] == 0xFF;
    };
    Dump();
    EXPECT_EQ(Boxes().back(), (std::pair{kDownload, kNotComplete}));
    EXPECT_EQ(boxes.Last().icon, BoxIcon::Critical);
    EXPECT_EQ(board.model.ProgramLoad().Status().loads, 0);
    const Bytes after = AfterIdentityRead();
    // The tail is the lost mode byte 3 and then the re-sent attention byte.
    EXPECT_EQ(Bytes(after.end() - 2, after.end()), (Bytes{3, 0xFF}));  // no record followed
    EXPECT_FALSE(link.InProgramMode);
    EXPECT_FALSE(link.OnlineMode);
    EXPECT_FALSE(link.CommError);
}

TEST_F(DownloadTest, BoardThatStaysInProgramLoadIsReported)
{
    Ready('D', kOneRecord);
    tamper = [this](int byte, std::vector<int> reply) {
        // When 22+18 bytes are written, the exit attention at index 39 is the last one sent. Its
        // reply 0x55 is replaced with 0.
        return byte == 0xFF && BoardLoadsEnded() == 1 && reply == Bytes{0x55} && port.Written().size() == 22 + 18
            ? Bytes{0x00}
            : reply;
    };
    Dump();
    EXPECT_EQ(Boxes().back(), (std::pair{kDownload, QStringLiteral("PLC did not Exit Program Mode!")}));
    EXPECT_EQ(boxes.Last().icon, BoxIcon::Critical);
    // No identity follows a board that stays in program load.
    EXPECT_EQ(Written().size(), 22u + 18u);  // no identity written
    EXPECT_FALSE(link.InProgramMode);
    EXPECT_FALSE(link.OnlineMode);
}

TEST_F(DownloadTest, RefusedIdentityWriteIsNeverReportedAsComplete)
{
    Ready('D', kOneRecord);
    // Every echo of the identity's first character comes back wrong.
    tamper = [this](int byte, std::vector<int> reply) {
        // XOR with 0xA5 always changes a value, so the echo can never match.
        return byte == 'P' && BoardLoadsEnded() == 1 && !reply.empty() ? Bytes{reply[0] ^ 0xA5} : reply;
    };
    // Two Ok answers cover the identity failure box and the closing box.
    Dump(2);
    EXPECT_EQ(Boxes().size(), 3u);
    EXPECT_EQ(Boxes()[1], (std::pair{kDownload, QStringLiteral("Could Not Send Program Ident and Revision to PLC!")}));
    EXPECT_EQ(Boxes()[2], (std::pair{kDownload, kNotComplete}));
    EXPECT_FALSE(link.CommError);
    ExpectFlagsAfterFailure();
}

TEST_F(DownloadTest, SilentBoardDuringTheIdentityEndsNotComplete)
{
    Ready('D', kOneRecord);
    // Every reply after the 40th written byte is empty, which silences the identity writes.
    tamper = [this](int, std::vector<int> reply) { return BoardLoadsEnded() == 1 && port.Written().size() > 22 + 18 ? Bytes{} : reply; };
    boxes.Answer(BoxAnswer::Yes);
    boxes.Answer(BoxAnswer::Cancel);  // the communication-error box
    boxes.Answer(BoxAnswer::Ok);
    boxes.Answer(BoxAnswer::Ok);
    link.DumpProgram();
    ASSERT_EQ(Boxes().size(), 4u);
    EXPECT_EQ(Boxes()[1].first, QStringLiteral("WARNING - Communication Error!"));
    EXPECT_EQ(Boxes()[2].second, QStringLiteral("Could Not Send Program Ident and Revision to PLC!"));
    EXPECT_EQ(Boxes()[3].second, kNotComplete);
    // Unlike a wrong echo, silence sets CommError.
    EXPECT_TRUE(link.CommError);
    ExpectFlagsAfterFailure();
}

TEST_F(DownloadTest, FailedConfigurationSendsNoProgram)
{
    Ready('8', kOneRecord, kConfig);
    // Silent from the configuration handshake's mode byte on.
    tamper = [this](int, std::vector<int> reply) { return port.Written().size() > 22 + 10 ? Bytes{} : reply; };
    boxes.Answer(BoxAnswer::Yes);
    boxes.Answer(BoxAnswer::Cancel);  // the communication-error box
    boxes.Answer(BoxAnswer::Ok);
    boxes.Answer(BoxAnswer::Ok);
    link.DumpProgram();
    ASSERT_EQ(Boxes().size(), 4u);
    EXPECT_EQ(Boxes()[2], (std::pair{QStringLiteral("Program Config Download"),
                                     QStringLiteral("Could Not Set Program Configuration in PLC!")}));
    EXPECT_EQ(boxes.Boxes()[2].icon, BoxIcon::Critical);
    EXPECT_EQ(Boxes()[3], (std::pair{kDownload, kNotComplete}));
    EXPECT_EQ(board.model.ProgramLoad().Status().loads, 0);
    // No byte 3 appears after the configuration started, so neither the program-load mode byte nor
    // a record count went out.
    for (std::size_t i = 22 + 10; i < Written().size(); ++i)
        EXPECT_NE(Written()[i], 3) << i;
    ExpectFlagsAfterFailure();
}

TEST_F(DownloadTest, RefusedConfigurationWriteSendsNoProgram)
{
    Ready('8', kOneRecord, kConfig);
    // The echo of the configuration value for B8189 (4) comes back wrong, both times.
    tamper = [this](int byte, std::vector<int> reply) {
        const Bytes& w = port.Written();
        // The byte 4 sent right after 0xFD, the low address of 8189, gets an echo of 0.
        return byte == 4 && w.size() >= 3 && w[w.size() - 2] == 0xFD ? Bytes{0} : reply;
    };
    Dump(2);
    ASSERT_EQ(Boxes().size(), 3u);
    // The box order is the question, the configuration failure box, then the closing box.
    EXPECT_EQ(Boxes()[1].second, QStringLiteral("Could Not Set Program Configuration in PLC!"));
    EXPECT_EQ(Boxes()[2].second, kNotComplete);
    EXPECT_EQ(board.model.ProgramLoad().Status().loads, 0);
    ExpectFlagsAfterFailure();
}

}  // namespace
