// The checks of the data-range dialog's address fields.
#include "link/datarange.h"

#include <gtest/gtest.h>

namespace {

// Each message names a board's range: 32 to 7167 for code 68, and, from the cases, 32 to 8175 for
// code 50 and 70 to 219 for other codes, 0 included.
const QString kRange68 = QStringLiteral("Entry is out of Range (32-7167)");
const QString kRangeOther = QStringLiteral("Entry is out of Range (70-219)");

// field is the field passed to Leave, or the one Confirm names at fault. firstAfter and lastAfter
// are the texts the outcome puts back into the two fields.
struct Case {
    int code;
    int field;
    const char* first;
    const char* last;
    QString message;
    const char* firstAfter;
    const char* lastAfter;
};

TEST(DataRangeTest, LeavingAFieldChecksItThenBoth)
{
    // A value out of range is replaced by the nearer bound, so for code 68 "9000" becomes 7167 and
    // "-5" becomes 32. An other field with no leading number, such as "abc" or "", becomes the top
    // bound. Blanks around a whole number are accepted, and the text is kept as typed.
    const Case cases[] = {
        {68, 0, "100", "200", QString(), "100", "200"},
        {68, 0, "abc", "200", DataRange::kNotNumber, "abc", "200"},
        {68, 0, "", "200", DataRange::kNotNumber, "", "200"},
        {68, 1, "100", "1e3", DataRange::kNotNumber, "100", "1e3"},
        {68, 0, "12.5", "200", DataRange::kNotWhole, "12.5", "200"},
        {68, 1, "100", "200.", DataRange::kNotWhole, "100", "200."},
        // Only the field left must be a number; the other is read for its leading number.
        {68, 0, "100", "abc", kRange68, "100", "7167"},
        {68, 0, "9000", "7167", kRange68, "32", "7167"},
        {68, 0, "7168", "7167", kRange68, "32", "7167"},
        {68, 1, "32", "9000", kRange68, "32", "7167"},
        {68, 0, "-5", "40", kRange68, "32", "40"},
        {68, 0, "31", "32", kRange68, "32", "32"},
        {68, 0, "32", "7167", QString(), "32", "7167"},
        {50, 1, "32", "8175", QString(), "32", "8175"},
        {50, 1, "32", "8176", QStringLiteral("Entry is out of Range (32-8175)"), "32", "8175"},
        {49, 0, "69", "219", kRangeOther, "70", "219"},
        {49, 1, "70", "220", kRangeOther, "70", "219"},
        {0, 0, "100", "120", QString(), "100", "120"},
        // Last below first, once an address out of range has been replaced.
        {68, 1, "200", "100", DataRange::kLastBelowFirst, "200", "100"},
        {68, 0, "9000", "100", kRange68, "32", "100"},
        {68, 0, "100", "", kRange68, "100", "7167"},
        {68, 0, " 150 ", "150", QString(), " 150 ", "150"},
    };
    for (const Case& c : cases) {
        const DataRange::Outcome outcome =
            DataRange(c.code).Leave(c.field, QString::fromLatin1(c.first), QString::fromLatin1(c.last));
        const std::string at = std::to_string(c.code) + " " + c.first + " / " + c.last;
        EXPECT_EQ(outcome.message.toStdString(), c.message.toStdString()) << at;
        EXPECT_EQ(outcome.texts[0], QString::fromLatin1(c.firstAfter)) << at;
        EXPECT_EQ(outcome.texts[1], QString::fromLatin1(c.lastAfter)) << at;
        // In every case Leave names back the field it was given, whatever the message.
        EXPECT_EQ(outcome.field, c.field) << at;
    }
}

TEST(DataRangeTest, OkChecksBothFieldsAndNamesTheOneAtFault)
{
    // Confirm reports a bad number in the field that holds it. When both addresses are out of
    // range, both are replaced but field 0 is named. Last below first is named on field 1.
    const Case cases[] = {
        {68, 0, "100", "200", QString(), "100", "200"},
        {68, 0, "abc", "200", DataRange::kNotNumber, "abc", "200"},
        {68, 1, "100", "abc", DataRange::kNotNumber, "100", "abc"},
        {68, 1, "100", "12.5", DataRange::kNotWhole, "100", "12.5"},
        {68, 0, "5", "200", kRange68, "32", "200"},
        {68, 1, "100", "9000", kRange68, "100", "7167"},
        {68, 0, "5", "9000", kRange68, "32", "7167"},
        {68, 1, "300", "200", DataRange::kLastBelowFirst, "300", "200"},
    };
    for (const Case& c : cases) {
        const DataRange::Outcome outcome =
            DataRange(c.code).Confirm(QString::fromLatin1(c.first), QString::fromLatin1(c.last));
        const std::string at = std::string(c.first) + " / " + c.last;
        EXPECT_EQ(outcome.message.toStdString(), c.message.toStdString()) << at;
        EXPECT_EQ(outcome.field, c.field) << at;
        EXPECT_EQ(outcome.texts[0], QString::fromLatin1(c.firstAfter)) << at;
        EXPECT_EQ(outcome.texts[1], QString::fromLatin1(c.lastAfter)) << at;
    }
}

}  // namespace
