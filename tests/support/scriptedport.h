#pragma once

#include "platform/serialport.h"

#include <QByteArray>

#include <deque>
#include <functional>
#include <vector>

class FakeClock;

// A serial port whose far end is a function: every byte written may queue reply bytes.
// Waiting for a byte that never comes moves the fake clock by the whole wait.
class ScriptedPort : public SerialPort {
public:
    using Responder = std::function<std::vector<int>(int byte)>;

    explicit ScriptedPort(FakeClock& clock) : clock_(clock) {}

    void SetResponder(Responder responder) { responder_ = std::move(responder); }
    void SetOpenFailure(PortStatus status) { openStatus_ = status; }
    void SetByteTimeMs(int ms) { byteTimeMs_ = ms; }
    void QueueReply(int byte) { pending_.push_back(byte); }

    // Every byte written, in order.
    const std::vector<int>& Written() const { return written_; }
    // The fake clock's time at each write, after the byte's own wire time.
    const std::vector<qint64>& WriteTimes() const { return writeTimes_; }
    void ClearWritten() { written_.clear(); writeTimes_.clear(); }
    int Opens() const { return opens_; }
    int Discards() const { return discards_; }

    void Configure(int portNumber, const QString& settings) override;
    int PortNumber() const override { return portNumber_; }
    QString Settings() const override { return settings_; }
    PortStatus Open() override;
    bool IsOpen() const override { return open_; }
    void Close() override { open_ = false; }
    bool WriteByte(std::uint8_t byte) override;
    int BytesWaiting() override { return static_cast<int>(pending_.size()); }
    bool WaitForByte(int timeoutMs) override;
    int ReadByte() override;
    void DiscardInput() override;

private:
    FakeClock& clock_;
    Responder responder_;
    PortStatus openStatus_;
    std::deque<int> pending_;
    std::vector<int> written_;
    std::vector<qint64> writeTimes_;
    int portNumber_ = 0;
    QString settings_;
    bool open_ = false;
    int opens_ = 0;
    int discards_ = 0;
    int byteTimeMs_ = 1;
};
