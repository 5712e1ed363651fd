#include "platform/fileset.h"

#include "platform/filejournal.h"
#include "platform/filerepair.h"
#include "platform/filesteps.h"
#include "platform/textfile.h"

#include <QFile>
#include <QSet>

#include <cerrno>
#include <vector>

#include <sys/stat.h>

namespace {

// What stood at a target before, to tell afterwards whether a failure left it as it was.
struct Before {
    struct stat entry {};
    bool existed = false;  // a plain file

    explicit Before(const QByteArray& final)
    {
        existed = ::stat(final.constData(), &entry) == 0 && S_ISREG(entry.st_mode);
    }
    bool Kept(const QByteArray& final) const { return existed && FileSteps::UnchangedSince(final, entry); }
};

// The put-back after a failure once the set was journalled: marked first, so that a kill during
// it is repaired the same way. False: not every old file is back, and `mixed` says what is where.
bool PutBack(FileJournal& journal, QString* mixed)
{
    if (journal.Mark(FileJournal::Direction::Back) && journal.Back()) {
        journal.DiscardFresh(nullptr);
        (void)journal.Remove();  // one that stays goes back again at the next repair: nothing to do
        return true;
    }
    *mixed = journal.MixedText();
    return false;
}

}  // namespace

FileResult FileSet::Replace(const QString& path, const QByteArray& bytes)
{
    const QByteArray final = QFile::encodeName(FileSteps::FinalPath(path));
    // What an earlier write of this file that was cut short left beside it.
    FileRepair::RemoveLeftoversOf(final);
    const Before before(final);
    QByteArray fresh;
    if (FileSteps::WriteBeside(final, bytes, &fresh) && FileSteps::Rename(fresh, final))
        return {};
    FileResult failure = TextFile::SystemFailure(errno);
    if (!fresh.isEmpty())
        (void)FileSteps::Unlink(fresh);
    failure.oldKept = before.Kept(final);
    return failure;
}

FileResult FileSet::ReplaceAll(const QList<FileContent>& files, QString* failedPath, const QStringList& removed,
                               QList<FileLeft>* stayed)
{
    if (files.isEmpty())
        return {};
    if (files.size() == 1 && removed.isEmpty()) {
        // A single file needs no journal: its rename is the whole step.
        const FileResult result = Replace(files.front().path, files.front().bytes);
        if (!result.ok && failedPath)
            *failedPath = files.front().path;
        return result;
    }
    QStringList paths;
    for (const FileContent& file : files)
        paths << file.path;
    FileJournal journal(paths);
    std::vector<Before> before;
    const auto failure = [&](qsizetype i, int number, const QString& path) {
        if (failedPath)
            *failedPath = path;
        FileResult result = TextFile::SystemFailure(number);
        result.oldKept = before[static_cast<size_t>(i)].Kept(journal.Replaced()[static_cast<size_t>(i)].final);
        return result;
    };
    const auto discardWritten = [&journal] {
        const int number = errno;
        journal.DiscardFresh(nullptr);
        errno = number;
    };
    QSet<QByteArray> folders;
    for (qsizetype i = 0; i < files.size(); ++i) {
        journal.AddReplaced(files[i].path);
        ReplacedFile& file = journal.Replaced().back();
        before.emplace_back(file.final);
        if (!FileSteps::WriteBeside(file.final, files[i].bytes, &file.fresh)) {
            const int number = errno;
            discardWritten();
            return failure(i, number, files[i].path);
        }
        struct stat existing {};
        file.hadOld = ::lstat(file.final.constData(), &existing) == 0 && S_ISREG(existing.st_mode);
        file.old = FileSteps::OtherKind(file.fresh, "old");
        folders.insert(FileSteps::FolderOf(file.fresh));
    }
    for (const QString& path : removed)
        journal.AddRemoved(path);
    // Every new file is whole and its name on disk before the journal says that the set goes
    // forward from here.
    for (const QByteArray& folder : std::as_const(folders))
        FileSteps::SyncFolder(folder);
    if (!journal.Write()) {
        const int number = errno;
        discardWritten();
        return failure(0, number, QFile::decodeName(journal.Path()));
    }
    for (size_t i = 0; i < journal.Replaced().size(); ++i) {
        if (FileJournal::SwapIn(journal.Replaced()[i]))
            continue;
        const int number = errno;
        const qsizetype failed = static_cast<qsizetype>(i);
        QString mixed;
        if (!PutBack(journal, &mixed)) {
            FileResult result = failure(failed, number, files[failed].path);
            result.oldKept = false;
            result.mixed = mixed;
            return result;
        }
        return failure(failed, number, files[failed].path);
    }
    // An old copy that stays goes at the next selection of the program.
    journal.Finish(stayed, nullptr);
    (void)journal.Remove();  // one that stays is taken up by the next repair: nothing is left to do
    return {};
}

FileResult FileSet::MoveAll(const QList<FileMove>& moves)
{
    if (moves.isEmpty())
        return {};
    QStringList from;
    for (const FileMove& move : moves)
        from << move.from;
    FileJournal journal(from);
    for (const FileMove& move : moves)
        journal.AddMove(move.from, move.to);
    const bool journalled = moves.size() > 1;
    if (journalled && !journal.Write())
        return TextFile::SystemFailure(errno).On(QFile::decodeName(journal.Path()));
    QSet<QByteArray> folders;
    for (qsizetype i = 0; i < moves.size(); ++i) {
        const MovedFile& move = journal.Moves()[static_cast<size_t>(i)];
        if (!FileSteps::MoveWithoutReplacing(move.fromPath, move.toPath)) {
            FileResult failure = TextFile::SystemFailure(errno).On(moves[i].from);
            // Going back is marked first, so that a kill while the files go back is repaired
            // the same way.
            if (journalled && (!journal.Mark(FileJournal::Direction::Back) || !journal.MovesBack())) {
                failure.mixed = journal.MovesText();
                return failure;
            }
            if (journalled)
                (void)journal.Remove();
            return failure;
        }
        folders.insert(FileSteps::FolderOf(move.fromPath));
        folders.insert(FileSteps::FolderOf(move.toPath));
    }
    for (const QByteArray& folder : std::as_const(folders))
        FileSteps::SyncFolder(folder);
    if (journalled)
        (void)journal.Remove();
    return {};
}
