// The PLS timing window's tables: layout in twips, docking, channel-count limits, the number rule
// of its boxes and the overlap rule of setpoint windows.
#include "pls/plslimits.h"
#include "pls/timinglayout.h"
#include "pls/timingmodel.h"
#include "pls/timingnumber.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>

namespace {

TEST(TimingLayoutTest, FramesStandWhereTheWindowPutsThem)
{
    // Frames are indexed by position, and each has a caption and a rectangle in twips. Frames 0
    // and 5 share a caption and a top-left corner but differ in height. Frame 2 is listed with
    // zero height, and the next test skips the bottom-edge check for any frame with zero height.
    const auto& f = TimingLayout::Frames();
    const std::map<int, std::pair<QString, QRect>> expected = {
        {0, {QStringLiteral("PLS Configuration"), QRect(120, 660, 3495, 2415)}},
        {1, {QStringLiteral("Speed Compensation"), QRect(120, 3240, 3495, 3315)}},
        {2, {QStringLiteral("Timing Setpoints"), QRect(3780, 120, 3675, 0)}},
        {3, {QStringLiteral("Resolver Offset"), QRect(7620, 120, 3315, 1275)}},
        {4, {QStringLiteral("PLS Channel"), QRect(7620, 1560, 3315, 1275)}},
        {5, {QStringLiteral("PLS Configuration"), QRect(120, 660, 3495, 1995)}},
        {6, {QStringLiteral("CH00 Brake Wear Comp."), QRect(120, 2820, 3495, 3075)}},
        {7, {QStringLiteral("CH17 Speed Window"), QRect(120, 6060, 3495, 1515)}},
        {8, {QStringLiteral("Channel Setpoint"), QRect(7620, 3000, 3315, 2355)}},
    };
    // The index is streamed into every expectation, so a failure names the frame that moved.
    for (const auto& [i, frame] : expected) {
        EXPECT_EQ(f[static_cast<std::size_t>(i)].caption, frame.first) << i;
        EXPECT_EQ(f[static_cast<std::size_t>(i)].place, frame.second) << i;
    }
    // ResetTop depends on its flag: true puts the reset row at 6840 and false at 7860. The stored
    // top of cmdResetPLSConfig matches the false value.
    EXPECT_EQ(TimingLayout::ResetTop(true), 6840);
    EXPECT_EQ(TimingLayout::ResetTop(false), 7860);
    // The result of Find is dereferenced without a check, so each name used here must exist, or
    // the test crashes instead of failing.
    EXPECT_EQ(TimingLayout::Find(QStringLiteral("cmdResetPLSConfig"))->place.topLeft(), QPoint(1080, 7860));
    EXPECT_EQ(TimingLayout::Find(QStringLiteral("lblSetpointRecall"))->place.topLeft(), QPoint(7620, 5520));
    EXPECT_EQ(TimingLayout::Find(QStringLiteral("fgPLSChannels"))->place, QRect(180, 240, 3315, 0));
}

// Every control lies inside its frame, and no two controls of a frame cover each other.
TEST(TimingLayoutTest, ControlsFitTheirFramesWithoutOverlapping)
{
    const auto& frames = TimingLayout::Frames();
    const auto& controls = TimingLayout::Controls();
    for (const auto& control : controls) {
        // This builds a label such as "txtTmg(3)" so that a failure message names both the control
        // and its index.
        const QString name = control.name + QStringLiteral("(%1)").arg(control.index);
        // Controls placed on the window itself have no frame to fit inside, so they are left out
        // of the bounds checks.
        if (control.frame == TimingLayout::kWindowLevel)
            continue;
        // Control places are relative to their frame. Only the frame's width and height are used,
        // never its position in the window.
        const QRect frame = frames[static_cast<std::size_t>(control.frame)].place;
        EXPECT_GE(control.place.left(), 0) << name.toStdString();
        // The left edge may touch the frame at 0, but the top edge must lie strictly below the
        // frame's top.
        EXPECT_GT(control.place.top(), 0) << name.toStdString();
        EXPECT_LE(control.place.left() + control.place.width(), frame.width()) << name.toStdString();
        // A zero-height frame gets no bottom check, because any control with height would exceed
        // it.
        if (frame.height() > 0) {
            EXPECT_LE(control.place.top() + control.place.height(), frame.height()) << name.toStdString();
        }
    }
    // Each unordered pair is visited once, since b starts after a. Pairs in different frames are
    // skipped, and so is any pair in which a control has zero height.
    for (qsizetype a = 0; a < controls.size(); ++a) {
        for (qsizetype b = a + 1; b < controls.size(); ++b) {
            if (controls[a].frame != controls[b].frame || controls[a].place.height() == 0 || controls[b].place.height() == 0)
                continue;
            // The two configuration families share the window's left side; they are never shown together.
            EXPECT_FALSE(controls[a].place.intersects(controls[b].place))
                << controls[a].name.toStdString() << controls[a].index << " " << controls[b].name.toStdString()
                << controls[b].index;
        }
    }
    // Every configuration and channel box has its up-down, and every configuration box its label.
    for (int i = 0; i < TimingLayout::kCfgBoxes; ++i) {
        // Find with an index yields something testable as a boolean, so a missing box fails here
        // without any dereference.
        for (const char* name : {"txtPLS_CFG", "updPLS_CFG", "lblPLS_CFG"})
            EXPECT_TRUE(TimingLayout::Find(QString::fromLatin1(name), i)) << name << i;
    }
    for (int i = 0; i < TimingLayout::kTmgBoxes; ++i) {
        for (const char* name : {"txtTmg", "updTmg"})
            EXPECT_TRUE(TimingLayout::Find(QString::fromLatin1(name), i)) << name << i;
    }
}

TEST(TimingLayoutTest, CaptionsRangesAndPanels)
{
    EXPECT_EQ(TimingLayout::Caption(), QStringLiteral("PLS Timing"));
    EXPECT_EQ(TimingLayout::Find(QStringLiteral("lblPLS_CFG"), 11)->caption,
              QStringLiteral("Remote Display Strobe Preset (2.5msec TB):"));
    EXPECT_EQ(TimingLayout::Find(QStringLiteral("lblPLS_CFG"), 9)->caption, QStringLiteral("CH07 (0-255 msec):"));
    // Box 16 has an empty label caption even though it has a range and a field name.
    EXPECT_TRUE(TimingLayout::Find(QStringLiteral("lblPLS_CFG"), 16)->caption.isEmpty());
    EXPECT_EQ(TimingLayout::Find(QStringLiteral("lblBWComp"), 1)->caption, QStringLiteral("OFF"));
    EXPECT_EQ(TimingLayout::Find(QStringLiteral("lblTmg"), 3)->caption, QStringLiteral("SETPOINT"));
    EXPECT_EQ(TimingLayout::Find(QStringLiteral("lblTargetBoard"))->caption, QStringLiteral("&Target Board:"));
    EXPECT_EQ(TimingLayout::Find(QStringLiteral("cmdAdjustSetpoint"))->caption, QStringLiteral("Ad&just Setpoint"));
    EXPECT_EQ(TimingLayout::Find(QStringLiteral("optPlsChan"), 3)->caption, QStringLiteral("64 Channels"));

    // This samples the configuration box limits by index. Box 0 spans 2 to 4096, the same range as
    // the largest scale factor PLSLimits allows.
    const std::map<int, std::pair<int, int>> cfg = {{0, {2, 4096}}, {1, {0, 7}}, {9, {0, 255}}, {10, {2, 512}},
                                                     {11, {1, 255}}, {14, {0, 254}}, {16, {0, 511}}, {18, {0, 5999}}};
    for (const auto& [i, range] : cfg) {
        EXPECT_EQ(TimingLayout::CfgRange(i).minimum, range.first) << i;
        EXPECT_EQ(TimingLayout::CfgRange(i).maximum, range.second) << i;
    }
    EXPECT_EQ(TimingLayout::CfgField(16), QStringLiteral("CompWinOff"));
    EXPECT_EQ(TimingLayout::TmgRange(0).maximum, 359);
    // 77 equals the channelBoxMax of the 64-channel option in PLSLimits.
    EXPECT_EQ(TimingLayout::TmgRange(1).maximum, 77);
    EXPECT_EQ(TimingLayout::TmgRange(5).maximum, 2048);

    const QStringList texts = {"RPM:", "Position:", "Offset:", "Scale:"};
    const QStringList tips = {"Resolver RPM:", "Machine Position", "Resolver Offset", "PLS Scale Factor"};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(TimingLayout::Panels()[static_cast<std::size_t>(k)].text, texts[k]);
        EXPECT_EQ(TimingLayout::Panels()[static_cast<std::size_t>(k)].toolTip, tips[k]);
    }
    // The three widths all leave a fraction below one half, so these cases cannot tell truncation
    // from rounding.
    EXPECT_EQ(TimingLayout::GridColumnWidth(3315), 1038);  // (3315 - 200) / 3 = 1038.33
    EXPECT_EQ(TimingLayout::GridColumnWidth(3257), 1019);  // 1019.0
    EXPECT_EQ(TimingLayout::GridColumnWidth(3207), 1002);  // 1002.33
}

// browserRight and the client size describe the space beside the browser. width and height are the
// timing window's current size. expected holds the whole Dock result.
struct DockCase {
    const char* name;
    int browserRight, clientWidth, clientHeight, width, height;
    TimingLayout::Dock expected;
};

class TimingDockTest : public ::testing::TestWithParam<DockCase> {};

TEST_P(TimingDockTest, DocksRightOfTheBrowser)
{
    const DockCase& c = GetParam();
    // Every expected value fits left = browserRight, width = clientWidth - browserRight, height =
    // clientHeight, frame2Height = height - 1000 and gridHeight = frame2Height - 435, each kept at
    // least 0. For example, "Fills" gives width 15000 - 3000 = 12000, then 8000 and 7565. When the
    // client is narrower than browserRight, or absent, the window keeps its own width, and without
    // a client also its own height.
    const TimingLayout::Dock d = TimingLayout::DockBeside(c.browserRight, c.clientWidth, c.clientHeight, c.width, c.height);
    EXPECT_EQ(d.left, c.expected.left);
    EXPECT_EQ(d.top, c.expected.top);
    EXPECT_EQ(d.width, c.expected.width);
    EXPECT_EQ(d.height, c.expected.height);
    EXPECT_EQ(d.frame2Height, c.expected.frame2Height);
    EXPECT_EQ(d.gridHeight, c.expected.gridHeight);
}

// The name lambda labels each instance by its case, for example
// Cases/TimingDockTest.DocksRightOfTheBrowser/Fills.
INSTANTIATE_TEST_SUITE_P(Cases, TimingDockTest,
                         ::testing::Values(DockCase{"Fills", 3000, 15000, 9000, 1, 1, {3000, 0, 12000, 9000, 8000, 7565}},
                                           DockCase{"NarrowMainKeepsWidth", 3000, 2500, 9000, 11000, 8000,
                                                    {3000, 0, 11000, 9000, 8000, 7565}},
                                           DockCase{"Height1500", 3000, 15000, 1500, 1, 1, {3000, 0, 12000, 1500, 500, 65}},
                                           DockCase{"LowWindowNoNegativeHeights", 3000, 15000, 800, 1, 1,
                                                    {3000, 0, 12000, 800, 0, 0}},
                                           DockCase{"NoClientKeepsSize", 0, 0, 0, 9000, 7000, {0, 0, 9000, 7000, 6000, 5565}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PLSLimitsTest, ChannelOptionsAndTheirLimits)
{
    // As the channel count doubles, scaleMax roughly halves. Option4096For maps a count back to
    // its index, and a count not in the table, such as 200, falls back to option 0.
    const int channels[] = {8, 16, 32, 64};
    const int boxMax[] = {7, 17, 37, 77};
    const int scaleMax[] = {4096, 2047, 1023, 511};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(PLSLimits::Option4096(k).channels, channels[k]);
        EXPECT_EQ(PLSLimits::Option4096(k).channelBoxMax, boxMax[k]);
        EXPECT_EQ(PLSLimits::Option4096(k).scaleMax, scaleMax[k]);
        EXPECT_EQ(PLSLimits::Option4096For(channels[k]), k);
    }
    EXPECT_EQ(PLSLimits::Option4096For(200), 0);
    // Option512 indexes its own table: its option 0 has the 16-channel box maximum and its option
    // 1 has 32 channels.
    EXPECT_EQ(PLSLimits::Option512(0).channelBoxMax, 17);
    EXPECT_EQ(PLSLimits::Option512(1).channels, 32);
    EXPECT_EQ(PLSLimits::Option512(1).channelBoxMax, 37);
}

TEST(PLSLimitsTest, ProgramMaximumByChannelsAndScaleBand)
{
    // Scale factors at the bottom and top of each band.
    const int scales[] = {2, 511, 512, 1023, 1024, 2047, 2048, 4096};
    // Each row gives the highest program number for a channel count. The bands are 2 to 511, 512
    // to 1023, 1024 to 2047 and 2048 to 4096. For example, 8 channels at scale 511 gives program
    // 7, so 8 programs.
    const std::map<int, std::array<int, 8>> expected = {
        {8, {7, 7, 3, 3, 1, 1, 0, 0}},
        {16, {3, 3, 1, 1, 0, 0, 0, 0}},
        {32, {1, 1, 0, 0, 0, 0, 0, 0}},
        {64, {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& [ch, row] : expected) {
        for (int s = 0; s < 8; ++s)
            EXPECT_EQ(PLSLimits::ProgramMax(ch, scales[s]), row[static_cast<std::size_t>(s)]) << ch << " " << scales[s];
    }
    // In every band a channel count can reach, channels x programs x the band's top is 32768.
    for (int k = 0; k < PLSLimits::kOptions4096; ++k) {
        const PLSLimits::ChannelOption option = PLSLimits::Option4096(k);
        for (int top : {512, 1024, 2048, 4096}) {
            // Bands above an option's scaleMax + 1 are skipped. For example, 16 channels with
            // scaleMax 2047 never reaches the 4096 band.
            if (top > option.scaleMax + 1)
                continue;
            const int programs = PLSLimits::ProgramMax(option.channels, top - 1) + 1;
            // Worked example: 8 channels at top 512 have 8 programs, and 8 × 8 × 512 = 32768. 16
            // channels at top 2048 have 1 program, and 16 × 1 × 2048 = 32768.
            EXPECT_EQ(option.channels * programs * top, 32768) << option.channels << " " << top;
        }
    }
}

TEST(PLSLimitsTest, OptionsAScaleFactorAllows)
{
    // Every row matches the rule scale ≤ Option4096(k).scaleMax. For example, 512 excludes option
    // 3, whose maximum is 511.
    const std::map<int, std::array<bool, 4>> allowed = {
        {511, {true, true, true, true}},
        {512, {true, true, true, false}},
        {1023, {true, true, true, false}},
        {1024, {true, true, false, false}},
        {2047, {true, true, false, false}},
        {2048, {true, false, false, false}},
    };
    for (const auto& [scale, row] : allowed) {
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(PLSLimits::OptionAllowed(k, scale), row[static_cast<std::size_t>(k)]) << scale << " " << k;
    }
}

struct NumberCase {
    const char* text;
    bool isNumber;
    // An empty optional means the text's value does not fit a qint16, as with 40000 and 1e10.
    std::optional<qint16> value;
};

TEST(TimingNumberTest, WhatATypedTextIsWorth)
{
    // IsNumber and Value can disagree. Value keeps the digits of "12abc" and " 1 2 " while
    // IsNumber rejects both, and non-numeric text with no digits gives 0. Halves go to the even
    // neighbour: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2 and .5 gives 0.
    const NumberCase cases[] = {
        {"12abc", false, 12}, {"2.5", true, 2},       {"3.5", true, 4},    {" 1 2 ", false, 12},
        {"1e3", true, 1000},  {"40000", true, std::nullopt}, {"", false, 0}, {"-", false, 0},
        {" 7 ", true, 7},     {"+5", true, 5},        {"-2.5", true, -2},  {"1e10", true, std::nullopt},
        {"---", false, 0},    {".5", true, 0},        {"007", true, 7},
    };
    for (const NumberCase& c : cases) {
        EXPECT_EQ(TimingNumber::IsNumber(QString::fromLatin1(c.text)), c.isNumber) << c.text;
        EXPECT_EQ(TimingNumber::Value(QString::fromLatin1(c.text)), c.value) << c.text;
    }
    // Accepted rounds first and then checks the range. 4096.4 becomes 4096 and is inside the
    // range, while 4096.6 becomes 4097 and is rejected. 1.5 rounds to 2 and just meets the
    // minimum. "12abc" is rejected although Value gives 12. 40000 is rejected even within 0 to
    // 65535, because its Value is empty.
    EXPECT_EQ(TimingNumber::Accepted(QStringLiteral("4096.4"), 2, 4096), 4096);
    EXPECT_EQ(TimingNumber::Accepted(QStringLiteral("4096.6"), 2, 4096), std::nullopt);
    EXPECT_EQ(TimingNumber::Accepted(QStringLiteral("1.5"), 2, 4096), 2);
    EXPECT_EQ(TimingNumber::Accepted(QStringLiteral("12abc"), 0, 100), std::nullopt);
    EXPECT_EQ(TimingNumber::Accepted(QStringLiteral("40000"), 0, 65535), std::nullopt);
}

struct OverlapCase {
    // eOn and eOff bound the existing window, and newOn and newOff bound the proposed one.
    int eOn, eOff, newOn, newOff;
    bool overlaps;
};

TEST(SetpointOverlapsTest, OnlyTheNewWindowsEndsAreTested)
{
    // When eOn > eOff, the existing window wraps past the cycle's end and covers eOn up to scale -
    // 1 together with 0 to eOff. Equal ends make the existing window empty.
    const OverlapCase cases[] = {
        {100, 200, 150, 250, true},   // ON inside
        {100, 200, 50, 150, true},    // OFF inside
        {100, 200, 50, 80, false},
        {100, 200, 50, 250, false},   // encloses the existing window: accepted
        {100, 200, 100, 100, true},   // the ends count
        {100, 200, 200, 220, true},
        {300, 50, 340, 355, true},    // across the cycle's end: ON in 300 to 359
        {300, 50, 20, 40, true},      // in 0 to 50
        {300, 50, 60, 100, false},
        {300, 50, 360, 370, false},   // at and past the scale factor: outside 300 to 359
        {300, 50, 299, 51, false},
        {0, 0, 0, 10, false},         // an empty pair overlaps nothing
        {50, 50, 40, 60, false},
    };
    // Every case uses a scale factor of 360, so a new end of 360 or more falls outside the wrapped
    // span from 300 to 359.
    for (const OverlapCase& c : cases)
        EXPECT_EQ(TimingModel::SetpointOverlaps(c.eOn, c.eOff, c.newOn, c.newOff, 360), c.overlaps)
            << c.eOn << "-" << c.eOff << " new " << c.newOn << "-" << c.newOff;
}

}  // namespace
