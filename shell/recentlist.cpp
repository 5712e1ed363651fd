#include "shell/recentlist.h"

#include "platform/fieldreader.h"
#include "platform/plaintext.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>

#include <cerrno>

namespace {

// No path is longer; a longer entry is damage, not a program.
constexpr qsizetype kMaxPathLength = 4096;
constexpr auto kQuotes = FieldReader::InnerQuotes::Doubled;

QString Clean(const QString& entry)
{
    if (entry.size() > kMaxPathLength)
        return {};
    return PlainText::HasControls(entry) ? QString() : entry;
}

// A line as text: UTF-8, as paths are, when its bytes are valid UTF-8; otherwise Latin-1, as
// older lists were written.
QString LineText(const QByteArray& line)
{
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    const QString text = utf8(line);
    return utf8.hasError() ? QString::fromLatin1(line) : text;
}

// The entries one line gives: an empty line is one empty entry, and each comma outside quotes
// starts another.
QStringList EntriesOf(const QByteArray& line)
{
    const QString text = LineText(line);
    if (text.trimmed().isEmpty())
        return {QString()};
    QStringList entries;
    FieldReader fields(text, FieldReader::TrailingBlanks::Drop, kQuotes);
    while (!fields.AtEnd())
        entries << Clean(fields.Next());
    return entries;
}

}  // namespace

void RecentList::Load(const QString& path)
{
    entries_.fill(QString());
    QByteArray bytes;
    if (!QFileInfo::exists(path) || !TextFile::ReadBytes(path, &bytes).ok)
        return;
    int i = 0;
    for (const QString& line : TextFile::SplitLines(bytes)) {
        for (const QString& entry : EntriesOf(line.toLatin1())) {
            if (i >= kSize)
                return;
            entries_[i++] = entry;
        }
    }
}

FileResult RecentList::Save(const QString& path) const
{
    QByteArray bytes;
    QStringList unkept;
    for (const QString& entry : entries_) {
        QByteArray line = FieldReader::AsField(entry, kQuotes).toUtf8();
        // A path the list cannot give back whole (a line break in it, say) keeps its place as an
        // empty line, and the save says so.
        if (EntriesOf(line) != QStringList{entry}) {
            unkept << entry;
            line.clear();
        }
        bytes += line + "\r\n";
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    const FileResult written = TextFile::WriteBytes(path, bytes);
    if (!written.ok)
        return written.OnWritten(path);  // no entry was kept
    if (unkept.isEmpty())
        return {};
    return TextFile::SystemFailure(EINVAL).On(unkept.join(QStringLiteral(", ")));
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
