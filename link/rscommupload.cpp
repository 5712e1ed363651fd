// Reading the program in the board back into a program's files.
#include "link/rscomm.h"

#include "link/boardtable.h"
#include "link/codefile.h"
#include "link/programregisters.h"
#include "platform/errorbox.h"
#include "platform/messageboxes.h"
#include "platform/numerictext.h"
#include "platform/serialport.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QScopeGuard>

#include <optional>

namespace {

const QString kUploadTitle = QStringLiteral("Program Upload");
const QString kTwoBreaks = QStringLiteral("\r\n\r\n");
constexpr int kBoardIdentBytes = 10;  // eight characters, checksum, revision
constexpr int kAddressDigits = 4;
constexpr int kProgramByteReads = 3;  // a failed read is tried twice more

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

    const auto fail = [this] {
        boxes_.Show(kUploadTitle,
                    QStringLiteral("Program Upload Not Complete!") + kTwoBreaks + QStringLiteral("HEX file not created."),
                    BoxIcon::Critical, BoxButtons::Ok);
        OnlineMode = false;
    };

    QByteArray ident;
    int checksum = 0;
    int revision = 0;
    for (int i = 0; i < kBoardIdentBytes; ++i) {
        readingIdent_ = true;
        const std::optional<int> value = ReadCheckedByte(ProgramRegisters::kIdent + i);
        if (CommError)
            return;  // the user has seen the communication-error box
        if (!value)
            return fail();
        if (i < ProgramRegisters::kIdentLength)
            ident += static_cast<char>(*value);
        else if (i == ProgramRegisters::kIdentLength)
            checksum = *value;
        else
            revision = *value;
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

    if (BoardTable::SendsConfiguration(boardCode_)) {
        const std::optional<int> a = ReadCheckedByte(ProgramRegisters::kConfigA);
        const std::optional<int> b = a ? ReadCheckedByte(ProgramRegisters::kConfigB) : std::nullopt;
        const std::optional<int> c = b ? ReadCheckedByte(ProgramRegisters::kConfigC) : std::nullopt;
        if (!c)
            return fail();  // the configuration file would hold made-up values
        programConfig_ = ProgramConfig::FromRegisters(QString::number(*a), *b, QString::number(*c));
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
            const std::optional<int> value = ReadCheckedByte(address + i);
            if (!value)
                return fail();
            bytes[i] = static_cast<char>(*value);
        }
        text += CodeFile::DataLine(address, bytes).toLatin1() + "\r\n";
    }
    text += CodeFile::kEndLine.toLatin1() + "\r\n";
    files.push_back({programFiles_.code, text});

    // "Complete!" only once the program is in place.
    QString note;
    if (PlaceUpload) {
        if (!PlaceUpload(files, &note))
            return;
    } else {
        const FileResult written = ProgramFiles::ReplaceAll(files);
        if (!written.ok) {
            ErrorBox::Show(boxes_, QStringLiteral("RSComm-Upload Program"), written.errorNumber,
                           TextFile::Described(written), BoxIcon::Information, BoxButtons::Ok);
            return;
        }
    }
    boxes_.Show(kUploadTitle,
                note.isEmpty() ? QStringLiteral("Program Upload Complete!")
                               : QStringLiteral("Program Upload Complete!") + kTwoBreaks + note,
                BoxIcon::Information, BoxButtons::Ok);
    OnlineMode = PortOpen();  // a close asked for during the box stands
}

void RSComm::LetTheLineSettle()
{
    // After a late reply the board still answers the attention byte we sent meanwhile; a re-read
    // started before that answer is in would take it for its own. Drop what comes until the line
    // has been quiet for a reply time (bounded, so that a chattering line cannot hold us here).
    constexpr int kMaxBursts = 8;
    for (int i = 0; i < kMaxBursts && PortOpen() && port_->WaitForByte(timeouts_.firstReplyMs); ++i)
        port_->DiscardInput();
    if (PortOpen())
        port_->DiscardInput();
}

std::optional<int> RSComm::ReadCheckedByte(int address)
{
    // A wrong echo or a reply that came only after a re-sent attention byte fails a read without
    // a communication error; the byte is then read again rather than stored as a made-up value.
    for (int attempt = 0; attempt < kProgramByteReads && !CommError; ++attempt) {
        if (attempt > 0)
            LetTheLineSettle();
        const QString value = ReadValue(QStringLiteral("B%1").arg(address));
        if (!value.isEmpty())
            return value.toInt();
    }
    return std::nullopt;
}
