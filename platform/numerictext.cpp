#include "platform/numerictext.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

bool IsBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// The limit is tested before multiplying, so the result never passes kMaxMagnitude. In base 10,
// value 99999999999 with digit 9 meets the limit (999999999999-9)/10 = 99999999999 and gives
// 999999999999; any further digit returns the cap.
qint64 Grow(qint64 value, int base, int digit)
{
    if (value > (NumericText::kMaxMagnitude - digit) / base)
        return NumericText::kMaxMagnitude;
    return value * base + digit;
}

}  // namespace

int NumericText::DigitValue(QChar c, int base)
{
    int v = -1;
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        v = u - '0';
    else if (u >= 'a' && u <= 'f')
        v = u - 'a' + 10;
    else if (u >= 'A' && u <= 'F')
        v = u - 'A' + 10;
    // A digit outside the base is refused: '9' in base 8, or 'A' in base 10, gives -1.
    return v < base ? v : -1;
}

namespace {

// Reads from index 0 without skipping blanks, so a leading space gives 0; LeadingOctal trims the
// text first, LeadingHex does not.
qint64 LeadingInBase(const QString& text, int base)
{
    qint64 value = 0;
    for (QChar c : text) {
        const int d = NumericText::DigitValue(c, base);
        if (d < 0)
            break;
        value = Grow(value, base, d);
    }
    return value;
}

}  // namespace

std::optional<qint64> NumericText::LeadingDigits(const QString& text, qsizetype from, qsizetype* next)
{
    qsizetype i = from;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    const qsizetype first = i;
    qint64 value = 0;
    while (i < text.size() && NumericText::DigitValue(text[i], 10) >= 0) {
        value = Grow(value, 10, NumericText::DigitValue(text[i], 10));
        ++i;
    }
    if (next)
        *next = i;
    // Only blanks, or no digit at all, gives nullopt, while `next` still points past the blanks.
    if (i == first)
        return std::nullopt;
    return value;
}

double NumericText::LeadingNumber(const QString& text)
{
    // Read by hand: a live graph reads every value it shows at each frame of the screen.
    const auto isDigit = [&](qsizetype at) { return at < text.size() && text[at] >= u'0' && text[at] <= u'9'; };
    qsizetype i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    const qsizetype first = i;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    const qsizetype mantissa = i;
    while (isDigit(i))
        ++i;
    const bool whole = i > mantissa;
    // A point counts only with a digit on at least one side: "5." and ".5" are read, and a lone
    // "." ends the scan before it.
    if (i < text.size() && text[i] == u'.' && (whole || isDigit(i + 1))) {
        ++i;
        while (isDigit(i))
            ++i;
    }
    // No digit was read, so a bare sign or "." gives 0.
    if (i == mantissa)
        return 0.0;
    // The exponent is taken only when a digit follows the e and its optional sign: "2e" and "2e+"
    // read as 2.
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype e = i + 1;
        if (e < text.size() && (text[e] == u'+' || text[e] == u'-'))
            ++e;
        if (isDigit(e)) {
            while (isDigit(e))
                ++e;
            i = e;
        }
    }
    // A number too large for a double converts to an infinity: it is capped like any other large
    // number, so that it reads as out of every range and never as 0.
    const double value = QStringView(text).sliced(first, i - first).toDouble();
    if (std::isnan(value))
        return 0.0;
    // "2e20" reads as 1e15 and "-2e20" as -1e15.
    return std::clamp(value, -kMaxLeadingNumber, kMaxLeadingNumber);
}

bool NumericText::IsNumber(const QString& text)
{
    // Accepts "5.", ".5" and " -3 ", but no exponent, unlike LeadingNumber.
    static const QRegularExpression number(QStringLiteral("^[ \\t]*[+-]?(\\d+\\.?\\d*|\\.\\d+)[ \\t]*$"));
    return number.match(text).hasMatch();
}

bool NumericText::IsWholeNumber(const QString& text)
{
    static const QRegularExpression whole(QStringLiteral("^[ \\t]*[+-]?\\d+[ \\t]*$"));
    return whole.match(text).hasMatch();
}

qint64 NumericText::LeadingHex(const QString& text)
{
    return LeadingInBase(text, 16);
}

QString NumericText::Hex(qint64 value, int minDigits)
{
    // Only negative values are cut to their low 16 bits: Hex(-1) is "FFFF" and Hex(-1, 6) is
    // "00FFFF".
    const quint64 bits = value < 0 ? static_cast<quint64>(value) & 0xFFFFu : static_cast<quint64>(value);
    return QString::number(bits, 16).toUpper().rightJustified(minDigits, QLatin1Char('0'));
}

QString NumericText::MarkHexToHex(const QString& markHex)
{
    // A mark's position is its digit minus ten, so ':' becomes 'A' and '?' becomes 'F'.
    static const QString marks = QStringLiteral(":;<=>?");
    QString hex = markHex;
    for (QChar& c : hex) {
        const qsizetype k = marks.indexOf(c);
        if (k >= 0)
            c = QLatin1Char(static_cast<char>('A' + k));
    }
    return hex;
}

QString NumericText::HexToMarkHex(const QString& hex)
{
    static const QString marks = QStringLiteral(":;<=>?");
    QString mark = hex;
    for (QChar& c : mark) {
        // Lower-case letters are converted too, so "3f" becomes "3?".
        const char16_t u = c.toUpper().unicode();
        if (u >= 'A' && u <= 'F')
            c = marks[u - 'A'];
    }
    return mark;
}

namespace {

// |value| without overflow: the smallest 64-bit value has no positive counterpart in qint64.
quint64 Magnitude(qint64 value)
{
    return value < 0 ? 0 - static_cast<quint64>(value) : static_cast<quint64>(value);
}

}  // namespace

QString NumericText::Octal(qint64 value)
{
    const QString digits = QString::number(Magnitude(value), 8);
    return value < 0 ? QLatin1Char('-') + digits : digits;
}

qint64 NumericText::LeadingOctal(const QString& text)
{
    return LeadingInBase(text.trimmed(), 8);
}

QString NumericText::ZeroPad(qint64 value, int width)
{
    const QString magnitude = QString::number(Magnitude(value));
    if (value < 0)
        return QLatin1Char('-') + magnitude.rightJustified(qsizetype{width} - 1, QLatin1Char('0'));
    return magnitude.rightJustified(width, QLatin1Char('0'));
}

std::optional<qint16> NumericText::WholeNumber16(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?"));
    // Blanks anywhere are dropped first, so "1 2" reads as 12 and "- 3" as -3.
    QString packed;
    for (QChar c : text) {
        if (!IsBlank(c))
            packed += c;
    }
    const QRegularExpressionMatch m = number.match(packed);
    if (!m.hasMatch())
        return 0;
    // An exponent too large gives an infinity, which the range check refuses; one too small gives 0.
    const double value = m.captured(0).toDouble();
    // Exact halves go to the even neighbour: 2.5 gives 2*round(1.25) = 2, 3.5 gives 4, -2.5 gives
    // -2; all other values use std::round.
    const double rounded = std::fabs(value - std::trunc(value)) == 0.5 ? 2.0 * std::round(value / 2.0) : std::round(value);
    // Written as a negation so that an infinity, which fails the comparison, is refused.
    if (!(rounded >= -32768.0 && rounded <= 32767.0))
        return std::nullopt;
    return static_cast<qint16>(rounded);
}
