// The configuration block sent to the board and the one read back from it.
#include "pls/plsconfigarray.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

// Checks how a PLSRecord is packed into the integer array sent to the board and unpacked from the
// array read back, chosen by board code. In the build test only code 69 yields the
// program-and-compensation layout, while codes 62, 55, 68 and 49 yield the threshold-and-window
// layout. In the decode tests codes 69, 68 and 49 read the program layout. Decoding reads fields
// in array order and clamps or raises some values, so an overflow leaves earlier fields set and
// later ones untouched.
TEST(PLSConfigArray, BuildByLayout)
{
    PLSRecord r;
    r.NumChannels = 16;
    r.PLSProgram = 3;
    r.SpeedComp = {1, 2, 3, 4, 5, 6, 7, 8};
    r.CfgEnables = 3;
    r.StrobePreset = 12;
    r.StopLocation = 300;
    r.StopError = 5;
    r.SignalWidth = 20;
    r.CompWinOn = 50;
    r.CompWinOff = 300;
    r.LowSpeedThreshold = 100;
    r.HighSpeedThreshold = 2500;

    // The program goes in slot 0, compensation 1 to 4 in slots 1 to 4, 5 to 8 in slots 6 to 9, and
    // the channel count in slot 18; the other slots of the 24 stay zero.
    EXPECT_EQ(PLSConfigArray::BuildPLSConfigArray(r, 69),
              (QList<int>{3, 1, 2, 3, 4, 0, 5, 6, 7, 8, 0, 0, 0, 0, 0, 0, 0, 0, 16, 0, 0, 0, 0, 0}));
    // Words go low byte first: stop location 300 is 44 + 1 * 256 and high threshold 2500 is 196 +
    // 9 * 256. Slot 18 again holds the channel count.
    const QList<int> a512 = {3, 12, 44, 1, 5, 20, 50, 0, 44, 1, 50, 0, 44, 1, 100, 0, 196, 9, 16, 0, 0, 0, 0, 0};
    for (int code : {62, 55, 68, 49})
        EXPECT_EQ(PLSConfigArray::BuildPLSConfigArray(r, code), a512) << code;
}

TEST(PLSConfigArray, Decode512RaisesTheChannelsOfCode64Only)
{
    QList<int> c(19, 0);
    c[0] = 100;  // low speed threshold
    c[2] = 196;  // high speed threshold 2500
    c[3] = 9;
    c[4] = 3;
    c[6] = 44;  // stop location 300
    c[7] = 1;
    c[8] = 5;
    c[9] = 20;
    c[10] = 50;
    c[12] = 44;
    c[13] = 1;
    c[14] = 99;  // c14 to c17 are not used
    c[18] = 12;
    const struct {
        int code;
        int c5;
        qint16 channels;
    } cases[] = {{62, 32, 16}, {64, 32, 32}, {64, 8, 16}, {55, 0, 16}, {67, 64, 16}};
    for (const auto& k : cases) {
        c[5] = k.c5;
        PLSRecord r;
        EXPECT_FALSE(PLSConfigArray::Decode(c, k.code, r));
        EXPECT_EQ(r.NumChannels, k.channels) << k.code << " " << k.c5;
        EXPECT_EQ(r.LowSpeedThreshold, 100);
        EXPECT_EQ(r.HighSpeedThreshold, 2500);
        EXPECT_EQ(r.CfgEnables, 3);
        EXPECT_EQ(r.StopLocation, 300);
        EXPECT_EQ(r.StopError, 5);
        EXPECT_EQ(r.SignalWidth, 20);
        EXPECT_EQ(r.CompWinOn, 50);
        EXPECT_EQ(r.CompWinOff, 300);
        EXPECT_EQ(r.StrobePreset, 12);
        EXPECT_EQ(r.PLSProgram, 0);
    }
}

TEST(PLSConfigArray, Decode4096RaisesChannelsAndCapsProgramAndCompensation)
{
    QList<int> c(19, 0);
    std::iota(c.begin() + 2, c.begin() + 10, 250);  // compensation 250 to 257
    const struct {
        int c0;
        int c1;
        int c2;
        qint16 channels;
        qint16 program;
        qint16 comp0;
    } cases[] = {{4, 9, 300, 8, 7, 255}, {64, 3, 10, 64, 3, 10}, {200, 7, 255, 200, 7, 255}};
    for (int code : {69, 68, 49}) {
        for (const auto& k : cases) {
            c[0] = k.c0;
            c[1] = k.c1;
            c[2] = k.c2;
            PLSRecord r;
            EXPECT_FALSE(PLSConfigArray::Decode(c, code, r));
            EXPECT_EQ(r.NumChannels, k.channels) << code;
            EXPECT_EQ(r.PLSProgram, k.program) << code;
            EXPECT_EQ(r.SpeedComp, (std::array<qint16, 8>{k.comp0, 251, 252, 253, 254, 255, 255, 255})) << code;
            EXPECT_EQ(r.CfgEnables, 0);
        }
    }
}

TEST(PLSConfigArray, AWordBeyond16BitsIsAnOverflow)
{
    QList<int> c(19, 0);
    c[0] = 200;
    // 255 * 256 = 65280 does not fit the qint16 field, which gives error 6.
    c[7] = 255;  // stop location 65280
    c[4] = 3;
    PLSRecord r;
    const std::optional<PLSError> error = PLSConfigArray::Decode(c, 62, r);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->number, 6);
    EXPECT_EQ(r.LowSpeedThreshold, 200);  // the fields before it are set
    EXPECT_EQ(r.CfgEnables, 3);
    // Decoding stops at the overflowing word, so the stop location stays 0.
    EXPECT_EQ(r.StopLocation, 0);
    // A short array reads as zeros.
    EXPECT_FALSE(PLSConfigArray::Decode({}, 69, r));
    // The zero channel count is raised to 8, as with slot 0 = 4 above.
    EXPECT_EQ(r.NumChannels, 8);
}

}  // namespace
