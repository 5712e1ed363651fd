// Board data image download and upload through the real serial port against the simulated board.
#include "tests/support/countingpoll.h"
#include "link/dataimage.h"
#include "link/datatransfer.h"
#include "link/frmwaitdisplay.h"
#include "link/pollsuspension.h"
#include "tests/support/simlinkfixture.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <atomic>
#include <set>

namespace {

int Pattern(int address)
{
    return (address * 13 + 5) % 256;
}

// The image of a window whose field k is `byte(first + k)`.
template <typename Byte>
QByteArray Image(int first, int last, Byte byte)
{
    QStringList pairs;
    for (int a = first; a <= last; ++a)
        pairs << DataImage::Pair(byte(a));
    return DataImage::Line(pairs);
}

constexpr int kUntouched = 0xEE;

class DataTransferSimTest : public SimLinkTest {
protected:
    void SetUp() override
    {
        SimLinkTest::SetUp();
        DataTransfer::Register(window, link, boxes, request);
        Online();
    }

    QByteArray ImageFile() const { return install.Read(QStringLiteral("p/PUMP.ldt")); }
    void SetImageFile(const QByteArray& bytes) const { install.Write(QStringLiteral("p/PUMP.ldt"), bytes); }

    void Run(int mode, int code, int from, int to)
    {
        sim.ClearLog();
        request = {mode, code, install.PathOf(QStringLiteral("p/PUMP.ldt")), from, to};
        window.ShowWaitDisplay(frmWaitDisplay::TransferData);
    }

    // The addresses of the write transactions in the host's bytes: attention and write mode
    // unless the link is in write mode already, then address high, address low and data.
    std::vector<int> WrittenAddresses() const
    {
        const std::vector<std::uint8_t> bytes = HostBytes();
        std::size_t from = bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0x02 ? 2 : 0;
        EXPECT_EQ((bytes.size() - from) % 3, 0u);
        std::vector<int> addresses;
        for (std::size_t i = from; i + 2 < bytes.size(); i += 3)
            addresses.push_back(bytes[i] * 256 + bytes[i + 1]);
        return addresses;
    }

    struct DownloadCase {
        int code;
        int from;
        int to;
        int windowFirst;
        int windowLast;
    };

    // Downloads the pattern's image of the case's window over its range and returns the addresses
    // that should be written: every address of the range but the span the large boards skip.
    std::vector<int> RunDownload(const DownloadCase& c)
    {
        for (int a = 0; a < 8192; ++a)
            sim.Poke(a, kUntouched);
        SetImageFile(Image(c.windowFirst, c.windowLast, Pattern));
        Run(1, c.code, c.from, c.to);
        const bool large = c.code == 50 || c.code == 68;
        std::vector<int> expected;
        for (int a = c.from; a <= c.to; ++a) {
            if (!(large && a >= 156 && a <= 511))
                expected.push_back(a);
        }
        return expected;
    }

    // The board holds the image's bytes at the written addresses and nothing new elsewhere, and
    // the job ran to its end.
    void ExpectDownloaded(const DownloadCase& c, const std::vector<int>& expected)
    {
        for (int a = 0; a < 8192; ++a) {
            const bool written = std::binary_search(expected.begin(), expected.end(), a);
            ASSERT_EQ(sim.Peek(a), written ? Pattern(a) : kUntouched) << c.code << " B" << c.from << ": B" << a;
        }
        EXPECT_EQ(window.pbrWaitDisplay->value(), c.to + 1);
        EXPECT_EQ(window.lblWaitDisplay->text().section(QLatin1Char(' '), -1), QStringLiteral("B%1").arg(c.to));
        EXPECT_TRUE(boxes.Boxes().empty());
        EXPECT_FALSE(link.CommError);
        EXPECT_EQ(poll.resumed, poll.suspended);
    }

    // As above, and the writes went out in order, each once, and nothing else.
    void Download(const DownloadCase& c)
    {
        const std::vector<int> expected = RunDownload(c);
        EXPECT_EQ(WrittenAddresses(), expected) << c.code << " B" << c.from;
        ExpectDownloaded(c, expected);
    }

    CountingPoll poll;
    frmWaitDisplay window{&poll};
    TransferRequest request;
};

TEST_F(DataTransferSimTest, ImageDownloadByBoardCode)
{
    const DownloadCase cases[] = {
        {50, 32, 40, 0, 8175},      // the foot of the standard range
        {50, 150, 520, 0, 8175},    // across the span that is not written
        {50, 8168, 8175, 0, 8175},  // the top of the window
        {49, 100, 120, 70, 219},
        {68, 500, 520, 0, 7167},
        {68, 7160, 7167, 0, 7167},
    };
    for (const DownloadCase& c : cases)
        Download(c);
}

// A whole standard range as one transfer through the port. A busy machine may hold a reply past
// the link's wait, and the link then starts the write again with a new handshake: what counts is
// what the board holds and that the job ran to its end. (The largest range, of code 50, runs
// against the board's protocol without the port, in DataTransferTest.)
TEST_F(DataTransferSimTest, ImageDownloadOfAWholeStandardRange)
{
    const DownloadCase whole = {49, 70, 219, 70, 219};
    ExpectDownloaded(whole, RunDownload(whole));
}

TEST_F(DataTransferSimTest, ImageUploadByBoardCode)
{
    for (int a = 0; a < 8192; ++a)
        sim.Poke(a, Pattern(a));
    auto old = [](int a) { return (a * 3 + 1) % 256; };
    const struct {
        int code;
        int from;
        int to;
        int windowFirst;
        int windowLast;
        bool oldImage;
    } cases[] = {
        {50, 32, 40, 0, 8175, true},  // fields 0 to 31 come from the old image
        {50, 8168, 8175, 0, 8175, true},
        {49, 100, 120, 70, 219, true},
        {68, 1000, 1010, 0, 7167, false},  // no old image: 00 outside the range
    };
    for (const auto& c : cases) {
        QFile::remove(install.PathOf(QStringLiteral("p/PUMP.ldt")));
        if (c.oldImage)
            SetImageFile(Image(c.windowFirst, c.windowLast, old));
        Run(2, c.code, c.from, c.to);
        const QByteArray expected = Image(c.windowFirst, c.windowLast, [&](int a) {
            if (a >= c.from && a <= c.to)
                return Pattern(a);
            return c.oldImage ? old(a) : 0;
        });
        EXPECT_EQ(ImageFile(), expected) << c.code << " B" << c.from;
        EXPECT_TRUE(boxes.Boxes().empty());
    }
}

TEST_F(DataTransferSimTest, CancelHalfwayThroughASlowUploadKeepsTheImage)
{
    const QByteArray old = Image(0, 7167, [](int a) { return a % 7; });
    SetImageFile(old);
    boardsim::Switches slow;
    slow.replyDelayMs = 2;
    SetSwitches(slow);
    // Cancel is pressed once the board has taken this many of the upload's bytes.
    constexpr std::size_t kCancelAt = 400;
    std::size_t taken = 0;  // counted on the board's thread
    QPushButton* cancel = window.cmdCancel;
    sim.SetByteWatcher([&taken, cancel](const boardsim::LogEntry& entry) {
        if (entry.fromHost && ++taken == kCancelAt)
            QMetaObject::invokeMethod(cancel, &QPushButton::click, Qt::QueuedConnection);
    });
    boxes.Answer(BoxAnswer::Ok);
    Run(2, 68, 32, 7167);
    sim.SetByteWatcher({});
    EXPECT_EQ(ImageFile(), old);
    const std::size_t hostBytes = HostBytes().size();
    EXPECT_GE(hostBytes, kCancelAt);
    EXPECT_LT(hostBytes, 4u * 7136u);
    EXPECT_EQ(poll.resumed, poll.suspended);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("The upload stopped; PUMP.ldt was not changed."));
}

TEST_F(DataTransferSimTest, ASilentBoardStopsTheDownloadAtTheLinksBox)
{
    for (int a = 0; a < 8192; ++a)
        sim.Poke(a, kUntouched);
    SetImageFile(Image(0, 7167, Pattern));
    boardsim::Switches silence;
    silence.silenceFromByte = 300;
    SetSwitches(silence);
    boxes.Answer(BoxAnswer::Cancel);
    Run(1, 68, 32, 7167);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("WARNING - Communication Error!"));
    EXPECT_TRUE(link.CommError);
    // The host's bytes: the write mode, 99 whole writes, two bytes of the next one (the second
    // unanswered), two re-sent attention bytes; nothing after the box.
    EXPECT_EQ(HostBytes().size(), 2u + 3u * 99u + 2u + 2u);
    EXPECT_EQ(sim.Peek(32 + 98), Pattern(32 + 98));
    EXPECT_EQ(sim.Peek(32 + 99), kUntouched);
    EXPECT_EQ(poll.suspended, 1);
    EXPECT_EQ(poll.resumed, 1);
}

TEST_F(DataTransferSimTest, AWriteTheBoardDidNotTakeStopsTheDownloadThere)
{
    // Three bytes: the write mode at host bytes 0 and 1, then address high, address low and data
    // of each byte from 2 on; the second byte's high byte at 5, and at 10 once more after the
    // write mode that the link sends anew. Nothing goes out for the third byte.
    const struct {
        int mode;
        int first;
        const char* title;
    } cases[] = {
        {1, 100, "TransferData"},
        {3, 40, "Download Datafile"},
    };
    install.Write(QStringLiteral("p/values.txt"), "1,2,3\r\n");
    SetImageFile(Image(70, 219, Pattern));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        for (int a = 0; a < 8192; ++a)
            sim.Poke(a, kUntouched);
        boardsim::Switches s;
        s.wrongEchoesAt = {5, 10};
        SetSwitches(s);
        boxes.Clear();
        boxes.Answer(BoxAnswer::Ok);
        if (c.mode == 1) {
            Run(1, 49, c.first, c.first + 2);
        } else {
            sim.ClearLog();
            request = {3, 49, install.PathOf(QStringLiteral("p/values.txt")), 0, 3};
            window.SetupFileDownload(QStringLiteral("B40"));
            window.ShowWaitDisplay(frmWaitDisplay::TransferData);
        }
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Last().title, QString::fromLatin1(c.title));
        EXPECT_EQ(boxes.Last().text,
                  QStringLiteral("B%1 could not be written; the download stopped there.").arg(c.first + 1));
        EXPECT_EQ(HostBytes().size(), 13u);
        EXPECT_EQ(sim.Peek(c.first + 2), kUntouched);
        EXPECT_FALSE(link.CommError);
        SetSwitches({});
    }
}

// Code 49 over its whole window: the read mode at host bytes 0 and 1, then B(70 + k) at 2 + 2k
// and 3 + 2k, so B219, read last, at 300 and 301. After a wrong echo on a high byte the board
// takes the next attention byte as the low byte, so the read again sends its high byte four
// bytes later.
struct UploadEnd {
    const char* name;
    long silenceFrom;
    std::set<long> wrongEchoesAt;
    long cancelAt;        // Cancel is pressed once the board has this host byte
    bool linkBox;         // the link's communication-error box comes first, answered Cancel
    const char* jobText;  // the job's box at the end, titled as the job; none when null
    bool written;         // the image holds the board's bytes afterwards
};

void PrintTo(const UploadEnd& c, std::ostream* os)
{
    *os << c.name;
}

const char* const kStopped = "The upload stopped; PUMP.ldt was not changed.";

const UploadEnd kUploadEnds[] = {
    {"LineLostOnTheFirstAddress", 3, {}, -1, true, kStopped, false},
    {"LineLostOnTheLastAddress", 301, {}, -1, true, kStopped, false},
    {"CancelOnTheLastAddress", -1, {}, 301, false, kStopped, false},
    {"LastAddressNeverReadRight", -1, {300, 304, 308}, -1, false, "B219 could not be read; PUMP.ldt was not changed.", false},
    {"LastAddressReadAgain", -1, {300, 304}, -1, false, nullptr, true},
};

class UploadEndSimTest : public DataTransferSimTest, public ::testing::WithParamInterface<UploadEnd> {};

// Every upload that ends before the image is written says, last, that the file was not changed.
TEST_P(UploadEndSimTest, TheImageIsWrittenOnlyFromAWholeUpload)
{
    const UploadEnd& c = GetParam();
    for (int a = 0; a < 8192; ++a)
        sim.Poke(a, static_cast<std::uint8_t>(Pattern(a)));
    const QByteArray old = Image(70, 219, [](int a) { return a % 7; });
    SetImageFile(old);
    boardsim::Switches s;
    s.silenceFromByte = c.silenceFrom;
    s.wrongEchoesAt = c.wrongEchoesAt;
    SetSwitches(s);
    std::atomic<long> hostBytes = 0;
    sim.SetByteWatcher([&](const boardsim::LogEntry& entry) {
        // The press waits in the queue, as a user's does while a read is under way.
        if (entry.fromHost && hostBytes++ == c.cancelAt)
            QMetaObject::invokeMethod(window.cmdCancel, &QPushButton::click, Qt::QueuedConnection);
    });
    if (c.linkBox)
        boxes.Answer(BoxAnswer::Cancel);
    if (c.jobText)
        boxes.Answer(BoxAnswer::Ok);
    Run(2, 49, 70, 219);
    sim.SetByteWatcher(nullptr);

    EXPECT_EQ(ImageFile(), c.written ? Image(70, 219, Pattern) : old);
    ASSERT_EQ(boxes.Boxes().size(), (c.linkBox ? 1u : 0u) + (c.jobText ? 1u : 0u));
    if (c.linkBox) {
        EXPECT_EQ(boxes.Boxes().front().title, QStringLiteral("WARNING - Communication Error!"));
    }
    if (c.jobText) {
        EXPECT_EQ(boxes.Last().title, QStringLiteral("TransferData"));
        EXPECT_EQ(boxes.Last().text, QString::fromLatin1(c.jobText));
    }
    EXPECT_EQ(poll.resumed, poll.suspended);
}

INSTANTIATE_TEST_SUITE_P(DataTransfer, UploadEndSimTest, ::testing::ValuesIn(kUploadEnds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
