// The program transfer window around a download or upload.
#include "link/frmdownloadprog.h"
#include "tests/support/programfixture.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QShowEvent>
#include <QTimer>

namespace {

// Program image used by the download tests. The download test expects one "Writing to Program
// Address" label for each of its records.
const QByteArray kTwoRecords = ":0220000011129B\r\n:022002002122B9\r\n:00000001FF\r\n";

class TransferWindowTest : public ProgramTest {
protected:
    // Picks the program file and then puts the link on line. A download needs both before the
    // window's exec starts the transfer.
    void ReadyDownload()
    {
        link.DownloadFile(WriteProgram(QStringLiteral("Press"), 'D', kPressRevision, kTwoRecords));
        Online();
    }

    // Same as ReadyDownload, except that the link is also marked as uploading. The upload tests
    // need the chosen file, the on-line link and this flag together.
    void ReadyUpload()
    {
        link.UploadFile(WriteProgram(QStringLiteral("Copy"), '4', std::nullopt, std::nullopt));
        Online();
        link.InUploadMode = true;
    }

    // The label as the timer would set it at this moment of the transfer.
    QString Tick()
    {
        // Calls the timer slot directly so the label can be sampled at an exact byte of the
        // transfer, from inside tamper, without waiting for the real timer.
        window.Timer1_Timer();
        return window.lblWaitDisplay->text();
    }

    // Counts the boxes whose title starts as the download question does. Each download that
    // reaches the question adds one, whatever it is answered.
    int Questions() const
    {
        int n = 0;
        for (const auto& box : boxes.Boxes())
            n += box.title.startsWith(QStringLiteral("Program Download - ["));
        return n;
    }

    // One window bound to the fixture's link serves every exec in a test. That is what lets a
    // later exec see the mode left by an earlier one.
    frmDownloadProg window{link};
};

// With the link off line, only the off-line box is shown. The window closes without ever setting
// its title, starting its timer or changing its first label.
TEST_F(TransferWindowTest, ARefusedDownloadClosesAtOnceWithItsLabelUnchanged)
{
    WriteProgram(QStringLiteral("Press"), 'D', kPressRevision, kTwoRecords);
    link.DownloadFile(PathOf(QStringLiteral("Press.kpf")));  // chosen, but the link is off-line
    boxes.Answer(BoxAnswer::Ok);
    EXPECT_EQ(window.exec(), QDialog::Accepted);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.lblWaitDisplay->text(), QStringLiteral("Sending Program at Address: "));
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Program is Currently OFFLINE.\r\n\r\nSwitch to ONLINE MODE to Continue."));
    EXPECT_TRUE(window.windowTitle().isEmpty());
    EXPECT_FALSE(window.Timer1->isActive());
}

TEST_F(TransferWindowTest, DownloadShowsTheRecordAndThenTheIdentity)
{
    ReadyDownload();
    QStringList seen;
    bool timerRan = false;
    long records = 0;
    // Called for each byte the board answers. It samples the label in two cases: once each time
    // the board's record count grows while loading, and once when the first 'P' arrives after one
    // load has ended. Keeping the last count in records stops one record from being sampled twice.
    tamper = [&](int byte, std::vector<int> reply) {
        const long taken = board.model.ProgramLoad().Status().records;
        const bool checksum = BoardLoading() && taken > records;
        records = taken;
        const bool ident = BoardLoadsEnded() == 1 && byte == 'P';
        if (checksum || ident) {
            seen << Tick();
            timerRan = timerRan || window.Timer1->isActive();
        }
        return reply;
    };
    // Answers are queued in order: Yes to the download question, then Ok to the completion box.
    boxes.Answer(BoxAnswer::Yes);
    boxes.Answer(BoxAnswer::Ok);
    window.exec();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Writing to Program Address: 2000H"),
                                 QStringLiteral("Writing to Program Address: 2002H"),
                                 QStringLiteral("Writing Program Ident ... ")}));
    // The timer must have been running at some sampled moment, yet be stopped once the window has
    // closed.
    EXPECT_TRUE(timerRan);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Program Download Complete!"));
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.Timer1->isActive());
}

TEST_F(TransferWindowTest, UploadShowsTheIdentityAndThenTheLine)
{
    ReadyUpload();
    window.SetTransferMode(frmDownloadProg::Upload);
    QStringList seen;
    QString firstLabel;
    // Samples the label at fixed counts of bytes written. The first byte gives the starting label;
    // the later counts give the identity reading and the first two lines, which are 16 bytes of
    // address apart (2000H and 2010H).
    tamper = [&](int byte, std::vector<int> reply) {
        const std::size_t n = port.Written().size();
        if (n == 1)
            firstLabel = window.lblWaitDisplay->text();
        if (n == 4 || (n == 23 && byte == 0x20) || (n == 22 + 32 + 2))
            seen << Tick();
        return reply;
    };
    boxes.Answer(BoxAnswer::Ok);
    window.exec();
    EXPECT_EQ(firstLabel, QStringLiteral("Reading Program at Address: "));
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Reading Program Ident ... "),
                                 QStringLiteral("Reading From Program Address: 2000H"),
                                 QStringLiteral("Reading From Program Address: 2010H")}));
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Program Upload Complete!"));
    EXPECT_EQ(window.Mode(), frmDownloadProg::Download);  // reset on closing
}

// After an upload has closed the window, a plain exec downloads again. Each download is declined
// at its question, so the question count goes up by one per showing.
TEST_F(TransferWindowTest, ModeFallsBackToDownloadForTheNextShowing)
{
    ReadyUpload();
    window.SetTransferMode(frmDownloadProg::Upload);
    boxes.Answer(BoxAnswer::Ok);
    window.exec();
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Program Upload Complete!"));

    // The next download file is chosen after the upload has finished, so the following exec has a
    // file to offer.
    link.DownloadFile(WriteProgram(QStringLiteral("Press"), 'D', kPressRevision, kTwoRecords));
    boxes.Answer(BoxAnswer::No);
    window.exec();
    EXPECT_EQ(Questions(), 1);
    boxes.Answer(BoxAnswer::No);
    window.exec();  // opened again without a mode: downloads again
    EXPECT_EQ(Questions(), 2);
}

TEST_F(TransferWindowTest, CloseEscAndABoxClosingOverItNeitherStopNorRestartTheTransfer)
{
    ReadyDownload();
    bool visibleThroughout = true;
    // During loading, each byte the board answers is followed by an Esc key and a close request.
    // The window must stay visible through all of them, and none may end the transfer early.
    tamper = [&](int byte, std::vector<int> reply) {
        if (BoardLoading() && byte != 0xFF) {
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(&window, &esc);
            window.close();
            visibleThroughout = visibleThroughout && window.isVisible();
        }
        return reply;
    };
    // While a box is open over the window, it is shown and activated again when the box closes.
    boxes.WhileShown([&] {
        QShowEvent show;
        QCoreApplication::sendEvent(&window, &show);
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(&window, &activate);
        QCoreApplication::processEvents();
    });
    boxes.Answer(BoxAnswer::Yes);
    boxes.Answer(BoxAnswer::Ok);
    EXPECT_EQ(window.exec(), QDialog::Accepted);
    EXPECT_TRUE(visibleThroughout);
    // One question and one load prove that the show and activate events did not start the transfer
    // over.
    EXPECT_EQ(Questions(), 1);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Program Download Complete!"));
    EXPECT_EQ(board.model.ProgramLoad().Status().loads, 1);
    EXPECT_FALSE(window.isVisible());
}

}  // namespace
