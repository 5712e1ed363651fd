// The name tables of the status table: the NicName and Description files as it reads them, the
// boxes of a load, and the look-up of an address's name.
#include "monitor/varnames.h"
#include "tests/support/scriptedboxes.h"
#include "tests/support/tempinstall.h"

#include <gtest/gtest.h>

namespace {

// Items are joined with CR LF, including one after the last item, and returned as Latin-1 bytes.
QByteArray Lines(const QStringList& items)
{
    return items.join(QStringLiteral("\r\n")).toLatin1() + "\r\n";
}

class NameItemsTest : public ::testing::Test {
protected:
    // Returns no value when every item was stored, so ASSERT_FALSE means the read succeeded.
    std::optional<VarNames::ReadError> Read(const QStringList& items, int width, int kind = VarNames::kNicName)
    {
        return names.ReadNameItems(Lines(items), kind, width);
    }
    // Looks up the NicName kind only.
    QString Name(const QString& address) const { return names.Nicname(address, true, false); }

    VarNames names;
};

// The board codes listed with width 3 use a three-character number field; all others, including 0,
// use four.
TEST_F(NameItemsTest, NumberWidthFollowsTheBoard)
{
    const struct {
        int board;
        int width;
    } cases[] = {{0, 4}, {50, 4}, {68, 4}, {49, 3}, {54, 3}, {65, 3}, {69, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(VarNames::NumberWidth(c.board), c.width) << c.board;

    ASSERT_FALSE(Read({"0012PUMP"}, 4));
    EXPECT_EQ(names.gVarNamesF.Get(0, 12), QStringLiteral("PUMP"));
    names.Clear();
    // With width 3, "0012FAN" splits into "001" and the name "2FAN", so it names flag 1.
    ASSERT_FALSE(Read({"012PUMP", "0012FAN"}, 3));
    EXPECT_EQ(names.gVarNamesF.Get(0, 12), QStringLiteral("PUMP"));
    EXPECT_EQ(names.gVarNamesF.Get(0, 1), QStringLiteral("2FAN"));
}

TEST_F(NameItemsTest, MarkersSectionsAndBitEntries)
{
    // Flags, then bytes with a bit, then X, then Y (also I), then nothing more.
    ASSERT_FALSE(Read({"012PUMP_ON", "Q", "&", "040MIXER", "/", "3DOOR_OPEN", "#", "041\"quoted\"", "&", "003XIN", "/",
                       "7XBIT", "&", "010YOUT", "&", "020IGNORED", "099LATE"},
                      3));
    // Each "&" moves on to the next section. "/" starts bit entries, each with a one-digit bit
    // number, for the last byte named, and "#" goes back to byte entries.
    EXPECT_EQ(Name("F12"), QStringLiteral("PUMP_ON"));
    EXPECT_EQ(Name("B40"), QStringLiteral("MIXER"));
    EXPECT_EQ(Name("B40.3"), QStringLiteral("DOOR_OPEN"));
    EXPECT_EQ(Name("B41"), QStringLiteral("\"quoted\""));
    EXPECT_EQ(Name("X3"), QStringLiteral("XIN"));
    EXPECT_EQ(Name("X3.7"), QStringLiteral("XBIT"));
    EXPECT_EQ(Name("Y10"), QStringLiteral("YOUT"));
    EXPECT_EQ(Name("I10"), QStringLiteral("YOUT"));
    EXPECT_EQ(names.gVarNamesY.Get(0, 20), QString());
    EXPECT_EQ(names.gVarNamesMem.Get(0, 99), QString());
    EXPECT_EQ(names.gVarNamesF.Get(0, 81), QString());  // "Q" was no entry
}

TEST_F(NameItemsTest, ItemsAreSplitAtCommasAndQuotesKeepThem)
{
    // Blanks after a comma are skipped, as in "013B". A quoted item keeps its comma and loses its
    // quotes. The blanks before a comma stay, so "016" is named by two blanks.
    ASSERT_FALSE(Read({"012A,   013B", "\"014C, D\"", "015PUMP ON  ", "016  ,017X"}, 3));
    EXPECT_EQ(names.gVarNamesF.Get(0, 12), QStringLiteral("A"));
    EXPECT_EQ(names.gVarNamesF.Get(0, 13), QStringLiteral("B"));
    EXPECT_EQ(names.gVarNamesF.Get(0, 14), QStringLiteral("C, D"));
    // The text is used as it stands: blanks at its end stay.
    EXPECT_EQ(names.gVarNamesF.Get(0, 15), QStringLiteral("PUMP ON  "));
    EXPECT_EQ(names.gVarNamesF.Get(0, 16), QStringLiteral("  "));
    EXPECT_EQ(names.gVarNamesF.Get(0, 17), QStringLiteral("X"));
}

TEST_F(NameItemsTest, BitEntryInTheFlagSectionNamesTheFlag)
{
    // In the flag section a bit entry names the flag itself, so the later "9NINE" overwrites PUMP
    // on F12.
    ASSERT_FALSE(Read({"012PUMP", "/", "3BIT", "9NINE"}, 3));
    EXPECT_EQ(names.gVarNamesF.Get(0, 12), QStringLiteral("NINE"));
}

TEST_F(NameItemsTest, SectionOneWithWidthFour)
{
    // A byte's name also answers to its W and D forms, to hex 28H and 0028H (both 40), and to
    // lower case. A bit with no entry, a bit above 7, a byte out of range, a bare prefix or F40
    // give an empty name.
    ASSERT_FALSE(Read({"&", "0040VALVE", "/", "5LAMP"}, 4));
    const struct {
        const char* address;
        const char* name;
    } cases[] = {{"B40.5", "LAMP"}, {"B40", "VALVE"}, {"28H", "VALVE"}, {"W40", "VALVE"}, {"D40", "VALVE"},
                 {"0028H", "VALVE"}, {"B40.4", ""},   {"B40.9", ""},     {"B-1", ""},       {"B99999", ""},
                 {"B", ""},          {"F40", ""},     {"b40", "VALVE"}};
    for (const auto& c : cases)
        EXPECT_EQ(Name(QString::fromLatin1(c.address)), QString::fromLatin1(c.name)) << c.address;
}

// Each kind fills its own table. The first view flag chooses NicNames, the second chooses
// Descriptions, and with neither the name and header are empty. Rows marked "*" or empty take no
// name.
TEST_F(NameItemsTest, ViewFlagsChooseTheKind)
{
    ASSERT_FALSE(Read({"012NICK"}, 3, VarNames::kNicName));
    ASSERT_FALSE(Read({"012A LONGER TEXT"}, 3, VarNames::kDescription));
    EXPECT_EQ(names.Nicname(QStringLiteral("F12"), true, false), QStringLiteral("NICK"));
    EXPECT_EQ(names.Nicname(QStringLiteral("F12"), false, true), QStringLiteral("A LONGER TEXT"));
    EXPECT_EQ(names.Nicname(QStringLiteral("F12"), false, false), QString());
    EXPECT_EQ(VarNames::NameColumnHeader(true, false), QStringLiteral("NicNames"));
    EXPECT_EQ(VarNames::NameColumnHeader(false, true), QStringLiteral("Descriptions"));
    EXPECT_EQ(VarNames::NameColumnHeader(false, false), QString());
    EXPECT_TRUE(VarNames::RowTakesName(QStringLiteral("B1")));
    EXPECT_FALSE(VarNames::RowTakesName(QStringLiteral("*")));
    EXPECT_FALSE(VarNames::RowTakesName(QString()));
}

// A bad item stops the read. Items before it stay stored and items after it are not stored. Error
// 5 comes from an item shorter than the number field or an empty item. Error 9 comes from a number
// out of range: flag 1001, a negative number, byte 8196, bits 8 and 9, and X152.
TEST_F(NameItemsTest, BadEntriesStopTheReadAndKeepWhatWasStored)
{
    const struct {
        const char* name;
        int width;
        QStringList items;
        int number;
    } cases[] = {
        {"two characters, width 3", 3, {"012KEPT", "AB", "013LOST"}, 5},
        {"three characters, width 4", 4, {"0012KEPT", "ABC", "0013LOST"}, 5},
        {"empty entry", 4, {"0012KEPT", "\"\"", "0013LOST"}, 5},
        {"empty bit entry", 4, {"0012KEPT", "/", "\"\"", "#", "0013LOST"}, 5},
        {"flag 1001", 4, {"0012KEPT", "1001X", "0013LOST"}, 9},
        {"negative number", 4, {"0012KEPT", "-12X", "0013LOST"}, 9},
        {"byte 8196", 4, {"0012KEPT", "&", "8196X", "&", "&", "0013LOST"}, 9},
        {"bit 8", 4, {"0012KEPT", "&", "0040V", "/", "8X"}, 9},
        {"bit 9", 4, {"0012KEPT", "&", "0040V", "/", "9X"}, 9},
        {"X152", 4, {"0012KEPT", "&", "&", "0152X"}, 9},
    };
    for (const auto& c : cases) {
        names.Clear();
        const auto error = Read(c.items, c.width);
        ASSERT_TRUE(error) << c.name;
        EXPECT_EQ(error->number, c.number) << c.name;
        EXPECT_EQ(names.gVarNamesF.Get(0, 12), QStringLiteral("KEPT")) << c.name;
        EXPECT_TRUE(names.gVarNamesF.Get(0, 13).isEmpty()) << c.name;
    }
    // The number field's leading number, taken as a whole number (halves to even).
    names.Clear();
    // "2.5 A" becomes 2 and "3.5 B" becomes 4, ties to even. " 0007C" is read as number 7 with the
    // name C.
    ASSERT_FALSE(Read({"2.5 A", "3.5 B", " 0007C"}, 4));
    EXPECT_EQ(names.gVarNamesF.Get(0, 2), QStringLiteral("A"));
    EXPECT_EQ(names.gVarNamesF.Get(0, 4), QStringLiteral("B"));
    EXPECT_EQ(names.gVarNamesF.Get(0, 7), QStringLiteral("C"));
}

TEST_F(NameItemsTest, BytesFromFilesAreKeptAsLatin1WithoutControls)
{
    // The NUL and the other control bytes are dropped, byte E9 is kept as its Latin-1 character,
    // and blanks around a control stay.
    const QByteArray bytes("012PU\0MP\xE9\r\n013\x01\x02X\r\n014 A \x01 \r\n", 29);
    ASSERT_FALSE(names.ReadNameItems(bytes, 0, 3));
    EXPECT_EQ(names.gVarNamesF.Get(0, 12), QString::fromLatin1("PUMP\xE9"));
    EXPECT_EQ(names.gVarNamesF.Get(0, 13), QStringLiteral("X"));
    EXPECT_EQ(names.gVarNamesF.Get(0, 14), QStringLiteral(" A  "));
}

// Loading a program's two files, with the boxes the user sees.
class LoadNameFilesTest : public ::testing::Test {
protected:
    // Both paths are passed in lower case, while the tests write the files in other cases.
    VarNames::LoadOutcome Load(int board = 49)
    {
        return names.LoadNameFiles(install.PathOf(QStringLiteral("p/prog.nam")), install.PathOf(QStringLiteral("p/prog.doc")),
                                   board, boxes);
    }

    TempInstall install;
    ScriptedBoxes boxes;
    VarNames names;
};

// The description file starts outside bit mode although the NicName file ended in it, so FEEDER
// names B41 itself, not a bit of B40.
TEST_F(LoadNameFilesTest, ReadsBothFilesWhateverTheirCaseAndStartsEachOutsideBitMode)
{
    install.Write(QStringLiteral("p/PROG.NAM"), Lines({"&", "040MIXER", "/", "3DOOR"}));  // ends in bit mode
    install.Write(QStringLiteral("p/Prog.Doc"), Lines({"&", "041FEEDER"}));
    names.gVarNamesX.Set(0, 1, 0, QStringLiteral("stale"));
    const VarNames::LoadOutcome outcome = Load();
    EXPECT_EQ(outcome.nicNames, VarNames::FileState::Read);
    EXPECT_EQ(outcome.descriptions, VarNames::FileState::Read);
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(names.Nicname(QStringLiteral("B40.3"), true, false), QStringLiteral("DOOR"));
    EXPECT_EQ(names.Nicname(QStringLiteral("B41"), false, true), QStringLiteral("FEEDER"));
    EXPECT_EQ(names.Nicname(QStringLiteral("B40.4"), false, true), QString());
    EXPECT_EQ(names.gVarNamesX.Get(0, 1), QString());  // each load empties the tables first
}

// Each missing file gets one information box, answered from the queue, and its state is Missing.
// The other file still loads.
TEST_F(LoadNameFilesTest, MissingFilesAreAnnouncedAndSkipped)
{
    install.Write(QStringLiteral("p/prog.doc"), Lines({"012DESC"}));
    boxes.Answer(BoxAnswer::Ok);
    VarNames::LoadOutcome outcome = Load();
    EXPECT_EQ(outcome.nicNames, VarNames::FileState::Missing);
    EXPECT_EQ(outcome.descriptions, VarNames::FileState::Read);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("File Error"));
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Unable to Open NicName File,\r\nFile Does Not Exist."));
    EXPECT_EQ(boxes.Last().icon, BoxIcon::Information);
    EXPECT_EQ(names.Nicname(QStringLiteral("F12"), false, true), QStringLiteral("DESC"));

    boxes.Clear();
    QFile::remove(install.PathOf(QStringLiteral("p/prog.doc")));
    boxes.Answer(BoxAnswer::Ok);
    boxes.Answer(BoxAnswer::Ok);
    outcome = Load();
    EXPECT_EQ(outcome.descriptions, VarNames::FileState::Missing);
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Unable to Open Descriptions File,\r\nFile Does Not Exist."));
}

// A bad NicName item shows one critical box with the error number and text. The names stored
// before the bad item stay, and the description file is left NotRead.
TEST_F(LoadNameFilesTest, AnErrorInTheNicNameFileEndsTheLoad)
{
    install.Write(QStringLiteral("p/prog.nam"), Lines({"012KEPT", "AB", "013LOST"}));
    install.Write(QStringLiteral("p/prog.doc"), Lines({"012DESC"}));
    boxes.Answer(BoxAnswer::Ok);
    const VarNames::LoadOutcome outcome = Load();
    EXPECT_EQ(outcome.nicNames, VarNames::FileState::Read);
    EXPECT_EQ(outcome.descriptions, VarNames::FileState::NotRead);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Load NicNames & Descriptions"));
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Error Number = 5\r\n\r\nInvalid procedure call or argument"));
    EXPECT_EQ(boxes.Last().icon, BoxIcon::Critical);
    EXPECT_EQ(names.Nicname(QStringLiteral("F12"), true, false), QStringLiteral("KEPT"));
    EXPECT_EQ(names.Nicname(QStringLiteral("F13"), true, false), QString());
    EXPECT_EQ(names.Nicname(QStringLiteral("F12"), false, true), QString());
}

}  // namespace
