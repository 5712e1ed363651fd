/*
 * Builds the results viewer's text from a file's lines: a heading of the first two lines, then the
 * body. Search results also get a "-[name]-" marker line, and each new block is put above the
 * earlier ones.
 */
#include "shell/resultstext.h"

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

QString Marker(const QString& baseName)
{
    return QStringLiteral("-[") + baseName + QStringLiteral("]-") + kLineEnd;
}

QString Heading(const QStringList& lines)
{
    // value() gives an empty string for a missing line, so a file with fewer than two lines still
    // yields two CR LF heading lines.
    return lines.value(0) + kLineEnd + lines.value(1) + kLineEnd;
}

}  // namespace

QString ResultsText::Body(const QStringList& lines)
{
    QString body;
    for (qsizetype i = kHeadingLines; i < lines.size(); ++i)
        body += lines[i] + kLineEnd;
    // The extra CR LF leaves a blank line between one block and the next.
    return body + kLineEnd;
}

QString ResultsText::CompileErrors(const QStringList& lines)
{
    return Heading(lines) + Body(lines);
}

QString ResultsText::SearchShown(const QString& baseName, const QStringList& lines, const QString& earlier)
{
    return Marker(baseName) + Heading(lines) + Body(lines) + earlier;
}

QString ResultsText::SearchKept(const QString& baseName, const QStringList& lines, const QString& earlier)
{
    return Marker(baseName) + Body(lines) + earlier;
}
