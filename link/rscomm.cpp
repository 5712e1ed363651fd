/*
 * Drives the serial link to the target board: it loads the port settings, opens and closes the
 * port, exchanges single bytes with timeouts and retries, and handshakes the board into a PLC
 * mode. OpenRSComm, under an Operation guard, runs InitializeRSComm to read or create the settings
 * file and configure the port, opens it and sends the attention byte, setting OnlineMode from how
 * that exchange ended. The flags CommError, CommErrorAlert and PLCMode are shared by SendByte,
 * SetPLCMode and Close; while CommError is set, SendByte sends nothing and returns at once.
 */
#include "link/rscomm.h"

#include "link/commsettings.h"
#include "platform/clock.h"
#include "platform/errorbox.h"
#include "platform/installfolder.h"
#include "platform/messageboxes.h"
#include "platform/serialport.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFileInfo>

namespace {

// This box alone separates its lines with a carriage return only.
const QString kCommErrorText = QStringLiteral(
    "Cannot Communicate with Target Board.\rVerify RS-232 Cable is Connected Between\rCOMM Port and PROG Port.");
const QString kModeErrorText = QStringLiteral("Cannot Set PLC Mode Within Target Board.");

}  // namespace

RSComm::RSComm(Clock& clock, MessageBoxes& boxes, const InstallFolder& folder, LinkTimeouts timeouts)
    : clock_(clock), boxes_(boxes), folder_(folder), timeouts_(timeouts)
{
}

QString RSComm::GetCommSettingsFile() const
{
    return folder_.Path(QStringLiteral("Support/RSPort.cfg"));
}

QString RSComm::CommSettingsFile() const
{
    return GetCommSettingsFile();
}

void RSComm::InitializeRSComm(SerialPort& CommObj)
{
    CommSettings::Values values;
    // Captures values by reference, so it writes whatever values holds when called: the defaults
    // for a missing file, what was read for an empty one.
    const auto line = [&values] { return QStringLiteral("%1,%2").arg(values.port).arg(values.speed); };
    // Notices about interrupted saves that were repaired are shown before the file is read.
    for (const QString& text : CommSettings::RepairInterrupted(GetCommSettingsFile(), folder_))
        boxes_.Show(QStringLiteral("RSComm InitializeRSComm"), text, BoxIcon::Information, BoxButtons::Ok);
    for (;;) {
        const QString path = GetCommSettingsFile();
        FileResult result;
        if (QFileInfo::exists(path)) {
            bool empty = false;
            result = CommSettings::ReadSettingsFile(path, &values, &empty);
            // Only a file with nothing in it is rewritten; one of blanks or line ends reads as the
            // defaults and is left as the user made it.
            if (result.ok && empty)
                result = TextFile::WriteLines(path, {line()});
        } else {
            // Reset because a failed earlier pass may have left partly read values behind.
            values = CommSettings::Values{};
            // The parent folder is created so that the first write can succeed.
            QDir().mkpath(QFileInfo(path).absolutePath());
            result = TextFile::WriteLines(path, {line()});
        }
        if (result.ok)
            break;
        // A file that could not be read is the user's still: it is never replaced by what was
        // read of it, nor by the defaults.
        const BoxAnswer answer = ErrorBox::Show(boxes_, QStringLiteral("RSComm InitializeRSComm"), result.errorNumber,
                                                result.description, BoxIcon::Critical, BoxButtons::RetryCancel);
        // Cancel leaves the port unconfigured and port_ unchanged; OpenRSComm sees PortError and
        // stops.
        if (answer != BoxAnswer::Retry) {
            OnlineMode = false;
            PortError = true;
            return;
        }
    }
    if (CommObj.IsOpen())
        CommObj.Close();
    // For example, port 1 at 9600 is configured with "9600,n,8,1".
    CommObj.Configure(values.port, QString::number(values.speed) + QStringLiteral(",n,8,1"));
    port_ = &CommObj;
    PortError = false;
}

void RSComm::OpenRSComm(SerialPort& CommObj)
{
    const Operation op(*this);
    if (op.Refused())
        return;
    InitializeRSComm(CommObj);
    if (PortError)
        return;
    const PortStatus status = port_->Open();
    if (!status.ok) {
        boxes_.Show(QStringLiteral("Comm Port Error"),
                    QStringLiteral("Error Number = %1\r\nError Source = %2\r\n\r\n%3")
                        .arg(status.errorNumber)
                        .arg(status.source, status.description),
                    BoxIcon::Critical, BoxButtons::Ok);
        CommError = true;
        OnlineMode = false;
        PortError = true;
        return;
    }
    // Stale bytes are dropped so the attention byte's reply is the first byte read.
    port_->DiscardInput();
    PLCMode = 0;
    CommError = false;
    // Waits for a reply with the usual retries and box; OnlineMode then follows only whether
    // CommError ended clear.
    SendByte(kAttention, false, false);
    OnlineMode = !CommError;
}

void RSComm::CloseRSComm()
{
    if (IsBusy()) {
        // Asked from a box or a yield of another operation: close, but send nothing into that
        // operation's transaction. Its next exchange finds the port closed and fails.
        if (PortOpen())
            port_->Close();
        PLCMode = 0;
        OnlineMode = false;
        return;
    }
    // With no other operation running, Close runs under its own Operation guard.
    const Operation op(*this);
    Close();
}

void RSComm::Close()
{
    if (PortOpen()) {
        // Sends the attention byte and waits for its reply like any exchange, retries and box
        // included, before the port closes.
        if (!CommError)
            SendByte(kAttention, false, false);
        port_->Close();
    }
    PLCMode = 0;
    OnlineMode = false;
}

bool RSComm::PortOpen() const
{
    return port_ && port_->IsOpen();
}

RSComm::Reply RSComm::SendByte(int byte, bool noReply, bool flushFirst)
{
    Reply reply;
    // No byte goes out and the default-constructed Reply comes back.
    if (CommError)
        return reply;
    const auto closed = [this, &reply] {
        PLCMode = 0;
        CommError = true;
        return reply;
    };
    if (!PortOpen())
        return closed();
    if (flushFirst)
        port_->DiscardInput();
    port_->WriteByte(static_cast<std::uint8_t>(byte));
    CommErrorAlert = false;
    // With noReply the value is 0 at once, without waiting.
    if (noReply) {
        reply.value = 0;
        return reply;
    }

    // With the default timeouts a silent board gets 1000 ms, then two resends of the attention
    // byte with 2000 ms each, so the box appears after 5000 ms; each Retry allows three more 2000
    // ms waits, 6000 ms, before the next box.
    qint64 deadline = clock_.NowMs() + timeouts_.firstReplyMs;
    int tries = 0;
    bool resent = false;
    for (;;) {
        // A close asked for during the box below ends the exchange.
        if (!PortOpen())
            return closed();
        const qint64 left = deadline - clock_.NowMs();
        // Once the deadline has passed, only a byte already waiting counts, so a late byte is
        // still taken before a timeout is declared.
        if (left > 0 ? port_->WaitForByte(static_cast<int>(left)) : port_->BytesWaiting() > 0) {
            reply.value = port_->ReadByte();
            // Only a byte other than the attention byte can be mistaken for an answer to 0xFF.
            reply.resynced = resent && byte != kAttention;
            CommErrorAlert = false;
            CommError = false;  // set only when a reply arrives after Retry in the box
            return reply;
        }
        // Woke early without a byte: wait for the time that is left.
        if (clock_.NowMs() < deadline)
            continue;
        PLCMode = 0;
        CommError = true;
        CommErrorAlert = true;
        deadline = clock_.NowMs() + timeouts_.laterReplyMs;
        ++tries;
        if (tries < 3) {
            // The flags set above are cleared for the resend; PLCMode stays 0.
            CommError = false;
            port_->DiscardInput();
            port_->WriteByte(kAttention);
            CommErrorAlert = false;
            resent = true;
            continue;
        }
        const BoxAnswer answer = boxes_.Show(kCommErrorTitle, kCommErrorText, BoxIcon::Critical, BoxButtons::RetryCancel);
        if (answer != BoxAnswer::Retry) {
            CommError = true;
            // On Cancel CommError stays set, so later sends return at once.
            reply.value = kNoReply;
            return reply;
        }
        // Retry restarts the count of resends, using the deadline already set above.
        tries = 0;
    }
}

bool RSComm::SetPLCMode(int mode, int modeByte)
{
    // Cleared first so the handshake runs even when the board is already in the mode asked for.
    PLCMode = 0;
    bool success = false;
    qint64 deadline = clock_.NowMs() + timeouts_.handshakeMs;
    while (PLCMode != mode) {
        if (clock_.NowMs() >= deadline) {
            const BoxAnswer answer = boxes_.Show(kCommErrorTitle, kModeErrorText, BoxIcon::Critical, BoxButtons::RetryCancel);
            if (answer != BoxAnswer::Retry) {
                success = false;
                CommError = true;
                OnlineMode = false;
                // CommError is set first, so Close sends no attention byte into the failed link.
                Close();
                break;
            }
            deadline = clock_.NowMs() + timeouts_.handshakeMs;
        }
        const Reply attention = SendByte(kAttention, false, true);
        // No reply means SendByte's own box was cancelled or the port was closed; the handshake
        // gives up without a box of its own.
        if (attention.None()) {
            success = false;
            break;
        }
        // Any other byte: send attention again, within the same deadline.
        if (attention.value != kAcknowledge)
            continue;
        const Reply answer = SendByte(modeByte, false, false);
        if (answer.None()) {
            success = false;
            break;
        }
        // An acknowledged mode byte ends the loop; any other answer leaves PLCMode at 0 and the
        // handshake starts again.
        if (answer.Is(kAcknowledge)) {
            success = true;
            PLCMode = mode;
        } else {
            PLCMode = 0;
        }
    }
    return success;
}
