#include "platform/fileset.h"

#include "platform/filejournal.h"
#include "platform/filesteps.h"
#include "platform/textfile.h"

#include <QFile>
#include <QSet>

#include <cerrno>
#include <vector>

#include <sys/stat.h>

namespace {

// Puts the new content in place, keeping the old file under the name the journal gave it.
// False with errno set.
bool SwapIn(ReplacedFile& file)
{
    if (file.hadOld) {
        if (!FileSteps::Link(file.target, file.old)) {
            if (errno == EEXIST)
                return false;
            // A file system without hard links: the old file steps aside instead.
            if (!FileSteps::Rename(file.target, file.old))
                return false;
            file.oldMoved = true;
        }
    }
    if (!FileSteps::Rename(file.fresh, file.target))
        return false;
    file.swapped = true;
    return true;
}

// Puts the old file back in place of the new one. False with errno set.
bool PutBack(ReplacedFile& file)
{
    if (file.swapped || file.oldMoved) {
        if (file.hadOld ? !FileSteps::Rename(file.old, file.target) : !FileSteps::Unlink(file.target))
            return false;
    } else if (file.hadOld && FileSteps::Exists(file.old) && !FileSteps::Unlink(file.old)) {
        return false;
    }
    file.swapped = false;
    file.oldMoved = false;
    return true;
}

}  // namespace

FileResult FileSet::ReplaceAll(const QList<FileContent>& files, QString* failedPath, const QStringList& removed,
                               QList<FileLeft>* stayed)
{
    FileJournal journal;
    std::vector<ReplacedFile>& pending = journal.replaced;
    pending.reserve(static_cast<size_t>(files.size()));
    // What stood at each target before, to tell afterwards whether a failure left it as it was.
    std::vector<QByteArray> targets;
    std::vector<struct stat> before(static_cast<size_t>(files.size()));
    std::vector<bool> existed(static_cast<size_t>(files.size()), false);
    const auto failure = [&](size_t i, int number) {
        if (failedPath)
            *failedPath = files[static_cast<qsizetype>(i)].path;
        FileResult result = TextFile::SystemFailure(number);
        result.oldKept = existed[i] && FileSteps::UnchangedSince(targets[i], before[i]);
        return result;
    };
    const auto discardWritten = [&pending] {
        const int number = errno;
        for (const ReplacedFile& written : pending) {
            if (!written.fresh.isEmpty())
                (void)FileSteps::Unlink(written.fresh);
        }
        errno = number;
    };
    for (const FileContent& content : files) {
        const size_t i = pending.size();
        targets.push_back(QFile::encodeName(FileSteps::FinalPath(content.path)));
        existed[i] = ::stat(targets[i].constData(), &before[i]) == 0 && S_ISREG(before[i].st_mode);
        pending.emplace_back();
        ReplacedFile& file = pending.back();
        file.target = targets[i];
        if (!FileSteps::WriteBeside(file.target, content.bytes, true, &file.fresh)) {
            const int number = errno;
            discardWritten();
            return failure(i, number);
        }
        struct stat existing {};
        file.hadOld = ::lstat(file.target.constData(), &existing) == 0 && S_ISREG(existing.st_mode);
        if (file.hadOld)
            file.old = FileSteps::OtherKind(file.fresh, "old");
    }
    for (const QString& path : removed)
        journal.removed << QFile::encodeName(path);
    // A single file needs no journal: its rename is the whole step.
    if (!pending.empty() && pending.size() + static_cast<size_t>(journal.removed.size()) > 1) {
        if (!journal.Write(pending.front().target)) {
            const int number = errno;
            discardWritten();
            return failure(0, number);
        }
    }
    for (size_t i = 0; i < pending.size(); ++i) {
        if (SwapIn(pending[i]))
            continue;
        const int number = errno;
        // The old files go back first; the new ones go only once every old one is back, so that
        // the journal still lets the repair finish the set when one cannot go back.
        bool back = true;
        for (size_t j = i + 1; j-- > 0;)
            back = PutBack(pending[j]) && back;
        if (!back) {
            FileResult mixed = failure(i, number);
            mixed.oldKept = false;
            mixed.mixed = journal.MixedText();
            return mixed;
        }
        for (ReplacedFile& file : pending)
            file.fresh = FileSteps::Exists(file.fresh) ? file.fresh : QByteArray();
        discardWritten();
        journal.Remove();
        return failure(i, number);
    }
    journal.Finish(stayed);
    journal.Remove();
    return {};
}

FileResult FileSet::MoveAll(const QList<FileMove>& moves)
{
    FileJournal journal;
    for (const FileMove& move : moves)
        journal.moves.append({QFile::encodeName(move.from), QFile::encodeName(move.to)});
    if (moves.size() > 1 && !journal.Write(journal.moves.front().first))
        return TextFile::SystemFailure(errno).On(moves.front().from);
    QSet<QByteArray> folders;
    for (qsizetype i = 0; i < moves.size(); ++i) {
        const auto& [from, to] = journal.moves[i];
        if (!FileSteps::MoveWithoutReplacing(from, to)) {
            FileResult failure = TextFile::SystemFailure(errno).On(moves[i].from);
            bool back = true;
            for (qsizetype j = i; j-- > 0;)
                back = FileSteps::MoveWithoutReplacing(journal.moves[j].second, journal.moves[j].first) && back;
            if (back)
                journal.Remove();
            else
                failure.mixed = journal.MovesText();
            return failure;
        }
        folders.insert(FileSteps::FolderOf(from));
        folders.insert(FileSteps::FolderOf(to));
    }
    for (const QByteArray& folder : std::as_const(folders))
        FileSteps::SyncFolder(folder);
    journal.Remove();
    return {};
}
