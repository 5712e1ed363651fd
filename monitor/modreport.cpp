/*
 * Prints a monitoring grid as a paged report on a PrinterSurface, measured in inches at scale 1.
 * PrintJob wraps one report in a printer document, and PrintReport stores the title, type, grid
 * and description flag, then runs the body for that type. Each body prints a page header (a
 * centred title, a rule and the heading rows), then the data rows in fixed columns, calling
 * CheckPageBreak after every row, and ends with a footer. The footer calls NewPage, which sets the
 * text position to 0; CheckPageBreak takes that as the signal to print the next header. grid_
 * points at the caller's grid only while PrintReport runs.
 */
#include "monitor/modreport.h"

#include "monitor/printersurface.h"
#include "platform/clock.h"

#include <QLocale>
#include <QRegularExpression>

namespace {

const QString kFace = QStringLiteral("Times");
constexpr double kBodyPoints = 12;
constexpr double kFooterPoints = 10;
constexpr double kTitleTop = 0.1;
constexpr double kHeadingGap = 0.25;  // between the title's rule and the headings
// Inches kept free above the page bottom, so a footer always has room before a break.
constexpr double kBottomReserve = 0.9;
// Width of every column after the first, and of the first column in a trend table or while
// descriptions are hidden.
constexpr double kColumnStep = 1.0;
constexpr double kDescriptionColumn = 2.0;  // the first column's width while Descriptions show

}  // namespace

modReport::modReport(PrinterSurface& printer, const Clock& clock) : printer_(printer), clock_(clock) {}

QString modReport::GeneralDate(const Clock& clock)
{
    // The application's default locale gives both the date and the time patterns.
    const QLocale locale;
    QString dateFormat = locale.dateFormat(QLocale::ShortFormat);
    // A two-digit year pattern is widened, so "M/d/yy" becomes "M/d/yyyy"; a pattern that already
    // has "yyyy" is left alone.
    if (!dateFormat.contains(QLatin1String("yyyy")))
        dateFormat.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    // The long time without its time zone: the clock gives local time.
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    // Each run of "t" standing as a word, with the blanks around it, becomes one blank and the
    // result is trimmed: "h:mm:ss AP t" gives "h:mm:ss AP".
    static const QRegularExpression zone(QStringLiteral("\\s*\\bt+\\b\\s*"));
    timeFormat = timeFormat.replace(zone, QStringLiteral(" ")).trimmed();
    return locale.toString(clock.Today(), dateFormat) + QLatin1Char(' ') + locale.toString(clock.TimeOfDay(), timeFormat);
}

void modReport::PrintJob(QPrinter& printer, const Clock& clock, MessageBoxes& boxes, const QString& Title,
                         int mReportType, const Grid& grid, bool gShowDescriptions)
{
    // A fresh modReport is built on the document's surface, so the report's state lasts only for
    // this print.
    PrinterSurface::PrintDocument(printer, boxes, QStringLiteral("Print"), [&](PrinterSurface& surface) {
        modReport(surface, clock).PrintReport(Title, mReportType, grid, gShowDescriptions);
    });
}

void modReport::PrintReport(const QString& Title, int mReportType, const Grid& grid, bool gShowDescriptions)
{
    mReportTitle = Title;
    this->mReportType = mReportType;
    grid_ = &grid;
    showDescriptions_ = gShowDescriptions;
    // The margin is reset for each report; ColumnX, the header and the footer all measure from it.
    mMargin = 0.5;
    printer_.SetScale(1.0);
    if (mReportType == kTrendTable)
        PrintTrendTableBody();
    else
        PrintStatusTableBody();
    // The grid reference is dropped, so only a PrintReport in progress reads the caller's grid.
    grid_ = nullptr;
}

void modReport::SetPrinterFont(int style)
{
    printer_.FontName = kFace;
    printer_.FontSize = kBodyPoints;
    // Style 2 is bold and style 3 is bold and underlined; 1 or any other value prints plain.
    printer_.FontBold = style == 2 || style == 3;
    printer_.FontItalic = false;
    printer_.FontUnderline = style == 3;
}

double modReport::ColumnX(int column) const
{
    // Column n sits at the margin plus the first column's width plus n - 1 steps. In a status
    // table with descriptions, column 1 is at 2.5 and column 2 at 3.5; otherwise column 1 is at
    // 1.5.
    if (column == 0)
        return mMargin;
    const bool statusTable = mReportType != kTrendTable;
    const double first = statusTable && showDescriptions_ ? kDescriptionColumn : kColumnStep;
    return mMargin + first + (column - 1) * kColumnStep;
}

void modReport::PrintRow(const QStringList& cells, bool numbered, int number)
{
    const qsizetype last = cells.size() - 1;
    for (qsizetype c = 0; c <= last; ++c) {
        printer_.CurrentX = ColumnX(static_cast<int>(c));
        // Only the last cell ends the line, so a row takes exactly one printed line.
        const bool nextLine = c == last;
        // In trend rows the first cell's text is replaced by the row's number.
        if (c == 0 && numbered)
            printer_.PrintNumber(number, nextLine);
        else
            printer_.Print(cells[c], nextLine);
    }
    // An empty row still prints an empty line, so the text position moves down.
    if (cells.isEmpty())
        printer_.Print(QString());
}

void modReport::CheckPageBreak(bool force, int lines)
{
    // A forced break ends the page at once; CurrentY is then 0, so the header below follows.
    if (force)
        PrintPageFooter();
    // Breaks when `lines` more lines would run into the reserve. On an 11-inch page with 0.2-inch
    // lines, a row at CurrentY 10.0 gives 10.8 < 10.9, so the page ends.
    if (printer_.ScaleHeight() - lines * printer_.TextHeight(QStringLiteral("I")) < printer_.CurrentY + kBottomReserve)
        PrintPageFooter();
    // CurrentY is 0 just after the footer's NewPage, so the new page gets its header here.
    if (printer_.CurrentY == 0)
        PrintPageHeader();
}

void modReport::PrintPageHeader()
{
    printer_.FontName = kFace;
    printer_.FontSize = kBodyPoints;
    printer_.FontBold = true;
    printer_.FontItalic = false;
    printer_.FontUnderline = false;
    const QString heading =
        (mReportType == kTrendTable ? QStringLiteral("Trend Data: ") : QStringLiteral("Status Table: ")) + mReportTitle;
    // Centring is taken from the width less the margin: W 8.5, text 3 and margin 0.5 give x 2.5.
    mPosX = (printer_.ScaleWidth() - printer_.TextWidth(heading) - mMargin) / 2;
    mPosY = kTitleTop;
    printer_.CurrentX = mPosX;
    printer_.CurrentY = mPosY;
    printer_.Print(heading);

    mPosX = printer_.ScaleWidth() - mMargin;
    // The rule lies one text height below the text position left after the heading.
    mPosY = printer_.CurrentY + printer_.TextHeight(heading);
    printer_.Line(mMargin, mPosY, mPosX, mPosY);

    printer_.CurrentX = mMargin;
    printer_.CurrentY = mPosY + kHeadingGap;
    if (mReportType == kTrendTable)
        PrintTrendHeadings();
    else
        PrintStatusTableHeadings();
}

void modReport::PrintStatusTableHeadings()
{
    // Up to two heading rows are printed, row 0 bold and row 1 bold and underlined; a shorter grid
    // prints what it has.
    for (int r = 0; r < 2 && r < grid_->size(); ++r) {
        SetPrinterFont(r == 0 ? 2 : 3);
        PrintRow(grid_->at(r), false, 0);
    }
}

void modReport::PrintTrendHeadings()
{
    // An empty grid prints no headings.
    if (grid_->isEmpty())
        return;
    SetPrinterFont(3);
    PrintRow(grid_->first(), false, 0);
}

void modReport::PrintPageFooter()
{
    // The page number is read before NewPage increments it.
    const QString page = QStringLiteral("Page ") + QString::number(printer_.Page());
    const QString date = GeneralDate(clock_);

    printer_.FontName = kFace;
    printer_.FontSize = kFooterPoints;
    printer_.FontBold = false;
    printer_.FontItalic = false;
    printer_.FontUnderline = false;
    // The footer text sits kTitleTop above the page bottom, and its rule another kTitleTop above
    // the text.
    mPosY = printer_.ScaleHeight() - printer_.TextHeight(QStringLiteral("I")) - kTitleTop;
    printer_.CurrentX = mMargin;
    printer_.CurrentY = mPosY;
    printer_.Print(date, false);
    printer_.CurrentX = printer_.ScaleWidth() - mMargin - printer_.TextWidth(page);
    printer_.Print(page);

    mPosX = printer_.ScaleWidth() - mMargin;
    mPosY = mPosY - kTitleTop;
    printer_.Line(mMargin, mPosY, mPosX, mPosY);
    // Ends the page; the next page begins only when something is drawn on it.
    printer_.NewPage();
}

void modReport::PrintStatusTableBody()
{
    PrintPageHeader();
    // Data rows start after the two heading rows, and a room check follows each row.
    for (int r = 2; r < grid_->size(); ++r) {
        SetPrinterFont(1);
        PrintRow(grid_->at(r), false, 0);
        CheckPageBreak(false, 1);
    }
    // A blank line follows the last row, then the closing footer; its NewPage leaves no empty page
    // because nothing is drawn after it.
    printer_.Print(QString());
    PrintPageFooter();
}

void modReport::PrintTrendTableBody()
{
    PrintPageHeader();
    for (int r = 1; r < grid_->size(); ++r) {
        SetPrinterFont(1);
        // Rows are numbered by their grid index, so the first sample is 1.
        PrintRow(grid_->at(r), true, r);
        CheckPageBreak(false, 1);
    }
    printer_.Print(QString());
    PrintPageFooter();
}
