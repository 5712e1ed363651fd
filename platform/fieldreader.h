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

private:
    void SkipBlanks();

    QString text_;
    qsizetype pos_ = 0;
};
