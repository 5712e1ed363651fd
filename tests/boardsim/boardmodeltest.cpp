/*
 * Tests how BoardModel loads a memory image and handles addresses. The fixture writes a patterned
 * file into a scratch directory, loads it, and checks Peek at the image's edges. An image one byte
 * over kMemorySize, or a missing file, must fail with a message and write nothing. Poke outside
 * memory must neither wrap nor land anywhere.
 */
#include "tools/boardsim/boardmodel.h"

#include "tests/boardsim/scratchdir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

namespace boardsim {
namespace {

class BoardModelImage : public ::testing::Test {
protected:
    // Writes an image whose byte i is (i * 7 + 1) mod 256, so offsets are told apart.
    std::string WriteImage(std::size_t size)
    {
        const std::string path = dir.Path("image.bin");
        std::ofstream out(path, std::ios::binary);
        for (std::size_t i = 0; i < size; ++i)
            out.put(static_cast<char>((i * 7 + 1) & 0xFF));
        return path;
    }

    ScratchDir dir;
    BoardModel model;
};

TEST_F(BoardModelImage, ShortImageFillsFromZeroAndLeavesTheRest)
{
    // Set before the load, so the check on Peek(100) shows that bytes past a short image keep
    // their value and are not zeroed.
    model.Poke(100, 0xEE);
    std::string error;
    ASSERT_TRUE(model.LoadImage(WriteImage(100), &error)) << error;
    EXPECT_EQ(model.Peek(0), 1);
    EXPECT_EQ(model.Peek(99), (99 * 7 + 1) & 0xFF);
    EXPECT_EQ(model.Peek(100), 0xEE);
}

TEST_F(BoardModelImage, FullSizeImageFillsAllMemory)
{
    std::string error;
    ASSERT_TRUE(model.LoadImage(WriteImage(kMemorySize), &error)) << error;
    EXPECT_EQ(model.Peek(kMemorySize - 1), ((kMemorySize - 1) * 7 + 1) & 0xFF);
}

TEST_F(BoardModelImage, OversizedImageRefusedAndMemoryUntouched)
{
    std::string error;
    EXPECT_FALSE(model.LoadImage(WriteImage(kMemorySize + 1), &error));
    EXPECT_FALSE(error.empty());
    // A partial load would have left 1 here, because the pattern's byte 0 is 1.
    EXPECT_EQ(model.Peek(0), 0);
}

TEST_F(BoardModelImage, MissingFileIsAnError)
{
    std::string error;
    EXPECT_FALSE(model.LoadImage(dir.Path("absent.bin"), &error));
    EXPECT_FALSE(error.empty());
}

TEST(BoardModel, OutOfRangeAddressesDoNotWrap)
{
    BoardModel model;
    model.Poke(kMemorySize, 0x11);
    // If -1 wrapped it would reach kMemorySize - 1, which the next checks expect to still be 0.
    model.Poke(-1, 0x22);
    EXPECT_EQ(model.Peek(0), 0);
    EXPECT_EQ(model.Peek(kMemorySize - 1), 0);
    EXPECT_EQ(model.Peek(kMemorySize), 0);
}

}  // namespace
}  // namespace boardsim
