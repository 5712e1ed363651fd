#include "monitor/statusaddress.h"

#include "link/boardtable.h"
#include "platform/numerictext.h"

bool StatusAddress::IsHex(const QString& text)
{
    return !text.isEmpty() && text.back().toUpper() == QLatin1Char('H');
}

qint64 StatusAddress::HexByte(const QString& text)
{
    const QString digits = text.left(text.size() - 1);
    const QString low = digits.right(2);
    const QString high = digits.left(qMax<qsizetype>(0, digits.size() - 2));
    return NumericText::LeadingHex(high) * 256 + NumericText::LeadingHex(low);
}

StatusAddress StatusAddress::Online(const QString& text, int boardCode)
{
    StatusAddress a;
    if (text.isEmpty())
        return a;
    if (IsHex(text)) {
        a.linkText = QStringLiteral("B%1").arg(HexByte(text));
    } else {
        const QChar letter = text.front().toUpper();
        const bool mapped = letter == QLatin1Char('I') || letter == QLatin1Char('X') || letter == QLatin1Char('Y');
        a.linkText = mapped ? BoardTable::EquateAdd(text, boardCode) : text;
    }
    a.width = a.linkText.front().toUpper();
    a.bit = a.linkText.contains(QLatin1Char('.'));
    const bool width = a.width == QLatin1Char('B') || a.width == QLatin1Char('W') || a.width == QLatin1Char('D')
        || a.width == QLatin1Char('F');
    a.onBoard = width && (!a.bit || a.width == QLatin1Char('B'));
    return a;
}
