#include "tests/support/pdffile.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString Run(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(tool, arguments);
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
           && !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()
           && !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty();
}

QString PdfFile::Text() const
{
    return Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path_, QStringLiteral("-")});
}

QString PdfFile::Info(const QString& field) const
{
    const QString info = Run(QStringLiteral("pdfinfo"), {path_});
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
    if (rotation % 180 != 0)
        shown.transpose();
    return shown;
}

QList<PdfFile::Word> PdfFile::Words() const
{
    const QString html = Run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path_, QStringLiteral("-")});
    static const QRegularExpression tag(QStringLiteral(
        "<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    QList<Word> words;
    int page = 0;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        Word word;
        word.page = page;
        word.xMin = m.captured(1).toDouble();
        word.yMin = m.captured(2).toDouble();
        word.xMax = m.captured(3).toDouble();
        word.yMax = m.captured(4).toDouble();
        word.text = m.captured(5).replace(QLatin1String("&amp;"), QLatin1String("&"))
                        .replace(QLatin1String("&lt;"), QLatin1String("<"))
                        .replace(QLatin1String("&gt;"), QLatin1String(">"))
                        .replace(QLatin1String("&quot;"), QLatin1String("\""));
        words << word;
    }
    return words;
}

QImage PdfFile::PageImage(int page, int dpi) const
{
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("page"));
    Run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), QString::number(page),
                                     QStringLiteral("-l"), QString::number(page), QStringLiteral("-singlefile"),
                                     QStringLiteral("-aa"), QStringLiteral("no"), QStringLiteral("-aaVector"),
                                     QStringLiteral("no"), QStringLiteral("-png"), path_, prefix});
    return QImage(prefix + QStringLiteral(".png"));
}
