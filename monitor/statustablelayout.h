#pragma once

#include <QList>
#include <optional>

// Where the status table's controls go, in twips, as pure arithmetic: the window applies it.
class StatusTableLayout {
public:
    // Design sizes of the left frame and the grid inside it.
    static constexpr int kFrameWidth = 8115;
    static constexpr int kFrameMargin = 1040;  // window height less the frame's
    static constexpr int kGridWidthMargin = 480;
    static constexpr int kGridHeightMargin = 660;
    static constexpr int kFirstColumnTrim = 10;
    static constexpr int kColumnTrim = 50;

    enum class NameColumn { None, NicNames, Descriptions };

    struct Table {
        int frameHeight = 0;
        int gridWidth = 0;
        int gridHeight = 0;
        QList<int> colWidths;   // column 0 first
        int baseColWidth = 0;   // to keep for the rest of the run
        bool blankNameHeader = false;  // header cell (1, 0) becomes " "
    };
    // Nothing (nullopt) for a window of 1040 twips or less. `baseColWidth` 0: not taken yet.
    // `names`: what the name column shows, NicNames or Descriptions only when their switch is
    // enabled and set.
    static std::optional<Table> LayoutTable(int windowHeight, int columns, int baseColWidth, NameColumn names,
                                            int frameWidth = kFrameWidth);

    struct Window {
        int left = 0;
        int top = 0;
        std::optional<int> width;  // kept as it is when there is no room right of the browser
        int height = 0;
    };
    // Docked right of the program browser, filling the main window's inner area.
    static Window FormResize(int browserLeft, int browserWidth, int innerWidth, int innerHeight);

    // To the nearest whole number, halves to the even one (1262.5 gives 1262).
    static int RoundHalfEven(double value);
};
