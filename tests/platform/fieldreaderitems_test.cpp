// Items of one line: every comma and the line end end one, empty ones included.
#include "platform/fieldreader.h"
#include "tests/support/qtprinters.h"

#include <gtest/gtest.h>

namespace {

TEST(FieldReaderItems, EmptyItemsCount)
{
    const struct {
        const char* line;
        QStringList items;
    } cases[] = {
        {"", {""}},
        {"  ", {""}},
        {"B100", {"B100"}},
        {"B100,W2", {"B100", "W2"}},
        {"B100,", {"B100", ""}},
        {",", {"", ""}},
        {" a , \"b,c\" ,", {"a", "b,c", ""}},
        {"\"a,\"", {"a,"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FieldReader::Items(QString::fromLatin1(c.line)), c.items) << c.line;
}

}  // namespace
