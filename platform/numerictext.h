#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// Number reading and writing shared by every text the system reads from users, files and the board.
// Every reader stops growing a number at kMaxMagnitude instead of overflowing.
class NumericText {
public:
    static constexpr qint64 kMaxMagnitude = Q_INT64_C(999999999999);

    // Blanks skipped, then decimal digits up to the first other character. nullopt when no digit.
    // `next` (optional) gets the index after the last digit read.
    static std::optional<qint64> LeadingDigits(const QString& text, qsizetype from = 0, qsizetype* next = nullptr);

    // Like LeadingDigits but an optional sign, a decimal fraction and an exponent are read too
    // (the leading number of a text, 0 when there is none). Beyond +-kMaxLeadingNumber, numbers
    // too large for a double included, it reads as +-kMaxLeadingNumber.
    static constexpr double kMaxLeadingNumber = 1e15;
    static double LeadingNumber(const QString& text);

    // The whole text (blanks around it allowed) is one decimal number, with optional sign and fraction.
    static bool IsNumber(const QString& text);
    // The whole text is a whole decimal number (optional sign, no fraction).
    static bool IsWholeNumber(const QString& text);

    // The value of one digit in `base` (up to 16, either case); -1 when it is none.
    static int DigitValue(QChar c, int base);

    // Hexadecimal digits up to the first other character; 0 when there is none.
    static qint64 LeadingHex(const QString& text);
    // Upper-case hexadecimal with at least `minDigits` digits; negative values as 16-bit two's complement.
    static QString Hex(qint64 value, int minDigits = 1);

    // MarkHex writes the digits 10 to 15 as ":" ";" "<" "=" ">" "?".
    static QString MarkHexToHex(const QString& markHex);
    static QString HexToMarkHex(const QString& hex);

    // Sign first, then the octal digits of the magnitude: Octal(-8) is "-10".
    static QString Octal(qint64 value);
    static qint64 LeadingOctal(const QString& text);

    // Sign first, then the magnitude padded with zeros: ZeroPad(-5, 3) is "-05".
    static QString ZeroPad(qint64 value, int width);

    // The number at the start of a text as a 16-bit field takes it: blanks anywhere are dropped,
    // then sign, digits, point and exponent are read up to the first other character (0 when
    // there is none) and rounded, halves to even. nullopt: the value lies outside 16 bits.
    static std::optional<qint16> WholeNumber16(const QString& text);
};
