#include "platform/filejournal.h"

#include "platform/filesteps.h"
#include "platform/textfile.h"

#include <QFile>
#include <QSet>
#include <QStringList>

#include <cerrno>

#include <unistd.h>

namespace {

const QByteArray kJournalHeader = "quorvia-file-set 1";

QByteArray Encoded(const QByteArray& path)
{
    return path.toPercentEncoding("/");
}

QString MixedTextOf(const QStringList& fresh, const QStringList& old, const QStringList& copies)
{
    QString text = QStringLiteral("Not every file could be put back.");
    if (!fresh.isEmpty())
        text += QStringLiteral(" New: ") + fresh.join(QStringLiteral(", ")) + QLatin1Char('.');
    if (!old.isEmpty())
        text += QStringLiteral(" Old: ") + old.join(QStringLiteral(", ")) + QLatin1Char('.');
    if (!copies.isEmpty())
        text += QStringLiteral(" The old copies wait beside them: ") + copies.join(QStringLiteral(", "))
                + QLatin1Char('.');
    return text;
}

}  // namespace

QByteArray FileJournal::Bytes() const
{
    QByteArray bytes = kJournalHeader + '\n';
    for (const ReplacedFile& file : replaced)
        bytes += "R " + Encoded(file.target) + ' ' + Encoded(file.fresh) + ' '
                 + (file.hadOld ? Encoded(file.old) : QByteArray("-")) + '\n';
    for (const QByteArray& name : removed)
        bytes += "D " + Encoded(name) + '\n';
    for (const auto& [from, to] : moves)
        bytes += "M " + Encoded(from) + ' ' + Encoded(to) + '\n';
    return bytes;
}

bool FileJournal::Parse(const QByteArray& bytes, FileJournal* journal)
{
    const QList<QByteArray> lines = bytes.split('\n');
    if (lines.isEmpty() || lines.front() != kJournalHeader || !bytes.endsWith('\n'))
        return false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (lines[i].isEmpty())
            continue;
        const QList<QByteArray> fields = lines[i].split(' ');
        if (fields[0] == "R" && fields.size() == 4) {
            ReplacedFile file;
            file.target = QByteArray::fromPercentEncoding(fields[1]);
            file.fresh = QByteArray::fromPercentEncoding(fields[2]);
            file.hadOld = fields[3] != "-";
            if (file.hadOld)
                file.old = QByteArray::fromPercentEncoding(fields[3]);
            journal->replaced.push_back(file);
        } else if (fields[0] == "D" && fields.size() == 2) {
            journal->removed << QByteArray::fromPercentEncoding(fields[1]);
        } else if (fields[0] == "M" && fields.size() == 3) {
            journal->moves.append(
                {QByteArray::fromPercentEncoding(fields[1]), QByteArray::fromPercentEncoding(fields[2])});
        } else {
            return false;
        }
    }
    return true;
}

bool FileJournal::Write(const QByteArray& first)
{
    QByteArray written;
    if (!FileSteps::WriteBeside(first, Bytes(), false, &written))
        return false;
    path = FileSteps::OtherKind(written, "journal");
    if (!FileSteps::Rename(written, path)) {
        const int number = errno;
        ::unlink(written.constData());
        path.clear();
        errno = number;
        return false;
    }
    FileSteps::SyncFolder(FileSteps::FolderOf(path));
    return true;
}

void FileJournal::Remove() const
{
    if (path.isEmpty())
        return;
    if (FileSteps::Unlink(path))
        FileSteps::SyncFolder(FileSteps::FolderOf(path));
}

void FileJournal::Finish(QList<FileLeft>* stayed) const
{
    QSet<QByteArray> folders;
    for (const ReplacedFile& file : replaced)
        folders.insert(FileSteps::FolderOf(file.target));
    // The new names reach the disk before the old copies go.
    for (const QByteArray& folder : std::as_const(folders))
        FileSteps::SyncFolder(folder);
    for (const ReplacedFile& file : replaced) {
        if (file.hadOld && FileSteps::Exists(file.old))
            (void)FileSteps::Unlink(file.old);  // a hidden copy that stays is removed by the next repair
    }
    for (const QByteArray& name : removed) {
        if (FileSteps::Exists(name) && !FileSteps::Unlink(name) && stayed)
            stayed->append({QFile::decodeName(name), TextFile::SystemFailure(errno)});
    }
}

QString FileJournal::MixedText() const
{
    QStringList fresh;
    QStringList old;
    QStringList copies;
    for (const ReplacedFile& file : replaced) {
        const QString target = FileSteps::NameOf(file.target);
        const QString copy = FileSteps::NameOf(file.old) + QStringLiteral(" (the old ") + target + QLatin1Char(')');
        if (file.swapped) {
            fresh << target;
            if (file.hadOld && FileSteps::Exists(file.old))
                copies << copy;
        } else if (file.oldMoved) {
            copies << copy;
        } else if (file.hadOld) {
            old << target;
        }
    }
    return MixedTextOf(fresh, old, copies);
}

QString FileJournal::MovesText() const
{
    QStringList moved;
    QStringList kept;
    for (const auto& [from, to] : moves) {
        if (FileSteps::Exists(to) && !FileSteps::Exists(from))
            moved << FileSteps::NameOf(from) + QStringLiteral(" is now ") + FileSteps::NameOf(to);
        else
            kept << FileSteps::NameOf(from);
    }
    QString text = QStringLiteral("Not every file could be put back.");
    if (!moved.isEmpty())
        text += QLatin1Char(' ') + moved.join(QStringLiteral(", ")) + QLatin1Char('.');
    if (!kept.isEmpty())
        text += QStringLiteral(" Kept their names: ") + kept.join(QStringLiteral(", ")) + QLatin1Char('.');
    return text;
}
