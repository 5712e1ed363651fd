#pragma once

#include <QString>
#include <QtGlobal>

// The checks of the data-range dialog's two address fields (first and last byte address) against
// the standard range of a board code.
class DataRange {
public:
    static inline const QString kTitle = QStringLiteral("Entry Error");
    static inline const QString kNotNumber = QStringLiteral("Only Numerical Data Allowed.");
    static inline const QString kNotWhole = QStringLiteral("Please Use Whole Numbers Only.");
    static inline const QString kLastBelowFirst = QStringLiteral("The Last Address cannot be Less Than the First Address.");

    explicit DataRange(int boardCode);

    int Lowest() const { return lowest_; }
    int Highest() const { return highest_; }
    // "Entry is out of Range (32-7167)"
    QString OutOfRange() const;

    struct Outcome {
        QString message;  // empty: accepted
        QString texts[2];  // what the two fields show afterwards
        int field = 0;     // the field at fault
        bool Accepted() const { return message.isEmpty(); }
    };
    // Leaving field `index` (0 first, 1 last): that field must be a whole number; then both are
    // taken as numbers, an address outside the range is replaced by the range's end on its side,
    // and then the last may not lie below the first.
    Outcome Leave(int index, const QString& first, const QString& last) const;
    // OK: both fields as a leave check would find them, the first before the last.
    Outcome Confirm(const QString& first, const QString& last) const;

    // The whole-number value of a field's text (its leading number, rounded).
    static qint64 Value(const QString& text);

private:
    int lowest_;
    int highest_;
};
