/*
 * Judges a PLS timing entry box's text. IsNumber checks the whole text's form, Value reads it
 * through NumericText, and Accepted needs both and also checks the range.
 */
#include "pls/timingnumber.h"

#include "platform/numerictext.h"

#include <QRegularExpression>

bool TimingNumber::IsNumber(const QString& text)
{
    static const QRegularExpression number(
        QStringLiteral("^[ \\t]*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?[ \\t]*$"));
    return number.match(text).hasMatch();
}

std::optional<qint16> TimingNumber::Value(const QString& text)
{
    return NumericText::WholeNumber16(text);
}

std::optional<qint16> TimingNumber::Accepted(const QString& text, int minimum, int maximum)
{
    // The form is checked first because Value, by its own comment, reads only a leading number.
    // Without this check, trailing text could still pass.
    if (!IsNumber(text))
        return std::nullopt;
    const std::optional<qint16> value = Value(text);
    if (!value || *value < minimum || *value > maximum)
        return std::nullopt;
    return value;
}
