// The number of a 16-bit field read from a file or a set-up box.
#include "platform/numerictext.h"

#include <gtest/gtest.h>

namespace {

TEST(NumericText, WholeNumber16)
{
    // Halves round to the even neighbour (2.5 to 2, 3.5 to 4, -2.5 to -2), spaces anywhere are
    // skipped, and reading stops at the first character that cannot continue the number, so
    // "12ab3" gives 12. Text with no digits gives 0, and "32767.5" fails because it rounds to
    // 32768.
    const struct {
        const char* text;
        std::optional<qint16> value;  // nullopt: outside 16 bits
    } cases[] = {
        {" 1 2 ", 12},          {"1 e 3", 1000},        {"1e3", 1000},           {"2.5", 2},
        {"3.5", 4},             {"-2.5", -2},           {"0.5", 0},              {"1.5", 2},
        {"2.4999", 2},          {"-7", -7},             {"+ 7", 7},              {"12ab3", 12},
        {"1e", 1},              {"1.e2", 100},          {".5e1", 5},             {"", 0},
        {"abc", 0},             {"-", 0},               {"e5", 0},               {"1e-999", 0},
        {"32767", 32767},       {"-32768", -32768},     {"32767.4", 32767},      {"32767.5", std::nullopt},
        {"65536", std::nullopt}, {"-32769", std::nullopt}, {"1e999", std::nullopt},
        {"99999999999999999999999999", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumericText::WholeNumber16(QString::fromLatin1(c.text)), c.value) << c.text;
}

}  // namespace
