// Reading the board's program back into a program's files.
#include "link/boardtable.h"
#include "link/codefile.h"
#include "tests/support/programfixture.h"

#include <QDir>
#include <QFile>
#include <QTimer>

#include <set>

namespace {

using Bytes = std::vector<int>;

// Box title and the two closing texts of an upload; tests compare them exactly, so the "\r\n"
// pairs in the failure text are part of what must match.
const QString kUpload = QStringLiteral("Program Upload");
const QString kUploadComplete = QStringLiteral("Program Upload Complete!");
const QString kUploadFailed = QStringLiteral("Program Upload Not Complete!\r\n\r\nHEX file not created.");
// What the program's files hold before the upload. A refused or failed upload must leave each file
// byte for byte as written here, which ExpectOldFiles checks.
const QByteArray kOldRevision = "OLDPROG_0102\r\n";
const QByteArray kOldCode = ":0120000099\r\n:00000001FF\r\n";
const QByteArray kOldConfig = "F00000000000000000000000000000000003003300%\r\n";

// Fixture for uploads of a program named Press. ProgramTest supplies the link, the simulated
// board, the scripted boxes, the port and the file helpers that these tests read back.
class UploadTest : public ProgramTest {
protected:
    // Names an existing program with old files, puts the link on-line and asks for the upload.
    void Ready(char boardChar)
    {
        // The project file is named before the link goes on-line. The board code character given
        // here picks which program window and configuration reads the upload makes.
        link.UploadFile(WriteProgram(QStringLiteral("Press"), boardChar, kOldRevision, kOldCode, kOldConfig));
        Online();
        // Set last: UploadProgram does nothing unless the upload was asked for (see the
        // NotRequested case).
        link.InUploadMode = true;
    }

    // Writes the eight identity bytes, then the checksum and the revision, into board memory at
    // 61424 onwards. These are the ten bytes the upload reads first. ident must hold at least
    // eight bytes; only the first eight are used.
    void SetIdent(const QByteArray& ident, int checksum, int revision)
    {
        for (int i = 0; i < 8; ++i)
            board.Poke(61424 + i, static_cast<unsigned char>(ident.at(i)));
        board.Poke(61432, checksum);
        board.Poke(61433, revision);
    }

    void ExpectOldFiles()
    {
        EXPECT_EQ(FileOf(QStringLiteral("Press.rev")), kOldRevision);
        EXPECT_EQ(FileOf(QStringLiteral("Press.hex")), kOldCode);
        EXPECT_EQ(FileOf(QStringLiteral("Press.lcf")), kOldConfig);
    }

    // SplitLines gives no empty entry after the final "\r\n", so the count equals the number of
    // records (2049 below, for a file that ends in a line break).
    QStringList CodeLines() const { return TextFile::SplitLines(FileOf(QStringLiteral("Press.hex"))); }
};

// Board D's window is 0x4000..0xBFFF inclusive: 0x8000 bytes at 16 per line gives 2048 data lines,
// plus the end line, for 2049.
TEST_F(UploadTest, TheWholeWindowOfBoardDGoesIntoTheCodeFile)
{
    Ready('D');
    SetIdent(QByteArray("PRESS001"), 0x3F, 0x01);
    for (int i = 0; i < 16; ++i)
        board.Poke(0x4000 + i, 0xA0 + i);
    // The last byte of the window is poked so that the final data line shows it was read.
    board.Poke(0xBFFF, 0x5A);
    boxes.Answer(BoxAnswer::Ok);
    link.UploadProgram();
    ASSERT_EQ(Boxes().back(), (std::pair{kUpload, kUploadComplete}));
    EXPECT_EQ(boxes.Last().icon, BoxIcon::Information);

    const QStringList lines = CodeLines();
    ASSERT_EQ(lines.size(), 2049);
    // As expected here, a data line ends with its sixteenth data byte and has no checksum pair
    // after it.
    EXPECT_EQ(lines[0], QStringLiteral(":10400000A0A1A2A3A4A5A6A7A8A9AAABACADAEAF"));
    EXPECT_EQ(lines[1], QStringLiteral(":1040100000000000000000000000000000000000"));
    EXPECT_EQ(lines[2047], QStringLiteral(":10BFF0000000000000000000000000000000005A"));
    EXPECT_EQ(lines[2048], QStringLiteral(":00000001FF"));
    EXPECT_TRUE(FileOf(QStringLiteral("Press.hex")).endsWith(":00000001FF\r\n"));
    // The identity bytes come first, then text built from the checksum and the revision, then
    // "\r\n".
    EXPECT_EQ(FileOf(QStringLiteral("Press.rev")), QByteArray("PRESS0013?01\r\n"));
    // Board D makes no configuration reads, so the configuration file keeps its old contents even
    // on a complete upload.
    EXPECT_EQ(FileOf(QStringLiteral("Press.lcf")), kOldConfig);  // board D has no configuration
    EXPECT_TRUE(link.OnlineMode);
    EXPECT_FALSE(link.InUploadMode);
    // After the upload the link reports the start address of the last line read, 0xBFF0.
    EXPECT_EQ(link.CurrentProgramAdd(), QStringLiteral("BFF0H"));
}

// Board 4's window is 0x2000..0x3FFF, 8192 bytes. Each byte costs two host bytes, so after the
// 22-byte start 8192 * 2 more go out, and the file gets 512 data lines plus the end line.
TEST_F(UploadTest, LinesAreReadByteByByteInReadMode)
{
    Ready('4');
    boxes.Answer(BoxAnswer::Ok);
    link.UploadProgram();
    const Bytes all = Written();
    // Handshake, ten identity reads, then 0x2000 onwards: high byte echoed, low byte answered.
    ASSERT_GT(all.size(), 22u + 4u);
    // 0xFF then read mode 1, then the high and low bytes of 0xEFF0 (61424), the first identity
    // address. Ten identity reads of two bytes each plus these two make the 22.
    EXPECT_EQ(Bytes(all.begin(), all.begin() + 4), (Bytes{0xFF, 1, 0xEF, 0xF0}));
    EXPECT_EQ(Bytes(all.begin() + 22, all.begin() + 26), (Bytes{0x20, 0x00, 0x20, 0x01}));
    EXPECT_EQ(all.size(), 22u + 8192u * 2u);
    EXPECT_EQ(CodeLines().size(), 8192 / 16 + 1);
}

// Boards 1, E and 7 have no program window and no configuration reads: after the 22 bytes of
// handshake and identity nothing else is sent.
TEST_F(UploadTest, BoardsWithoutAWindowGetTheEndLineOnly)
{
    for (char boardChar : {'1', 'E', '7'}) {
        SCOPED_TRACE(boardChar);
        // The fixture is reused across the loop, so each board starts with no recorded boxes.
        boxes.Clear();
        Ready(boardChar);
        boxes.Answer(BoxAnswer::Ok);
        link.UploadProgram();
        EXPECT_EQ(boxes.Last().text, kUploadComplete);
        EXPECT_EQ(FileOf(QStringLiteral("Press.hex")), QByteArray(":00000001FF\r\n"));
        EXPECT_EQ(Written().size(), 22u);
    }
}

// Windows are inclusive first..last pairs. Every board code not listed, including '\0', gets an
// empty window.
TEST(ProgramWindow, ByBoardCode)
{
    const struct {
        char board;
        int first;
        int last;
    } cases[] = {{'2', 0x5000, 0xFFFF}, {'3', 0x2000, 0x7FFF}, {'6', 0x2000, 0x7FFF}, {':', 0x2000, 0x7FFF},
                 {';', 0x2000, 0x7FFF}, {'<', 0x2000, 0x7FFF}, {'=', 0x2000, 0x7FFF}, {'A', 0x2000, 0x7FFF},
                 {'B', 0x2000, 0x7FFF}, {'4', 0x2000, 0x3FFF}, {'5', 0x2000, 0x3FFF}, {'8', 0x2000, 0x3FFF},
                 {'D', 0x4000, 0xBFFF}};
    for (const auto& c : cases) {
        const BoardTable::ProgramWindow w = BoardTable::ProgramWindowOf(c.board);
        EXPECT_EQ(w.first, c.first) << c.board;
        EXPECT_EQ(w.last, c.last) << c.board;
    }
    for (char none : {'1', '7', '9', '>', '?', '@', 'C', 'E', 'Z', '\0'})
        EXPECT_TRUE(BoardTable::ProgramWindowOf(none).IsEmpty()) << none;
}

// The identity is stored as raw bytes, NULs included. The file is 8 identity bytes, 4 bytes of
// checksum and revision text, and the 2-byte line end: 14 in all.
TEST_F(UploadTest, IdentityBytesAreWrittenWhateverTheirValue)
{
    Ready('1');
    SetIdent(QByteArray("AB\0\0\0\0\0\0", 8), 0x3F, 0x01);
    boxes.Answer(BoxAnswer::Ok);
    link.UploadProgram();
    EXPECT_EQ(FileOf(QStringLiteral("Press.rev")), QByteArray("AB\0\0\0\0\0\0" "3?01\r\n", 14));
}

// One configuration case: the bytes poked at 8190, 8189 and 8188, and the text expected after "F"
// and the 34 zeros.
struct ConfigCase {
    const char* name;
    int b8190;
    int b8189;
    int b8188;
    const char* tail;  // after the index and the 34 zeros
};

// Lets googletest name the case by its name field in failure messages.
void PrintTo(const ConfigCase& c, std::ostream* os)
{
    *os << c.name;
}

// Comparing Typical with TwoDigitB shows that B8189 appears as its decimal digits after the fourth
// character of the tail: 4 gives "2004…", 12 gives "20012…". So the line is one character longer
// when B has two digits.
const ConfigCase kConfigCases[] = {
    {"Typical", 5, 4, 10, "20042000%"},
    {"Others", 12, 0, 20, "30003000%"},
    {"Smallest", 3, 9, 5, "10091000%"},
    {"TwoDigitB", 5, 12, 10, "200122000%"},
};

class UploadConfigTest : public UploadTest, public ::testing::WithParamInterface<ConfigCase> {};

// Board 8 has both the configuration reads and a program window.
TEST_P(UploadConfigTest, ConfigurationLine)
{
    const ConfigCase& c = GetParam();
    Ready('8');
    board.Poke(8190, c.b8190);
    board.Poke(8189, c.b8189);
    board.Poke(8188, c.b8188);
    boxes.Answer(BoxAnswer::Ok);
    link.UploadProgram();
    EXPECT_EQ(FileOf(QStringLiteral("Press.lcf")), "F" + QByteArray(34, '0') + c.tail + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(Upload, UploadConfigTest, ::testing::ValuesIn(kConfigCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A line is read back by position. The two-digit B written above ("…2001222000%") therefore parses
// as b = 1 and c = 2, not b = 12. A line too short for the fields gives zeros for all three.
TEST_F(UploadTest, TwoDigitBIsReadBackAsThePartsOfTheLine)
{
    const ProgramConfig config = ProgramFiles::ParseConfigurationLine(
        QStringLiteral("F00000000000000000000000000000000002001222000%"));
    EXPECT_EQ(config.a, 2);
    EXPECT_EQ(config.b, 1);
    EXPECT_EQ(config.c, 2);
    const ProgramConfig shortLine = ProgramFiles::ParseConfigurationLine(QStringLiteral("F000"));
    EXPECT_EQ(shortLine.a, 0);
    EXPECT_EQ(shortLine.b, 0);
    EXPECT_EQ(shortLine.c, 0);
}

// A read that fails without a communication error: a wrong echo, or a reply that comes back only
// after the re-sent attention byte. Board "8": identity reads from host byte 2, the configuration
// from 22 (B8190, B8189, B8188), the code window from 28 (0x2000 at 28 and 29, 0x2001 at 30 and 31).
// After a wrong echo on a high byte the board takes the next attention byte as the low byte, so
// the read again sends its high byte four bytes later.
struct RereadCase {
    const char* name;
    // Indexes of host bytes whose echo the simulated board gets wrong.
    std::set<int> wrongEchoAt;
    int lateAt;  // the reply to this host byte comes after the next host byte's; -1: none
    // Whether the upload is expected to end with the complete box and the new files.
    bool complete;
};

void PrintTo(const RereadCase& c, std::ostream* os)
{
    *os << c.name;
}

// A read is re-sent four host bytes after a wrong echo. Two wrong echoes on one read (30 then 34)
// are still recovered, but a third (30, 34, 38) ends the upload as not complete. This holds alike
// for identity, configuration and code reads.
const RereadCase kRereadCases[] = {
    {"WrongEchoOnACodeAddressByte", {30}, -1, true},
    {"LateReplyToACodeDataByte", {}, 31, true},
    {"LateReplyToACodeAddressByte", {}, 30, true},
    {"WrongEchoOnAnIdentityByte", {2}, -1, true},
    {"LateReplyToAConfigurationByte", {}, 23, true},
    {"TwoWrongEchoesInARow", {30, 34}, -1, true},
    {"ThreeWrongEchoesOnACodeByte", {30, 34, 38}, -1, false},
    {"ThreeWrongEchoesOnAnIdentityByte", {2, 6, 10}, -1, false},
    {"ThreeWrongEchoesOnAConfigurationByte", {22, 26, 30}, -1, false},
};

class UploadRereadTest : public UploadTest, public ::testing::WithParamInterface<RereadCase> {};

TEST_P(UploadRereadTest, CompleteWithTheRightBytesOrNotCompleteAtAll)
{
    const RereadCase& c = GetParam();
    Ready('8');
    SetIdent(QByteArray("PRESS001"), 0x3F, 0x01);
    board.Poke(8190, 5);
    board.Poke(8189, 4);
    board.Poke(8188, 10);
    for (int i = 0; i < 32; ++i)
        board.Poke(0x2000 + i, 0x10 + i);
    board.wrongEchoAt = c.wrongEchoAt;
    std::vector<int> held;
    // Holds back the reply to host byte lateAt and hands it out in front of the reply to the next
    // host byte. With lateAt = -1 nothing is held, and the prepend at index 0 inserts the
    // still-empty held vector, which changes nothing.
    tamper = [&](int, std::vector<int> reply) {
        // received counts the host bytes the board has taken, so received - 1 is the index of the
        // byte this reply answers.
        const int index = board.received - 1;
        if (index == c.lateAt) {
            held = reply;
            return std::vector<int>{};
        }
        if (index == c.lateAt + 1)
            reply.insert(reply.begin(), held.begin(), held.end());
        return reply;
    };
    boxes.Answer(BoxAnswer::Ok);
    link.UploadProgram();

    // Each wrong echo met the high byte of an identity, configuration or code address.
    for (int at : c.wrongEchoAt)
        EXPECT_TRUE(std::set<int>({0xEF, 0x1F, 0x20}).count(Written().at(at))) << at;
    EXPECT_FALSE(link.InUploadMode);
    // On failure the old files stay as they were. The folder holds exactly the project file and
    // its three companions, so no half-written file is left behind.
    if (!c.complete) {
        EXPECT_EQ(Boxes(), (std::vector<std::pair<QString, QString>>{{kUpload, kUploadFailed}}));
        EXPECT_FALSE(link.OnlineMode);
        ExpectOldFiles();
        EXPECT_EQ(QDir(PathOf(QString())).entryList(QDir::Files).size(), 4);
        return;
    }
    EXPECT_EQ(Boxes(), (std::vector<std::pair<QString, QString>>{{kUpload, kUploadComplete}}));
    EXPECT_TRUE(link.OnlineMode);
    EXPECT_EQ(FileOf(QStringLiteral("Press.rev")), kPressRevision);
    EXPECT_EQ(FileOf(QStringLiteral("Press.lcf")), "F" + QByteArray(34, '0') + "20042000%\r\n");
    const QStringList lines = CodeLines();
    // Board 8's window holds 8192 bytes, as for board 4: 512 data lines plus the end line.
    ASSERT_EQ(lines.size(), 8192 / 16 + 1);
    EXPECT_EQ(lines[0], QStringLiteral(":10200000101112131415161718191A1B1C1D1E1F"));
    EXPECT_EQ(lines[1], QStringLiteral(":10201000202122232425262728292A2B2C2D2E2F"));
    // Only 32 bytes were poked, so from 0x2020 the data is zero.
    EXPECT_EQ(lines[2], QStringLiteral(":1020200000000000000000000000000000000000"));
}

INSTANTIATE_TEST_SUITE_P(Upload, UploadRereadTest, ::testing::ValuesIn(kRereadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The single-shot timer fires only when the upload hands control to the event loop, which it does
// before its first code line. The close then lands mid-upload.
TEST_F(UploadTest, CloseDuringTheUploadEndsItNotCompleteWithoutAByteMore)
{
    Ready('4');
    // Runs in the upload's yield before its first code line, as a menu command would.
    QTimer::singleShot(0, [this] { link.CloseRSComm(); });
    boxes.Answer(BoxAnswer::Ok);
    link.UploadProgram();
    EXPECT_EQ(Boxes(), (std::vector<std::pair<QString, QString>>{{kUpload, kUploadFailed}}));
    EXPECT_EQ(Written().size(), 22u);  // the handshake and the identity: no attention byte from the close
    EXPECT_FALSE(port.IsOpen());
    EXPECT_FALSE(link.OnlineMode);
    EXPECT_FALSE(link.InUploadMode);
    ExpectOldFiles();
}

// The close runs while the complete box is shown. The upload has already finished, so the box
// still says complete; only the port and the mode follow the close.
TEST_F(UploadTest, ACloseDuringTheCompleteBoxStands)
{
    Ready('1');
    boxes.WhileShown([this] { link.CloseRSComm(); });
    boxes.Answer(BoxAnswer::Ok);
    link.UploadProgram();
    EXPECT_EQ(boxes.Last().text, kUploadComplete);
    EXPECT_FALSE(port.IsOpen());
    EXPECT_FALSE(link.OnlineMode);
}

// online and requested are the two conditions UploadProgram checks. boxes lists what it shows when
// it refuses.
struct RefusedUpload {
    const char* name;
    bool online;
    bool requested;
    std::vector<std::pair<const char*, const char*>> boxes;
};

void PrintTo(const RefusedUpload& c, std::ostream* os)
{
    *os << c.name;
}

const RefusedUpload kRefusedUploads[] = {
    {"NotRequested", true, false, {}},
    {"Offline", false, true,
     {{"Program Upload", "Program is Currently OFFLINE.\r\n\r\nSwitch to ONLINE MODE to Continue."}}},
};

class RefusedUploadTest : public UploadTest, public ::testing::WithParamInterface<RefusedUpload> {};

TEST_P(RefusedUploadTest, NothingIsReadOrWritten)
{
    const RefusedUpload& c = GetParam();
    // Named directly, not through Ready, so that going on-line and asking for the upload can each
    // be left out.
    link.UploadFile(WriteProgram(QStringLiteral("Press"), '4', kOldRevision, kOldCode, kOldConfig));
    if (c.online)
        Online();
    link.InUploadMode = c.requested;
    // Each expected box gets an Ok queued, so any box the refusal shows is answered.
    for (std::size_t i = 0; i < c.boxes.size(); ++i)
        boxes.Answer(BoxAnswer::Ok);
    link.UploadProgram();
    std::vector<std::pair<QString, QString>> expected;
    for (auto [title, text] : c.boxes)
        expected.emplace_back(QString::fromLatin1(title), QString::fromLatin1(text));
    EXPECT_EQ(Boxes(), expected);
    EXPECT_TRUE(Written().empty());
    EXPECT_FALSE(link.InUploadMode);
    ExpectOldFiles();
}

INSTANTIATE_TEST_SUITE_P(Upload, RefusedUploadTest, ::testing::ValuesIn(kRefusedUploads),
                         [](const auto& info) { return std::string(info.param.name); });

// Naming a project file that is missing shows the halt box and clears the program file set. The
// following UploadProgram then sends nothing and does not touch the previous program's files.
TEST_F(UploadTest, MissingProjectFileLeavesThePreviousProgramAlone)
{
    Ready('4');  // the previous program
    boxes.Answer(BoxAnswer::Ok);
    link.UploadFile(PathOf(QStringLiteral("Gone.kpf")));
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0], (std::pair{kUpload, PathOf(QStringLiteral("Gone.kpf"))
                                                  + QStringLiteral(" File Does Not Exist.\r\n\r\nProgram Upload Halted!")}));
    EXPECT_TRUE(link.ProgramFileSet().IsEmpty());
    link.UploadProgram();
    EXPECT_TRUE(Written().empty());
    EXPECT_FALSE(link.InUploadMode);
    ExpectOldFiles();
    EXPECT_FALSE(ExistsOf(QStringLiteral("Gone.rev")));
}

// The project file is emptied after naming. The identity is still read (22 bytes), which shows the
// board code is taken from the file only after that; with none found the upload ends with no box.
TEST_F(UploadTest, EmptyProjectFileEndsSilentlyWithoutWriting)
{
    Ready('4');
    install.Write(QStringLiteral("prog/Press.kpf"), "");
    link.UploadProgram();
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(Written().size(), 22u);  // the identity only
    EXPECT_FALSE(link.InUploadMode);
    ExpectOldFiles();
}

// The silent board makes the identity read fail. The communication-error box is answered Cancel,
// and no upload box follows.
TEST_F(UploadTest, LostLineDuringTheIdentityEndsSilently)
{
    Ready('4');
    board.silent = true;
    boxes.Answer(BoxAnswer::Cancel);  // the communication-error box
    link.UploadProgram();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("WARNING - Communication Error!"));
    EXPECT_FALSE(link.InUploadMode);
    EXPECT_FALSE(link.ReadingIdent());
    ExpectOldFiles();
}

TEST_F(UploadTest, LostLineDuringTheCodeLeavesEveryOldFile)
{
    Ready('8');
    // Counts host bytes written so far. Past 22 + 8 + 1000 the line drops, well into board 8's
    // code window.
    lose = [this](int) { return port.Written().size() > 22 + 8 + 1000; };
    // Two answers for two boxes: Cancel for the communication error, then Ok for the failure box.
    boxes.Answer(BoxAnswer::Cancel);
    boxes.Answer(BoxAnswer::Ok);
    link.UploadProgram();
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[1], (std::pair{kUpload, kUploadFailed}));
    EXPECT_EQ(boxes.Last().icon, BoxIcon::Critical);
    EXPECT_FALSE(link.OnlineMode);
    EXPECT_FALSE(link.InUploadMode);
    ExpectOldFiles();
    EXPECT_EQ(QDir(PathOf(QString())).entryList(QDir::Files).size(), 4);  // no temporary file left
}

TEST_F(UploadTest, LostLineDuringTheConfigurationIsAFailure)
{
    Ready('9');  // configuration registers, no program window
    // Board 9 reads configuration bytes but has no window, so losing the line after the 22-byte
    // start hits the configuration reads.
    lose = [this](int) { return port.Written().size() > 22; };
    boxes.Answer(BoxAnswer::Cancel);
    boxes.Answer(BoxAnswer::Ok);
    link.UploadProgram();
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[1], (std::pair{kUpload, kUploadFailed}));
    ExpectOldFiles();
}

TEST_F(UploadTest, UnwritableCodeFileLeavesTheOtherFilesAsTheyWere)
{
    // Tests run as root, to whom a read-only folder is no obstacle: a folder stands where the
    // code file should be.
    Ready('8');
    // A folder put where the code file should be makes writing the code file fail.
    QFile::remove(PathOf(QStringLiteral("Press.hex")));
    ASSERT_TRUE(QDir().mkpath(PathOf(QStringLiteral("Press.hex"))));
    // The identity changes, yet the revision and configuration files keep their old text below. A
    // failed code file write therefore leaves the other two unwritten, and the error box replaces
    // the complete box.
    SetIdent(QByteArray("NEWPROG1"), 1, 2);
    boxes.Answer(BoxAnswer::Ok);
    link.UploadProgram();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("RSComm-Upload Program"));
    EXPECT_TRUE(boxes.Last().text.startsWith(QStringLiteral("Error Number = ")));
    EXPECT_EQ(boxes.Last().icon, BoxIcon::Information);
    EXPECT_EQ(FileOf(QStringLiteral("Press.rev")), kOldRevision);
    EXPECT_EQ(FileOf(QStringLiteral("Press.lcf")), kOldConfig);
    EXPECT_FALSE(link.InUploadMode);
}

TEST_F(UploadTest, NewFilesGetTheirNamesBesideTheProjectFile)
{
    // The files beside Fresh.kpf are created by the upload, named after the project file with only
    // the extension changed.
    link.UploadFile(WriteProgram(QStringLiteral("Fresh"), '8', std::nullopt, std::nullopt));
    Online();
    link.InUploadMode = true;
    boxes.Answer(BoxAnswer::Ok);
    link.UploadProgram();
    EXPECT_TRUE(ExistsOf(QStringLiteral("Fresh.rev")));
    EXPECT_TRUE(ExistsOf(QStringLiteral("Fresh.lcf")));
    EXPECT_TRUE(ExistsOf(QStringLiteral("Fresh.hex")));
}

}  // namespace
