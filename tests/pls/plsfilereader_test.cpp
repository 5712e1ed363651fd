// Reading a program's PLS configuration and channel files into a record.
#include "pls/plsfilereader.h"
#include "pls/plsfiletext.h"
#include "tests/support/scriptedboxes.h"
#include "tests/support/tempinstall.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using Setpoint = PLSRecord::Setpoint;
using List = PLSRecord::SetpointList;

// Runs the reader against a temporary install. Each test writes a project file whose first
// character is the board code, optionally with configuration and channel files beside it. It then
// checks the filled PLSRecord and the boxes recorded by the scripted box stub. The board
// characters are the numeric codes used elsewhere: 'E' is 69, '>' is 62, '@' is 64 and '1' is 49.
// A read error must raise exactly one information box and keep what was read so far, while odd but
// readable files must raise none.
const QByteArray k512Line = "16360301210000502005030001002500%\r\n";
const QByteArray k4096Line = "16409630100200300400500600702550000000000000000%\r\n";
const QByteArray kBlank21(21, ' ');
// NULs sit inside the label, at the start of a line and after the text; sizeof minus one keeps
// every embedded NUL and drops only the terminator.
const char kNulChannels[] = ":011:00:00:00A\0B\r\n\0|1\r\n|030090\r\n%\r\n";

// The channel file of a 512-family program of 16 channels, scale 360, offset 12, CH01 with one
// window from 30 to 90 and blank labels.
QByteArray Example512()
{
    // Only the scale line is read back; the offset line is not, as the example test shows.
    QByteArray text = ":360\r\n:012\r\n";
    for (int slot = 0; slot < 32; ++slot) {
        // Slot numbers are two octal digits, so slot 15 gives 1 * 10 + 7 = 17 and its header is
        // :171:00:00:00.
        text += ":" + QByteArray::number(slot / 8 * 10 + slot % 8).rightJustified(2, '0') + "1:00:00:00" + kBlank21 + "\r\n";
        // Following the slot 1 header, this line belongs to channel 1: 030 then 090 read as
        // Setpoint{90, 30}, with the later field as the first member.
        if (slot == 1)
            text += "|030090\r\n";
    }
    return text + "%\r\n";
}

class PLSFileReaderTest : public ::testing::Test {
protected:
    // prog/<name>.kpf for the board character, with the PLS files given (extensions as given).
    QString WriteProgram(char board, std::optional<QByteArray> pcf, std::optional<QByteArray> chl,
                         const QString& pcfName = QStringLiteral("Cam.PCF"), const QString& chlName = QStringLiteral("Cam.CHL"))
    {
        // The PLS files are looked up beside the project file under its base name, as the path
        // checks below show.
        install.Write(QStringLiteral("prog/Cam.kpf"), QByteArray(1, board) + ",Cam\r\n");
        if (pcf)
            install.Write(QStringLiteral("prog/") + pcfName, *pcf);
        if (chl)
            install.Write(QStringLiteral("prog/") + chlName, *chl);
        return install.PathOf(QStringLiteral("prog/Cam.kpf"));
    }

    // Returns false both on a read error and for a non-PLS program, so the tests tell these apart
    // by the number of boxes.
    bool Read(const QString& kpf) { return PLSFileReader::ReadPLSFileData(kpf, pls, boxes); }

    TempInstall install;
    ScriptedBoxes boxes;
    PLSRecord pls;
};

TEST_F(PLSFileReaderTest, DefaultsAndPathsByBoardCode)
{
    // A 4096-family program without PLS files.
    ASSERT_TRUE(Read(WriteProgram('E', std::nullopt, std::nullopt)));
    EXPECT_EQ(pls.NumChannels, 8);
    EXPECT_EQ(pls.ScaleFactor, 360);
    // The paths are filled even though neither file exists.
    EXPECT_EQ(pls.PcfPath, install.PathOf(QStringLiteral("prog/Cam.PCF")));
    EXPECT_EQ(pls.ChlPath, install.PathOf(QStringLiteral("prog/Cam.CHL")));
    for (int ch = 0; ch < 64; ++ch)
        EXPECT_EQ(pls.Channel[ch], ch < 8 ? std::optional<List>(PLSRecord::EmptyChannel()) : std::nullopt) << ch;
    EXPECT_TRUE(pls.PcfText.isEmpty());

    // A missing project file reads as the 4096 family without files, even with files beside it.
    install.Write(QStringLiteral("gone/Cam.PCF"), k512Line);
    // The Cam.PCF written under gone/ is ignored because the project file itself is missing.
    ASSERT_TRUE(Read(install.PathOf(QStringLiteral("gone/Cam.kpf"))));
    EXPECT_TRUE(pls.PcfPath.isEmpty());
    EXPECT_TRUE(pls.ChlPath.isEmpty());
    EXPECT_EQ(pls.NumChannels, 8);
    EXPECT_EQ(pls.ScaleFactor, 360);

    // A 512-family program without PLS files.
    ASSERT_TRUE(Read(WriteProgram('>', std::nullopt, std::nullopt)));
    EXPECT_EQ(pls.NumChannels, 16);
    EXPECT_EQ(pls.StrobePreset, 1);
    EXPECT_EQ(pls.Channel[15], PLSRecord::EmptyChannel());
    EXPECT_EQ(pls.Channel[16], std::nullopt);

    // A PLC program leaves a blank record.
    pls.NumChannels = 5;
    EXPECT_FALSE(Read(WriteProgram('1', k512Line, Example512())));
    EXPECT_EQ(pls, PLSRecord{});
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(PLSFileReaderTest, TheChannelFileExampleReadsIntoListsAndLabelsAndIsWrittenBack)
{
    ASSERT_TRUE(Read(WriteProgram('>', k512Line, Example512())));
    // PcfText holds the configuration line without its CR LF.
    EXPECT_EQ(pls.PcfText, QString::fromLatin1(k512Line.chopped(2)));
    EXPECT_EQ(pls.NumChannels, 16);
    EXPECT_EQ(pls.Offset, 0);  // the file's offset line is never read back
    EXPECT_EQ(pls.Channel[1], (List{Setpoint{90, 30}}));
    for (int ch = 0; ch < 64; ++ch) {
        if (ch != 1) {
            // Although NumChannels is 16, channels 16 to 31 hold empty lists here, unlike the 512
            // default without files.
            EXPECT_EQ(pls.Channel[ch], ch < 32 ? std::optional<List>(PLSRecord::EmptyChannel()) : std::nullopt) << ch;
        }
    }
    // Trailing blanks of the label are dropped on reading.
    EXPECT_EQ(pls.ChanLine[15], QStringLiteral(":171:00:00:00"));
    EXPECT_TRUE(pls.ChanLine[32].isEmpty());

    pls.Offset = 12;  // as the upload finds it on the board
    // Writing back with code 62 pads each label to 21 blanks and restores the offset line. With
    // the final CR LF added, this reproduces the file byte for byte.
    EXPECT_EQ(PLSFileText::ChlText(pls, 62).value_or(QString()) + QStringLiteral("\r\n"), QString::fromLatin1(Example512()));
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(PLSFileReaderTest, ThirtyTwoChannelsOfCode64)
{
    QByteArray chl = ":360\r\n:000\r\n";
    for (int slot = 0; slot < 32; ++slot)
        chl += ":" + QByteArray::number(slot / 8 * 10 + slot % 8).rightJustified(2, '0') + "1:00:00:00Out\r\n|010020\r\n";
    // Under board 64, a configuration line starting with 32 keeps all 32 channels, and the last
    // slot, 31, has header :371.
    ASSERT_TRUE(Read(WriteProgram('@', "32360301210000502005030001002500%\r\n", chl + "%\r\n")));
    EXPECT_EQ(pls.NumChannels, 32);
    EXPECT_EQ(pls.Channel[31], (List{Setpoint{20, 10}}));
    EXPECT_EQ(pls.ChanLine[31], QStringLiteral(":371:00:00:00Out"));
}

TEST_F(PLSFileReaderTest, ReadErrorsShowOneBoxAndKeepWhatWasRead)
{
    // Channel 0 gets Setpoint{20, 10} before each faulty line, so the kept checks show what
    // survives the error.
    const QByteArray head = ":360\r\n:000\r\n:001:00:00:00\r\n|010020\r\n";
    // Error 9 comes from channel numbers outside 0 to 63: octal 80 is 8 * 8 + 0 = 64 and octal 99
    // is 9 * 8 + 9 = 81.
    const QString subscript = QStringLiteral("Error Number = 9\r\n\r\nSubscript out of range");
    const struct {
        const char* name;
        char board;
        QByteArray pcf;
        std::optional<QByteArray> chl;
        QString text;
        std::function<void(const PLSRecord&)> kept;
    } cases[] = {
        {"channel 64 (octal 80)", '>', k512Line, head + ":801:00:00:00\r\n|030040\r\n%\r\n", subscript,
         [](const PLSRecord& r) { EXPECT_EQ(r.Channel[0], (List{Setpoint{20, 10}})); }},
        {"a negative channel", '>', k512Line, head + ":-11:00:00:00\r\n%\r\n", subscript,
         [](const PLSRecord& r) { EXPECT_EQ(r.Channel[0], (List{Setpoint{20, 10}})); }},
        {"octal 99", 'E', k4096Line, head + ":991:000:000:000\r\n%\r\n", subscript, {}},
        {"a blank line after line 2", '>', k512Line, ":360\r\n:000\r\n\r\n:001:00:00:00\r\n%\r\n",
         QStringLiteral("Error Number = 5\r\n\r\nInvalid procedure call or argument"),
         [](const PLSRecord& r) { EXPECT_EQ(r.Channel[0], std::nullopt); }},
        {"an empty field", '>', k512Line, head + ",\r\n%\r\n", QStringLiteral("Error Number = 5\r\n\r\nInvalid procedure call or argument"), {}},
        {"an OFF position of 99999", '>', k512Line, head + "|01099999\r\n%\r\n",
         QStringLiteral("Error Number = 6\r\n\r\nOverflow"),
         [](const PLSRecord& r) { EXPECT_EQ(r.Channel[0], (List{Setpoint{20, 10}})); }},
        {"a configuration field beyond 16 bits", 'E', "089e99", std::nullopt, QStringLiteral("Error Number = 6\r\n\r\nOverflow"),
         [](const PLSRecord& r) { EXPECT_EQ(r.NumChannels, 8); }},
        {"70 channels without a channel file", 'E', "70409630100200300400500600702550000000000000000%\r\n", std::nullopt, subscript,
         [](const PLSRecord& r) {
             // Without a channel file the count 70 is kept, and error 9 is raised only after list
             // 63 has been made empty.
             EXPECT_EQ(r.NumChannels, 70);
             EXPECT_EQ(r.Channel[63], PLSRecord::EmptyChannel());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.Clear();
        // The single box of each case is answered with Ok.
        boxes.Answer(BoxAnswer::Ok);
        // Removes the previous case's channel file so that a case without one really has none;
        // every case writes its own configuration file.
        QFile::remove(install.PathOf(QStringLiteral("prog/Cam.CHL")));
        EXPECT_FALSE(Read(WriteProgram(c.board, c.pcf, c.chl)));
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Last().title, QStringLiteral("ReadPLSFileData()"));
        EXPECT_EQ(boxes.Last().text, c.text);
        EXPECT_EQ(boxes.Last().icon, BoxIcon::Information);
        EXPECT_EQ(boxes.Last().buttons, BoxButtons::Ok);
        if (c.kept)
            c.kept(pls);
    }
}

TEST_F(PLSFileReaderTest, FileThatCannotBeOpenedIsAReadError)
{
    install.Write(QStringLiteral("prog/Cam.PCF/inside"), "x");  // a folder where the file should be
    boxes.Answer(BoxAnswer::Ok);
    EXPECT_FALSE(Read(WriteProgram('E', std::nullopt, std::nullopt)));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("ReadPLSFileData()"));
    // Only the message prefix is checked, since the number for an open failure is not asserted.
    EXPECT_TRUE(boxes.Last().text.startsWith(QStringLiteral("Error Number = ")));
}

TEST_F(PLSFileReaderTest, OddFilesReadWithoutError)
{
    const QByteArray head = ":360\r\n:000\r\n";
    const struct {
        const char* name;
        QByteArray pcf;
        std::optional<QByteArray> chl;
        std::function<void(const PLSRecord&)> check;
        QString pcfName = QStringLiteral("Cam.PCF");
        QString chlName = QStringLiteral("Cam.CHL");
    } cases[] = {
        {"empty files", "", QByteArray(),
         [](const PLSRecord& r) {
             // An empty configuration file, unlike a missing one, leaves 0 channels and no lists.
             EXPECT_EQ(r.NumChannels, 0);
             EXPECT_EQ(r.ScaleFactor, 0);
             EXPECT_EQ(r.Channel[0], std::nullopt);
         }},
        {"a short configuration line", "16", std::nullopt,
         [](const PLSRecord& r) {
             // The absent fields after the first two digits read as 0, yet 16 empty lists are
             // still made.
             EXPECT_EQ(r.NumChannels, 16);
             EXPECT_EQ(r.ScaleFactor, 0);
             EXPECT_EQ(r.Channel[15], PLSRecord::EmptyChannel());
         }},
        {"a quoted configuration line", "\"" + k512Line.chopped(2) + "\"\r\n", std::nullopt,
         [](const PLSRecord& r) {
             // Unlike ReadPcfLine, the reader strips the surrounding quotes before parsing, so the
             // threshold still reads as 2500.
             EXPECT_EQ(r.PcfText, QString::fromLatin1(k512Line.chopped(2)));
             EXPECT_EQ(r.HighSpeedThreshold, 2500);
         }},
        {"a label with a comma", k512Line, head + ":011:00:00:00Press, Ram\r\n|030090\r\n%\r\n",
         [](const PLSRecord& r) {
             // The comma ends the label like a field separator, and the setpoint line after it is
             // still read.
             EXPECT_EQ(r.ChanLine[1], QStringLiteral(":011:00:00:00Press"));
             EXPECT_EQ(r.Channel[1], (List{Setpoint{90, 30}}));
         }},
        {"a label whose rest after a comma is a setpoint line", k512Line, head + ":011:00:00:00A,|030090\r\n%\r\n",
         [](const PLSRecord& r) { EXPECT_EQ(r.Channel[1], (List{Setpoint{90, 30}})); }},
        {"a quoted label with a comma", k512Line, head + "\":011:00:00:00Press, Ram\"\r\n%\r\n",
         [](const PLSRecord& r) { EXPECT_EQ(r.ChanLine[1], QStringLiteral(":011:00:00:00Press, Ram")); }},
        {"NUL bytes", k512Line, head + QByteArray(kNulChannels, sizeof kNulChannels - 1),
         [](const PLSRecord& r) {
             // The NUL inside the label is kept, giving 16 characters, and the line starting with
             // a NUL adds no setpoint.
             EXPECT_EQ(r.ChanLine[1], QString::fromLatin1(":011:00:00:00A\0B", 16));
             EXPECT_EQ(r.Channel[1], (List{Setpoint{90, 30}}));
         }},
        {"lower-case extensions", k512Line, head + ":021:00:00:00\r\n|100200\r\n%\r\n",
         [this](const PLSRecord& r) {
             // The paths name the files as found on disk, in lower case.
             EXPECT_EQ(r.PcfPath, install.PathOf(QStringLiteral("prog/cam.pcf")));
             EXPECT_EQ(r.ChlPath, install.PathOf(QStringLiteral("prog/cam.chl")));
             EXPECT_EQ(r.NumChannels, 16);
             EXPECT_EQ(r.Channel[2], (List{Setpoint{200, 100}}));
         },
         QStringLiteral("cam.pcf"), QStringLiteral("cam.chl")},
        {"carriage returns alone", "16360301210000502005030001002500%\r", QByteArray(":360\r:000\r:011:00:00:00\r|030090\r|100200\r%\r"),
         [](const PLSRecord& r) { EXPECT_EQ(r.Channel[1], (List{Setpoint{90, 30}, Setpoint{200, 100}})); }},
        {"octal digits 8 and 9", k512Line, head + ":181:00:00:00\r\n|001002\r\n:08\r\n%\r\n",
         [](const PLSRecord& r) {
             EXPECT_EQ(r.Channel[16], (List{Setpoint{2, 1}}));  // 1 * 8 + 8
             // The header :08 gives 0 * 8 + 8 = 8, and its list stays empty because no setpoint
             // line follows it.
             EXPECT_EQ(r.Channel[8], PLSRecord::EmptyChannel());
         }},
        {"a setpoint line before any header line", k512Line, head + "|010020\r\n|030040\r\n%\r\n",
         [](const PLSRecord& r) { EXPECT_EQ(r.Channel[0], (List{Setpoint{20, 10}, Setpoint{40, 30}})); }},
        {"the widest numbers of the 4096 layout", "6409999", head + ":001:000:000:000\r\n|99999999\r\n|-999-999\r\n%\r\n",
         [](const PLSRecord& r) {
             // In the 4096 layout the scale field is four digits wide, so 0999 reads as 999.
             EXPECT_EQ(r.NumChannels, 64);
             EXPECT_EQ(r.ScaleFactor, 999);
             // Setpoint fields are four digits wide here, and a minus sign takes one of them.
             EXPECT_EQ(r.Channel[0], (List{Setpoint{9999, 9999}, Setpoint{-999, -999}}));
         }},
        {"70 channels with a channel file", "70409630100200300400500600702550000000000000000%\r\n", head + "%\r\n",
         [](const PLSRecord& r) {
             // With a channel file present, 70 channels raise no error and no list is made, not
             // even for channel 0.
             EXPECT_EQ(r.NumChannels, 70);
             EXPECT_EQ(r.Channel[0], std::nullopt);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the folder so that files from one case, such as the lower-case ones, cannot be
        // found by another.
        QDir(install.PathOf(QStringLiteral("prog"))).removeRecursively();
        // Only these two cases need the 4096 layout, which board 'E' selects.
        const bool wide = QByteArray(c.name).startsWith("the widest") || QByteArray(c.name).startsWith("70");
        EXPECT_TRUE(Read(WriteProgram(wide ? 'E' : '>', c.pcf, c.chl, c.pcfName, c.chlName)));
        c.check(pls);
    }
    // None of these files may raise a box.
    EXPECT_TRUE(boxes.Boxes().empty());
}

}  // namespace
