#pragma once

#include <QString>
#include <QStringList>

// What the results viewer makes of a results file: its first two lines are a heading, every
// further line is the body. The lines are shown as they stand; nothing in them is interpreted.
class ResultsText {
public:
    static constexpr int kHeadingLines = 2;

    // Every line from the third on, each followed by CR LF, and then one more CR LF.
    static QString Body(const QStringList& lines);
    // A compile-error file: the two heading lines and the body.
    static QString CompileErrors(const QStringList& lines);
    // A search in the program `baseName`: its block with the heading lines, above the earlier searches.
    static QString SearchShown(const QString& baseName, const QStringList& lines, const QString& earlier);
    // The searches kept: this one's block without its heading lines, above the earlier ones.
    static QString SearchKept(const QString& baseName, const QStringList& lines, const QString& earlier);
};
