#pragma once

#include "link/boardaddress.h"
#include "link/linktimeouts.h"

#include <QString>
#include <QtGlobal>

class Clock;
class InstallFolder;
class MessageBoxes;
class SerialPort;

// The one link to the target board: byte exchange with time-outs and re-sends, the mode handshake,
// board variables by address text, and the fault code with its text.
class RSComm {
public:
    static constexpr int kAttention = 0xFF;
    static constexpr int kAcknowledge = 0x55;
    static constexpr int kNoReply = 9999;
    static constexpr int kModeRead = 1;
    static constexpr int kModeWrite = 2;

    RSComm(Clock& clock, MessageBoxes& boxes, const InstallFolder& folder, LinkTimeouts timeouts = {});

    // Shared communication state (see the flags' use in the poll and the transfer commands).
    bool OnlineMode = false;
    bool CommError = false;
    bool CommErrorAlert = false;
    qint16 TargetboardType = 0;

    void OpenRSComm(SerialPort& CommObj);
    void CloseRSComm();
    QString CommSettingsFile() const;

    QString RSRead(const QString& Add);
    // True when the value finally went to the board; the user has seen any refusal already.
    bool RSWrite(const QString& Add, const QString& DataValue);
    int FaultCode();
    QString FaultDescription(int FltCode);
    int FirmwareRev();

    // An operation, a handshake or one of the link's boxes is in progress: timer-driven callers skip their turn.
    bool IsBusy() const { return busy_ > 0; }

    int CurrentMode() const { return PLCMode; }
    bool PortErrorSet() const { return PortError; }
    const LinkTimeouts& Timeouts() const { return timeouts_; }

private:
    // One reply byte, or kNoReply. `resynced`: the byte came back only after a re-sent attention
    // byte, so it answers that 0xFF and not the caller's byte.
    struct Reply {
        int value = kNoReply;
        bool resynced = false;
        bool None() const { return value == kNoReply; }
        bool Is(int byte) const { return value == byte && !resynced; }
    };

    // Holds the link busy for the length of one public operation; a nested one is refused.
    class Operation {
    public:
        explicit Operation(RSComm& link) : link_(link), refused_(link.busy_ > 0) { ++link_.busy_; }
        ~Operation() { --link_.busy_; }
        bool Refused() const { return refused_; }

    private:
        RSComm& link_;
        bool refused_;
    };

    void InitializeRSComm(SerialPort& CommObj);
    QString GetCommSettingsFile() const;
    Reply SendByte(int byte, bool noReply, bool flushFirst);
    bool SetPLCMode(int mode, int modeByte);
    void Close();

    QString ReadValue(const QString& Add);
    bool WriteValue(const QString& Add, const QString& DataValue);
    bool RefuseEntry(const QString& reason);

    Clock& clock_;
    MessageBoxes& boxes_;
    const InstallFolder& folder_;
    LinkTimeouts timeouts_;

    SerialPort* port_ = nullptr;
    int PLCMode = 0;
    bool PortError = false;
    bool WriteFailed = false;
    int busy_ = 0;
    QString faultFileErrorShownFor_;  // the state of the fault text file whose read error was shown
};
