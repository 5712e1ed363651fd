// Program download and upload through the real serial port class against the simulated board,
// with code files made by GNU objcopy.
#include "tests/support/simlinkfixture.h"

#include "link/codefile.h"
#include "tests/support/codefilemaker.h"

#include <gtest/gtest.h>

namespace {

// The program starts at 0x2000, and its 4096 bytes fill 0x2000 to 0x2FFF, the first half of the
// 8192-address window that ends at kWindowLast.
constexpr int kProgramAddress = 0x2000;
constexpr int kProgramBytes = 4096;
constexpr int kWindowLast = 0x3FFF;  // board "8"
// The identity is 10 bytes from 61424. The download test checks 61432 and 61433, the bytes at
// offsets 8 and 9.
constexpr int kIdentAddress = 61424;
const QByteArray kRevision = "PRESS0013?01\r\n";
// a 2, b 4, c 1: the registers take 5, 4, 5.
const QByteArray kConfiguration = "F" + QByteArray(34, '0') + "2004" "1" "000%\r\n";

// No byte is 0xFF, so that a board that refused program load never takes one for attention.
QByteArray Blob()
{
    // Taking i * 7 + 3 modulo 251 keeps every byte between 0 and 250. For example, i = 36 gives
    // 255 % 251 = 4.
    QByteArray blob(kProgramBytes, 0);
    for (int i = 0; i < kProgramBytes; ++i)
        blob[i] = static_cast<char>((i * 7 + 3) % 251);
    return blob;
}

class TransferBoardSimTest : public SimLinkTest {
protected:
    void SetUp() override
    {
        // The skip comes before the base set-up, so a missing objcopy skips the test instead of
        // failing it.
        if (!maker_.Available())
            GTEST_SKIP() << "objcopy not installed";
        SimLinkTest::SetUp();

        install.Write(QStringLiteral("prog/blob.bin"), Blob());
        // Make returns an empty string on success and an error text otherwise.
        const QString error = maker_.Make(Path("blob.bin"), Path("Press.hex"), kProgramAddress);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        install.Write(QStringLiteral("prog/Press.kpf"), "8,Press\r\n");
        install.Write(QStringLiteral("prog/Press.rev"), kRevision);
        install.Write(QStringLiteral("prog/Press.lcf"), kConfiguration);
        pressHex_ = File("Press.hex");
        // An Intel HEX record that starts ":10200000" holds 0x10 data bytes at address 0x2000, so
        // the blob was placed at kProgramAddress.
        ASSERT_TRUE(pressHex_.startsWith(":10200000"));

        // Every test starts with the port open and the link online.
        link.OpenRSComm(port);
        ASSERT_TRUE(link.OnlineMode);
    }

    QString Path(const char* name) const { return install.PathOf(QStringLiteral("prog/") + QLatin1String(name)); }
    QByteArray File(const char* name) const { return install.Read(QStringLiteral("prog/") + QLatin1String(name)); }

    // DownloadFile must leave a valid program. The Yes and Ok answers are queued before
    // DumpProgram so the boxes it shows find them waiting.
    void Download(const char* kpf)
    {
        link.DownloadFile(Path(kpf));
        ASSERT_TRUE(link.ValidProgram());
        boxes.Answer(BoxAnswer::Yes);
        boxes.Answer(BoxAnswer::Ok);
        link.DumpProgram();
    }

    // InUploadMode is set directly before UploadProgram runs. The Ok answers the completion box.
    void Upload(const char* kpf)
    {
        install.Write(QStringLiteral("prog/") + QLatin1String(kpf), "8,Copy\r\n");
        link.UploadFile(Path(kpf));
        link.InUploadMode = true;
        boxes.Answer(BoxAnswer::Ok);
        link.UploadProgram();
    }

    // The bytes a code file puts at each address of board "8"'s window.
    std::vector<int> WindowOf(const char* hex) const
    {
        // The vector has one entry per window address: 0x3FFF - 0x2000 + 1 = 8192. Addresses that
        // no record covers stay -1. Using at() makes a record outside the window throw instead of
        // writing past the end.
        std::vector<int> window(kWindowLast - kProgramAddress + 1, -1);
        const CodeFile file = CodeFile::Read(Path(hex));
        EXPECT_EQ(file.state, CodeFile::State::Loaded);
        for (const CodeRecord& record : file.records)
            for (int i = 0; i < record.data.size(); ++i)
                window.at(record.address + i - kProgramAddress) = static_cast<unsigned char>(record.data[i]);
        return window;
    }

    // The identity registers of the program in the board: name, checksum, revision.
    std::vector<int> BoardIdentity() const
    {
        std::vector<int> ident;
        for (int i = 0; i < 10; ++i)
            ident.push_back(sim.Peek(kIdentAddress + i));
        return ident;
    }

    CodeFileMaker maker_;
    QByteArray pressHex_;
};

// A download followed by an upload must reproduce the program, and the uploaded files must then
// survive a second round unchanged.
TEST_F(TransferBoardSimTest, DownloadThenUploadGivesBackTheSameProgram)
{
    Download("Press.kpf");
    ASSERT_EQ(boxes.Last().text, QStringLiteral("Program Download Complete!"));
    const QByteArray blob = Blob();
    for (int i = 0; i < kProgramBytes; ++i)
        ASSERT_EQ(sim.Peek(kProgramAddress + i), static_cast<unsigned char>(blob[i])) << i;
    // 8188 to 8190 hold the register values 5, 4, 5 that kConfiguration's comment gives.
    EXPECT_EQ(sim.Peek(8188), 5);
    EXPECT_EQ(sim.Peek(8189), 4);
    EXPECT_EQ(sim.Peek(8190), 5);
    EXPECT_EQ(sim.Peek(61432), 63);
    EXPECT_EQ(sim.Peek(61433), 1);
    const boardsim::ProgramLoadStatus load = sim.ProgramLoad();
    // Each record carries 16 bytes, so 4096 bytes arrive as 256 records.
    EXPECT_EQ(load.records, kProgramBytes / 16);
    EXPECT_FALSE(load.loading);

    Upload("Copy.kpf");
    ASSERT_EQ(boxes.Last().text, QStringLiteral("Program Upload Complete!"));
    EXPECT_EQ(File("Copy.rev"), kRevision);
    EXPECT_EQ(File("Copy.lcf"), kConfiguration);
    const std::vector<int> original = WindowOf("Press.hex");
    const std::vector<int> copy = WindowOf("Copy.hex");
    // Past the 4096 blob bytes, the copy must read 0 for 0x3000 to 0x3FFF.
    for (std::size_t i = 0; i < copy.size(); ++i)
        ASSERT_EQ(copy[i], i < kProgramBytes ? original[i] : 0) << i;

    // The uploaded files download and upload to themselves, byte for byte.
    for (int a = kProgramAddress; a <= kWindowLast; ++a)
        sim.Poke(a, 0xEE);
    // Copy.kpf is written again so the download reads the "8,Copy" line whatever the upload left
    // in it.
    install.Write(QStringLiteral("prog/Copy.kpf"), "8,Copy\r\n");
    Download("Copy.kpf");
    ASSERT_EQ(boxes.Last().text, QStringLiteral("Program Download Complete!"));
    Upload("Again.kpf");
    ASSERT_EQ(boxes.Last().text, QStringLiteral("Program Upload Complete!"));
    // Again must equal Copy in all three files.
    for (const char* ext : {".rev", ".lcf", ".hex"})
        EXPECT_EQ(File((std::string("Again") + ext).c_str()), File((std::string("Copy") + ext).c_str())) << ext;
    EXPECT_TRUE(link.OnlineMode);
    EXPECT_FALSE(link.CommError);
}

// boardLeftLoading is what the simulator's loading flag must read once the download has halted.
struct FaultCase {
    const char* name;
    boardsim::Switches switches;
    const char* lastBox;
    bool boardLeftLoading;
};

// Parameters print by name instead of as raw bytes.
void PrintTo(const FaultCase& c, std::ostream* os)
{
    *os << c.name;
}

// Each case passes -1 for the two faults it does not use.
boardsim::Switches Make(long wrongChecksumAt, long silenceFrom, long refuseModeAt)
{
    boardsim::Switches s;
    s.wrongChecksumAtRecord = wrongChecksumAt;
    s.silenceFromRecord = silenceFrom;
    s.refuseModeAtByte = refuseModeAt;
    return s;
}

// Host bytes before the mode byte 3 of board "8": identity read 22, preparation 8, attention,
// configuration 11, attention.
constexpr long kModeByteIndex = 43;

// The mode byte has 22 + 8 + 1 + 11 + 1 = 43 host bytes before it, which makes its index 43. The
// two record faults strike after loading began, so the board stays loading. The refused mode byte
// stops the download before any load, so it does not. All three end in the same box.
const FaultCase kDownloadFaults[] = {
    {"SilenceMidDownload", Make(-1, 100, -1), "Checksum Error, Program Download Halted!", true},
    {"WrongChecksum", Make(5, -1, -1), "Checksum Error, Program Download Halted!", true},
    {"RefusedModeByte", Make(-1, -1, kModeByteIndex), "Checksum Error, Program Download Halted!", false},
};

class DownloadFaultTest : public TransferBoardSimTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(DownloadFaultTest, HaltsAndLeavesTheBoardsIdentityAlone)
{
    const FaultCase& c = GetParam();
    // The old identity is planted so the test can show the halted download leaves it unchanged.
    const QByteArray oldIdent = "OLDPROG1\x11\x22";
    for (int i = 0; i < oldIdent.size(); ++i)
        sim.Poke(kIdentAddress + i, static_cast<std::uint8_t>(oldIdent[i]));
    const std::vector<int> before = BoardIdentity();
    // The counters and log are cleared so HostBytes indexes count from this download, matching
    // kModeByteIndex.
    sim.ResetCounters();
    sim.ClearLog();
    sim.SetSwitches(c.switches);
    Download("Press.kpf");
    EXPECT_EQ(boxes.Last().text, QString::fromLatin1(c.lastBox));
    EXPECT_EQ(sim.ProgramLoad().loading, c.boardLeftLoading);
    // In every case the host did send mode byte 3 at its index.
    EXPECT_EQ(sim.HostBytes().at(kModeByteIndex), 3);
    EXPECT_FALSE(link.OnlineMode);
    EXPECT_FALSE(link.InProgramMode);
    EXPECT_FALSE(link.ValidProgram());
    // The board is not told that it holds the program it did not get.
    EXPECT_EQ(BoardIdentity(), before);
}

// Test names take the case name, for example
// Transfer/DownloadFaultTest.HaltsAndLeavesTheBoardsIdentityAlone/WrongChecksum.
INSTANTIATE_TEST_SUITE_P(Transfer, DownloadFaultTest, ::testing::ValuesIn(kDownloadFaults),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransferBoardSimTest, LostLineDuringUploadKeepsTheOldFiles)
{
    install.Write(QStringLiteral("prog/Copy.kpf"), "8,Copy\r\n");
    install.Write(QStringLiteral("prog/Copy.rev"), "OLD\r\n");
    install.Write(QStringLiteral("prog/Copy.hex"), ":00000001FF\r\n");
    link.UploadFile(Path("Copy.kpf"));
    link.InUploadMode = true;
    // The counters are reset after UploadFile, so silenceFromByte counts from the start of
    // UploadProgram.
    sim.ResetCounters();
    boardsim::Switches s;
    s.silenceFromByte = 22 + 8 + 2000;  // well inside the code window
    sim.SetSwitches(s);
    boxes.Answer(BoxAnswer::Cancel);  // the communication-error box
    boxes.Answer(BoxAnswer::Ok);
    link.UploadProgram();
    // Exactly two boxes appear: the communication error, then the not-complete notice.
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[0].title, QStringLiteral("WARNING - Communication Error!"));
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Program Upload Not Complete!\r\n\r\nHEX file not created."));
    EXPECT_EQ(File("Copy.rev"), QByteArray("OLD\r\n"));
    EXPECT_EQ(File("Copy.hex"), QByteArray(":00000001FF\r\n"));
    // No .lcf existed before, and the failed upload writes none.
    EXPECT_FALSE(install.Exists(QStringLiteral("prog/Copy.lcf")));
    EXPECT_FALSE(link.OnlineMode);
    EXPECT_FALSE(link.InUploadMode);
    EXPECT_TRUE(link.CommError);
}

// A field set to -1 is not used. Each case sets exactly one of wrongEchoAt and lateAt.
struct UploadFault {
    const char* name;
    long wrongEchoAt;
    long lateAt;
    std::uint8_t hostByte;  // what the host sent at the fault
};

void PrintTo(const UploadFault& c, std::ostream* os)
{
    *os << c.name;
}

// Host bytes of an upload into board "8": handshake 2, identity 20, configuration 6, then two a
// byte of the window from 0x2000 on: 0x2345 has its address byte at 1702 and its data byte at 1703.
constexpr long kAddressByteIndex = 1702;
// 0x2345 - 0x2000 = 837, and 2 + 20 + 6 + 2 * 837 = 1702. The host bytes 0x23 and 0x45 are the two
// halves of 0x2345.
const UploadFault kUploadFaults[] = {
    {"WrongEchoOnAnAddressByte", kAddressByteIndex, -1, 0x23},
    {"LateReplyToAnAddressByte", -1, kAddressByteIndex, 0x23},
    {"LateReplyToADataByte", -1, kAddressByteIndex + 1, 0x45},
};

class UploadFaultTest : public TransferBoardSimTest, public ::testing::WithParamInterface<UploadFault> {};

TEST_P(UploadFaultTest, TheByteIsReadAgainAndTheUploadCompletesWithTheRightBytes)
{
    const UploadFault& c = GetParam();
    // Casting a * 13 + 5 to uint8_t gives the window varied bytes, so a byte read at the wrong
    // address shows up.
    for (int a = kProgramAddress; a <= kWindowLast; ++a)
        sim.Poke(a, static_cast<std::uint8_t>(a * 13 + 5));
    const QByteArray ident = "PRESS001\x3F\x01";
    for (int i = 0; i < ident.size(); ++i)
        sim.Poke(kIdentAddress + i, static_cast<std::uint8_t>(ident[i]));
    // The registers are set to the values kConfiguration gives, so the uploaded .lcf must equal
    // it.
    for (const auto& [address, value] : {std::pair{8190, 5}, {8189, 4}, {8188, 5}})
        sim.Poke(address, static_cast<std::uint8_t>(value));
    sim.ResetCounters();
    sim.ClearLog();
    boardsim::Switches s;
    s.wrongEchoAtByte = c.wrongEchoAt;
    s.lateReplyAtByte = c.lateAt;
    // Back after the first re-sent attention byte, well before the communication-error box.
    s.lateReplyMs = SimBoard::Timeouts().firstReplyMs + SimBoard::Timeouts().laterReplyMs / 2;
    sim.SetSwitches(s);
    Upload("Copy.kpf");
    // A single box means the fault was recovered without the communication-error box.
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Program Upload Complete!"));
    // The unused index is -1, so max picks the faulted one. For LateReplyToADataByte, max(-1,
    // 1703) = 1703, where the host sent 0x45.
    EXPECT_EQ(sim.HostBytes().at(std::max(c.wrongEchoAt, c.lateAt)), c.hostByte);
    EXPECT_EQ(File("Copy.rev"), kRevision);
    EXPECT_EQ(File("Copy.lcf"), kConfiguration);
    const std::vector<int> copy = WindowOf("Copy.hex");
    // Every window address must match the simulator's memory, including the byte that was read
    // again.
    for (std::size_t i = 0; i < copy.size(); ++i)
        ASSERT_EQ(copy[i], sim.Peek(kProgramAddress + static_cast<int>(i))) << i;
    EXPECT_TRUE(link.OnlineMode);
    EXPECT_FALSE(link.CommError);
}

INSTANTIATE_TEST_SUITE_P(Transfer, UploadFaultTest, ::testing::ValuesIn(kUploadFaults),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
