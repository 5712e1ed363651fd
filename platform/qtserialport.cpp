/*
 * Drives one QSerialPort. Configure only stores the port number and settings text; Open maps the
 * number to a device through the install folder and applies the speed and 8N1 framing. The read
 * and write calls then move one byte at a time.
 */
#include "platform/qtserialport.h"

#include "platform/installfolder.h"

#include <QDeadlineTimer>

QtSerialPort::QtSerialPort(const InstallFolder& folder) : folder_(folder)
{
}

void QtSerialPort::Configure(int portNumber, const QString& settings)
{
    portNumber_ = portNumber;
    settings_ = settings;
}

QString QtSerialPort::DeviceName() const
{
    return folder_.DeviceForPort(portNumber_);
}

PortStatus QtSerialPort::Open()
{
    PortStatus status;
    if (port_.isOpen())
        port_.close();
    port_.setPortName(DeviceName());
    // Only the speed is read from the settings: "19200,n,8,1" gives 19200, while an empty or
    // unparsable speed gives 0 and falls back to 9600.
    const int baud = settings_.section(QLatin1Char(','), 0, 0).trimmed().toInt();
    // The chain stops at the first step that fails, so the error reported is that step's.
    const bool opened = port_.open(QIODevice::ReadWrite) && port_.setBaudRate(baud > 0 ? baud : 9600)
        && port_.setDataBits(QSerialPort::Data8) && port_.setParity(QSerialPort::NoParity)
        && port_.setStopBits(QSerialPort::OneStop) && port_.setFlowControl(QSerialPort::NoFlowControl);
    if (!opened) {
        status.ok = false;
        status.errorNumber = static_cast<int>(port_.error());
        status.source = QStringLiteral("QSerialPort");
        status.description = port_.errorString();
        if (port_.isOpen())
            port_.close();
        // Cleared so that WaitForByte's error check after a later Open does not see this failure.
        port_.clearError();
    }
    return status;
}

bool QtSerialPort::IsOpen() const
{
    return port_.isOpen();
}

void QtSerialPort::Close()
{
    if (port_.isOpen())
        port_.close();
}

bool QtSerialPort::WriteByte(std::uint8_t byte)
{
    const char c = static_cast<char>(byte);
    if (port_.write(&c, 1) != 1)
        return false;
    port_.flush();
    return true;
}

int QtSerialPort::BytesWaiting()
{
    return static_cast<int>(port_.bytesAvailable());
}

bool QtSerialPort::WaitForByte(int timeoutMs)
{
    if (port_.bytesAvailable() > 0)
        return true;
    // A negative timeout becomes zero, which checks once and does not wait.
    QDeadlineTimer deadline(timeoutMs < 0 ? 0 : timeoutMs);
    while (port_.isOpen()) {
        if (port_.waitForReadyRead(static_cast<int>(deadline.remainingTime())) || port_.bytesAvailable() > 0)
            return port_.bytesAvailable() > 0;
        // A read error ends the wait early; anything else keeps waiting until the deadline.
        if (deadline.hasExpired() || port_.error() == QSerialPort::ResourceError)
            break;
    }
    return port_.bytesAvailable() > 0;
}

int QtSerialPort::ReadByte()
{
    char c = 0;
    if (port_.read(&c, 1) != 1)
        return -1;
    // Cast through unsigned char so that bytes above 0x7F come back as 128 to 255, leaving -1 only
    // for nothing read.
    return static_cast<unsigned char>(c);
}

void QtSerialPort::DiscardInput()
{
    // Drops both the driver's input queue and whatever Qt has already buffered.
    port_.clear(QSerialPort::Input);
    port_.readAll();
}
