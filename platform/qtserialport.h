/*
 * Keeps the port number and settings it was configured with, starting from port 1 at "9600,n,8,1",
 * and holds a reference to the install folder, which must outlive it.
 */
#pragma once

#include "platform/serialport.h"

#include <QSerialPort>

class InstallFolder;

// The production serial line: Qt's port on the device that the comm port number maps to.
class QtSerialPort : public SerialPort {
public:
    explicit QtSerialPort(const InstallFolder& folder);

    void Configure(int portNumber, const QString& settings) override;
    int PortNumber() const override { return portNumber_; }
    QString Settings() const override { return settings_; }

    PortStatus Open() override;
    bool IsOpen() const override;
    void Close() override;

    bool WriteByte(std::uint8_t byte) override;
    int BytesWaiting() override;
    bool WaitForByte(int timeoutMs) override;
    int ReadByte() override;
    void DiscardInput() override;

    // The device path the current port number maps to, which Open uses.
    QString DeviceName() const;

private:
    const InstallFolder& folder_;
    QSerialPort port_;
    int portNumber_ = 1;
    QString settings_ = QStringLiteral("9600,n,8,1");
};
