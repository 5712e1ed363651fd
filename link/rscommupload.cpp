// Reading the program in the board back into a program's files.
#include "link/rscomm.h"

#include "link/boardtable.h"
#include "link/codefile.h"
#include "link/programregisters.h"
#include "platform/errorbox.h"
#include "platform/messageboxes.h"
#include "platform/numerictext.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QScopeGuard>

namespace {

const QString kUploadTitle = QStringLiteral("Program Upload");
const QString kTwoBreaks = QStringLiteral("\r\n\r\n");
constexpr int kBoardIdentBytes = 10;  // eight characters, checksum, revision
constexpr int kAddressDigits = 4;

}  // namespace

void RSComm::UploadFile(const QString& KPF_FileName)
{
    const Operation op(*this);
    if (op.Refused())
        return;
    if (!QFileInfo::exists(KPF_FileName)) {
        // The previous program's files must not take this board's program.
        programFiles_ = ProgramFiles{};
        boxes_.Show(kUploadTitle,
                    KPF_FileName + QStringLiteral(" File Does Not Exist.") + kTwoBreaks
                        + QStringLiteral("Program Upload Halted!"),
                    BoxIcon::Warning, BoxButtons::Ok);
        return;
    }
    QString field;
    NameProgram(KPF_FileName, QStringLiteral("RSComm UploadFile"), &field);
}

void RSComm::UploadProgram()
{
    const Operation op(*this);
    if (op.Refused())
        return;
    readingIdent_ = false;
    if (!InUploadMode)
        return;
    const auto ending = qScopeGuard([this] {
        InUploadMode = false;
        readingIdent_ = false;
    });
    if (!OnlineMode) {
        boxes_.Show(kUploadTitle,
                    QStringLiteral("Program is Currently OFFLINE.") + kTwoBreaks
                        + QStringLiteral("Switch to ONLINE MODE to Continue."),
                    BoxIcon::Information, BoxButtons::Ok);
        return;
    }
    if (programFiles_.IsEmpty())
        return;  // no project file: UploadFile has said so

    QByteArray ident;
    int checksum = 0;
    int revision = 0;
    for (int i = 0; i < kBoardIdentBytes; ++i) {
        readingIdent_ = true;
        int value = 0;
        if (!CommError)
            value = ReadRegister(ProgramRegisters::kIdent + i).toInt();
        if (CommError)
            return;
        if (i < ProgramRegisters::kIdentLength)
            ident += static_cast<char>(value);
        else if (i == ProgramRegisters::kIdentLength)
            checksum = value;
        else
            revision = value;
    }
    readingIdent_ = false;
    // Every file is written only once the whole upload has succeeded.
    QList<ProgramFiles::Content> files{{programFiles_.revision, ProgramFiles::RevisionLine(ident, checksum, revision)}};

    QString field;
    const FileResult read = ProgramFiles::ReadProjectField(programFiles_.project, &field);
    if (!read.ok) {
        ErrorBox::Show(boxes_, QStringLiteral("RSComm-Upload Program"), read.errorNumber, read.description,
                       BoxIcon::Information, BoxButtons::Ok);
        return;
    }
    if (field.isEmpty())
        return;
    boardCode_ = field.front().unicode();
    boardName_ = BoardTable::TargetboardName(boardCode_);

    const auto fail = [this] {
        boxes_.Show(kUploadTitle,
                    QStringLiteral("Program Upload Not Complete!") + kTwoBreaks + QStringLiteral("HEX file not created."),
                    BoxIcon::Critical, BoxButtons::Ok);
        OnlineMode = false;
    };

    if (BoardTable::SendsConfiguration(boardCode_)) {
        QString a;
        QString b;
        QString c;
        if (!CommError)
            a = ReadRegister(ProgramRegisters::kConfigA);
        if (!CommError)
            b = ReadRegister(ProgramRegisters::kConfigB);
        if (!CommError)
            c = ReadRegister(ProgramRegisters::kConfigC);
        if (CommError)
            return fail();  // the configuration file would hold made-up values
        programConfig_ = ProgramConfig::FromRegisters(a, b.toInt(), c);
        files.push_back({programFiles_.configuration,
                         ProgramFiles::ConfigurationLine(BoardTable::LCFBoardIndex(boardCode_), programConfig_)});
    }

    QByteArray text;
    currentProgramAdd_ = QStringLiteral(" ");
    const BoardTable::ProgramWindow window = BoardTable::ProgramWindowOf(boardCode_);
    for (int address = window.first; !window.IsEmpty() && address <= window.last;
         address += CodeFile::kUploadLineBytes) {
        currentProgramAdd_ = NumericText::Hex(address, kAddressDigits) + QLatin1Char('H');
        QCoreApplication::processEvents();
        QByteArray bytes(CodeFile::kUploadLineBytes, 0);
        for (int i = 0; i < CodeFile::kUploadLineBytes; ++i) {
            // A read refused by a wrong echo gives 0, written as "00".
            bytes[i] = static_cast<char>(ReadRegister(address + i).toInt());
            if (CommError)
                return fail();
        }
        text += CodeFile::DataLine(address, bytes).toLatin1() + "\r\n";
    }
    text += CodeFile::kEndLine.toLatin1() + "\r\n";
    files.push_back({programFiles_.code, text});

    const FileResult written = ProgramFiles::ReplaceAll(files);
    if (!written.ok) {
        ErrorBox::Show(boxes_, QStringLiteral("RSComm-Upload Program"), written.errorNumber, written.description,
                       BoxIcon::Information, BoxButtons::Ok);
        return;
    }
    boxes_.Show(kUploadTitle, QStringLiteral("Program Upload Complete!"), BoxIcon::Information, BoxButtons::Ok);
    OnlineMode = true;
}
