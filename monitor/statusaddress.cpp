/*
 * Parses a status row's address text. IsHex and HexByte turn a text ending in "H" into a byte
 * number, Normalized gives the form the board's rules check, and BoardHas adds the rule for a bit
 * suffix. Of builds the text the link uses along with the width, bit and on-board flags.
 */
#include "monitor/statusaddress.h"

#include "link/boardtable.h"
#include "platform/numerictext.h"

#include <QRegularExpression>

namespace {

// A decimal number, optionally with a fraction or an exponent ("1E3"); an empty text is none.
bool IsNumeric(const QString& text)
{
    // Matches texts such as "12", "1.", "1.5", ".5" and "1E3", with blanks or tabs allowed around
    // them.
    static const QRegularExpression number(
        QStringLiteral("^[ \\t]*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?[ \\t]*$"));
    return number.match(text).hasMatch();
}

}  // namespace

bool StatusAddress::IsHex(const QString& text)
{
    return !text.isEmpty() && text.back().toUpper() == QLatin1Char('H');
}

qint64 StatusAddress::HexByte(const QString& text)
{
    // For "1A2H" the digits are "1A2", low is "A2" (162) and high is "1" (1), so the byte is 1×256
    // + 162 = 418.
    const QString digits = text.left(text.size() - 1);
    const QString low = digits.right(2);
    const QString high = digits.left(qMax<qsizetype>(0, digits.size() - 2));
    return NumericText::LeadingHex(high) * 256 + NumericText::LeadingHex(low);
}

QString StatusAddress::Normalized(const QString& text)
{
    const QString a = text.toUpper();
    if (a.isEmpty())
        return {};
    if (IsHex(a))
        return QStringLiteral("B%1").arg(HexByte(a));
    // The first character is skipped and only the rest must be numeric: "W12" passes, "W" alone
    // gives an empty result.
    if (!IsNumeric(a.mid(1)))
        return {};
    return a;
}

bool StatusAddress::BoardHas(const QString& text, int boardCode)
{
    const QString address = Normalized(text);
    if (address.isEmpty())
        return false;
    const QString cell = text.toUpper();
    // A text with a dot must start with B, I, X or Y and end in bit 0 to 7, so "B3.8" fails.
    if (cell.contains(QLatin1Char('.'))) {
        static const QRegularExpression bit(QStringLiteral("^[BIXY][^.]*\\.[0-7]$"));
        if (!bit.match(cell).hasMatch())
            return false;
    }
    return BoardTable::ValidAdd(address, boardCode);
}

StatusAddress StatusAddress::Of(const QString& text, int boardCode)
{
    StatusAddress a;
    if (text.isEmpty())
        return a;
    if (IsHex(text)) {
        a.linkText = QStringLiteral("B%1").arg(HexByte(text));
    } else {
        const QChar letter = text.front().toUpper();
        const bool mapped = letter == QLatin1Char('I') || letter == QLatin1Char('X') || letter == QLatin1Char('Y');
        // Only the input and output letters I, X and Y go through the board's map; other texts
        // pass unchanged.
        a.linkText = mapped ? BoardTable::EquateAdd(text, boardCode) : text;
    }
    a.width = a.linkText.front().toUpper();
    a.bit = a.linkText.contains(QLatin1Char('.'));
    const bool width = a.width == QLatin1Char('B') || a.width == QLatin1Char('W') || a.width == QLatin1Char('D')
        || a.width == QLatin1Char('F');
    // A bit counts only on a byte address, so "B3.2" can be on the board while a word bit such as
    // "W3.2" cannot.
    a.onBoard = width && (!a.bit || a.width == QLatin1Char('B')) && BoardHas(text, boardCode);
    return a;
}
