// The transfer commands as the shell runs them, over routes that record what the browser was
// asked: their questions, the programs they take and refuse, and the closing steps.
#include "link/boardtable.h"
#include "link/frmdownloadprog.h"
#include "shell/frmnewfile.h"
#include "shell/programcommands.h"
#include "shell/transfercommands.h"
#include "tests/support/nextmodal.h"
#include "tests/support/shellfixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>

#include <functional>

namespace {

// Fixture for the transfer commands: PUMP.kpf and CAM.kpf are project files whose first character
// is the board code. The browser's route reports PUMP.kpf as selected in folder p, and PUMP is the
// current program.
class TransferTest : public ShellTest {
protected:
    TransferTest()
    {
        install.Write(QStringLiteral("p/PUMP.kpf"), "8\r\n");  // K7381
        install.Write(QStringLiteral("p/CAM.kpf"), "E\r\n");   // R6933(PLS)
        routes.browserFolder = install.PathOf(QStringLiteral("p"));
        routes.browserFile = QStringLiteral("PUMP.kpf");
        context.gCurrentKpfFile = Pump();
    }
    // Each test ends with the process's working directory at the system temp folder, whatever
    // folder a command made current.
    ~TransferTest() override { QDir::setCurrent(QDir::tempPath()); }

    QString Pump() const { return install.PathOf(QStringLiteral("p/PUMP.kpf")); }
    QString Cam() const { return install.PathOf(QStringLiteral("p/CAM.kpf")); }
    // The route calls a command makes as it leaves: the folder list changed, then the file list
    // refreshed with the program passed in. Tests compare routes.calls with this list.
    QStringList Closing(const QString& program) const
    {
        return {QStringLiteral("dirDirList_Change"), QStringLiteral("RefreshFileList ") + program};
    }
    // The upload's new program dialog answered with a name and a board.
    void NameUpload(const QString& name, int code)
    {
        // Queues the answer for the next frmNewFile shown modally, so it must be called before the
        // command that opens the dialog. The board row comes from BoardTable::NewProgramRow for
        // the code.
        NextModal<frmNewFile>::Act([name, code](frmNewFile* dialog) {
            dialog->cboNew()->setCurrentIndex(BoardTable::NewProgramRow(code));
            dialog->txtNew()->setText(name);
            dialog->cmdOk_Click();
        });
    }

    ProgramCommands program{context, routes};
    // Declared after program, so program is constructed first and transfers is handed a built
    // object.
    TransferCommands transfers{context, routes, program};
};

TEST_F(TransferTest, TheFiveQuestionsLetterForLetter)
{
    // Each case holds a command and the title and text its question must show exactly, CR LF
    // breaks and padding spaces included.
    const struct {
        const char* what;
        std::function<void()> run;
        QString title;
        QString text;
    } cases[] = {
        {"program upload",
         [this] {
             // 56 equals '8', the code PUMP.kpf holds, so the question names the same board as the
             // data cases while the title carries the new name PRESS.
             NameUpload(QStringLiteral("PRESS"), 56);
             transfers.UploadProgram();
         },
         QStringLiteral("Program Upload [PRESS]"),
         QStringLiteral("You are about to upload the PLC Program           \r\nfrom the K7381.\r\n\r\n"
                        "Do you wish to continue?")},
        {"data download", [this] { transfers.TransferBoardData(1, false); },
         QStringLiteral("Data Download [PUMP]"),
         QStringLiteral("You are about to download data to the K7381.      \r\n\r\nFile data will be written to "
                        "memory.\r\n\r\nDo you wish to continue?")},
        {"data upload", [this] { transfers.TransferBoardData(2, false); },
         QStringLiteral("Data Upload [PUMP]"),
         QStringLiteral("You are about to upload data from the K7381.      \r\n\r\nFile data will be saved from "
                        "memory.\r\n\r\nDo you wish to continue?")},
        {"PLS download",
         [this] {
             // The loop sets PUMP current before each run, so the PLS cases switch to CAM, whose
             // code is 'E', inside the run.
             context.gCurrentKpfFile = Cam();
             transfers.DownloadToPLS(false);
         },
         QStringLiteral("PLS Download [CAM]"),
         QStringLiteral("You are about to download the PLS configuration           \r\nand timing channel setpoints "
                        "to the R6933(PLS).\r\n\r\nDo you wish to continue?")},
        {"PLS upload",
         [this] {
             context.gCurrentKpfFile = Cam();
             transfers.UploadFromPLS(false);
         },
         QStringLiteral("PLS Upload [CAM]"),
         QStringLiteral("You are about to upload the PLS configuration           \r\nand timing channel setpoints "
                        "from the R6933(PLS).\r\n\r\nAll data will be saved to file.\r\n\r\nDo you wish to continue?")},
    };
    for (const auto& c : cases) {
        // Both ways of declining are tried for every command.
        for (BoxAnswer answer : {BoxAnswer::No, BoxAnswer::Cancel}) {
            SCOPED_TRACE(c.what);
            boxes.Clear();
            // Removed before each run so the new program dialog never finds a PRESS program
            // already in the folder, and the question stays the only box counted below.
            QFile::remove(install.PathOf(QStringLiteral("p/PRESS.KPF")));
            context.gCurrentKpfFile = Pump();
            boxes.Answer(answer);
            c.run();
            // Exactly one box, the question: declining it shows nothing more.
            ASSERT_EQ(boxes.Boxes().size(), 1u);
            EXPECT_EQ(boxes.Last().title, c.title);
            EXPECT_EQ(boxes.Last().text, c.text);
            EXPECT_EQ(boxes.Last().icon, BoxIcon::Information);
            EXPECT_EQ(boxes.Last().buttons, BoxButtons::YesNoCancel);
            // Only Yes goes on: the board is not reached, the poll is back, no upload is pending.
            EXPECT_EQ(port.Opens(), 0);
            EXPECT_FALSE(main.Poll().PollSuspended());
            EXPECT_FALSE(context.gRSComm.InUploadMode);
        }
    }
}

TEST_F(TransferTest, TheClosingStepsPutTheBrowsersProgramBack)
{
    // The browser's selection now differs from the current program. RefreshFileList is given the
    // program that was current, yet CAM, the selection, ends up current.
    routes.browserFile = QStringLiteral("CAM.kpf");
    boxes.Answer(BoxAnswer::No);
    transfers.TransferBoardData(2, false);
    EXPECT_EQ(routes.calls, Closing(Pump()));
    EXPECT_EQ(context.gCurrentKpfFile, Cam());  // the browser's selection

    // A cancelled dialog: nothing but the closing steps, for every data and program command.
    const std::function<void()> commands[] = {
        [this] { transfers.TransferBoardData(1, true); },
        [this] { transfers.TransferBoardData(2, true); },
        [this] { transfers.DownloadProgram(true); },
    };
    for (const auto& command : commands) {
        routes.calls.clear();
        context.gCurrentKpfFile = Pump();
        services.fileDialogs.Cancel();
        command();
        EXPECT_EQ(routes.calls, Closing(Pump()));
        EXPECT_EQ(context.gCurrentKpfFile, Cam());
    }
    // The one box is the first command's question; the cancelled dialogs added none.
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_FALSE(main.Poll().PollSuspended());
    EXPECT_EQ(context.gRSComm.TargetboardType, '8');  // only the first command chose a program

    // The toolbar's PLS upload, which no other command wraps, runs them itself when answered No.
    routes.calls.clear();
    // The reverse of the first part: CAM is current and PUMP selected, so the closing refresh
    // names CAM and PUMP ends up current.
    routes.browserFile = QStringLiteral("PUMP.kpf");
    context.gCurrentKpfFile = Cam();
    boxes.Answer(BoxAnswer::No);
    transfers.UploadFromPLS(false);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("PLS Upload [CAM]"));
    EXPECT_EQ(routes.calls, Closing(Cam()));
    EXPECT_EQ(context.gCurrentKpfFile, Pump());
}

TEST_F(TransferTest, AProgramWhoseFilesAreNotValidIsNotDownloaded)
{
    // PUMP has nothing beside its project file: the command stops before the board, with the closing steps.
    QTimer closer;
    bool windowShown = false;
    // Every 10 ms the timer looks for a modal frmDownloadProg and closes it. A window that did
    // open cannot block the test, and windowShown records that it appeared.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* window = qobject_cast<frmDownloadProg*>(QApplication::activeModalWidget())) {
            windowShown = true;
            window->close();
        }
    });
    closer.start(10);
    // Two Ok answers are queued; the test only requires that the last box is the halt message.
    boxes.Answer(BoxAnswer::Ok);
    boxes.Answer(BoxAnswer::Ok);
    transfers.DownloadProgram(false);
    ASSERT_FALSE(boxes.Boxes().empty());
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Program Download"));
    EXPECT_TRUE(boxes.Last().text.endsWith(QStringLiteral("Program Downloaded Halted!"))) << boxes.Last().text.toStdString();
    EXPECT_FALSE(windowShown);
    EXPECT_EQ(port.Opens(), 0);
    EXPECT_TRUE(port.Written().empty());
    EXPECT_FALSE(context.gRSComm.OnlineMode);
    EXPECT_FALSE(main.Poll().PollSuspended());
    EXPECT_EQ(routes.calls, Closing(Pump()));
}

TEST_F(TransferTest, ABinaryProjectFileIsAskedAboutByItsCode)
{
    // The first byte is 0x01, a code with no board. The question still comes, with the file's base
    // name in the title and the board named as code 1.
    install.Write(QStringLiteral("p/BIN.kpf"), QByteArray("\x01\xFF\x00\r\n", 5));
    context.gCurrentKpfFile = install.PathOf(QStringLiteral("p/BIN.kpf"));
    boxes.Answer(BoxAnswer::No);
    transfers.TransferBoardData(1, false);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Data Download [BIN]"));
    EXPECT_TRUE(boxes.Last().text.startsWith(QStringLiteral("You are about to download data to the Code 1 Is Not Defined..")))
        << boxes.Last().text.toStdString();
    EXPECT_EQ(port.Opens(), 0);
}

TEST_F(TransferTest, TheDataCommandsOnAPLSProgramTakeThePLSFlows)
{
    // With true the program is chosen in the file dialog. A PLS program there sends mode 1 to the
    // PLS download and mode 2 to the PLS upload, and its code becomes the target board type.
    for (int mode : {1, 2}) {
        services.fileDialogs.Choose(Cam());
        boxes.Answer(BoxAnswer::No);
        transfers.TransferBoardData(mode, true);
        EXPECT_EQ(boxes.Last().title, mode == 1 ? QStringLiteral("PLS Download [CAM]") : QStringLiteral("PLS Upload [CAM]"));
        EXPECT_EQ(context.gRSComm.TargetboardType, 'E');
    }
    // One question per mode, nothing else.
    EXPECT_EQ(boxes.Boxes().size(), 2u);
}

TEST_F(TransferTest, TheFileMenuPLSCommandsRefuseAControllerProgram)
{
    const struct {
        bool upload;
        QString title;
    } cases[] = {{false, QStringLiteral("PLS Download")}, {true, QStringLiteral("PLS Upload")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        boxes.Clear();
        routes.calls.clear();
        // The controller program PUMP is chosen in the command's own file dialog.
        services.fileDialogs.Choose(Pump());
        boxes.Answer(BoxAnswer::Ok);
        if (c.upload)
            transfers.UploadFromPLS(true);
        else
            transfers.DownloadToPLS(true);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Last().title, c.title);
        EXPECT_EQ(boxes.Last().text, QStringLiteral("Tavlin Program 'PUMP' is not a program for a PLS board."));
        EXPECT_EQ(boxes.Last().icon, BoxIcon::Information);
        EXPECT_FALSE(context.gRSComm.InUploadMode);
        // Unlike a data command's cancelled dialog, this refusal runs no closing steps.
        EXPECT_TRUE(routes.calls.isEmpty());
    }
    EXPECT_EQ(port.Opens(), 0);
    // Neither PLS file is written for the refused program.
    EXPECT_FALSE(QFileInfo::exists(install.PathOf(QStringLiteral("p/PUMP.PCF"))));
    EXPECT_FALSE(QFileInfo::exists(install.PathOf(QStringLiteral("p/PUMP.CHL"))));

    // A PLS program chosen there goes on to the question, the upload with InUploadMode set.
    services.fileDialogs.Choose(Cam());
    bool uploadMode = false;
    // Records InUploadMode while the question is on screen. The upload sets it before asking and
    // has cleared it by the time the No answer returns.
    boxes.WhileShown([&] { uploadMode = context.gRSComm.InUploadMode; });
    boxes.Answer(BoxAnswer::No);
    transfers.UploadFromPLS(true);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("PLS Upload [CAM]"));
    EXPECT_TRUE(uploadMode);
    EXPECT_FALSE(context.gRSComm.InUploadMode);
}

TEST_F(TransferTest, TheDataFileDownloadAsksForTheStartAndEndsSilentlyOnAShortOne)
{
    // Four values over two lines, separated by commas and line breaks.
    install.Write(QStringLiteral("p/values.txt"), "1, 2, 3\r\n4\r\n");
    // A typed address and an empty answer: each run asks for the starting address under the same
    // title and prompt.
    for (const QString& answer : {QStringLiteral("b5"), QString()}) {
        services.fileDialogs.Choose(install.PathOf(QStringLiteral("p/values.txt")));
        services.textInput.Answer(answer);
        transfers.DownloadDataFile();
        EXPECT_EQ(services.textInput.Last().title, QStringLiteral("Datafile Download"));
        EXPECT_EQ(services.textInput.Last().prompt, QStringLiteral("Please Enter Starting Address."));
    }
    services.fileDialogs.Choose(install.PathOf(QStringLiteral("p/values.txt")));
    // A third run, with the address prompt cancelled.
    services.textInput.Cancel();
    transfers.DownloadDataFile();
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(port.Opens(), 0);
    // After the three runs the transfer fields hold mode 3, PUMP's code '8', the chosen file and
    // the range 0 to 4. No box was shown and the port was never opened.
    EXPECT_EQ(context.transfer.gXfrMode, 3);
    EXPECT_EQ(context.transfer.gBoardCode, '8');
    EXPECT_EQ(context.transfer.gXfrFile, install.PathOf(QStringLiteral("p/values.txt")));
    EXPECT_EQ(context.transfer.gXfrFrom, 0);
    EXPECT_EQ(context.transfer.gXfrTo, 4);

    // The first dialog started in the program's folder, the later ones on the file chosen last;
    // a cancelled dialog leaves it.
    const auto& dialogs = services.fileDialogs.Dialogs();
    // The first dialog filters text files, names no file and opens in folder p, the current
    // program's folder.
    EXPECT_EQ(dialogs.front().request.filter, QStringLiteral("Text Files(*.txt)"));
    EXPECT_TRUE(dialogs.front().request.fileName.isEmpty());
    EXPECT_EQ(dialogs.front().request.folder, install.PathOf(QStringLiteral("p")));
    EXPECT_EQ(dialogs.back().request.fileName, install.PathOf(QStringLiteral("p/values.txt")));
    // A fourth run, with its file dialog cancelled: the last chosen file is kept. The prompt count
    // stays at three, so no address was asked.
    services.fileDialogs.Cancel();
    transfers.DownloadDataFile();
    EXPECT_EQ(transfers.mLastDataFile, install.PathOf(QStringLiteral("p/values.txt")));
    EXPECT_EQ(services.textInput.Boxes().size(), 3u);
}

}  // namespace
