#pragma once

#include <QChar>
#include <QString>
#include <QtGlobal>

// A status-table row's address text as the live view and the value entry take it: a text ending
// in "H" is a byte address in hexadecimal, the digits before the "H" split into the last two (low)
// and the rest (high); an input or output name is mapped to its byte by the board's map.
class StatusAddress {
public:
    static bool IsHex(const QString& text);
    // high x 256 + low of a hexadecimal address; the high part of one text only.
    static qint64 HexByte(const QString& text);

    // The text as the link takes it for board `boardCode`.
    static StatusAddress Online(const QString& text, int boardCode);

    QString linkText;   // "B" and the byte for the hexadecimal form, the mapped name, or the text
    QChar width;        // the first letter of linkText in capitals
    bool bit = false;   // linkText names a bit
    // The board has what the text names: a byte, word, double word or flag, and a bit only of a
    // byte. Anything else (a name the map does not cover, "A0", "W10.3") would land on some other
    // byte: it is neither read nor written.
    bool onBoard = false;
};
