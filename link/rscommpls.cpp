// The PLS command set: parameters, channels, pulse trains, the configuration and the ready wait.
#include "link/rscomm.h"

#include "platform/clock.h"
#include "platform/messageboxes.h"

#include <iterator>

namespace {

// Command codes, sent as the mode byte of the handshake.
constexpr int kReadScale = 24;
constexpr int kReadOffset = 40;
constexpr int kReadPosition = 72;
constexpr int kReadRpm = 88;
constexpr int kWriteOffset = 42;
constexpr int kWriteScale = 26;
constexpr int kSetpoint = 27;
constexpr int kPulseTrain = 43;
// Four blocks of kConfigBlockValues values each make the 24 values of kPlsConfigValues. Block b
// carries CfgParam[6b] to CfgParam[6b+5].
constexpr int kConfigBlocks[] = {59, 75, 91, 107};
constexpr int kConfigRead = 12;
constexpr int kRecall = 9;

// Kinds of command, kept in the mode memo while one runs.
constexpr int kKindChannelCommand = 3;
constexpr int kKindParameterRead = 4;
constexpr int kKindParameterWrite = 5;
constexpr int kKindRecall = 6;
constexpr int kKindConfigBlock = 7;
constexpr int kKindConfigRead = 8;

constexpr int kConfigBlockValues = 6;
constexpr int kActionClear = 0;
constexpr int kActionProgram = 1;
constexpr int kReadyQuery = 0x38;
constexpr int kReady = 0x00;
// Negative, so PLSParameterText shows it without the leading blank.
constexpr int kFailedRead = -9999;
constexpr int kMaxByte = 255;
constexpr int kMaxWord = 65535;
constexpr int kMaxDivision = 255;      // each division travels as one byte of L
constexpr int kLastPositionHigh = 16;  // a higher position byte ends the channel's points
// Reported as the recall state when the position's high byte is above kLastPositionHigh.
constexpr int kRecallEndState = 2;

const QString kTwoBreaks = QStringLiteral("\r\n\r\n");
const QString kReadyErrorText = QStringLiteral("Cannot Determine PLS READY Mode Within Target Board.");

// Range checks run before any byte goes out. A value outside them ends the command with no box.
bool IsByte(int value)
{
    return value >= 0 && value <= kMaxByte;
}

bool IsWord(int value)
{
    return value >= 0 && value <= kMaxWord;
}

}  // namespace

QString RSComm::PLSScaleFactor()
{
    return PLSParameterText(kReadScale);
}

QString RSComm::PLSOffset()
{
    return PLSParameterText(kReadOffset);
}

QString RSComm::PLSPos()
{
    return PLSParameterText(kReadPosition);
}

QString RSComm::PLSRpm()
{
    return PLSParameterText(kReadRpm);
}

// A refused operation gives "-9999" without touching the link. A read of 360 gives " 360". Any
// negative value is shown without the blank.
QString RSComm::PLSParameterText(int code)
{
    const Operation op(*this);
    const int value = op.Refused() ? kFailedRead : PLSParameterRead(code);
    return value < 0 ? QString::number(value) : QStringLiteral(" ") + QString::number(value);
}

bool RSComm::SingleSetpoint(int Chan, int OnSetpoint, int OffSetpoint, bool ClearChan)
{
    const Operation op(*this);
    if (op.Refused() || !IsByte(Chan) || !IsWord(OnSetpoint) || !IsWord(OffSetpoint))
        return false;
    // The scale is read first, because setpoints must be below it. With a scale of 360, setpoints
    // 0 to 359 pass and 360 is refused with a box.
    const int scale = PLSParameterRead(kReadScale);
    if (CommError || scale == kFailedRead)
        return false;
    for (int setpoint : {OnSetpoint, OffSetpoint}) {
        if (setpoint > scale - 1) {
            boxes_.Show(QStringLiteral("PLS Single Setpoint"),
                        QStringLiteral("Setpoint setting %1 is greater than scale factor.").arg(setpoint) + kTwoBreaks
                            + QStringLiteral("Channel can not be programmed."),
                        BoxIcon::Warning, BoxButtons::Ok);
            return false;
        }
    }
    // With ClearChan set, a clear command (zero W, zero L, clear action) goes first. If it fails,
    // the channel is not programmed.
    if (ClearChan && (!PLSChannelCommand(kSetpoint, Chan, 0, 0, kActionClear) || CommError))
        return false;
    return PLSChannelCommand(kSetpoint, Chan, OnSetpoint, OffSetpoint, kActionProgram);
}

bool RSComm::PulseTrain(int Chan, int ON_Division, int OFF_Division, int START_Division)
{
    const Operation op(*this);
    if (op.Refused() || !IsByte(Chan) || !IsWord(ON_Division) || !IsWord(OFF_Division) || !IsWord(START_Division))
        return false;
    const int scale = PLSParameterRead(kReadScale);
    if (CommError || scale == kFailedRead)
        return false;

    const auto refuse = [this](const QString& reason, BoxIcon icon) {
        boxes_.Show(QStringLiteral("PLS Pulse Train"), reason + kTwoBreaks + QStringLiteral("PLS Channel will not be Programmed."),
                    icon, BoxButtons::Ok);
        return false;
    };
    // The zero check comes before the modulo, so the modulo never divides by zero. With a scale of
    // 360, ON 10 and OFF 20 pass, since 360 % 30 is 0. ON 7 and OFF 20 are refused, since 360 % 27
    // is 9.
    if (ON_Division <= 0 || OFF_Division <= 0)
        return refuse(QStringLiteral("ON Division and OFF Division Must be Greater Than 0."), BoxIcon::Warning);
    if (scale % (ON_Division + OFF_Division) != 0)
        return refuse(QStringLiteral("ON Division Plus OFF Division\r\nMust be a Multiple of %1.").arg(scale),
                      BoxIcon::Warning);
    if (ON_Division > kMaxDivision || OFF_Division > kMaxDivision)
        return refuse(QStringLiteral("ON Division or OFF Division Must be Less Than 255."), BoxIcon::Warning);
    if (START_Division > scale - 1)
        return refuse(QStringLiteral("Start Position Must Not Be Greater Than %1.").arg(scale - 1), BoxIcon::Warning);

    // L carries OFF in its high byte and ON in its low byte. ON 10 and OFF 20 give 20*256+10 =
    // 5130, sent as bytes 10 then 20. W is the start division.
    const bool programmed =
        PLSChannelCommand(kPulseTrain, Chan, START_Division, OFF_Division * 256 + ON_Division, kActionClear);
    // A cancelled communication-error box has told the user already.
    if (CommError)
        return false;
    if (!programmed)
        return refuse(QStringLiteral("Error Encountered while Programming Pulse Train."), BoxIcon::Information);
    return true;
}

bool RSComm::ClearPLSChan(int Chan)
{
    const Operation op(*this);
    if (op.Refused() || !IsByte(Chan))
        return false;
    return PLSChannelCommand(kSetpoint, Chan, 0, 0, kActionClear);
}

bool RSComm::RecallChannel(int Chan)
{
    const Operation op(*this);
    // A refused call or a bad channel reports state 0 at position 0, not the previous step.
    if (op.Refused() || !IsByte(Chan)) {
        recallState_ = 0;
        recallPos_ = 0;
        return false;
    }
    return PLSChannelRecall(Chan);
}

bool RSComm::SetPLSOffset(int Position)
{
    const Operation op(*this);
    if (op.Refused() || !IsWord(Position))
        return false;
    // Any failed read, or a scale that leaves no position, ends the command before the formula.
    const int offset = PLSParameterRead(kReadOffset);
    if (CommError || offset < 0)
        return false;
    const int position = PLSParameterRead(kReadPosition);
    if (CommError || position < 0)
        return false;
    const int scale = PLSParameterRead(kReadScale);
    if (CommError || scale < 1)
        return false;
    // A Position equal to the scale passes, and gives the same offset as Position 0.
    if (Position > scale) {
        boxes_.Show(QStringLiteral("Set PLS Offset"),
                    QStringLiteral("Desired Position cannot be greater than Scale Factor of %1.").arg(scale) + kTwoBreaks
                        + QStringLiteral("PLS Offset will not be Programmed."),
                    BoxIcon::Warning, BoxButtons::Ok);
        return false;
    }
    // Adding the scale keeps the result non-negative for Position up to the scale. Example: scale
    // 360, offset 100, position 50, desired 10 gives (360 + 150 % 360 - 10) % 360 = 140.
    const int newOffset = (scale + ((offset + position) % scale) - Position) % scale;
    return PLSParameterWrite(kWriteOffset, newOffset);
}

bool RSComm::PLSConfigDownload(const QList<int>& CfgParam, int ScaleFactor)
{
    const Operation op(*this);
    // Needs at least 24 values, all bytes, checked before anything is sent; extra values are
    // ignored. The blocks go in order, the first failure stops the rest, and the scale factor is
    // written only after all four blocks.
    if (op.Refused() || CfgParam.size() < kPlsConfigValues || !IsWord(ScaleFactor))
        return false;
    for (int i = 0; i < kPlsConfigValues; ++i) {
        if (!IsByte(CfgParam[i]))
            return false;
    }
    for (int b = 0; b < static_cast<int>(std::size(kConfigBlocks)); ++b) {
        if (!PLSConfigBlock(kConfigBlocks[b], CfgParam.mid(b * kConfigBlockValues, kConfigBlockValues)))
            return false;
    }
    return PLSParameterWrite(kWriteScale, ScaleFactor);
}

QList<int> RSComm::PLSConfigUpload()
{
    const Operation op(*this);
    // A refused call returns the stored configuration unchanged.
    if (op.Refused())
        return PLSConfig;
    // After a cancelled communication-error box the user has been told already.
    if (!PLSConfigRead(kConfigRead) && !CommError)
        boxes_.Show(QStringLiteral("PLS Upload"), QStringLiteral("Not able to Upload Configuration from PLS."),
                    BoxIcon::Warning, BoxButtons::Ok);
    return PLSConfig;
}

bool RSComm::SendAcknowledged(int byte)
{
    // True only when the reply is kAcknowledge, and not one that came after a re-sent attention
    // byte.
    return SendByte(byte, false, false).Is(kAcknowledge);
}

// After the handshake, each kAcknowledge sent brings one byte of the value, low byte first. Low
// 104 and high 1 give 360. The high byte is not asked for when the low byte failed.
int RSComm::PLSParameterRead(int code)
{
    PLCMode = 0;
    if (!SetPLCMode(kKindParameterRead, code))
        return kFailedRead;
    const Reply low = SendByte(kAcknowledge, false, false);
    Reply high;
    if (!low.None() && !low.resynced)
        high = SendByte(kAcknowledge, false, false);
    PLCMode = 0;
    // A byte that answers a re-sent attention byte is no part of the value.
    if (high.None() || low.resynced || high.resynced || CommError)
        return kFailedRead;
    return high.value * 256 + low.value;
}

bool RSComm::PLSParameterWrite(int code, int value)
{
    PLCMode = 0;
    // The value goes low byte then high byte, and each must be acknowledged before the ready wait;
    // 140 is sent as 140 then 0. The first failing step skips the rest.
    const bool written = SetPLCMode(kKindParameterWrite, code) && SendAcknowledged(value % 256)
        && SendAcknowledged(value / 256) && !CommError && PLSReadyWait();
    PLCMode = 0;
    return written;
}

bool RSComm::PLSChannelCommand(int code, int channel, int w, int l, int action)
{
    PLCMode = 0;
    bool sent = SetPLCMode(kKindChannelCommand, code);
    // Six bytes: channel, W low, W high, L low, L high, action. The loop stops at the first byte
    // not acknowledged.
    for (int byte : {channel, w % 256, w / 256, l % 256, l / 256, action}) {
        if (!sent)
            break;
        sent = SendAcknowledged(byte);
    }
    const bool done = sent && !CommError && PLSReadyWait();
    PLCMode = 0;
    return done;
}

bool RSComm::PLSConfigBlock(int code, const QList<int>& values)
{
    PLCMode = 0;
    bool sent = SetPLCMode(kKindConfigBlock, code);
    for (int value : values) {
        if (!sent)
            break;
        sent = SendAcknowledged(value);
    }
    const bool done = sent && !CommError && PLSReadyWait();
    PLCMode = 0;
    return done;
}

bool RSComm::PLSConfigRead(int code)
{
    PLCMode = 0;
    if (!SetPLCMode(kKindConfigRead, code))
        return false;
    // Kept aside until the last value is in, so a broken read leaves the last good configuration.
    QList<int> values;
    // Each kAcknowledge sent brings one of the kPlsConfigReadValues bytes. The first failed reply
    // ends the read, with PLSConfig left as it was.
    while (values.size() < kPlsConfigReadValues) {
        const Reply reply = SendByte(kAcknowledge, false, false);
        if (reply.None() || reply.resynced || CommError) {
            PLCMode = 0;
            return false;
        }
        values.append(reply.value);
    }
    PLSConfig = values;
    return true;
}

bool RSComm::PLSChannelRecall(int channel)
{
    // Cleared first, so any failure below reports state 0 at position 0.
    recallState_ = 0;
    recallPos_ = 0;
    PLCMode = 0;
    if (!SetPLCMode(kKindRecall, kRecall) || !SendAcknowledged(channel)) {
        PLCMode = 0;
        return false;
    }
    // All three replies are asked for unless one fails. After that, every reply must be present
    // and must not answer a re-sent attention byte.
    Reply step[3];  // state, position low, position high
    for (Reply& reply : step) {
        reply = SendByte(kAcknowledge, false, false);
        if (reply.None() || reply.resynced)
            break;
    }
    PLCMode = 0;
    for (const Reply& reply : step) {
        if (reply.None() || reply.resynced || CommError)
            return false;
    }
    // A high byte above kLastPositionHigh marks the end of the channel's points: the state becomes
    // kRecallEndState and the position stays 0. Otherwise high 1 and low 44 give position 300.
    if (step[2].value > kLastPositionHigh) {
        recallState_ = kRecallEndState;
        return true;
    }
    recallState_ = step[0].value;
    recallPos_ = step[2].value * 256 + step[1].value;
    return true;
}

// Polls by sending kReadyQuery and, once that is acknowledged, one kAcknowledge whose reply kReady
// means ready. On time-out a Retry/Cancel box appears. Retry allows plsReadyRetryMs more; any
// other answer sets CommError, and the wait fails.
bool RSComm::PLSReadyWait()
{
    qint64 deadline = clock_.NowMs() + timeouts_.plsReadyMs;
    for (;;) {
        if (clock_.NowMs() >= deadline) {
            const BoxAnswer answer = boxes_.Show(kCommErrorTitle, kReadyErrorText, BoxIcon::Critical, BoxButtons::RetryCancel);
            if (answer != BoxAnswer::Retry) {
                CommError = true;
                return false;
            }
            deadline = clock_.NowMs() + timeouts_.plsReadyRetryMs;
        }
        if (CommError)
            return false;
        // A query that is not acknowledged is simply sent again until the deadline.
        if (!SendAcknowledged(kReadyQuery))
            continue;
        if (SendByte(kAcknowledge, false, false).Is(kReady)) {
            SendByte(kAcknowledge, false, false);  // closes the exchange; the reply means nothing
            return true;
        }
    }
}
