// The trend graph on a recording surface (its numbers) and on the screen (its pixels).
#include "monitor/modgraph.h"
#include "monitor/screensurface.h"
#include "platform/twips.h"
#include "tests/support/recordingsurface.h"

#include <QImage>
#include <QLine>
#include <QSet>
#include <QPainter>
#include <gtest/gtest.h>

#include <limits>

namespace {

using Item = RecordingSurface::Item;

// A surface 5000 by 3000 twips: with its 200-twip text lines the caption's line ends at 2900, so
// the bottom axis lies at 2300 and the plot area is 3800 by 1700.
class GraphTest : public ::testing::Test {
protected:
    // Every test starts from a drawn frame; its texts and lines are all recorded as background
    // items.
    GraphTest() { graph.DrawGraphFrame(surface); }

    // Colours are the integers passed to the surface: in these tests 0 is used for the axes (and
    // for one trace), 8 for the grid and 9 for a trace.
    QList<Item> LinesIn(int color) const
    {
        QList<Item> lines;
        for (const Item& line : surface.Lines())
            if (line.color == color)
                lines << line;
        return lines;
    }
    // The texts drawn after the frame: the labels.
    QStringList Labels() const
    {
        QStringList labels;
        for (const Item& text : surface.Texts())
            if (!text.background)
                labels << text.text;
        return labels;
    }
    // The first six labels are the value labels, from the bottom gridline up; the rest are sample
    // labels.
    QStringList ValueLabels() const { return Labels().mid(0, 6); }
    QStringList SampleLabels() const { return Labels().mid(6); }

    static QList<qint32> Repeat(qint32 value, int n) { return QList<qint32>(n, value); }

    RecordingSurface surface{5000, 3000};
    modGraph graph;
};

TEST_F(GraphTest, FrameHasTitleCaptionAxesAndDottedGrid)
{
    // These follow from the 5000 by 3000 surface: a 900 left margin, the right axis at 4700 and
    // the top of the plot area at 2300 − 1700 = 600.
    EXPECT_EQ(graph.XOrigin(), 900);
    EXPECT_EQ(graph.YOrigin(), 2300);
    EXPECT_EQ(graph.PlotWidth(), 3800);
    EXPECT_EQ(graph.PlotHeight(), 1700);

    const QList<Item> texts = surface.Texts();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0].text, QStringLiteral("Trending Data"));
    // The title is centred on half the width, 2500, with its text measured at 1300 wide; the
    // caption is centred the same way, at 700 wide.
    EXPECT_EQ(texts[0].x1, 2500 - 1300 / 2);
    EXPECT_EQ(texts[0].y1, 100);
    EXPECT_TRUE(texts[0].bold && texts[0].underline);
    EXPECT_EQ(texts[1].text, QStringLiteral("Samples"));
    EXPECT_EQ(texts[1].x1, 2500 - 700 / 2);
    EXPECT_EQ(texts[1].y1, 2700);
    EXPECT_TRUE(texts[1].bold && !texts[1].underline);
    for (const Item& text : texts) {
        EXPECT_EQ(text.font, QStringLiteral("MS Sans Serif"));
        EXPECT_DOUBLE_EQ(text.size, 7.8);
        EXPECT_EQ(text.color, 0);
    }

    const QList<Item> axes = LinesIn(0);
    // Three axes in drawing order: bottom, left, right.
    ASSERT_EQ(axes.size(), 3);
    const double expectedAxes[3][4] = {{900, 2300, 4700, 2300}, {900, 600, 900, 2300}, {4700, 600, 4700, 2300}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(axes[i].style, PenStyle::Solid);
        EXPECT_EQ(axes[i].width, 1);
        EXPECT_EQ(QList<double>({axes[i].x1, axes[i].y1, axes[i].x2, axes[i].y2}),
                  QList<double>(std::begin(expectedAxes[i]), std::end(expectedAxes[i])));
    }

    const QList<Item> grid = LinesIn(8);
    // 3800 / 10 = 380 spaces nine vertical lines from 1280 to 4320; 1700 / 5 = 340 spaces five
    // horizontal lines from 1960 up to 600.
    ASSERT_EQ(grid.size(), 14);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(grid[i].x1, 1280 + 380 * i);
        EXPECT_EQ(grid[i].x2, grid[i].x1);
        EXPECT_EQ(grid[i].y1, 2300);
        EXPECT_EQ(grid[i].y2, 600);
    }
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(grid[9 + i].y1, 2300 - 340 * (i + 1));
        EXPECT_EQ(grid[9 + i].x1, 900);
        EXPECT_EQ(grid[9 + i].x2, 4700);
    }
    for (const Item& line : grid)
        EXPECT_EQ(line.style, PenStyle::Dotted);
    // All frame items lie on the background, so a later plot can clear its labels and trace and
    // keep the frame.
    for (const Item& item : surface.Items())
        EXPECT_TRUE(item.background);
}

TEST_F(GraphTest, LabelTables)
{
    QList<qint32> ramp;
    for (int v = 100; v >= 0; v -= 10)
        ramp << v;
    QList<qint32> many;
    for (int i = 0; i < 256; ++i)
        many << i;
    // Labels() reads every label still shown, so these checks pass only if each plot replaces the
    // labels of the one before; one graph therefore serves all cases.
    const struct Case {
        const char* name;
        QList<qint32> data;
        QStringList values;
        QStringList samples;
    } cases[] = {
        {"all 5", Repeat(5, 11), {"5", "7", "9", "11", "13", "15"}, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
        {"ramp", ramp, {"0", "20", "40", "60", "80", "100"}, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
        {"0 to 13", {13, 0}, {"0", "3", "5", "8", "10", "13"}, {"0", "0", "0", "0", "0", "0", "1", "1", "1", "1", "1"}},
        {"256 values", many, {"0", "51", "102", "153", "204", "255"},
         {"0", "26", "51", "76", "102", "128", "153", "178", "204", "230", "255"}},
        {"one value", {7}, {"7", "9", "11", "13", "15", "17"}, {"0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"}},
        {"extremes", {std::numeric_limits<qint32>::max(), std::numeric_limits<qint32>::min()},
         {"-2147483648", "-1288490189", "-429496730", "429496729", "1288490188", "2147483647"},
         {"0", "0", "0", "0", "0", "0", "1", "1", "1", "1", "1"}},
    };
    // Worked cases: equal samples get the range from the value to the value plus 10 (5 → 5..15);
    // {13, 0} gives 13·k/5 = 2.6, 5.2, 7.8, 10.4, rounded to 3, 5, 8, 10; the eleven sample labels
    // sit at k·(n − 1)/10 with halves to even (0.5 → 0, 25.5 → 26, 76.5 → 76); the extremes step
    // by 858993459 and do not wrap.
    for (const Case& c : cases) {
        graph.PlotGraphData(c.data, 9);
        QStringList values, samples;
        for (const QString& label : ValueLabels())
            values << label.trimmed();
        for (const QString& label : SampleLabels())
            samples << label.trimmed();
        EXPECT_EQ(values, c.values) << c.name;
        EXPECT_EQ(samples, c.samples) << c.name;
    }
}

TEST_F(GraphTest, LabelsArePrintedAsNumbersAndPlacedOnTheirLines)
{
    graph.PlotGraphData(Repeat(5, 11), 9);
    const QList<Item> texts = surface.Texts().mid(2);
    ASSERT_EQ(texts.size(), 17);
    // Value labels: " n " ends 100 left of the axis by the width of its digits, centred on its line.
    EXPECT_EQ(texts[0].text, QStringLiteral(" 5 "));
    // Each digit counts as 100 wide: " 5 " starts at 700 and " 15 " at 600, both ending 100 left
    // of the axis.
    EXPECT_EQ(texts[0].x1, 800 - 100);
    // Half of a 200-high text line above its gridline, so the label is centred on it.
    EXPECT_EQ(texts[0].y1, 2300 - 100);
    EXPECT_EQ(texts[1].text, QStringLiteral(" 7 "));
    EXPECT_EQ(texts[1].y1, 2300 - 100 - 340);
    EXPECT_EQ(texts[5].text, QStringLiteral(" 15 "));
    EXPECT_EQ(texts[5].x1, 800 - 200);
    EXPECT_EQ(texts[5].y1, 2300 - (1700 + 100));
    // Sample labels: the first as text, the others as numbers, half a line below the axis.
    EXPECT_EQ(texts[6].text, QStringLiteral("0"));
    // The first sample label sits half a digit, 50, left of the axis.
    EXPECT_EQ(texts[6].x1, 900 - 50);
    EXPECT_EQ(texts[7].text, QStringLiteral(" 1 "));
    EXPECT_EQ(texts[7].x1, 1280 - 50);
    EXPECT_EQ(texts[16].text, QStringLiteral(" 10 "));
    // " 10 " has two digits, so it starts 100 left of the right axis.
    EXPECT_EQ(texts[16].x1, 4700 - 100);
    for (int i = 6; i < 17; ++i)
        EXPECT_EQ(texts[i].y1, 2300 + 100) << i;
    for (const Item& text : texts)
        EXPECT_TRUE(!text.bold && !text.underline && text.color == 0);
}

TEST_F(GraphTest, TraceRunsFromTheNewestSampleOnTheLeftAxis)
{
    QList<qint32> ramp;
    for (int v = 100; v >= 0; v -= 10)
        ramp << v;
    graph.PlotGraphData(ramp, 9);
    QList<Item> trace = LinesIn(9);
    // Eleven samples give ten segments, each 380 across and 170 down: the newest, 100, at the top
    // left (900, 600), the oldest, 0, at the bottom right.
    ASSERT_EQ(trace.size(), 10);
    EXPECT_EQ(QList<double>({trace.first().x1, trace.first().y1}), QList<double>({900, 600}));
    EXPECT_EQ(QList<double>({trace.last().x2, trace.last().y2}), QList<double>({4700, 2300}));
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(trace[i].x1, 900 + 380 * i);
        EXPECT_EQ(trace[i].y1, 600 + 170 * i);
        EXPECT_EQ(trace[i].style, PenStyle::Solid);
        // The trace is not background, so the next plot can remove it.
        EXPECT_FALSE(trace[i].background);
    }

    // Equal values of 5 take the range 5..15, so 5 maps to the bottom axis at 2300 and the
    // colour-0 trace lies on it.
    graph.PlotGraphData(Repeat(5, 11), 0);
    trace = LinesIn(0).mid(3);  // after the axes
    ASSERT_EQ(trace.size(), 10);
    for (const Item& line : trace) {
        EXPECT_EQ(line.y1, 2300);
        EXPECT_EQ(line.y2, 2300);
    }
    EXPECT_TRUE(LinesIn(9).isEmpty());  // the first trace is gone
}

TEST_F(GraphTest, OneValueOrExtremesStayInsideThePlotArea)
{
    graph.PlotGraphData({7}, 9);
    // A single sample gives no segment; the 17 lines are the frame's 3 axes and 14 gridlines.
    EXPECT_TRUE(LinesIn(9).isEmpty());
    EXPECT_EQ(surface.Lines().size(), 17);  // the frame only

    graph.PlotGraphData({std::numeric_limits<qint32>::max(), std::numeric_limits<qint32>::min(),
                         std::numeric_limits<qint32>::max()},
                        9);
    const QList<Item> trace = LinesIn(9);
    ASSERT_EQ(trace.size(), 2);
    // The maximum maps to the top at 600 and the minimum to the bottom at 2300; three samples
    // split 3800 in two, so the middle point falls at 2800.
    EXPECT_EQ(QList<double>({trace[0].x1, trace[0].y1, trace[0].x2, trace[0].y2}),
              QList<double>({900, 600, 2800, 2300}));
    EXPECT_EQ(QList<double>({trace[1].x2, trace[1].y2}), QList<double>({4700, 600}));

    graph.PlotGraphData({}, 9);
    // An empty list draws neither labels nor trace: only the 2 frame texts and 17 frame lines
    // remain.
    EXPECT_EQ(surface.Items().size(), 2 + 17);  // nothing but the frame
}

TEST(GraphValuesTest, TakesTheNewestSamplesAsWholeNumbersInThe32BitRange)
{
    const QStringList texts{"12", "2.5", "3.5", "", "abc", "-7.5", "99999999999", "-99999999999", "1e3", "8"};
    // Halves go to the even neighbour (2.5 → 2, 3.5 → 4, −7.5 → −8), empty or unreadable texts
    // read as 0, out-of-range values clamp to the qint32 limits, and exponent form is read.
    EXPECT_EQ(modGraph::GraphValues(texts, 20),
              (QList<qint32>{12, 2, 4, 0, 0, -8, std::numeric_limits<qint32>::max(), std::numeric_limits<qint32>::min(),
                             1000, 8}));
    // A count of 2 returns three values, taken from the front of the list; a count above the
    // list's length returns all of it.
    EXPECT_EQ(modGraph::GraphValues(texts, 2), (QList<qint32>{12, 2, 4}));
}

TEST(GraphBeforeFrameTest, PlotsNothingWithoutAFrame)
{
    RecordingSurface surface(5000, 3000);
    modGraph graph;
    // Before any frame the plot has nowhere to draw; after Forget the graph has let go of the
    // surface, so neither plot adds to the 2 + 17 frame items.
    graph.PlotGraphData({1, 2, 3}, 9);
    graph.DrawGraphFrame(surface);
    graph.Forget(surface);
    graph.PlotGraphData({1, 2, 3}, 9);
    EXPECT_EQ(surface.Items().size(), 2 + 17);
}

// The screen: the frame on the kept background, labels and trace above it.
class ScreenGraphTest : public ::testing::Test {
protected:
    ScreenGraphTest()
    {
        area.resize(500, 300);
        graph.DrawGraphFrame(area);
    }

    // The screen surface works in pixels, so twip positions from the graph are converted before
    // indexing the image.
    int Px(double twips) const { return Twips::ToPixelsX(static_cast<int>(twips)); }
    int Py(double twips) const { return Twips::ToPixelsY(static_cast<int>(twips)); }

    // Pixels of exactly this colour in the rectangle (pixels, edges included).
    static int Count(const QImage& image, const QRect& rect, QColor color)
    {
        int n = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                if (image.pixelColor(x, y) == color)
                    ++n;
        return n;
    }

    ScreenSurface area;
    modGraph graph;
};

TEST_F(ScreenGraphTest, AxesBlackGridGreyTraceBlueAndASecondPlotKeepsOnlyTheFrame)
{
    const QColor black(0, 0, 0), grey(128, 128, 128), blue(0, 0, 255);
    const int left = Px(graph.XOrigin());
    const int bottom = Py(graph.YOrigin());
    const int right = Px(graph.XOrigin() + graph.PlotWidth());
    const int top = Py(graph.YOrigin() - graph.PlotHeight());
    const int firstGridLine = Px(graph.XOrigin() + graph.PlotWidth() / 10);
    // Each rectangle keeps two pixels clear of the other lines, so a count sees one kind of line:
    // a 3-pixel band over the bottom axis, a 3-pixel column over the first gridline, and the
    // plot's inside.
    const QRect bottomAxis(left + 2, bottom - 1, right - left - 4, 3);
    const QRect gridColumn(firstGridLine - 1, top + 2, 3, bottom - top - 4);
    const QRect inside(left + 2, top + 2, right - left - 4, bottom - top - 4);

    QList<qint32> ramp;
    for (int v = 100; v >= 0; v -= 10)
        ramp << v;
    graph.PlotGraphData(ramp, 9);
    QImage shown = area.Composite();
    // Setting this environment variable saves the composited image to the named file for
    // inspection.
    if (qEnvironmentVariableIsSet("QUORVIA_GRAPH_PNG"))
        shown.save(qEnvironmentVariable("QUORVIA_GRAPH_PNG"));
    EXPECT_GE(Count(shown, bottomAxis, black), right - left - 4);
    // A dotted gridline still colours more than a quarter of its column.
    EXPECT_GT(Count(shown, gridColumn, grey), (bottom - top) / 4);  // dotted
    EXPECT_GT(Count(shown, inside, blue), (right - left) / 2);       // the diagonal

    graph.PlotGraphData(QList<qint32>(11, 5), 9);
    shown = area.Composite();
    // This rectangle stops two rows higher than the inside one, so the new trace, which lies on
    // the axis, falls outside it.
    const QRect aboveAxis(left + 2, top + 2, right - left - 4, bottom - top - 6);
    EXPECT_EQ(Count(shown, aboveAxis, blue), 0);  // the first trace is gone
    EXPECT_GT(Count(shown, gridColumn, grey), (bottom - top) / 4);
    EXPECT_GT(Count(shown, QRect(left + 2, bottom - 1, right - left - 4, 3), blue), right - left - 10);  // on the axis
    EXPECT_GT(Count(shown, QRect(left - 1, top + 2, 3, bottom - top - 4), black), (bottom - top) / 2);  // left axis kept
}

// The screen draws the lines of a plot together; what it shows is what each line drawn alone on
// its layer, in its turn, would show, but for the joints of a trace, which drawn together are
// closed.
class LinesSurface : public ScreenSurface {
public:
    using DrawingSurface::CurrentPen;
};

TEST(ScreenSurfaceTest, LinesDrawnTogetherShowAsEachDrawnAloneInItsTurn)
{
    // A step draws a line on the surface and on the reference, clears the upper layer, or chooses
    // which layer takes later lines.
    enum class Do { Line, Cls, OnBackground, OnUpper };
    struct Step {
        Do what;
        int color = 0;
        PenStyle style = PenStyle::Solid;
        QLine line = {};
    };
    const auto zigzag = [](int color) {
        QList<Step> steps;
        // Thirty 6-pixel segments alternate between y 20 and y 70, so the trace has many joints
        // where segments meet.
        for (int x = 0; x < 180; x += 6)
            steps << Step{Do::Line, color, PenStyle::Solid, QLine(x, 20 + (x / 6 % 2) * 50, x + 6, 20 + (x / 6 % 2 ? 0 : 50))};
        return steps;
    };
    const struct {
        const char* name;
        QList<Step> steps;
    } cases[] = {
        {"a trace in one pen", zigzag(9)},
        {"a later pen over an earlier one",
         {{Do::Line, 9, PenStyle::Solid, QLine(0, 50, 190, 50)},
          {Do::Line, 12, PenStyle::Solid, QLine(95, 0, 95, 99)},
          {Do::Line, 9, PenStyle::Solid, QLine(0, 0, 190, 99)}}},
        {"dotted lines between solid ones, each starting its pattern",
         {{Do::Line, 0, PenStyle::Solid, QLine(0, 40, 100, 40)},
          {Do::Line, 8, PenStyle::Dotted, QLine(3, 40, 96, 40)},
          {Do::Line, 8, PenStyle::Dotted, QLine(5, 60, 90, 60)},
          {Do::Line, 0, PenStyle::Solid, QLine(50, 0, 50, 99)}}},
        {"lines cleared away, then new ones", zigzag(9) + QList<Step>{{Do::Cls}} + zigzag(12)},
        {"the kept background under the upper layer",
         QList<Step>{{Do::OnBackground}, {Do::Line, 0, PenStyle::Solid, QLine(0, 45, 190, 45)}, {Do::OnUpper}}
             + zigzag(9) + QList<Step>{{Do::OnBackground}, {Do::Line, 0, PenStyle::Solid, QLine(10, 0, 10, 99)}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LinesSurface area;
        area.resize(200, 100);
        area.SetScale(Twips::ScreenDpiX());  // lengths in pixels
        // The reference is a white background and a transparent upper layer, painted one line at a
        // time with the surface's own pen.
        QImage background(area.size(), QImage::Format_ARGB32_Premultiplied);
        background.fill(Qt::white);
        QImage upper(area.size(), QImage::Format_ARGB32_Premultiplied);
        upper.fill(Qt::transparent);
        bool onBackground = false;
        QSet<std::pair<int, int>> ends;
        for (const Step& step : c.steps) {
            switch (step.what) {
            case Do::Line: {
                area.ForeColor = step.color;
                area.DrawStyle = step.style;
                area.Line(step.line.x1(), step.line.y1(), step.line.x2(), step.line.y2());
                QPainter alone(onBackground ? &background : &upper);
                // The pen is read back after Line, so the reference draws with exactly the colour,
                // style and width the surface used.
                alone.setPen(area.CurrentPen());
                alone.drawLine(QPointF(step.line.p1()), QPointF(step.line.p2()));
                // The end points are left out of the comparison, because the joints of lines drawn
                // together are closed.
                ends << std::pair{step.line.x1(), step.line.y1()} << std::pair{step.line.x2(), step.line.y2()};
                break;
            }
            case Do::Cls:
                area.Cls();
                // Cls clears only the upper layer; the kept background stays, which the last case
                // depends on.
                upper.fill(Qt::transparent);
                break;
            case Do::OnBackground:
            case Do::OnUpper:
                onBackground = step.what == Do::OnBackground;
                // With auto-redraw on, later lines go to the background layer; with it off, they
                // go to the upper layer.
                area.SetAutoRedraw(onBackground);
                break;
            }
        }
        QImage expected = background;
        // The expected image is the upper layer painted over the background.
        QPainter(&expected).drawImage(0, 0, upper);
        const QImage shown = area.Composite();
        QStringList differ;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (shown.pixel(x, y) != expected.pixel(x, y) && !ends.contains({x, y}))
                    differ << QStringLiteral("%1,%2 shows %3 not %4").arg(x).arg(y).arg(shown.pixel(x, y), 8, 16).arg(expected.pixel(x, y), 8, 16);
        // The report gives the count and at most six of the differing pixels, with their colours
        // in hex.
        EXPECT_TRUE(differ.isEmpty()) << differ.size() << " pixels: " << differ.mid(0, 6).join(QStringLiteral("; ")).toStdString();
    }
}

}  // namespace
