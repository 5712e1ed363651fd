#pragma once

#include "bench/benchtime.h"

#include <QSerialPort>
#include <QString>

struct Figures {
    double wall;
    double cpu;
};

// The floor: one byte out, one byte back, with nothing of the link in between.
inline Figures BareLoop(const QString& device, int exchanges)
{
    QSerialPort port(device);
    port.open(QIODevice::ReadWrite);
    port.setBaudRate(19200);
    const double w0 = WallSeconds(), c0 = ThreadCpuSeconds();
    // Attention and read mode first, so that the board answers every address byte.
    for (char b : {char(0xFF), char(1)}) {
        port.write(&b, 1);
        port.flush();
        port.waitForReadyRead(1000);
        port.readAll();
    }
    for (int i = 0; i < exchanges; ++i) {
        const char b = static_cast<char>(i % 2 == 0 ? 0 : 100);
        port.write(&b, 1);
        port.flush();
        while (port.bytesAvailable() < 1 && port.waitForReadyRead(1000)) {
        }
        port.read(1);
    }
    return {WallSeconds() - w0, ThreadCpuSeconds() - c0};
}
