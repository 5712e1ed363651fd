// Files the link and the comm-port window write, on a disk too small for them.
#include "link/commsettings.h"
#include "platform/errorbox.h"
#include "tests/support/programfixture.h"
#include "tests/support/smalldisk.h"

#include <cerrno>

namespace {

const QString kFileTooLarge = ErrorBox::Text(EFBIG, QStringLiteral("File too large"));

// The boxes a child process showed, one title and text after the other.
QByteArray BoxesShown(const ScriptedBoxes& boxes)
{
    QByteArray shown;
    for (const auto& box : boxes.Boxes())
        shown += box.title.toUtf8() + '|' + box.text.toUtf8() + '\n';
    return shown;
}

class FullDiskTest : public ProgramTest {};

TEST_F(FullDiskTest, AnUploadThatDoesNotFitKeepsEveryOldFileAndShowsTheSystemsError)
{
    const QByteArray oldRevision = "OLDPROG_0102\r\n";
    const QByteArray oldCode = ":0120000099\r\n:00000001FF\r\n";
    const QByteArray oldConfig = "F00000000000000000000000000000000003003300%\r\n";
    const struct {
        char board;
        qint64 diskBytes;
    } cases[] = {
        {'E', 8},     // no file fits (board E has a code file of one line)
        {'8', 2048},  // the identity and configuration files fit, the code file does not
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.board);
        link.UploadFile(WriteProgram(QStringLiteral("Press"), c.board, oldRevision, oldCode, oldConfig));
        Online();
        link.InUploadMode = true;
        const QByteArray shown = SmallDisk(c.diskBytes).Run([this] {
            boxes.Answer(BoxAnswer::Ok);
            link.UploadProgram();
            return BoxesShown(boxes);
        });
        EXPECT_EQ(shown, "RSComm-Upload Program|" + kFileTooLarge.toUtf8() + '\n');
        EXPECT_EQ(FileOf(QStringLiteral("Press.rev")), oldRevision);
        EXPECT_EQ(FileOf(QStringLiteral("Press.hex")), oldCode);
        EXPECT_EQ(FileOf(QStringLiteral("Press.lcf")), oldConfig);
        EXPECT_EQ(install.Names(QStringLiteral("prog")),
                  (QStringList{"Press.hex", "Press.kpf", "Press.lcf", "Press.rev"}));
    }
}

TEST_F(FullDiskTest, SavedPortSettingsThatDoNotFitKeepTheOldFiles)
{
    install.Write(QStringLiteral("Support/RSPort.cfg"), "6,9600\r\n");
    install.Write(QStringLiteral("KAPA/TAVLIN.SFG"), "5\r\n");
    // Not even the settings line fits.
    const QByteArray shown = SmallDisk(4).Run([this] {
        boxes.Answer(BoxAnswer::Ok);
        CommSettings settings(link, port, boxes, install.Folder());
        const bool saved = settings.Save({3, CommSettings::kFastSpeed}, false);
        return BoxesShown(boxes) + (saved ? "saved" : "not saved");
    });
    EXPECT_EQ(shown, "SetupComm|" + kFileTooLarge.toUtf8() + "\nnot saved");
    EXPECT_EQ(install.Read(QStringLiteral("Support/RSPort.cfg")), QByteArray("6,9600\r\n"));
    EXPECT_EQ(install.Read(QStringLiteral("KAPA/TAVLIN.SFG")), QByteArray("5\r\n"));
    EXPECT_EQ(install.Names(QStringLiteral("Support")), QStringList{"RSPort.cfg"});
}

}  // namespace
