#pragma once

#include <QString>

// A board variable address text taken apart: width, first byte, and the bit it names if any.
struct BoardAddress {
    QChar width = QLatin1Char('B');  // 'B' byte, 'W' word, 'D' double word
    qint64 byteAddress = 0;
    int bitMask = 1;
    bool bitFlag = false;
    bool understood = true;  // false when only the catch-all rule took the text (byte 32)

    int ByteCount() const { return width == QLatin1Char('D') ? 4 : width == QLatin1Char('W') ? 2 : 1; }
    // The last byte the address covers lies within the board's 64 KiB.
    bool InRange() const { return byteAddress >= 0 && byteAddress + ByteCount() - 1 <= 0xFFFF; }

    static BoardAddress Parse(const QString& text);
};
