#include "link/dataimage.h"

#include "link/boardtable.h"
#include "platform/fieldreader.h"

#include <QFileInfo>

DataImage::Result DataImage::ReadPairs(const QString& path, QStringList* pairs)
{
    pairs->clear();
    Result result;
    const QFileInfo info(path);
    if (!info.exists()) {
        result.status = Status::Missing;
        return result;
    }
    QByteArray bytes;
    result.file = TextFile::ReadHead(path, kMaxBytes, &bytes);
    if (!result.file.ok) {
        result.status = Status::ReadError;
        return result;
    }
    if (bytes.isEmpty()) {
        result.status = Status::Empty;
        return result;
    }
    const QStringList lines = TextFile::SplitLines(bytes);
    FieldReader reader(lines.value(0));
    const QString hex = BoardTable::MarkHex2HEX(reader.Next());
    for (qsizetype i = 0; i < hex.size(); i += 2)
        pairs->append(hex.mid(i, 2));
    return result;
}

int DataImage::FirstAddress(int boardCode)
{
    return BoardTable::DataWindowOf(boardCode).first;
}
