/*
 * Turns the set-up table into the link's address texts and captions, and checks and formats set-up
 * values; every function is static and reads only the constant tables.
 */
#include "monitor/targetboardregisters.h"

#include "platform/numerictext.h"

namespace {

const QString kRefusalTitle = QStringLiteral("Set-up");
const QString kSetupPadding = QStringLiteral("00");

}  // namespace

QString TargetBoardRegisters::Address(int byteAddress)
{
    // Decimal byte address after "B": 8176 gives "B8176".
    return QStringLiteral("B%1").arg(byteAddress);
}

QStringList TargetBoardRegisters::SetupAddresses()
{
    QStringList addresses;
    // Follows kSetup's order, so entry i of the result is field i's register.
    for (const SetupField& field : kSetup)
        addresses << Address(field.address);
    return addresses;
}

QString TargetBoardRegisters::Caption(int field)
{
    return QString::fromLatin1(kSetup.at(field).caption);
}

QString TargetBoardRegisters::RefusalTitle(int field)
{
    return kRefusalTitle + Caption(field);
}

std::optional<int> TargetBoardRegisters::SetupValue(int field, const QString& text)
{
    // A fraction would reach the board as its digits run together ("5.5" as 55).
    if (!NumericText::IsWholeNumber(text))
        return std::nullopt;
    const double value = NumericText::LeadingNumber(text);
    const SetupField& rule = kSetup.at(field);
    // Both bounds are inclusive: for the hour field "23" passes and "24" is refused.
    if (value < rule.minimum || value > rule.maximum)
        return std::nullopt;
    return static_cast<int>(value);
}

QString TargetBoardRegisters::SetupText(const QString& value)
{
    // Pads on the left and keeps the last two characters: "5" gives "05", "123" gives "23", empty
    // gives "00".
    return (kSetupPadding + value).right(kSetupDigits);
}
