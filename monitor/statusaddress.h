#pragma once

#include <QChar>
#include <QString>
#include <QtGlobal>

// A status-table row's address text as the live view, the off-line view and the value entry take
// it: a text ending in "H" is a byte address in hexadecimal, the digits before the "H" split into
// the last two (low) and the rest (high); an input or output name is mapped to its byte by the
// board's map.
class StatusAddress {
public:
    static bool IsHex(const QString& text);
    // high x 256 + low of a hexadecimal address; the high part of one text only.
    static qint64 HexByte(const QString& text);

    // The address a row's text names as the board's rules take it: in capitals, a hexadecimal
    // address as "B" and its byte. Empty when the text is neither a letter and a decimal number
    // (a fraction or an exponent allowed) nor hexadecimal digits and "H".
    static QString Normalized(const QString& text);
    // The table's board has what the row's text names: the text has the form above, a bit is bit 0
    // to 7 of a byte, an input or an output, and the board's rules take it, every byte it covers.
    // A row the board does not have is neither read, shown nor written, however its address got
    // into the table; a typed address the board does not have is not taken.
    static bool BoardHas(const QString& text, int boardCode);

    // The row's text as the link takes it for board `boardCode`.
    static StatusAddress Of(const QString& text, int boardCode);

    QString linkText;   // "B" and the byte for the hexadecimal form, the mapped name, or the text
    QChar width;        // the first letter of linkText in capitals
    bool bit = false;   // linkText names a bit
    // The board has the address (`BoardHas`) and the link reads it as a byte, word, double word or
    // flag, or a bit of a byte. Anything else ("A0", which the rules take) would land on some
    // other byte: it is neither read nor written, and shows as not available.
    bool onBoard = false;
};
