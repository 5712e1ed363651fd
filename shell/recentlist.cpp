#include "shell/recentlist.h"

#include "platform/fieldreader.h"
#include "platform/plaintext.h"

#include <QDir>
#include <QFileInfo>

namespace {

// No path is longer; a longer entry is damage, not a program.
constexpr qsizetype kMaxPathLength = 4096;

QString Clean(const QString& entry)
{
    if (entry.size() > kMaxPathLength)
        return {};
    return PlainText::HasControls(entry) ? QString() : entry;
}

}  // namespace

void RecentList::Load(const QString& path)
{
    entries_.fill(QString());
    QByteArray bytes;
    if (!QFileInfo::exists(path) || !TextFile::ReadBytes(path, &bytes).ok)
        return;
    // Line ends count as field ends, but an empty line is an empty entry.
    const QStringList lines = TextFile::SplitLines(bytes);
    int i = 0;
    for (const QString& line : lines) {
        if (i >= kSize)
            break;
        if (line.trimmed().isEmpty()) {
            ++i;
            continue;
        }
        FieldReader fields(line);
        while (!fields.AtEnd() && i < kSize)
            entries_[i++] = Clean(fields.Next());
    }
}

FileResult RecentList::Save(const QString& path) const
{
    QStringList lines;
    for (const QString& entry : entries_)
        lines << FieldReader::AsField(entry);
    QDir().mkpath(QFileInfo(path).absolutePath());
    return TextFile::WriteLines(path, lines);
}

void RecentList::Update(const QString& current)
{
    if (current.compare(entries_[0], Qt::CaseInsensitive) == 0)
        return;
    for (int i = kSize - 1; i >= 1; --i)
        entries_[i] = entries_[i - 1];
    entries_[0] = current;
}

QString RecentList::ItemCaption(int i) const
{
    return ItemVisible(i) ? QStringLiteral("&%1 %2").arg(i + 1).arg(entries_[i])
                          : QStringLiteral("&%1 Recent File").arg(i + 1);
}

bool RecentList::SeparatorVisible() const
{
    for (int i = 0; i < kSize; ++i) {
        if (ItemVisible(i))
            return true;
    }
    return false;
}
