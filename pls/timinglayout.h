#pragma once

#include <QList>
#include <QRect>
#include <QString>

#include <array>
#include <optional>

// The PLS timing window's layout in twips: its nine frames, every control with its frame, place
// and caption, the ranges of the entry boxes when the window loads, the status panels, and the
// docking beside the program browser. Places inside a frame count from the frame's top left.
class TimingLayout {
public:
    static constexpr int kFrames = 9;
    static constexpr int kCfgBoxes = 19;
    static constexpr int kTmgBoxes = 6;
    static constexpr int kTmgLabels = 4;
    static constexpr int kPanels = 4;
    static constexpr int kWindowLevel = -1;  // the frame of a control placed on the window itself

    static QString Caption() { return QStringLiteral("PLS Timing"); }
    static QString ObjectName() { return QStringLiteral("frmTiming"); }

    struct Frame {
        QString caption;
        QRect place;  // frame 2's height follows the window (0 here)
    };
    static const std::array<Frame, kFrames>& Frames();
    // Frames 0 and 1 hold the 4096 family's configuration, frames 5, 6 and 7 the 512 family's.
    static bool Is4096Frame(int frame) { return frame == 0 || frame == 1; }
    static bool Is512Frame(int frame) { return frame >= 5 && frame <= 7; }

    // One control (or one element of a control array, index -1 for a single control).
    struct Control {
        QString name;  // the control's name: "txtPLS_CFG", "cmdSetOffset", ...
        int index;
        int frame;     // kWindowLevel or 0 to 8
        QRect place;
        QString caption;
    };
    static const QList<Control>& Controls();
    static std::optional<Control> Find(const QString& name, int index = -1);

    // Where the Reset button stands for the family shown.
    static constexpr int kResetLeft = 1080;
    static int ResetTop(bool family4096) { return family4096 ? 6840 : 7860; }

    // Entry box ranges when the window loads.
    struct Range {
        int minimum;
        int maximum;
    };
    static Range CfgRange(int i);
    static Range TmgRange(int i);
    // The field of the PLS record a configuration box edits ("ScaleFactor", "SpeedComp(0)", ...).
    static QString CfgField(int i);

    // Status bar panels 1 to 4 (index 0 to 3).
    struct Panel {
        QString text;
        QString toolTip;
    };
    static const std::array<Panel, kPanels>& Panels();

    // Grid set-up.
    static constexpr int kGridMinRowHeight = 260;
    static QString GridFormat() { return QStringLiteral("^Chan #|^ON POS|^Off POS"); }
    static constexpr int kGridLoadRows = 24;
    static int GridColumnWidth(int gridWidth);
    // Cell text colour of the enabled grid (RGB); the fixed cells use the system's button text,
    // and the disabled grid the system's grey text.
    static constexpr unsigned kGridCellRgb = 0x0000FF;

    // The window docked right of the program browser's right edge, from the top, filling the main
    // window's client area; frame 2 and the grid follow its height. A size that would not be
    // above 0 is left as it was, and no height comes out below 0.
    struct Dock {
        int left;
        int top;
        int width;
        int height;
        int frame2Height;
        int gridHeight;
    };
    static Dock DockBeside(int browserRight, int clientWidth, int clientHeight, int currentWidth, int currentHeight);
    // Frame 2 in a window of that height, and the grid in frame 2.
    static int Frame2Height(int windowHeight);
    static int GridHeight(int frame2Height);
};
