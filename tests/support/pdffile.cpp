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
