// The board data transfer job over the scripted port, against the simulated board's protocol:
// image download and upload, the data-file download, and what stops each of them.
#include "tests/support/countingpoll.h"
#include "link/datatransfer.h"
#include "link/frmwaitdisplay.h"
#include "link/pollsuspension.h"
#include "platform/errorbox.h"
#include "tests/support/linkfixture.h"
#include "tests/support/smalldisk.h"

#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <cerrno>
#include <functional>
#include <optional>
#include <set>

namespace {

// A byte for every address, different from its neighbours.
int Pattern(int address)
{
    return (address * 7 + 3) % 256;
}

// An image of `fields` MarkHex pairs, field k holding Pattern(first + k).
QByteArray Image(int first, int fields)
{
    QByteArray line;
    for (int k = 0; k < fields; ++k)
        line += QByteArray::number(Pattern(first + k), 16).toUpper().rightJustified(2, '0');
    for (char& c : line) {
        if (c >= 'A' && c <= 'F')
            c = static_cast<char>(':' + (c - 'A'));
    }
    return line + "\r\n";
}

constexpr int kUntouched = 0xEE;

class DataTransferTest : public LinkTest {
protected:
    DataTransferTest()
    {
        DataTransfer::Register(window, link, boxes, request);
        port.SetResponder([this](int byte) {
            if (onHostByte)
                onHostByte(board.received);
            return board.OnByte(byte);
        });
    }

    void SetUp() override
    {
        for (int a = 0; a < 8192; ++a)
            board.Poke(a, kUntouched);
        Online();
    }

    QString File(const char* name) const { return install.PathOf(QStringLiteral("p/") + QLatin1String(name)); }
    QByteArray Read(const char* name) const { return install.Read(QStringLiteral("p/") + QLatin1String(name)); }
    void Write(const char* name, const QByteArray& bytes) const { install.Write(QStringLiteral("p/") + QLatin1String(name), bytes); }

    void Run(int mode, int code, qint64 from, qint64 to, const QString& file)
    {
        request.gXfrMode = mode;
        request.gBoardCode = code;
        request.gXfrFile = file;
        request.gXfrFrom = from;
        request.gXfrTo = to;
        window.ShowWaitDisplay(frmWaitDisplay::TransferData);
    }

    void RunDataFile(const char* start, const QByteArray& content, int code = 68)
    {
        Write("values.txt", content);
        qint64 items = 0;
        ASSERT_TRUE(DataTransfer::CountItems(File("values.txt"), &items).ok);
        window.SetupFileDownload(QString::fromLatin1(start));
        Run(3, code, 0, items, File("values.txt"));
    }

    QString Label() const { return window.lblWaitDisplay->text(); }

    CountingPoll poll;
    frmWaitDisplay window{&poll};
    TransferRequest request;
    std::function<void(int index)> onHostByte;
};

TEST_F(DataTransferTest, ImageDownloadWritesTheRangeFromTheImage)
{
    const struct {
        int code;
        int from;
        int to;
        int first;  // the image's first address
        int fields;
    } cases[] = {
        {49, 100, 120, 70, 150},
        {49, 70, 219, 70, 150},
        {68, 150, 520, 0, 7168},  // 156 to 511 stay as they are
        {50, 32, 40, 0, 8176},
        {50, 8170, 8175, 0, 8176},
    };
    for (const auto& c : cases) {
        SetUp();
        Write("PUMP.ldt", Image(c.first, c.fields));
        Run(1, c.code, c.from, c.to, File("PUMP.ldt"));
        const bool large = c.code == 50 || c.code == 68;
        for (int a = c.from - 2; a <= c.to + 2; ++a) {
            const bool written = a >= c.from && a <= c.to && !(large && a >= 156 && a <= 511);
            ASSERT_EQ(board.Peek(a), written ? Pattern(a) : kUntouched) << c.code << " B" << a;
        }
        EXPECT_EQ(Label(), QStringLiteral("Downloading  %1 to B%2").arg(Pattern(c.to)).arg(c.to));
        EXPECT_EQ(window.pbrWaitDisplay->maximum(), c.to + 1);
        EXPECT_EQ(window.pbrWaitDisplay->value(), c.to + 1);
        EXPECT_TRUE(boxes.Boxes().empty());
    }
    EXPECT_EQ(poll.resumed, poll.suspended);
}

// The whole standard range of the board with the largest window, as one transfer: every byte but
// the span the large boards skip, and the job to its end.
TEST_F(DataTransferTest, ImageDownloadOfTheLargestStandardRange)
{
    Write("PUMP.ldt", Image(0, 8176));
    Run(1, 50, 32, 8175, File("PUMP.ldt"));
    for (int a = 0; a < 8192; ++a) {
        const bool written = a >= 32 && a <= 8175 && (a < 156 || a > 511);
        ASSERT_EQ(board.Peek(a), written ? Pattern(a) : kUntouched) << "B" << a;
    }
    EXPECT_EQ(Label(), QStringLiteral("Downloading %1 to B8175").arg(DataTransfer::ValueText(Pattern(8175))));
    EXPECT_EQ(window.pbrWaitDisplay->value(), 8176);
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_FALSE(link.CommError);
    EXPECT_EQ(poll.resumed, poll.suspended);
}

TEST_F(DataTransferTest, ImageDownloadLabelShowsTheValueWithItsBlank)
{
    QByteArray image = Image(70, 150);
    image.replace(2 * 30, 2, "0<");  // B100 = 12
    Write("PUMP.ldt", image);
    int barAtStart = -1;
    onHostByte = [&](int) {
        if (barAtStart < 0)
            barAtStart = window.pbrWaitDisplay->value();
    };
    Run(1, 49, 100, 100, File("PUMP.ldt"));
    EXPECT_EQ(board.Peek(100), 12);
    EXPECT_EQ(Label(), QStringLiteral("Downloading  12 to B100"));
    EXPECT_EQ(barAtStart, 100);
}

TEST_F(DataTransferTest, ImageDownloadWithoutDataForTheRangeSendsNothing)
{
    const struct {
        QByteArray image;  // null: no file
        int from;
        int to;
        const char* text;
    } cases[] = {
        {QByteArray(), 100, 120, "PUMP.ldt holds no data for B100."},
        {"", 100, 120, "PUMP.ldt holds no data for B100."},
        {"\r\n", 100, 120, "PUMP.ldt holds no data for B100."},
        {Image(70, 41), 100, 120, "PUMP.ldt holds no data for B111."},
        {Image(70, 150).left(2 * 51 - 1), 100, 120, "PUMP.ldt holds no data for B120."},  // a lone last character
        {Image(70, 35) + "0a" + Image(106, 44), 100, 120, "PUMP.ldt holds no data for B105."},
        {Image(70, 35) + "1F" + Image(106, 44), 100, 120, "PUMP.ldt holds no data for B105."},
        {Image(70, 35) + "zz" + Image(106, 44), 100, 120, "PUMP.ldt holds no data for B105."},
        {Image(70, 150), 69, 120, "Addresses B69 to B120 cannot be transferred; the data range is B70 to B219."},
        {Image(70, 150), 100, 220, "Addresses B100 to B220 cannot be transferred; the data range is B70 to B219."},
        {Image(70, 150), 120, 100, "Addresses B120 to B100 cannot be transferred; the data range is B70 to B219."},
    };
    for (const auto& c : cases) {
        boxes.Clear();
        QFile::remove(File("PUMP.ldt"));
        if (!c.image.isNull())
            Write("PUMP.ldt", c.image);
        boxes.Answer(BoxAnswer::Ok);
        Run(1, 49, c.from, c.to, File("PUMP.ldt"));
        ASSERT_EQ(boxes.Boxes().size(), 1u) << c.text;
        EXPECT_EQ(boxes.Last().title, QStringLiteral("TransferData"));
        EXPECT_EQ(boxes.Last().text, QString::fromLatin1(c.text));
        EXPECT_EQ(boxes.Last().icon, BoxIcon::Information);
        EXPECT_TRUE(Written().empty()) << c.text;
    }
    // Below the standard range of a large window too: the board's own registers are never written.
    boxes.Answer(BoxAnswer::Ok);
    Write("PUMP.ldt", Image(0, 7168));
    Run(1, 68, 31, 40, File("PUMP.ldt"));
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Addresses B31 to B40 cannot be transferred; the data range is B32 to B7167."));
    EXPECT_TRUE(Written().empty());
}

TEST_F(DataTransferTest, ImageUploadReplacesTheRangeAndKeepsTheRest)
{
    for (int a = 0; a < 8192; ++a)
        board.Poke(a, Pattern(a));
    const QByteArray elevens = QByteArray(2 * 150, '1') + "\r\n";
    QByteArray expected = elevens;
    expected.replace(2 * 30, 2 * 21, Image(100, 21).left(2 * 21));
    QByteArray zeros = QByteArray(2 * 150, '0') + "\r\n";
    zeros.replace(2 * 30, 2 * 21, Image(100, 21).left(2 * 21));
    QByteArray trailing = elevens;
    trailing.replace(2 * 30, 2 * 21, Image(100, 21).left(2 * 21));
    trailing.replace(2 * 149, 2, "00");
    const struct {
        QByteArray old;  // null: no file
        QByteArray after;
    } cases[] = {
        {elevens, expected},
        {QByteArray(), zeros},
        {"", zeros},
        {QByteArray(2 * 200, '1') + "\r\n", expected},    // longer than the window: cut to it
        {QByteArray(2 * 150 - 1, '1') + "\r\n", trailing},  // a lone last character becomes 00
        {QByteArray(2 * 150, '1') + "\r", expected},
    };
    for (const auto& c : cases) {
        QFile::remove(File("PUMP.ldt"));
        if (!c.old.isNull())
            Write("PUMP.ldt", c.old);
        Run(2, 49, 100, 120, File("PUMP.ldt"));
        EXPECT_EQ(Read("PUMP.ldt"), c.after) << c.old.left(20).toStdString();
    }
    EXPECT_EQ(Label(), QStringLiteral("Uploaded %1 from B120").arg(Pattern(120)));
    EXPECT_EQ(window.pbrWaitDisplay->value(), 121);
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(DataTransferTest, AnUploadStoppedOnAnyAddressLeavesTheImageAlone)
{
    const QByteArray old = Image(70, 150);
    // Cancel, or the link's communication-error box answered Cancel, at a host byte of the whole
    // window of code 49: the read mode at 0 and 1, then B(70 + k) at 2 + 2k and 3 + 2k; so on the
    // first address, halfway and on the last one, B219.
    const struct {
        int at;
        bool silence;
    } cases[] = {
        {40, false}, {40, true}, {2, false}, {3, true}, {300, false}, {301, false}, {301, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.at << (c.silence ? " silence" : " cancel"));
        Write("PUMP.ldt", old);
        SetUp();
        onHostByte = [&](int index) {
            if (index != c.at)
                return;
            if (c.silence)
                board.silent = true;
            else
                window.cmdCancel->click();
        };
        if (c.silence)
            boxes.Answer(BoxAnswer::Cancel);
        boxes.Answer(BoxAnswer::Ok);
        Run(2, 49, 70, 219, File("PUMP.ldt"));
        onHostByte = nullptr;
        board.silent = false;
        EXPECT_EQ(Read("PUMP.ldt"), old);
        // Nothing after the read under way but, from a silent board, the two re-sent attention bytes.
        EXPECT_LE(board.received, c.at + 3);
        // After the link's own box, if any, the upload says what became of the image.
        ASSERT_EQ(boxes.Boxes().size(), c.silence ? 2u : 1u);
        EXPECT_EQ(boxes.Last().title, QStringLiteral("TransferData"));
        EXPECT_EQ(boxes.Last().text, QStringLiteral("The upload stopped; PUMP.ldt was not changed."));
        EXPECT_EQ(boxes.Last().icon, BoxIcon::Information);
        EXPECT_EQ(poll.resumed, poll.suspended);
        boxes.Clear();
        link.CommError = false;
    }
}

TEST_F(DataTransferTest, AReadThatFailsIsReadAgainOrTheUploadEndsWithTheImageUntouched)
{
    // B100 and B101 of code 49: the read mode at host bytes 0 and 1, B100 at 2 and 3, B101 at 4
    // and 5. After a wrong echo on a high byte the board takes the next attention byte as the
    // low byte, so the read again sends its high byte four bytes later.
    const struct {
        std::set<int> wrongEchoAt;
        int unread;  // the address that could not be read; 0: the upload completes
    } cases[] = {
        {{2}, 0}, {{2, 6}, 0}, {{4, 8}, 0}, {{2, 6, 10}, 100}, {{4, 8, 12}, 101},
    };
    const QByteArray old = QByteArray(2 * 150, '1') + "\r\n";
    QByteArray uploaded = old;
    uploaded.replace(2 * 30, 4, Image(100, 2).left(4));
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "wrong echo at " << *c.wrongEchoAt.begin() << ", " << c.wrongEchoAt.size()
                                        << " times");
        SetUp();
        board.Poke(100, Pattern(100));
        board.Poke(101, Pattern(101));
        board.wrongEchoAt = c.wrongEchoAt;
        Write("PUMP.ldt", old);
        boxes.Clear();
        if (c.unread)
            boxes.Answer(BoxAnswer::Ok);
        Run(2, 49, 100, 101, File("PUMP.ldt"));
        board.wrongEchoAt.clear();
        EXPECT_FALSE(link.CommError);
        if (!c.unread) {
            EXPECT_EQ(Read("PUMP.ldt"), uploaded);
            EXPECT_TRUE(boxes.Boxes().empty());
            continue;
        }
        EXPECT_EQ(Read("PUMP.ldt"), old);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Last().title, QStringLiteral("TransferData"));
        EXPECT_EQ(boxes.Last().text, QStringLiteral("B%1 could not be read; PUMP.ldt was not changed.").arg(c.unread));
        EXPECT_EQ(boxes.Last().icon, BoxIcon::Information);
    }
}

// The box names the image and says "kept" only where an old image was there and still is.
TEST_F(DataTransferTest, AnImageThatCannotBeWrittenIsReportedWithWhatBecameOfTheOldOne)
{
    const QByteArray old = QByteArray(2 * 150, '1') + "\r\n";
    const QString tooLarge = ErrorBox::Text(EFBIG, QStringLiteral("File too large"));
    const struct {
        const char* what;
        const char* file;
        bool oldImage;
        qint64 diskBytes;  // 0: no limit
        QString ending;
    } cases[] = {
        {"disk full, old image", "PUMP.ldt", true, 100, tooLarge + "\r\n\r\nPUMP.ldt could not be written; the old PUMP.ldt was kept."},
        {"disk full, no image yet", "PUMP.ldt", false, 100, tooLarge + "\r\n\r\nPUMP.ldt could not be written."},
        {"no folder", "missing/PUMP.ldt", false, 0, QStringLiteral("\r\n\r\nPUMP.ldt could not be written.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        QFile::remove(File("PUMP.ldt"));
        if (c.oldImage)
            Write("PUMP.ldt", old);
        boxes.Clear();
        boxes.Answer(BoxAnswer::Ok);
        {
            std::optional<SmallDisk::Scope> disk;
            if (c.diskBytes > 0)
                disk.emplace(c.diskBytes);
            Run(2, 49, 100, 101, File(c.file));
        }
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Last().title, QStringLiteral("TransferData"));
        EXPECT_TRUE(boxes.Last().text.startsWith(QStringLiteral("Error Number = "))) << boxes.Last().text.toStdString();
        EXPECT_TRUE(boxes.Last().text.endsWith(c.ending)) << boxes.Last().text.toStdString();
        EXPECT_EQ(boxes.Last().icon, BoxIcon::Information);
        EXPECT_EQ(QFile::exists(File("PUMP.ldt")), c.oldImage);
        if (c.oldImage) {
            EXPECT_EQ(Read("PUMP.ldt"), old);
        }
    }
}

TEST_F(DataTransferTest, AWriteTheBoardDidNotTakeStopsTheDownloadThere)
{
    // Three bytes from B100 (image) or B40 (data file): the write mode at host bytes 0 and 1, then
    // address high, address low and data of each byte from 2 on. After a wrong echo the link
    // writes the byte once more behind a new write mode, its high byte five bytes later; a second
    // wrong echo there leaves the byte unwritten.
    const struct {
        int mode;
        std::set<int> wrongEchoAt;
        int stoppedAt;  // the address not written; 0: the download completes
    } cases[] = {
        {1, {2}, 0}, {1, {5}, 0}, {1, {2, 10}, 0}, {1, {2, 7}, 100}, {1, {5, 10}, 101}, {1, {8, 13}, 102},
        {3, {5}, 0}, {3, {5, 10}, 41},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", wrong echo at " << *c.wrongEchoAt.begin() << ", "
                                        << c.wrongEchoAt.size() << " times");
        SetUp();
        boxes.Clear();
        board.wrongEchoAt = c.wrongEchoAt;
        if (c.stoppedAt)
            boxes.Answer(BoxAnswer::Ok);
        const int first = c.mode == 1 ? 100 : 40;
        if (c.mode == 1) {
            Write("PUMP.ldt", Image(70, 150));
            Run(1, 49, first, first + 2, File("PUMP.ldt"));
        } else {
            RunDataFile("B40", "1,2,3");
        }
        board.wrongEchoAt.clear();
        const auto value = [&](int a) { return c.mode == 1 ? Pattern(a) : a - first + 1; };
        const int last = c.stoppedAt ? c.stoppedAt : first + 2;
        for (int a = first; a <= first + 2; ++a)
            EXPECT_EQ(board.Peek(a), a <= last ? value(a) : kUntouched) << "B" << a;
        EXPECT_EQ(Label(), QStringLiteral("Downloading  %1 to B%2").arg(value(last)).arg(last));
        EXPECT_FALSE(link.CommError);
        if (!c.stoppedAt) {
            EXPECT_TRUE(boxes.Boxes().empty());
            continue;
        }
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Last().title,
                  c.mode == 1 ? QStringLiteral("TransferData") : QStringLiteral("Download Datafile"));
        EXPECT_EQ(boxes.Last().text, QStringLiteral("B%1 could not be written; the download stopped there.").arg(last));
        EXPECT_EQ(boxes.Last().icon, BoxIcon::Information);
        EXPECT_EQ(window.pbrWaitDisplay->value(), c.mode == 1 ? last : last - first);  // not counted as done
    }
}

TEST_F(DataTransferTest, DataFileValuesGoIntoConsecutiveVariables)
{
    const struct {
        const char* start;
        QByteArray content;
        std::vector<std::pair<int, int>> bytes;  // address, value afterwards
        QString label;
        QStringList boxes;  // texts, in order
    } cases[] = {
        {"b40", "1,2,3", {{40, 1}, {41, 2}, {42, 3}, {43, kUntouched}}, "Downloading  3 to B42", {}},
        {"W40", "1000, 2000", {{40, 232}, {41, 3}, {42, 208}, {43, 7}, {44, kUntouched}}, "Downloading  2000 to W42", {}},
        {"D40", "70000\n", {{40, 0}, {41, 0}, {42, 7}, {43, 0}}, "Downloading  70000 to D40", {}},
        {"B40", "\"7\"\r\n\r\n 8 ,9 \r\n", {{40, 7}, {41, 8}, {42, 9}}, "Downloading  9 to B42", {}},
        {"W33", "1", {{33, kUntouched}}, "Downloading Datafile, Please Standby ...", {"Address W33 is invalid or out of range."}},
        {"D31", "1", {{31, kUntouched}}, "Downloading Datafile, Please Standby ...", {"Address D31 is invalid or out of range."}},
        {"B20", "1", {{20, kUntouched}}, "Downloading Datafile, Please Standby ...", {"Address B20 is out of range."}},
        {"X10", "1", {{10, kUntouched}}, "Downloading Datafile, Please Standby ...",
         {"Only Byte (Bxxx) or Word (Wyyy) variable types allowed."}},
        {"B40.1", "1", {{40, kUntouched}}, "Downloading Datafile, Please Standby ...",
         {"Only Byte (Bxxx) or Word (Wyyy) variable types allowed."}},
    };
    for (const auto& c : cases) {
        SetUp();
        boxes.Clear();
        for (int i = 0; i < c.boxes.size(); ++i)
            boxes.Answer(BoxAnswer::Ok);
        RunDataFile(c.start, c.content);
        for (const auto& [address, value] : c.bytes)
            EXPECT_EQ(board.Peek(address), value) << c.start << " " << c.content.toStdString() << " B" << address;
        EXPECT_EQ(Label(), c.label) << c.start << " " << c.content.toStdString();
        ASSERT_EQ(boxes.Boxes().size(), static_cast<std::size_t>(c.boxes.size())) << c.start << " " << c.content.toStdString();
        for (int i = 0; i < c.boxes.size(); ++i)
            EXPECT_EQ(boxes.Boxes()[i].text, c.boxes[i]);
        if (!c.boxes.isEmpty() && !c.boxes.back().startsWith(QStringLiteral("Error:"))) {
            EXPECT_EQ(boxes.Last().title, QStringLiteral("Download Datafile"));
            EXPECT_EQ(boxes.Last().icon, BoxIcon::Information);
        }
    }
}

// Every item is checked before the first write, against its number and the board's address
// rules: a file refused at any item sends nothing to the board.
TEST_F(DataTransferTest, DataFileIsCheckedWholeBeforeTheFirstWrite)
{
    const QString standby = QStringLiteral("Downloading Datafile, Please Standby ...");
    const struct {
        const char* start;
        int code;
        QByteArray content;
        const char* refusal;  // nullptr: every item is written
        int last;             // the last variable written, when every item is
    } cases[] = {
        // Items without a number, or without a whole one.
        {"B40", 68, "1,2,3,,x,N/A,7", "Item 4 of the data file, \"\", is not a number.", 0},
        {"B40", 68, "1,x", "Item 2 of the data file, \"x\", is not a number.", 0},
        {"B40", 68, "N/A", "Item 1 of the data file, \"N/A\", is not a number.", 0},
        {"B40", 68, "1\r\n-\r\n", "Item 2 of the data file, \"-\", is not a number.", 0},
        {"B40", 68, "1,.,3", "Item 2 of the data file, \".\", is not a number.", 0},
        {"B40", 68, "1,2,12.5,4", "Item 3 of the data file, \"12.5\", is not a whole number.", 0},
        {"B40", 68, "1,2,3,4,5,.5", "Item 6 of the data file, \".5\", is not a whole number.", 0},
        // Items that only start with a whole number, or write one otherwise.
        {"B40", 68, "1,12.0", "Item 2 of the data file, \"12.0\", is not a whole number.", 0},
        {"B40", 68, "2.5e1", "Item 1 of the data file, \"2.5e1\", is not a whole number.", 0},
        {"W40", 68, "1,1E3", "Item 2 of the data file, \"1E3\", is not a whole number.", 0},
        {"B40", 68, "0x1F", "Item 1 of the data file, \"0x1F\", is not a whole number.", 0},
        {"B40", 68, "1\r\n10 20 30\r\n", "Item 2 of the data file, \"10 20 30\", is not a whole number.", 0},
        {"B40", 68, "5;6;7", "Item 1 of the data file, \"5;6;7\", is not a whole number.", 0},
        {"B40", 68, "1,2,5abc", "Item 3 of the data file, \"5abc\", is not a whole number.", 0},
        {"B40", 68, "\"7\"\r\n\r\n 8 ,9abc\r\n", "Item 3 of the data file, \"9abc\", is not a whole number.", 0},
        // Values the variable cannot take, found before the items ahead of them are written.
        {"B40", 68, "5\r\n300\r\n7\r\n", "Item 2 of the data file, \"300\", is out of range for B41 (0-255).", 0},
        {"B40", 68, "-3", "Item 1 of the data file, \"-3\", is out of range for B40 (0-255).", 0},
        {"W40", 68, "1,65536", "Item 2 of the data file, \"65536\", is out of range for W42 (0-65,535).", 0},
        {"D40", 68, "655360000", "Item 1 of the data file, \"655360000\", is out of range for D40 (0-655,359,999).", 0},
        // Runs that reach past the board's variables.
        {"B250", 49, "1,2,3,4,5,6,7", "Item 7 of the data file would go to B256, which the K7363 does not have.", 0},
        {"W252", 49, "1,2,3", "Item 3 of the data file would go to W256, which the K7363 does not have.", 0},
        {"D252", 49, "1,2", "Item 2 of the data file would go to D256, which the K7363 does not have.", 0},
        // A double word covers four bytes: D254 reaches 257, D8274 reaches 8277.
        {"D250", 49, "1,2", "Item 2 of the data file would go to D254, which the K7363 does not have.", 0},
        {"D254", 49, "1", "Item 1 of the data file would go to D254, which the K7363 does not have.", 0},
        {"D8270", 50, "1,2", "Item 2 of the data file would go to D8274, which the K7368 does not have.", 0},
        {"B8275", 50, "1,2", "Item 2 of the data file would go to B8276, which the K7368 does not have.", 0},
        {"B8270", 68, "1,2,3,4,5,6,7", "Item 7 of the data file would go to B8276, which the R6933(PLC) does not have.", 0},
        {"B40", 49, "1,x,3", "Item 2 of the data file, \"x\", is not a number.", 0},
        // Runs that end on the last variable, and the open limit of the other boards.
        {"B250", 49, "1,2,3,4,5,6", nullptr, 255},
        {"W250", 49, "1,2,3", nullptr, 254},
        {"D248", 49, "1,2", nullptr, 252},
        {"D8268", 50, "1,2", nullptr, 8272},
        // Blanks around a whole number, and a sign.
        {"B40", 68, " 1 , +2 ,\t3\t", nullptr, 42},
        {"B8270", 50, "1,2,3,4,5,6", nullptr, 8275},
        {"B1000", 55, "1,2,3", nullptr, 1002},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " on " << c.code << ": " << c.content.toStdString());
        SetUp();
        boxes.Clear();
        if (c.refusal)
            boxes.Answer(BoxAnswer::Ok);
        RunDataFile(c.start, c.content, c.code);
        if (!c.refusal) {
            EXPECT_TRUE(boxes.Boxes().empty());
            EXPECT_EQ(Label().section(QLatin1Char(' '), -1), QString::fromLatin1(c.start).left(1) + QString::number(c.last));
            EXPECT_EQ(board.Peek(c.last), c.content.count(',') + 1);
            continue;
        }
        EXPECT_TRUE(Written().empty());
        EXPECT_EQ(Label(), standby);
        EXPECT_EQ(boxes.Boxes().size(), 1u);
        if (boxes.Boxes().empty())
            continue;  // every row is still checked
        EXPECT_EQ(boxes.Last().title, QStringLiteral("Download Datafile"));
        EXPECT_EQ(boxes.Last().text, QString::fromLatin1(c.refusal));
        EXPECT_EQ(boxes.Last().icon, BoxIcon::Information);
        EXPECT_EQ(poll.resumed, poll.suspended);
    }
}

TEST_F(DataTransferTest, DataFileBarCountsItemsAndAMissingFileEndsSilently)
{
    int barAtStart = -1;
    onHostByte = [&](int) {
        if (barAtStart < 0)
            barAtStart = window.pbrWaitDisplay->value();
    };
    RunDataFile("B40", "1,2,3,4,5,6\r\n7,8,9,10,11,12\r\n");
    EXPECT_EQ(request.gXfrTo, 12);
    EXPECT_EQ(window.pbrWaitDisplay->minimum(), 0);
    EXPECT_EQ(window.pbrWaitDisplay->maximum(), 13);
    EXPECT_EQ(barAtStart, 0);
    EXPECT_EQ(window.pbrWaitDisplay->value(), 12);
    EXPECT_EQ(board.Peek(51), 12);

    port.ClearWritten();
    window.SetupFileDownload(QStringLiteral("B40"));
    Run(3, 68, 0, 3, File("none.txt"));
    EXPECT_TRUE(Written().empty());
    EXPECT_TRUE(boxes.Boxes().empty());
}

}  // namespace
