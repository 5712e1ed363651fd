#pragma once

#include <QString>
#include <QStringList>

// Reads the comma-separated fields of the system's text files: a field ends at a comma or a line
// end, blanks before it are skipped, and enclosing double quotes are removed (a quoted field may
// hold commas).
class FieldReader {
public:
    // Blanks at the end of a field without quotes: dropped, or kept where a text is used as it
    // stands (titles, variable names).
    enum class TrailingBlanks { Drop, Keep };
    // A double quote inside a quoted field: it ends the field, as in every file the system shares
    // with its tools, or it is written twice and stands for one, so that a field can hold both
    // commas and double quotes (the recent program list).
    enum class InnerQuotes { End, Doubled };

    explicit FieldReader(QString text, TrailingBlanks trailing = TrailingBlanks::Drop,
                         InnerQuotes inner = InnerQuotes::End);

    bool AtEnd() const;
    QString Next();  // an empty text at the end

    static QStringList Split(const QString& line);
    // The text as a field that Next() gives back whole: in double quotes when it holds a comma,
    // begins or ends with a blank, or begins with a double quote. With InnerQuotes::End a text that
    // needs the quotes and holds a double quote does not come back whole: no such field holds both;
    // with InnerQuotes::Doubled its double quotes are doubled inside the quotes and it does.
    static QString AsField(const QString& text, InnerQuotes inner = InnerQuotes::End);
    // Every item of one line, empty ones included: an empty line is one empty item, and a comma
    // at the end is followed by one.
    static QStringList Items(const QString& line);

private:
    void SkipBlanks();

    QString text_;
    TrailingBlanks trailing_;
    InnerQuotes inner_;
    qsizetype pos_ = 0;
    bool endedAtComma_ = false;
};
