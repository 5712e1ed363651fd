/*
 * Looks up a code in a text file of code and description pairs: the fields of every line are
 * joined into one list, which is then read two at a time, so one record may span lines.
 */
#include "monitor/codetextfile.h"

#include "platform/fieldreader.h"

#include <QStringList>

namespace {

// The fields of one line; a line that ends in a separator ends in an empty field.
QStringList LineFields(const QString& line)
{
    QStringList fields = FieldReader::Split(line);
    const QString trimmed = line.trimmed();
    // An even count of quotes puts the final comma outside any quoted text, so the line gets one
    // more field, an empty one.
    if (trimmed.endsWith(QLatin1Char(',')) && trimmed.count(QLatin1Char('"')) % 2 == 0)
        fields << QString();
    return fields;
}

}  // namespace

FileResult CodeTextFile::Find(const QString& path, const QString& codeText, Match* match)
{
    *match = Match();
    QStringList lines;
    const FileResult read = TextFile::ReadLines(path, &lines);
    if (!read.ok)
        return read;
    QStringList fields;
    for (const QString& line : lines)
        fields << LineFields(line);
    if (fields.size() % 2 != 0)
        return {false, kInputPastEnd, kInputPastEndText};
    for (qsizetype i = 0; i < fields.size(); i += 2) {
        // Case is ignored, and there is no break, so a later matching record overwrites an earlier
        // one.
        if (fields[i].compare(codeText, Qt::CaseInsensitive) == 0) {
            match->found = true;
            match->description = fields[i + 1];
        }
    }
    return {};
}
