/*
 * Holds the PLS timing window's fixed layout in tables built once: the nine frames, the controls
 * BuildControls lists window-level first and then frame by frame, and parallel per-box arrays of
 * captions, ranges and record fields indexed by box number. The box accessors clamp a box number
 * into their table, and Find looks a control up by name and index. The docking functions derive
 * the window's place, and the heights of frame 2 and its grid, from the main window's client area.
 */
#include "pls/timinglayout.h"

#include <algorithm>
#include <cmath>

namespace {

// Frame2Height subtracts this from the window's height: a window 8000 tall gives a frame 2 of 7000
// and, less kGridBelowFrame, a grid of 6565.
constexpr int kFrame2BelowWindow = 1000;  // frame 2 is this much shorter than the window
constexpr int kGridBelowFrame = 435;      // the grid is this much shorter than frame 2
// GridColumnWidth divides what is left of the grid's width after this margin among its three
// columns.
constexpr int kGridColumnMargin = 200;

// Rows of caption label, box and up-down in the configuration frames.
// Captions as wide as the frames allow: the screen's font is wider than the design's.
constexpr int kLabelLeft = 150;
// On rows built by AddCfgRow, the label runs from 150 to 2580 and ends before the box at 2610. The
// box runs to 3180 and its up-down to 3435, inside the 3495-wide configuration frames.
constexpr int kLabelWidth = 2430;
constexpr int kBoxLeft = 2610;
constexpr int kBoxWidth = 570;
constexpr int kUpDownWidth = 255;
constexpr int kRowHeight = 315;
constexpr int kLabelHeight = 255;
constexpr int kLabelDrop = 45;  // a caption's top below its box's top

using Control = TimingLayout::Control;

// Indexed by configuration box: 0 to 9 belong to frames 0 and 1 of the 4096 family, and 10 to 18
// to frames 5, 6 and 7 of the 512 family.
const QString kCfgCaptions[TimingLayout::kCfgBoxes] = {
    QStringLiteral("Scale Factor (2-4096):"),
    QStringLiteral("PLS Program (0-7):"),
    QStringLiteral("CH00 (0-255 msec):"),
    QStringLiteral("CH01 (0-255 msec):"),
    QStringLiteral("CH02 (0-255 msec):"),
    QStringLiteral("CH03 (0-255 msec):"),
    QStringLiteral("CH04 (0-255 msec):"),
    QStringLiteral("CH05 (0-255 msec):"),
    QStringLiteral("CH06 (0-255 msec):"),
    QStringLiteral("CH07 (0-255 msec):"),
    QStringLiteral("Scale Factor (2-512):"),
    QStringLiteral("Remote Display Strobe Preset (2.5msec TB):"),
    QStringLiteral("Desired Stop Location:"),
    QStringLiteral("Allowed Stopping Error +-:"),
    QStringLiteral("Timing Signal Width:"),
    QStringLiteral("Compensation Enable Window:"),
    QString(),  // box 16 has the "OFF" label above it instead
    QStringLiteral("Low Speed Threshold:"),
    QStringLiteral("High Speed Threshold:"),
};

// Uses the same indexing as kCfgCaptions; boxes 15 and 16, under the ON and OFF labels of the
// compensation window, share 0 to 511.
constexpr TimingLayout::Range kCfgRanges[TimingLayout::kCfgBoxes] = {
    {2, 4096}, {0, 7}, {0, 255}, {0, 255}, {0, 255}, {0, 255}, {0, 255}, {0, 255}, {0, 255}, {0, 255},
    {2, 512}, {1, 255}, {0, 511}, {0, 255}, {0, 254}, {0, 511}, {0, 511}, {0, 5999}, {0, 5999},
};

// Timing box 0 is frame 3's offset box and box 1 is frame 4's channel box; boxes 2 to 5 are frame
// 8's ON, OFF, START and SETPOINT boxes.
constexpr TimingLayout::Range kTmgRanges[TimingLayout::kTmgBoxes] = {
    {0, 359}, {0, 77}, {0, 4095}, {0, 4095}, {0, 4095}, {0, 2048},
};

// Names the PLSRecord field each configuration box edits. Boxes 0 and 10 both edit ScaleFactor,
// one per family, and boxes 15 and 16 edit the two ends of the compensation window.
const QString kCfgFields[TimingLayout::kCfgBoxes] = {
    QStringLiteral("ScaleFactor"),   QStringLiteral("PLSProgram"),   QStringLiteral("SpeedComp(0)"),
    QStringLiteral("SpeedComp(1)"),  QStringLiteral("SpeedComp(2)"), QStringLiteral("SpeedComp(3)"),
    QStringLiteral("SpeedComp(4)"),  QStringLiteral("SpeedComp(5)"), QStringLiteral("SpeedComp(6)"),
    QStringLiteral("SpeedComp(7)"),  QStringLiteral("ScaleFactor"),  QStringLiteral("StrobePreset"),
    QStringLiteral("StopLocation"),  QStringLiteral("StopError"),    QStringLiteral("SignalWidth"),
    QStringLiteral("CompWinOn"),     QStringLiteral("CompWinOff"),   QStringLiteral("LowSpeedThreshold"),
    QStringLiteral("HighSpeedThreshold"),
};

// A caption label, its box and the box's up-down on one row of a configuration frame.
void AddCfgRow(QList<Control>& list, int i, int frame, int top, int labelHeight = kLabelHeight)
{
    // Appends the label, the box and the up-down in that order. All three share the row's top
    // except the caption, which sits kLabelDrop lower.
    list.append({QStringLiteral("lblPLS_CFG"), i, frame, QRect(kLabelLeft, top + kLabelDrop, kLabelWidth, labelHeight),
                 kCfgCaptions[i]});
    list.append({QStringLiteral("txtPLS_CFG"), i, frame, QRect(kBoxLeft, top, kBoxWidth, kRowHeight), QString()});
    list.append({QStringLiteral("updPLS_CFG"), i, frame, QRect(kBoxLeft + kBoxWidth, top, kUpDownWidth, kRowHeight),
                 QString()});
}

QList<Control> BuildControls()
{
    // No name and index pair repeats in this list, so Find's first match is the only one. Single
    // controls use index -1, and window-level ones use frame kWindowLevel.
    QList<Control> c;
    const int w = TimingLayout::kWindowLevel;
    c.append({QStringLiteral("lblTargetBoard"), -1, w, QRect(120, 240, 1215, 255), QStringLiteral("&Target Board:")});
    c.append({QStringLiteral("cboTargetBoard"), -1, w, QRect(1380, 180, 1935, 315), QString()});
    c.append({QStringLiteral("cmdDefault"), -1, w, QRect(3360, 180, 255, 315), QStringLiteral("-")});
    // The button starts at the 512 family's place, ResetTop(false) = 7860, the same value
    // TimingControls::resetTop starts with; ResetTop(true) gives 6840 for the 4096 family.
    c.append({QStringLiteral("cmdResetPLSConfig"), -1, w,
              QRect(TimingLayout::kResetLeft, TimingLayout::ResetTop(false), 1695, 375),
              QStringLiteral("&Reset PLS Config")});
    c.append({QStringLiteral("lblSetpointRecall"), -1, w, QRect(7620, 5520, 3315, 255), QStringLiteral("-")});

    // Frame 0: channel count, scale factor and program of the 4096 family.
    const QString chans4096[4] = {QStringLiteral("8 Channels"), QStringLiteral("16 Channels"),
                                  QStringLiteral("32 Channels"), QStringLiteral("64 Channels")};
    // k % 2 picks the column, 240 or 1800, and k < 2 picks the row, 300 or 600: 8 and 16 Channels
    // go on top, 32 and 64 below.
    for (int k = 0; k < 4; ++k)
        c.append({QStringLiteral("optPlsChan"), k, 0, QRect(k % 2 == 0 ? 240 : 1800, k < 2 ? 300 : 600, 1455, 255),
                  chans4096[k]});
    AddCfgRow(c, 0, 0, 1095);
    AddCfgRow(c, 1, 0, 1575);

    // Frame 1: speed compensation of channels 0 to 7.
    for (int i = 2; i <= 9; ++i)
        AddCfgRow(c, i, 1, 300 + (i - 2) * 360);

    // Frame 2: the setpoint grid; its height follows the frame.
    c.append({QStringLiteral("fgPLSChannels"), -1, 2, QRect(180, 240, 3315, 0), QString()});

    // Frame 3: resolver offset.
    c.append({QStringLiteral("txtTmg"), 0, 3, QRect(240, 540, 1035, kRowHeight), QString()});
    // The up-down starts at the box's right edge, 240 + 1035 = 1275, on the same row.
    c.append({QStringLiteral("updTmg"), 0, 3, QRect(1275, 540, kUpDownWidth, kRowHeight), QString()});
    c.append({QStringLiteral("cmdSetOffset"), -1, 3, QRect(1800, 510, 1275, 375), QStringLiteral("Set &Offset")});

    // Frame 4: the channel and its commands.
    c.append({QStringLiteral("txtTmg"), 1, 4, QRect(240, 540, 735, kRowHeight), QString()});
    c.append({QStringLiteral("updTmg"), 1, 4, QRect(975, 540, kUpDownWidth, kRowHeight), QString()});
    c.append({QStringLiteral("cmdRecallChan"), -1, 4, QRect(1560, 240, 1575, 315), QStringLiteral("&Recall Channel")});
    c.append({QStringLiteral("cmdClearChan"), -1, 4, QRect(1560, 570, 1575, 315), QStringLiteral("&Clear Channel")});
    c.append({QStringLiteral("cmdClearAll"), -1, 4, QRect(1560, 900, 1575, 315), QStringLiteral("Clear &All")});

    // Frame 5: channel count, scale factor and strobe preset of the 512 family.
    c.append({QStringLiteral("optR6PlsChan"), 0, 5, QRect(240, 300, 1455, 255), QStringLiteral("16 Channels")});
    c.append({QStringLiteral("optR6PlsChan"), 1, 5, QRect(1800, 300, 1455, 255), QStringLiteral("32 Channels")});
    AddCfgRow(c, 10, 5, 735);
    // Box 11's caption label is 495 tall instead of 255, the only AddCfgRow label taller than its
    // box's 315.
    AddCfgRow(c, 11, 5, 1230, 495);

    // Frame 6: brake wear compensation of CH00.
    c.append({QStringLiteral("chkR6BWComp"), -1, 6, QRect(240, 300, 3015, 255), QStringLiteral("Brake Wear Comp. Enable")});
    AddCfgRow(c, 12, 6, 720);
    AddCfgRow(c, 13, 6, 1080);
    AddCfgRow(c, 14, 6, 1440);
    // Boxes 15 and 16 are placed by hand. They share one row at 2220 under the ON and OFF labels
    // at 1920, with box 15's caption to their left, ending at 1650.
    c.append({QStringLiteral("lblPLS_CFG"), 15, 6, QRect(kLabelLeft, 2160, 1500, 495), kCfgCaptions[15]});
    c.append({QStringLiteral("lblBWComp"), 0, 6, QRect(1680, 1920, 795, 255), QStringLiteral("ON")});
    c.append({QStringLiteral("txtPLS_CFG"), 15, 6, QRect(1680, 2220, 555, kRowHeight), QString()});
    c.append({QStringLiteral("updPLS_CFG"), 15, 6, QRect(2235, 2220, 240, kRowHeight), QString()});
    c.append({QStringLiteral("lblPLS_CFG"), 16, 6, QRect(2640, 2580, 795, 255), QString()});  // never shown
    c.append({QStringLiteral("lblBWComp"), 1, 6, QRect(2640, 1920, 795, 255), QStringLiteral("OFF")});
    c.append({QStringLiteral("txtPLS_CFG"), 16, 6, QRect(2640, 2220, 555, kRowHeight), QString()});
    c.append({QStringLiteral("updPLS_CFG"), 16, 6, QRect(3195, 2220, 240, kRowHeight), QString()});

    // Frame 7: speed window of CH17.
    c.append({QStringLiteral("chkR6SpdWinEn"), -1, 7, QRect(240, 300, 3015, 255), QStringLiteral("Speed Window Enable")});
    AddCfgRow(c, 17, 7, 660);
    AddCfgRow(c, 18, 7, 1020);

    // Frame 8: the window of a setpoint and its commands.
    const QString tmgLabels[TimingLayout::kTmgLabels] = {QStringLiteral("ON"), QStringLiteral("OFF"),
                                                         QStringLiteral("START"), QStringLiteral("SETPOINT")};
    // Narrow boxes (four digits), so that the buttons' captions fit beside them.
    for (int k = 0; k < TimingLayout::kTmgLabels; ++k) {
        // Rows stand 420 apart, at 360, 780, 1200 and 1620; the box index k + 2 leaves timing
        // boxes 0 and 1 for frames 3 and 4.
        const int top = 360 + k * 420;
        c.append({QStringLiteral("lblTmg"), k, 8, QRect(90, top + kLabelDrop, 900, kLabelHeight), tmgLabels[k]});
        c.append({QStringLiteral("txtTmg"), k + 2, 8, QRect(1020, top, 510, kRowHeight), QString()});
        c.append({QStringLiteral("updTmg"), k + 2, 8, QRect(1530, top, 240, kRowHeight), QString()});
    }
    c.append({QStringLiteral("cmdAddSetpoint"), -1, 8, QRect(1860, 360, 1365, 375), QStringLiteral("A&dd Setpoint")});
    c.append({QStringLiteral("cmdAdjustSetpoint"), -1, 8, QRect(1860, 840, 1365, 375), QStringLiteral("Ad&just Setpoint")});
    c.append({QStringLiteral("cmdPulseTrain"), -1, 8, QRect(1860, 1320, 1365, 375), QStringLiteral("&Pulse Train")});
    return c;
}

}  // namespace

const std::array<TimingLayout::Frame, TimingLayout::kFrames>& TimingLayout::Frames()
{
    // Frames 0 and 5 share a caption and a top left at (120, 660) and differ only in height, 2415
    // against 1995.
    static const std::array<Frame, kFrames> frames = {{
        {QStringLiteral("PLS Configuration"), QRect(120, 660, 3495, 2415)},
        {QStringLiteral("Speed Compensation"), QRect(120, 3240, 3495, 3315)},
        {QStringLiteral("Timing Setpoints"), QRect(3780, 120, 3675, 0)},
        {QStringLiteral("Resolver Offset"), QRect(7620, 120, 3315, 1275)},
        {QStringLiteral("PLS Channel"), QRect(7620, 1560, 3315, 1275)},
        {QStringLiteral("PLS Configuration"), QRect(120, 660, 3495, 1995)},
        {QStringLiteral("CH00 Brake Wear Comp."), QRect(120, 2820, 3495, 3075)},
        {QStringLiteral("CH17 Speed Window"), QRect(120, 6060, 3495, 1515)},
        {QStringLiteral("Channel Setpoint"), QRect(7620, 3000, 3315, 2355)},
    }};
    return frames;
}

const QList<TimingLayout::Control>& TimingLayout::Controls()
{
    // The list is built on the first call, and C++ makes that initialisation thread-safe; later
    // calls return the same list.
    static const QList<Control> controls = BuildControls();
    return controls;
}

std::optional<TimingLayout::Control> TimingLayout::Find(const QString& name, int index)
{
    // A linear search over every control; it returns nullopt when no control has both the name and
    // the index.
    for (const Control& control : Controls()) {
        if (control.name == name && control.index == index)
            return control;
    }
    return std::nullopt;
}

TimingLayout::Range TimingLayout::CfgRange(int i)
{
    // An index out of range is clamped, not rejected: -3 reads box 0's range, and 25 reads box
    // 18's.
    return kCfgRanges[std::clamp(i, 0, kCfgBoxes - 1)];
}

TimingLayout::Range TimingLayout::TmgRange(int i)
{
    return kTmgRanges[std::clamp(i, 0, kTmgBoxes - 1)];
}

QString TimingLayout::CfgField(int i)
{
    return kCfgFields[std::clamp(i, 0, kCfgBoxes - 1)];
}

const std::array<TimingLayout::Panel, TimingLayout::kPanels>& TimingLayout::Panels()
{
    static const std::array<Panel, kPanels> panels = {{
        {QStringLiteral("RPM:"), QStringLiteral("Resolver RPM:")},
        {QStringLiteral("Position:"), QStringLiteral("Machine Position")},
        {QStringLiteral("Offset:"), QStringLiteral("Resolver Offset")},
        {QStringLiteral("Scale:"), QStringLiteral("PLS Scale Factor")},
    }};
    return panels;
}

int TimingLayout::GridColumnWidth(int gridWidth)
{
    // Example: a grid 3315 wide leaves 3115 after the margin, and 3115 / 3 = 1038.3 rounds to
    // 1038.
    return static_cast<int>(std::nearbyint((gridWidth - kGridColumnMargin) / 3.0));  // halves to even
}

TimingLayout::Dock TimingLayout::DockBeside(int browserRight, int clientWidth, int clientHeight, int currentWidth,
                                            int currentHeight)
{
    Dock dock{};
    dock.left = browserRight;
    dock.top = 0;
    // A browser reaching the client's right edge or beyond gives w of 0 or less, and the current
    // width stays. Example: browser right 3000 and a client 15000 by 9000 give left 3000, width
    // 12000, height 9000, frame 2 of 8000 and grid 7565.
    const int w = clientWidth - dock.left;
    const int h = clientHeight;
    dock.width = w > 0 ? w : currentWidth;
    dock.height = h > 0 ? h : currentHeight;
    dock.frame2Height = Frame2Height(dock.height);
    dock.gridHeight = GridHeight(dock.frame2Height);
    return dock;
}

int TimingLayout::Frame2Height(int windowHeight)
{
    return std::max(0, windowHeight - kFrame2BelowWindow);
}

int TimingLayout::GridHeight(int frame2Height)
{
    return std::max(0, frame2Height - kGridBelowFrame);
}
