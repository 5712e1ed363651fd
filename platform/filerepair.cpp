#include "platform/filerepair.h"

#include "platform/filescope.h"
#include "platform/filesteps.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFile>

#include <cerrno>

#include <sys/stat.h>

namespace {

// A hidden file of a step: the name of the file it stands for and its kind.
struct Hidden {
    QString name;  // the hidden file's own name
    QString stands;
    QString kind;
};

QList<Hidden> HiddenIn(const QByteArray& folder)
{
    QList<Hidden> found;
    const QStringList names = QDir(QFile::decodeName(folder))
                                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                             QDir::Name);
    for (const QString& name : names) {
        Hidden hidden{name, {}, {}};
        QString id;
        if (FileSteps::HiddenParts(name, &hidden.stands, &id, &hidden.kind))
            found << hidden;
    }
    return found;
}

bool IsJournal(const Hidden& hidden)
{
    return hidden.kind == QLatin1String("journal");
}

bool HoldsJournal(const QByteArray& folder)
{
    for (const Hidden& hidden : HiddenIn(folder)) {
        if (IsJournal(hidden))
            return true;
    }
    return false;
}

bool HoldsJournalOf(const FileScope& scope, const QString& set)
{
    for (const Hidden& hidden : HiddenIn(QFile::encodeName(scope.Folder()))) {
        if (IsJournal(hidden) && scope.SetOf(hidden.stands) == set)
            return true;
    }
    return false;
}

// Removes a hidden file that no journal needs: the entry itself, never a folder.
void RemoveHidden(const QByteArray& path, QList<FileLeft>* stayed)
{
    struct stat entry {};
    if (::lstat(path.constData(), &entry) != 0 || S_ISDIR(entry.st_mode))
        return;
    if (!FileSteps::Unlink(path) && stayed)
        stayed->append({QFile::decodeName(path), TextFile::SystemFailure(errno)});
}

bool SameFolder(const QByteArray& a, const QByteArray& b)
{
    struct stat first {};
    struct stat second {};
    return ::stat(a.constData(), &first) == 0 && ::stat(b.constData(), &second) == 0
           && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool IsLink(const QByteArray& path)
{
    struct stat entry {};
    return ::lstat(path.constData(), &entry) == 0 && S_ISLNK(entry.st_mode);
}

// The hidden files that steps on the file `final` left beside it.
QList<QByteArray> HiddenBeside(const QByteArray& final)
{
    QList<QByteArray> paths;
    const QByteArray folder = FileSteps::FolderOf(final);
    const QString stem = FileSteps::StemOf(FileSteps::NameOf(final));
    for (const Hidden& hidden : HiddenIn(folder)) {
        if (hidden.stands == stem && !IsJournal(hidden))
            paths << folder + '/' + QFile::encodeName(hidden.name);
    }
    return paths;
}

// The hidden files of the set's steps: in the scope's folder (its journals too), and beside the
// files that its links and its files in other folders lead to.
QList<QByteArray> HiddenFilesOf(const FileScope& scope, const QString& set)
{
    QList<QByteArray> paths;
    const QByteArray folder = QFile::encodeName(scope.Folder());
    for (const Hidden& hidden : HiddenIn(folder)) {
        if (scope.SetOf(hidden.stands) == set)
            paths << folder + '/' + QFile::encodeName(hidden.name);
    }
    for (const QString& name : scope.Names(set)) {
        const QByteArray path = QFile::encodeName(scope.PathOf(name));
        const QByteArray final = QFile::encodeName(FileSteps::FinalPath(QFile::decodeName(path)));
        const bool here = (!IsLink(path) && SameFolder(FileSteps::FolderOf(path), folder))
                          || SameFolder(FileSteps::FolderOf(final), folder);
        if (!here)
            paths += HiddenBeside(final);
    }
    return paths;
}

// Once no journal of the set is left: a hidden file beside a file elsewhere stays while a journal
// (of any set) is in its folder.
void RemoveLeftovers(const FileScope& scope, const QString& set, QList<FileLeft>* stayed)
{
    const QByteArray folder = QFile::encodeName(scope.Folder());
    for (const QByteArray& path : HiddenFilesOf(scope, set)) {
        const QByteArray beside = FileSteps::FolderOf(path);
        if (path.endsWith(".journal") || (!SameFolder(beside, folder) && HoldsJournal(beside)))
            continue;
        RemoveHidden(path, stayed);
    }
}

SetRepair Failed(SetRepair repair, int number, const QString& mixed)
{
    repair.outcome = SetRepair::Outcome::Failed;
    repair.failure = TextFile::SystemFailure(number ? number : EIO);
    repair.failure.mixed = mixed;
    return repair;
}

void RemoveJournal(const FileJournal& journal, SetRepair* repair)
{
    if (!journal.Remove())
        repair->stayed.append({QFile::decodeName(journal.Path()), TextFile::SystemFailure(errno)});
}

// A replace goes forward from its journal on. It goes back only when it was marked so, or when a
// new file is lost and every old one can still be put back; going back is marked before the first
// step back, so that a repair cut short goes on the same way.
SetRepair RepairReplace(FileJournal& journal)
{
    SetRepair repair;
    for (const ReplacedFile& file : journal.Replaced())
        repair.files << QFile::decodeName(file.target);
    if (journal.GoingTo() == FileJournal::Direction::Forward) {
        if (!journal.Lost()) {
            if (!journal.Forward())
                return Failed(repair, errno, journal.MixedText());
            journal.Finish(&repair.stayed, &repair.stayed);
            for (const RemovedFile& file : journal.Removed()) {
                if (!FileSteps::Exists(file.target))
                    repair.removed << QFile::decodeName(file.target);
            }
            RemoveJournal(journal, &repair);
            repair.outcome = SetRepair::Outcome::Finished;
            return repair;
        }
        if (!journal.CanGoBack())
            return Failed(repair, ENOENT, journal.MixedText());
        if (!journal.Mark(FileJournal::Direction::Back))
            return Failed(repair, errno, journal.MixedText());
    }
    if (!journal.Back())
        return Failed(repair, errno, journal.MixedText());
    journal.DiscardFresh(&repair.stayed);
    RemoveJournal(journal, &repair);
    repair.outcome = SetRepair::Outcome::Undone;
    return repair;
}

// A move goes forward while every file has one of its two names, else back; going back is marked
// before the first step back.
SetRepair RepairMoves(FileJournal& journal)
{
    SetRepair repair;
    for (const MovedFile& move : journal.Moves())
        repair.moves.append({QFile::decodeName(move.fromPath), QFile::decodeName(move.toPath)});
    if (journal.GoingTo() == FileJournal::Direction::Forward) {
        if (journal.EachHasOneName()) {
            if (!journal.MovesForward())
                return Failed(repair, errno, journal.MovesText());
            RemoveJournal(journal, &repair);
            repair.outcome = SetRepair::Outcome::Finished;
            return repair;
        }
        if (!journal.Mark(FileJournal::Direction::Back))
            return Failed(repair, errno, journal.MovesText());
    }
    if (!journal.MovesBack())
        return Failed(repair, errno, journal.MovesText());
    RemoveJournal(journal, &repair);
    repair.outcome = SetRepair::Outcome::Undone;
    return repair;
}

SetRepair Repair(FileJournal& journal)
{
    return journal.Moves().empty() ? RepairReplace(journal) : RepairMoves(journal);
}

SetRepair Unusable(const FileScope& scope, const QString& set, const QString& name, FileJournal::Use why, int number)
{
    SetRepair repair;
    repair.outcome = SetRepair::Outcome::Unusable;
    repair.journal = QDir(scope.Folder()).filePath(name);
    repair.why = why;
    if (why == FileJournal::Use::Unreadable)
        repair.failure = TextFile::SystemFailure(number ? number : EIO);
    for (const QByteArray& path : HiddenFilesOf(scope, set)) {
        const bool here = FileSteps::FolderOf(path) == QFile::encodeName(scope.Folder());
        repair.hidden << (here ? FileSteps::NameOf(path) : QDir::toNativeSeparators(QFile::decodeName(path)));
    }
    return repair;
}

}  // namespace

QList<SetRepair> FileRepair::RepairInterrupted(const FileScope& scope, const QString& set, QList<FileLeft>* leftovers)
{
    QList<SetRepair> repairs;
    if (set.isEmpty())
        return repairs;
    for (const Hidden& hidden : HiddenIn(QFile::encodeName(scope.Folder()))) {
        const QString owner = scope.SetOf(hidden.stands);
        if (!IsJournal(hidden) || owner.isEmpty())
            continue;
        FileJournal journal;
        int number = 0;
        const FileJournal::Use use = FileJournal::Read(scope, hidden.name, &journal, &number);
        if (owner != set) {
            // Another set's journal is its own business, unless it moves that set to this one.
            if (use == FileJournal::Use::Usable && journal.MovedTo() == set)
                repairs << Repair(journal);
            continue;
        }
        repairs << (use == FileJournal::Use::Usable ? Repair(journal) : Unusable(scope, set, hidden.name, use, number));
    }
    // A hidden file that a journal of the set may need stays as long as that journal does.
    if (!HoldsJournalOf(scope, set))
        RemoveLeftovers(scope, set, leftovers);
    return repairs;
}

QString FileRepair::Why(const SetRepair& repair)
{
    switch (repair.why) {
    case FileJournal::Use::Unreadable:
        return QStringLiteral("it cannot be read: %1 (Error Number = %2)")
            .arg(repair.failure.description, QString::number(repair.failure.errorNumber));
    case FileJournal::Use::NotAFile:
        return QStringLiteral("it is not a plain file");
    case FileJournal::Use::Damaged:
        return QStringLiteral("it is not whole, or of another version");
    case FileJournal::Use::Foreign:
    case FileJournal::Use::Usable:
        break;
    }
    return QStringLiteral("it names files that are not its own");
}

void FileRepair::RemoveLeftoversOf(const QByteArray& final, QList<FileLeft>* stayed)
{
    if (HoldsJournal(FileSteps::FolderOf(final)))
        return;
    for (const QByteArray& path : HiddenBeside(final))
        RemoveHidden(path, stayed);
}
