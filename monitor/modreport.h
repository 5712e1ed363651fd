#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class Clock;
class MessageBoxes;
class PrinterSurface;
class QPrinter;

// The printed listings of the monitoring windows' grids, in inches: a centred title over a rule,
// the grid's heading rows, the cells in fixed columns, and on every page a footer with the date,
// the time and the page number.
class modReport {
public:
    static constexpr int kStatusTable = 0;
    static constexpr int kTrendTable = 1;

    // The grid's cell texts, row 0 first: for the status table its two heading rows, then a row a
    // variable (name, address, values) ending with the "*" row; for the trend table its heading
    // row, then a row a sample (number, seconds, value).
    using Grid = QList<QStringList>;

    modReport(PrinterSurface& printer, const Clock& clock);

    // The whole report of `mReportType`; the caller begins and ends the document.
    // `gShowDescriptions` widens the status table's first column.
    void PrintReport(const QString& Title, int mReportType, const Grid& grid, bool gShowDescriptions = false);

    // A progress-window print job: the report as one document on the printer. A printer that
    // cannot begin or fails aborts the document and shows the error box titled "Print"; the job
    // returns normally either way.
    static void PrintJob(QPrinter& printer, const Clock& clock, MessageBoxes& boxes, const QString& Title,
                         int mReportType, const Grid& grid, bool gShowDescriptions = false);

    // The present date and time as the footer shows them (short date, four-digit year, long time).
    static QString GeneralDate(const Clock& clock);

private:
    void SetPrinterFont(int style);
    void CheckPageBreak(bool force, int lines);
    void PrintPageHeader();
    void PrintStatusTableHeadings();
    void PrintTrendHeadings();
    void PrintPageFooter();
    void PrintStatusTableBody();
    void PrintTrendTableBody();
    void PrintRow(const QStringList& cells, bool numbered, int number);
    double ColumnX(int column) const;

    PrinterSurface& printer_;
    const Clock& clock_;
    const Grid* grid_ = nullptr;
    bool showDescriptions_ = false;
    double mMargin = 0.5;
    double mPosX = 0;
    double mPosY = 0;
    QString mReportTitle;
    int mReportType = kStatusTable;
};
