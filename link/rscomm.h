#pragma once

#include "link/boardaddress.h"
#include "link/linktimeouts.h"
#include "link/programfiles.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

class Clock;
class InstallFolder;
class MessageBoxes;
class SerialPort;
struct CodeRecord;

// The one link to the target board: byte exchange with time-outs and re-sends, the mode handshake,
// board variables by address text, the fault code with its text, and the PLS command set.
class RSComm {
public:
    static constexpr int kAttention = 0xFF;
    static constexpr int kAcknowledge = 0x55;
    static constexpr int kNoReply = 9999;
    static constexpr int kModeRead = 1;
    static constexpr int kModeWrite = 2;
    // The largest value a double word (`D100`) takes.
    static constexpr qint64 kLargestDoubleWord = 655359999;

    RSComm(Clock& clock, MessageBoxes& boxes, const InstallFolder& folder, LinkTimeouts timeouts = {});

    // Shared communication state (see the flags' use in the poll and the transfer commands).
    bool OnlineMode = false;
    bool CommError = false;
    bool CommErrorAlert = false;
    qint16 TargetboardType = 0;
    // Set by the shell for an upload and by the link while it loads a program: the poll leaves the board alone.
    bool InUploadMode = false;
    bool InProgramMode = false;

    void OpenRSComm(SerialPort& CommObj);
    void CloseRSComm();
    QString CommSettingsFile() const;

    // The value of the variable as decimal text. None when the read failed (no answer, a wrong
    // echo, another operation has the link): no made-up value passes for the board's.
    std::optional<QString> RSRead(const QString& Add);
    // The byte at `address`, read up to three times: a read that fails without a communication
    // error (a wrong echo, a late reply) is tried again. None when no read succeeded.
    std::optional<int> RSReadByte(int address);
    // True when the value finally went to the board; the user has seen any refusal already.
    bool RSWrite(const QString& Add, const QString& DataValue);
    int FaultCode();
    QString FaultDescription(int FltCode);
    int FirmwareRev();

    // PLS boards. The parameter reads give the value with a leading blank (" 360"), or "-9999"
    // when the read failed. Arguments out of range (a channel or configuration value outside
    // 0-255, any other value outside 0-65535) fail the command before a byte is sent.
    static constexpr int kPlsConfigValues = 24;      // taken by PLSConfigDownload
    static constexpr int kPlsConfigReadValues = 19;  // given by PLSConfigUpload
    QString PLSScaleFactor();
    QString PLSOffset();
    QString PLSPos();
    QString PLSRpm();
    bool SingleSetpoint(int Chan, int OnSetpoint, int OffSetpoint, bool ClearChan = false);
    bool PulseTrain(int Chan, int ON_Division, int OFF_Division, int START_Division);
    bool ClearPLSChan(int Chan);
    // One step through the channel's switching points; the step is in ChannelRecallState and ChannelRecallPos.
    bool RecallChannel(int Chan);
    int ChannelRecallState() const { return recallState_; }
    int ChannelRecallPos() const { return recallPos_; }
    // Changes the board's offset so that the present position reads as Position.
    bool SetPLSOffset(int Position);
    bool PLSConfigDownload(const QList<int>& CfgParam, int ScaleFactor);
    // The configuration as last read, whether this read succeeded or not.
    QList<int> PLSConfigUpload();

    // Program download and upload. The shell names the program (DownloadFile, UploadFile); the
    // transfer window runs the transfer (DumpProgram, UploadProgram) and shows its progress.
    static constexpr int kModeProgramLoad = 3;
    void DownloadFile(const QString& KPF_FileName);
    bool ValidProgram() const { return validProgram_; }
    void DumpProgram();
    void UploadFile(const QString& KPF_FileName);
    void UploadProgram();
    // Puts an upload's files in place once the whole program is read, all or none; false after it
    // has said what was kept. A text put into the note is said in the box that says the upload is
    // complete. Unset: the files replace the program's own. Set by the shell for an upload that
    // takes the place of a program on disk.
    std::function<bool(const QList<ProgramFiles::Content>&, QString* note)> PlaceUpload;
    bool WritingIdent() const { return writingIdent_; }
    bool ReadingIdent() const { return readingIdent_; }
    QString CurrentProgramAdd() const { return currentProgramAdd_; }
    // The program named last.
    const ProgramFiles& ProgramFileSet() const { return programFiles_; }
    int BoardCode() const { return boardCode_; }
    QString FileIdent() const { return programIdent_.FileIdent; }
    QString FileRevision() const { return programIdent_.FileRevision; }
    QString FileChecksum() const { return programIdent_.FileChecksum; }
    const ProgramConfig& FileConfig() const { return programConfig_; }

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

    static inline const QString kCommErrorTitle = QStringLiteral("WARNING - Communication Error!");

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
    bool PortOpen() const;

    QString ReadValue(const QString& Add);
    bool WriteValue(const QString& Add, const QString& DataValue);
    bool RefuseEntry(const QString& reason);

    // Program transfers.
    // Derives the program's files and board code; false (with the error box) when the project file cannot be read.
    bool NameProgram(const QString& KPF_FileName, const QString& errorTitle, QString* firstField);
    // The first line of an existing, non-empty program file; a read error is shown under `errorTitle`.
    bool ReadProgramLine(const QString& path, const QString& errorTitle, QString* line);
    void SetProgramIdent(const QString& path);
    void SetProgramConfig(const QString& path);
    bool WriteRegister(int address, const QString& value);
    // The display value of a byte register: "0" when the read fails.
    QString ReadRegister(int address);
    // RSReadByte within an operation already under way.
    std::optional<int> ReadCheckedByte(int address);
    void LetTheLineSettle();
    bool SendRecord(const CodeRecord& record);

    QString PLSParameterText(int code);
    int PLSParameterRead(int code);
    bool PLSParameterWrite(int code, int value);
    bool PLSChannelCommand(int code, int channel, int w, int l, int action);
    bool PLSConfigBlock(int code, const QList<int>& values);
    bool PLSConfigRead(int code);
    bool PLSChannelRecall(int channel);
    bool PLSReadyWait();
    bool SendAcknowledged(int byte);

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
    ProgramFiles programFiles_;
    int boardCode_ = 0;
    QString boardName_;
    ProgramIdent programIdent_;
    ProgramConfig programConfig_;
    bool validProgram_ = false;
    bool writingIdent_ = false;
    bool readingIdent_ = false;
    QString currentProgramAdd_ = QStringLiteral(" ");
    QList<int> PLSConfig = QList<int>(kPlsConfigReadValues, 0);
    int recallState_ = 0;
    int recallPos_ = 0;
};
