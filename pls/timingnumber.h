#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// The numbers of the PLS timing window's entry boxes: what a box's text is worth and whether a
// typed text is accepted as an entry.
class TimingNumber {
public:
    // The whole text (blanks around it allowed) is one number: sign, digits, decimal point and
    // exponent, as "1e3" or "-2.5".
    static bool IsNumber(const QString& text);
    // The box's value: the number at the start of its text with every blank dropped, rounded
    // halves to even; 0 when there is none. nullopt when it lies outside 16 bits.
    static std::optional<qint16> Value(const QString& text);
    // An entry in the range: the whole text is a number and its value lies within min and max.
    static std::optional<qint16> Accepted(const QString& text, int minimum, int maximum);
    // A number as the window writes it into a box.
    static QString Text(int value) { return QString::number(value); }
};
