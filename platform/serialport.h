#pragma once

#include <QString>
#include <cstdint>

// The outcome of opening a port, with the port layer's own error number and text.
struct PortStatus {
    bool ok = true;
    int errorNumber = 0;
    QString source;
    QString description;
};

// One serial line, 8 data bits, no parity, one stop bit, no flow control; binary, one byte at a time.
class SerialPort {
public:
    virtual ~SerialPort() = default;

    // settings: the speed followed by ",n,8,1", e.g. "9600,n,8,1".
    virtual void Configure(int portNumber, const QString& settings) = 0;
    virtual int PortNumber() const = 0;
    virtual QString Settings() const = 0;

    virtual PortStatus Open() = 0;
    virtual bool IsOpen() const = 0;
    virtual void Close() = 0;

    virtual bool WriteByte(std::uint8_t byte) = 0;
    virtual int BytesWaiting() = 0;
    // Blocks (without spinning) until a byte is waiting or the time is up; true when a byte is waiting.
    virtual bool WaitForByte(int timeoutMs) = 0;
    virtual int ReadByte() = 0;  // -1 when nothing is waiting
    virtual void DiscardInput() = 0;
};
