// Choosing a program for download, and the download itself.
#include "link/rscomm.h"

#include "link/boardtable.h"
#include "link/codefile.h"
#include "link/programregisters.h"
#include "platform/clock.h"
#include "platform/errorbox.h"
#include "platform/plaintext.h"
#include "platform/messageboxes.h"
#include "platform/serialport.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QScopeGuard>

namespace {

const QString kDownloadTitle = QStringLiteral("Program Download");
const QString kBreak = QStringLiteral("\r\n");
const QString kTwoBreaks = QStringLiteral("\r\n\r\n");
constexpr int kBoardIdentBytes = 10;  // eight characters, checksum, revision
constexpr int kLowestIdentCharacter = 32;  // smaller values are padding

// Strips only space characters from both ends, not tabs or other whitespace; for example "  AB C "
// becomes "AB C". The download uses it so that blanks around the file's ident are not written into
// the ident registers.
QString WithoutBlanks(const QString& text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && text[from] == QLatin1Char(' '))
        ++from;
    while (to > from && text[to - 1] == QLatin1Char(' '))
        --to;
    return text.mid(from, to - from);
}

}  // namespace

// Sets programFiles_ before the project file is read, so a failed read still leaves the file set
// naming the new program. boardCode_ is the code of the field's first character. An empty field
// leaves boardCode_ and boardName_ as they were and still returns true, so DownloadFile treats an
// empty field as a failure itself.
bool RSComm::NameProgram(const QString& KPF_FileName, const QString& errorTitle, QString* firstField)
{
    programFiles_ = ProgramFiles::Beside(KPF_FileName);
    const FileResult read = ProgramFiles::ReadProjectField(programFiles_.project, firstField);
    if (!read.ok) {
        ErrorBox::Show(boxes_, errorTitle, read.errorNumber, read.description, BoxIcon::Information, BoxButtons::Ok);
        return false;
    }
    if (!firstField->isEmpty()) {
        boardCode_ = firstField->front().unicode();
        boardName_ = BoardTable::TargetboardName(boardCode_);
    }
    return true;
}

void RSComm::DownloadFile(const QString& KPF_FileName)
{
    // If another operation holds the link, nothing changes, and validProgram_ keeps whatever the
    // last choice left.
    const Operation op(*this);
    if (op.Refused())
        return;
    // Cleared before any check, so a missing project file or an unreadable one never leaves an
    // earlier program marked valid for DumpProgram.
    validProgram_ = false;
    if (!QFileInfo::exists(KPF_FileName))
        return;
    QString field;
    if (!NameProgram(KPF_FileName, QStringLiteral("RSComm-Download File"), &field) || field.isEmpty())
        return;

    using Rule = BoardTable::DownloadRule;
    // The board code picks the checks. Revision needs a valid revision file.
    // RevisionAndConfiguration needs both files. PLS and Incompatible only show a box and leave
    // validProgram_ false.
    const Rule rule = BoardTable::DownloadRuleOf(boardCode_);
    switch (rule) {
    case Rule::Revision:
    case Rule::RevisionAndConfiguration: {
        SetProgramIdent(programFiles_.revision);
        // SetProgramConfig clears validProgram_ when it starts, so the revision result is kept
        // here before it runs.
        const bool identValid = validProgram_;
        if (!identValid)
            boxes_.Show(kDownloadTitle,
                        programFiles_.revision + QStringLiteral(" Revision File is Not Valid") + kTwoBreaks
                            + QStringLiteral("Program Downloaded Halted!"),
                        BoxIcon::Warning, BoxButtons::Ok);
        if (rule == Rule::RevisionAndConfiguration) {
            SetProgramConfig(programFiles_.configuration);
            if (!validProgram_)
                boxes_.Show(kDownloadTitle,
                            programFiles_.configuration + QStringLiteral(" Configuration File is Not Valid") + kTwoBreaks
                                + QStringLiteral("Program Downloaded Halted!"),
                            BoxIcon::Warning, BoxButtons::Ok);
            // A good configuration file never makes up for a bad revision file.
            validProgram_ = validProgram_ && identValid;
        }
        break;
    }
    case Rule::PLS:
        boxes_.Show(QStringLiteral("PLS Program Download"),
                    programFiles_.BaseName() + QStringLiteral(" file is a PLS target board program.") + kBreak
                        + QStringLiteral("Open PLS program to download to target board.") + kTwoBreaks
                        + QStringLiteral("Program Downloaded Halted."),
                    BoxIcon::Information, BoxButtons::Ok);
        break;
    case Rule::Incompatible:
        boxes_.Show(kDownloadTitle,
                    programFiles_.BaseName() + QStringLiteral(" file is incompatible with target board.") + kTwoBreaks
                        + QStringLiteral("Program Downloaded Halted!"),
                    BoxIcon::Critical, BoxButtons::Ok);
        break;
    }
}

// A missing or zero-length file returns false with no box. Only a read error on an existing,
// non-empty file is shown, with the Critical icon.
bool RSComm::ReadProgramLine(const QString& path, const QString& errorTitle, QString* line)
{
    const QFileInfo info(path);
    if (!info.exists() || info.size() == 0)
        return false;
    const FileResult read = ProgramFiles::ReadFirstLine(path, line);
    if (!read.ok) {
        ErrorBox::Show(boxes_, errorTitle, read.errorNumber, read.description, BoxIcon::Critical, BoxButtons::Ok);
        return false;
    }
    return true;
}

// Clears the ident and the validity first, so any failure leaves an empty ident and validProgram_
// false. Success needs a readable first line that ParseRevisionLine accepts.
void RSComm::SetProgramIdent(const QString& path)
{
    validProgram_ = false;
    programIdent_ = ProgramIdent{};
    QString line;
    if (!ReadProgramLine(path, QStringLiteral("RSComm-Set Program Ident"), &line))
        return;
    const std::optional<ProgramIdent> ident = ProgramFiles::ParseRevisionLine(line);
    if (!ident)
        return;  // too short for its checksum and revision
    programIdent_ = *ident;
    validProgram_ = true;
}

// Unlike the ident, any first line that can be read counts as valid, because
// ParseConfigurationLine returns a config rather than an optional.
void RSComm::SetProgramConfig(const QString& path)
{
    validProgram_ = false;
    programConfig_ = ProgramConfig{};
    QString line;
    if (!ReadProgramLine(path, QStringLiteral("RSComm-Set Program Config"), &line))
        return;
    programConfig_ = ProgramFiles::ParseConfigurationLine(line);
    validProgram_ = true;
}

// Reads the variable named "B" plus the address; for example, address 12 reads "B12". DumpProgram
// checks CommError to tell a failed read from a real zero.
QString RSComm::ReadRegister(int address)
{
    const QString value = ReadValue(QStringLiteral("B%1").arg(address));
    return value.isEmpty() ? QStringLiteral("0") : value;
}

// When WriteFailed is set after the first WriteValue, the write is tried once more, and the second
// attempt's result is returned.
bool RSComm::WriteRegister(int address, const QString& value)
{
    const QString add = QStringLiteral("B%1").arg(address);
    bool written = WriteValue(add, value);
    if (WriteFailed)
        written = WriteValue(add, value);
    return written;
}

// Sends the byte count, the address high byte, the address low byte, then the data. Each byte is
// sent with noReply set, so the only check is the board's sum at the end. Example: two bytes 0x10
// and 0x20 at address 0x0100 send 2, 1, 0, 16, 32; the sum is 51, and the board must answer 51.
// Sums above 255 are compared modulo 256.
bool RSComm::SendRecord(const CodeRecord& record)
{
    // The progress window shows this address text, with an H after the record's address.
    currentProgramAdd_ = record.addressText + QLatin1Char('H');
    const int count = static_cast<int>(record.data.size());
    const int head[3] = {count, record.address / 256, record.address % 256};
    int sum = 0;
    for (int byte : head) {
        SendByte(byte, true, false);
        sum += byte;
    }
    for (char c : record.data) {
        const int byte = static_cast<unsigned char>(c);
        SendByte(byte, true, false);
        sum += byte;
    }
    // The board answers the whole record with its sum.
    if (!PortOpen())
        return false;
    const qint64 deadline = clock_.NowMs() + timeouts_.checksumReplyMs;
    for (;;) {
        const qint64 left = deadline - clock_.NowMs();
        // While time is left, it waits up to the remaining milliseconds. Once the deadline has
        // passed, only a byte already waiting counts. The first byte that arrives decides the
        // result; a wrong sum fails at once.
        if (left > 0 ? port_->WaitForByte(static_cast<int>(left)) : port_->BytesWaiting() > 0)
            return port_->ReadByte() == sum % 256;
        if (clock_.NowMs() >= deadline)
            return false;
    }
}

// Steps run in this order. It checks the online state and the chosen program, reads the whole code
// file, reads the board's ident, and asks the user. It then writes the load request and the fault
// code, sends the configuration and the load mode byte, then the records. Last, it leaves program
// mode and writes the file's ident, checksum and revision.
void RSComm::DumpProgram()
{
    const Operation op(*this);
    if (op.Refused())
        return;
    // InProgramMode keeps the background poll off the board. The scope guard clears it and
    // writingIdent_ on every return, including early ones.
    InProgramMode = true;
    // However the download ends, the background poll may use the board again.
    const auto leave = qScopeGuard([this] {
        InProgramMode = false;
        writingIdent_ = false;
    });
    writingIdent_ = false;
    currentProgramAdd_ = QStringLiteral(" ");

    if (!OnlineMode) {
        boxes_.Show(kDownloadTitle,
                    QStringLiteral("Program is Currently OFFLINE.") + kTwoBreaks
                        + QStringLiteral("Switch to ONLINE MODE to Continue."),
                    BoxIcon::Information, BoxButtons::Ok);
        return;
    }
    const QString invalidText =
        QStringLiteral("Currently Selected Program is Invalid.") + kTwoBreaks + QStringLiteral("Program Download Halted!");
    if (!validProgram_) {
        boxes_.Show(kDownloadTitle, invalidText, BoxIcon::Warning, BoxButtons::Ok);
        return;
    }

    // The whole code file is read and checked before the board hears anything of the download.
    const CodeFile code = CodeFile::Read(programFiles_.code);
    // An unreadable code file ends the download before the board is touched, and drops both online
    // mode and the program's validity.
    if (code.state == CodeFile::State::Unreadable) {
        OnlineMode = false;
        validProgram_ = false;
        ErrorBox::Show(boxes_, QStringLiteral("RSComm DumpProgram"), code.error.errorNumber, code.error.description,
                       BoxIcon::Information, BoxButtons::Ok);
        return;
    }
    if (code.state == CodeFile::State::Invalid) {
        boxes_.Show(QStringLiteral("Program Dump"), invalidText, BoxIcon::Warning, BoxButtons::Ok);
        validProgram_ = false;
        OnlineMode = false;
        return;
    }

    // The program in the board.
    QString boardIdent;
    QString boardChecksum;
    QString boardRevision;
    // Reads kBoardIdentBytes registers and stops at the first communication error. Values below
    // kLowestIdentCharacter are dropped from the ident text, not shown.
    for (int i = 0; i < kBoardIdentBytes && !CommError; ++i) {
        const QString value = ReadRegister(ProgramRegisters::kIdent + i);
        if (i < ProgramRegisters::kIdentLength) {
            if (value.toInt() >= kLowestIdentCharacter)
                boardIdent += QChar(value.toInt());
        } else if (i == ProgramRegisters::kIdentLength) {
            boardChecksum = value;
        } else {
            boardRevision = value;
        }
    }
    // Nothing has been written to the board yet, so a read error ends the download with the board
    // as it was.
    if (CommError)
        return;

    const QString fileIdent = PlainText::WithoutControls(programIdent_.FileIdent);
    const QString question =
        QStringLiteral("Program to be loaded into module (on disk):") + kBreak
        + QStringLiteral("  Program Ident: \t\t") + fileIdent + kBreak
        + QStringLiteral("  Program Revision: \t\t") + PlainText::WithoutControls(programIdent_.FileRevision) + kBreak
        + QStringLiteral("  Program Checksum: \t") + PlainText::WithoutControls(programIdent_.FileChecksum) + kBreak
        + QStringLiteral("  Target Board: \t\t") + PlainText::WithoutControls(boardName_) + kBreak + kBreak
        + QStringLiteral("Program currently loaded in module:") + kBreak
        + QStringLiteral("  Program Ident: \t\t") + PlainText::WithoutControls(boardIdent) + kBreak
        + QStringLiteral("  Program Revision: \t\t") + boardRevision + kBreak
        + QStringLiteral("  Program Checksum: \t") + boardChecksum + kBreak + kBreak
        + QStringLiteral("Entire program file will be dumped to the PLC.") + kBreak
        + QStringLiteral("All outputs are off while program dump occurrs.") + kBreak + kBreak
        + QStringLiteral("Do You Wish to Continue?") + kBreak;
    const BoxAnswer answer = boxes_.Show(QStringLiteral("Program Download - [") + fileIdent + QLatin1Char(']'),
                                         question, BoxIcon::Question, BoxButtons::YesNoCancel);
    // Any answer but Yes ends here, with validProgram_ still set, so the user can start the
    // download again without choosing the program again.
    if (answer != BoxAnswer::Yes)
        return;

    validProgram_ = false;  // a second download needs the program chosen again
    OnlineMode = false;
    // Missing and Empty code files are reported only after the question. Online mode, switched off
    // above, is restored from the port state.
    if (code.state == CodeFile::State::Missing) {
        boxes_.Show(kDownloadTitle,
                    programFiles_.code + QStringLiteral(" File Does Not Exist.") + kTwoBreaks
                        + QStringLiteral("Program Downloaded Halted"),
                    BoxIcon::Information, BoxButtons::Ok);
        OnlineMode = PortOpen();  // a close asked for during a box stands
        return;
    }
    if (code.state == CodeFile::State::Empty) {
        boxes_.Show(kDownloadTitle,
                    programFiles_.code + QStringLiteral(" File is Not Valid") + kTwoBreaks
                        + QStringLiteral("Program Downloaded Halted"),
                    BoxIcon::Warning, BoxButtons::Ok);
        OnlineMode = PortOpen();
        return;
    }

    // Set when the board took something other than what was sent although no exchange failed:
    // the download then ends as after a communication error.
    bool failed = false;

    // Load request, fault code reset, a pause, then an attention byte. Each step is skipped once
    // CommError is set.
    if (!CommError)
        WriteRegister(ProgramRegisters::kLoadRequest, QString::number(ProgramRegisters::kLoadRequestValue));
    if (!CommError)
        WriteRegister(ProgramRegisters::kFaultCode, QStringLiteral("0"));
    if (!CommError)
        clock_.Pause(timeouts_.programPrepareMs);
    if (!CommError)
        SendByte(kAttention, false, false);
    PLCMode = 0;

    bool configured = true;
    // Boards that take a configuration get registers C, B and A written in that order. A write
    // that returns false without a communication error marks the download as failed.
    if (BoardTable::SendsConfiguration(boardCode_)) {
        const struct {
            int address;
            int value;
        } config[] = {{ProgramRegisters::kConfigC, programConfig_.RegisterC()},
                      {ProgramRegisters::kConfigB, programConfig_.b},
                      {ProgramRegisters::kConfigA, programConfig_.RegisterA()}};
        for (const auto& reg : config) {
            if (CommError || failed)
                break;
            if (!WriteRegister(reg.address, QString::number(reg.value)) && !CommError)
                failed = true;
        }
        if (CommError || failed) {
            configured = false;
            boxes_.Show(QStringLiteral("Program Config Download"),
                        QStringLiteral("Could Not Set Program Configuration in PLC!"), BoxIcon::Critical,
                        BoxButtons::Ok);
        }
    }
    // The attention byte before the load mode byte is sent only when the configuration went
    // through, or when none was needed.
    if (configured)
        SendByte(kAttention, false, false);

    PLCMode = 0;
    if (!CommError && !failed) {
        // A reply that came only after a re-sent attention byte answers that byte: the board is not loading.
        if (SendByte(kModeProgramLoad, false, false).resynced)
            failed = true;
    }

    // processEvents lets the transfer window redraw between records. Records with no data are
    // skipped. A checksum mismatch ends the download at once with OnlineMode false, and the scope
    // guard clears the mode flags.
    for (const CodeRecord& record : code.records) {
        QCoreApplication::processEvents();
        if (CommError || failed)
            break;
        if (record.data.isEmpty())
            continue;
        if (!SendRecord(record)) {
            boxes_.Show(kDownloadTitle, QStringLiteral("Checksum Error, Program Download Halted!"), BoxIcon::Warning,
                        BoxButtons::Ok);
            OnlineMode = false;
            return;
        }
    }

    if (!CommError && !failed) {
        // The attention byte after the last record must be answered with kAcknowledge, and not as
        // the answer to a re-sent attention byte. Otherwise the board is taken to be still in
        // program mode.
        if (!SendByte(kAttention, false, false).Is(kAcknowledge)) {
            boxes_.Show(kDownloadTitle, QStringLiteral("PLC did not Exit Program Mode!"), BoxIcon::Critical,
                        BoxButtons::Ok);
            OnlineMode = false;
            return;
        }
    }

    // The settle pause is taken even when a failure has already ended the transfer.
    clock_.Pause(timeouts_.programSettleMs);

    bool identSent = true;
    if (!CommError && !failed) {
        writingIdent_ = true;
        // Pads the file's ident with NUL characters and cuts it to kIdentLength. With a length of
        // 8, " AB " becomes "AB" followed by six NULs.
        const QString ident =
            (WithoutBlanks(programIdent_.FileIdent) + QString(ProgramRegisters::kIdentLength, QChar(0)))
                .left(ProgramRegisters::kIdentLength);
        // Each ident character is written as its character code. Writing stops at the first failed
        // register. The checksum and revision then go as the revision file's text.
        for (int i = 0; i < ProgramRegisters::kIdentLength && identSent; ++i)
            identSent = WriteRegister(ProgramRegisters::kIdent + i, QString::number(ident[i].unicode()));
        identSent = identSent && WriteRegister(ProgramRegisters::kChecksum, programIdent_.FileChecksum);
        identSent = identSent && WriteRegister(ProgramRegisters::kRevision, programIdent_.FileRevision);
        if (!identSent)
            boxes_.Show(kDownloadTitle, QStringLiteral("Could Not Send Program Ident and Revision to PLC!"),
                        BoxIcon::Critical, BoxButtons::Ok);
    }

    validProgram_ = false;
    writingIdent_ = false;
    // Success needs no communication error, no mismatch, and the ident written. Only then does
    // online mode follow the port's state; every other outcome leaves the link offline.
    if (!CommError && !failed && identSent) {
        boxes_.Show(kDownloadTitle, QStringLiteral("Program Download Complete!"), BoxIcon::Information,
                    BoxButtons::Ok);
        OnlineMode = PortOpen();
    } else {
        boxes_.Show(kDownloadTitle, QStringLiteral("Program Download Not Complete!"), BoxIcon::Critical,
                    BoxButtons::Ok);
        OnlineMode = false;
    }
}
