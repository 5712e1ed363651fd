#pragma once

#include <QString>
#include <QStringList>

// Reads the comma-separated fields of the system's text files: a field ends at a comma or a line
// end, blanks before it are skipped, and enclosing double quotes are removed (a quoted field may
// hold commas).
class FieldReader {
public:
    explicit FieldReader(QString text);

    bool AtEnd() const;
    QString Next();  // an empty text at the end

    static QStringList Split(const QString& line);
    // Every item of one line, empty ones included: an empty line is one empty item, and a comma
    // at the end is followed by one.
    static QStringList Items(const QString& line);

private:
    void SkipBlanks();

    QString text_;
    qsizetype pos_ = 0;
    bool endedAtComma_ = false;
};
