// Board data image download and upload through the real serial port against the simulated board.
#include "tests/support/countingpoll.h"
#include "link/dataimage.h"
#include "link/datatransfer.h"
#include "link/frmwaitdisplay.h"
#include "link/pollsuspension.h"
#include "tests/support/simlinkfixture.h"

#include <QPushButton>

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

    // Downloads the pattern's image of the case's window over its range: every address of the
    // range but the span the large boards skip is written, in order, and nothing else.
    void Download(const DownloadCase& c)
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
        EXPECT_EQ(WrittenAddresses(), expected) << c.code << " B" << c.from;
        for (int a = 0; a < 8192; ++a) {
            const bool written = std::binary_search(expected.begin(), expected.end(), a);
            ASSERT_EQ(sim.Peek(a), written ? Pattern(a) : kUntouched) << c.code << " B" << c.from << ": B" << a;
        }
        EXPECT_TRUE(boxes.Boxes().empty());
        EXPECT_FALSE(link.CommError);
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

// The whole standard range of a board with the largest window, as one transfer.
TEST_F(DataTransferSimTest, ImageDownloadOfAWholeStandardRange)
{
    Download({50, 32, 8175, 0, 8175});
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
    Run(2, 68, 32, 7167);
    sim.SetByteWatcher({});
    EXPECT_EQ(ImageFile(), old);
    const std::size_t hostBytes = HostBytes().size();
    EXPECT_GE(hostBytes, kCancelAt);
    EXPECT_LT(hostBytes, 4u * 7136u);
    EXPECT_EQ(poll.resumed, poll.suspended);
    EXPECT_TRUE(boxes.Boxes().empty());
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

}  // namespace
