#include "link/datarange.h"

#include "link/boardtable.h"
#include "platform/numerictext.h"

#include <cmath>

DataRange::DataRange(int boardCode)
{
    const BoardTable::DataWindow window = BoardTable::DataWindowOf(boardCode);
    lowest_ = window.standardFirst;
    highest_ = window.standardLast;
}

QString DataRange::OutOfRange() const
{
    return QStringLiteral("Entry is out of Range (%1-%2)").arg(lowest_).arg(highest_);
}

qint64 DataRange::Value(const QString& text)
{
    return static_cast<qint64>(std::nearbyint(NumericText::LeadingNumber(text)));
}

DataRange::Outcome DataRange::Leave(int index, const QString& first, const QString& last) const
{
    Outcome outcome;
    outcome.texts[0] = first;
    outcome.texts[1] = last;
    outcome.field = index == 1 ? 1 : 0;
    const QString& left = outcome.texts[outcome.field];
    if (!NumericText::IsNumber(left)) {
        outcome.message = kNotNumber;
        return outcome;
    }
    if (left.contains(QLatin1Char('.'))) {
        outcome.message = kNotWhole;
        return outcome;
    }
    const qint64 from = Value(first);
    const qint64 to = Value(last);
    if (from < lowest_ || from > highest_) {
        outcome.texts[0] = QString::number(lowest_);
        outcome.message = OutOfRange();
    }
    if (to < lowest_ || to > highest_) {
        outcome.texts[1] = QString::number(highest_);
        outcome.message = OutOfRange();
    }
    // Compared as the boxes now show them: a replaced address is at the range's end on its own
    // side, so only two addresses inside the range can be out of order.
    if (Value(outcome.texts[1]) < Value(outcome.texts[0]))
        outcome.message = kLastBelowFirst;
    return outcome;
}

DataRange::Outcome DataRange::Confirm(const QString& first, const QString& last) const
{
    // Each field's own checks first, so that the box names the field that is wrong.
    for (int index : {0, 1}) {
        Outcome outcome = Leave(index, first, last);
        if (outcome.message == kNotNumber || outcome.message == kNotWhole)
            return outcome;
    }
    Outcome outcome = Leave(0, first, last);
    if (outcome.Accepted())
        return outcome;
    // The range box goes to the field that was replaced, the first one when both were.
    const bool firstOut = outcome.texts[0] != first;
    outcome.field = outcome.message == kLastBelowFirst || !firstOut ? 1 : 0;
    return outcome;
}
