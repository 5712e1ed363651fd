/*
 * Takes apart a board variable address text into its byte address, width letter, bit mask and
 * whether a rule understood it. Parse tries its rules in a fixed order and the first that fits
 * wins: a trailing H means hex, any '.' means a bit, then B, W or D set the width, then F names a
 * flag, and anything else falls back to byte 32. NumberAfterLetter supplies the decimal number for
 * the bit, width and flag rules.
 */
#include "link/boardaddress.h"

#include "platform/numerictext.h"

namespace {

constexpr int kFlagBase = 32;     // flags F0.. are the bits of bytes 32 onwards
constexpr int kFallbackByte = 32; // what an unreadable address text names

}  // namespace

BoardAddress::Number BoardAddress::NumberAfterLetter(const QString& text)
{
    Number n;
    if (text.isEmpty())
        return n;
    // For "B12.3" (size 5), mid(1, 2) gives "12". qMax stops a text shorter than three characters
    // from asking for a negative length.
    const QString part = text.contains(QLatin1Char('.')) ? text.mid(1, qMax<qsizetype>(0, text.size() - 3)) : text.mid(1);
    qsizetype end = 0;
    const auto digits = NumericText::LeadingDigits(part, 0, &end);
    n.value = digits.value_or(0);
    n.hasDigits = digits.has_value();
    n.wholeText = n.hasDigits && end == part.size();
    return n;
}

BoardAddress BoardAddress::Parse(const QString& text)
{
    BoardAddress a;
    if (text.isEmpty()) {
        a.byteAddress = kFallbackByte;
        a.understood = false;
        return a;
    }
    const QChar first = text.front().toUpper();
    const QChar last = text.back();

    if (last == QLatin1Char('H') || last == QLatin1Char('h')) {
        const QString digits = text.left(text.size() - 1);
        const QString low = digits.right(2);
        const QString high = digits.left(qMax<qsizetype>(0, digits.size() - 2));
        // For "1A2BH", high is "1A" and low is "2B", giving 0x1A * 256 + 0x2B = 6699.
        a.byteAddress = NumericText::LeadingHex(high) * 256 + NumericText::LeadingHex(low);
        return a;
    }

    if (text.contains(QLatin1Char('.'))) {
        a.bitFlag = true;
        const Number number = NumberAfterLetter(text);
        a.byteAddress = number.value;
        // Bits 8 and 9 lie outside the byte: such an address reads 0 and cannot set its bit.
        const bool digitBit = last >= QLatin1Char('0') && last <= QLatin1Char('9');
        // For example, "B12.3" gives mask 1 << 3 = 8.
        a.bitMask = digitBit ? 1 << (last.unicode() - '0') : 1;
        a.understood = number.wholeText && digitBit && text.size() >= 2 && text[text.size() - 2] == QLatin1Char('.');
        return a;
    }

    if (first == QLatin1Char('B') || first == QLatin1Char('W') || first == QLatin1Char('D')) {
        a.width = first;
        a.byteAddress = NumberAfterLetter(text).value;
        return a;
    }

    if (first == QLatin1Char('F')) {
        const qint64 n = NumberAfterLetter(text).value;
        a.bitFlag = true;
        // For example, F10 gives byte 32 + 1 = 33 and mask 1 << 2 = 4.
        a.byteAddress = kFlagBase + n / 8;
        a.bitMask = 1 << (n % 8);
        return a;
    }

    a.byteAddress = kFallbackByte;
    a.understood = false;
    return a;
}
