/*
 * Reads a printed PDF back by running poppler's pdftotext and pdfinfo as child processes and
 * parsing what they print. Run is the one path to the tools: a failed run adds a test failure and
 * yields an empty string, so the parsers then find nothing (Pages gives 0, PageSize an empty size,
 * Words an empty list). Info picks one "Field: value" line out of pdfinfo's report, which Pages
 * and PageSize build on.
 */
#include "tests/support/pdffile.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

QString Run(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(tool, arguments);
    // Waits with no time limit; a crash or a nonzero exit code both count as failure, and the
    // tool's error output is reported.
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        ADD_FAILURE() << tool.toStdString() << " failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace

bool PdfFile::ToolsAvailable()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()
           && !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty();
}

QString PdfFile::Text() const
{
    return Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path_, QStringLiteral("-")});
}

QString PdfFile::Info(const QString& field) const
{
    const QString info = Run(QStringLiteral("pdfinfo"), {path_});
    // Anchored to a line start with the multiline option, so a field matches only its own line;
    // the name is escaped because names like "Page size" hold spaces.
    const QRegularExpression line(QLatin1Char('^') + QRegularExpression::escape(field) + QStringLiteral(":\\s*(.*)$"),
                                  QRegularExpression::MultilineOption);
    return line.match(info).captured(1).trimmed();
}

int PdfFile::Pages() const
{
    return Info(QStringLiteral("Pages")).toInt();
}

QSizeF PdfFile::PageSize() const
{
    // "595.276 x 841.89 pts (A4)", then "Page rot: 90" when the page is turned.
    const QRegularExpression size(QStringLiteral("^([0-9.]+) x ([0-9.]+) pts"));
    const QRegularExpressionMatch match = size.match(Info(QStringLiteral("Page size")));
    if (!match.hasMatch())
        return {};
    QSizeF shown(match.captured(1).toDouble(), match.captured(2).toDouble());
    const int rotation = Info(QStringLiteral("Page rot")).toInt();
    // A quarter turn swaps the sides: "595.276 x 841.89" with rotation 90 becomes 841.89 x
    // 595.276, while 180 leaves it as it is.
    if (rotation % 180 != 0)
        shown.transpose();
    return shown;
}

QList<PdfFile::Word> PdfFile::Words() const
{
    // <page width="612" height="792"> ... <word xMin="72.0" yMin="36.5" xMax="90.1" yMax="47.2">text</word>
    const QString html = Run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path_, QStringLiteral("-")});
    static const QRegularExpression tag(
        QStringLiteral("<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    QList<Word> words;
    int page = 0;
    for (const QRegularExpressionMatch& match : tag.globalMatch(html)) {
        // Each page tag advances the count, so words of the first page get page 1.
        if (match.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        Word word;
        word.page = page;
        word.text = match.captured(5);
        // The ampersand entity is undone last, so "&amp;lt;" ends as "&lt;" rather than "<".
        word.text.replace(QLatin1String("&lt;"), QLatin1String("<")).replace(QLatin1String("&gt;"), QLatin1String(">"))
            .replace(QLatin1String("&quot;"), QLatin1String("\"")).replace(QLatin1String("&amp;"), QLatin1String("&"));
        word.box = QRectF(QPointF(match.captured(1).toDouble(), match.captured(2).toDouble()),
                          QPointF(match.captured(3).toDouble(), match.captured(4).toDouble()));
        words << word;
    }
    return words;
}
