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

    // The number after an address's letter, read the same way wherever an address is checked,
    // mapped or read: for a text holding "." the characters between the letter and the last two
    // (the bit part is not part of it), else everything after the letter; blanks first, then
    // decimal digits up to the first other character. No digits give 0.
    struct Number {
        qint64 value = 0;
        bool hasDigits = false;
        bool wholeText = false;  // the part held the digits and nothing else
    };
    static Number NumberAfterLetter(const QString& text);
};
