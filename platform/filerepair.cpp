#include "platform/filerepair.h"

#include "platform/filejournal.h"
#include "platform/filesteps.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <cerrno>
#include <vector>

namespace {

// The repair of a replace: finished when every new file is in place or waits whole, else undone.
SetRepair RepairReplace(FileJournal& journal)
{
    SetRepair repair;
    for (const ReplacedFile& file : journal.replaced)
        repair.files << QFile::decodeName(file.target);
    for (const QByteArray& path : std::as_const(journal.removed))
        repair.removed << QFile::decodeName(path);
    // A new file that is gone was renamed into place, unless the target shows otherwise: an old
    // copy still linked to it, or no target at all. With no old copy left either, it was renamed
    // only when no other file still waits (the old copies go once every file is in place).
    bool forward = true;
    bool waiting = false;
    std::vector<bool> unsure(journal.replaced.size(), false);
    for (size_t i = 0; i < journal.replaced.size(); ++i) {
        ReplacedFile& file = journal.replaced[i];
        file.swapped = !FileSteps::Exists(file.fresh);
        waiting = waiting || !file.swapped;
        if (!file.swapped)
            continue;
        if (!FileSteps::Exists(file.target)
            || (file.hadOld && FileSteps::Exists(file.old) && FileSteps::SameFile(file.old, file.target)))
            file.swapped = forward = false;  // lost
        else if (file.hadOld && !FileSteps::Exists(file.old))
            unsure[i] = true;
    }
    for (size_t i = 0; i < journal.replaced.size(); ++i) {
        if (unsure[i] && (waiting || !forward))
            journal.replaced[i].swapped = forward = false;  // lost before its old copy was made
    }
    int number = 0;
    if (forward) {
        for (ReplacedFile& file : journal.replaced) {
            if (file.swapped)
                continue;
            if (!FileSteps::Rename(file.fresh, file.target)) {
                number = errno;
                forward = false;
                break;
            }
            file.swapped = true;
        }
    }
    if (forward) {
        journal.Finish(nullptr);
        journal.Remove();
        repair.outcome = SetRepair::Outcome::Finished;
        return repair;
    }
    // Undone: every old file back first; the new files go only once all are back, so that a
    // repair cut short here can still finish the replace.
    bool back = true;
    for (size_t i = journal.replaced.size(); i-- > 0;) {
        ReplacedFile& file = journal.replaced[i];
        if (file.swapped) {
            const bool restored = file.hadOld ? FileSteps::Exists(file.old) && FileSteps::Rename(file.old, file.target)
                                              : FileSteps::Unlink(file.target);
            if (!restored) {
                number = number ? number : (errno ? errno : ENOENT);
                back = false;
                continue;
            }
            file.swapped = false;
        } else if (file.hadOld && FileSteps::Exists(file.old)) {
            // A copy still linked to the file in place, or the old file stepped aside.
            const bool restored = FileSteps::SameFile(file.old, file.target) || FileSteps::Exists(file.target)
                                      ? FileSteps::Unlink(file.old)
                                      : FileSteps::Rename(file.old, file.target);
            if (!restored) {
                number = number ? number : errno;
                back = false;
                file.oldMoved = !FileSteps::Exists(file.target);
            }
        }
    }
    if (back) {
        for (const ReplacedFile& file : journal.replaced)
            (void)FileSteps::Unlink(file.fresh);
        journal.Remove();
        repair.outcome = SetRepair::Outcome::Undone;
        return repair;
    }
    repair.outcome = SetRepair::Outcome::Failed;
    repair.failure = TextFile::SystemFailure(number ? number : EIO);
    repair.failure.mixed = journal.MixedText();
    return repair;
}

// The repair of a move: finished when every file still has one of its two names, else undone.
SetRepair RepairMoves(const FileJournal& journal)
{
    SetRepair repair;
    bool forward = true;
    for (const auto& [from, to] : journal.moves) {
        repair.moves.append({QFile::decodeName(from), QFile::decodeName(to)});
        if (FileSteps::Exists(from) == FileSteps::Exists(to))
            forward = false;
    }
    int number = 0;
    if (forward) {
        for (const auto& [from, to] : journal.moves) {
            if (FileSteps::Exists(from) && !FileSteps::MoveWithoutReplacing(from, to)) {
                number = errno;
                forward = false;
                break;
            }
        }
    }
    if (forward) {
        journal.Remove();
        repair.outcome = SetRepair::Outcome::Finished;
        return repair;
    }
    bool back = true;
    for (const auto& [from, to] : journal.moves) {
        if (FileSteps::Exists(to) && !FileSteps::Exists(from) && !FileSteps::MoveWithoutReplacing(to, from)) {
            number = number ? number : errno;
            back = false;
        }
    }
    if (back) {
        journal.Remove();
        repair.outcome = SetRepair::Outcome::Undone;
        return repair;
    }
    repair.outcome = SetRepair::Outcome::Failed;
    repair.failure = TextFile::SystemFailure(number ? number : EIO);
    repair.failure.mixed = journal.MovesText();
    return repair;
}

}  // namespace

QList<SetRepair> FileRepair::RepairInterrupted(const QString& folder,
                                               const std::function<bool(const QString& fileName)>& concerns)
{
    QList<SetRepair> repairs;
    const QDir dir(folder);
    const QByteArray here = QFile::encodeName(QDir::cleanPath(dir.absolutePath()));
    const auto ours = [&](const QByteArray& path) {
        return FileSteps::FolderOf(path) == here && concerns(FileSteps::NameOf(path));
    };
    // Hidden files that a journal still needs: those of a journal that could not be repaired, and
    // of journals of other files.
    QSet<QByteArray> needed;
    const QStringList hidden = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& name : hidden) {
        const QRegularExpressionMatch match = FileSteps::HiddenPattern().match(name);
        if (!match.hasMatch() || match.captured(2) != QLatin1String("journal"))
            continue;
        FileJournal journal;
        journal.path = QFile::encodeName(dir.filePath(name));
        QByteArray bytes;
        if (!TextFile::ReadBytes(dir.filePath(name), &bytes).ok || !FileJournal::Parse(bytes, &journal)) {
            if (!concerns(match.captured(1)))
                needed.insert(journal.path);
            continue;  // no journal of ours: it is renamed into place only once written whole
        }
        bool concerned = false;
        for (const ReplacedFile& file : journal.replaced)
            concerned = concerned || ours(file.target);
        for (const QByteArray& path : std::as_const(journal.removed))
            concerned = concerned || ours(path);
        for (const auto& [from, to] : std::as_const(journal.moves))
            concerned = concerned || ours(from) || ours(to);
        if (concerned) {
            repairs << (journal.moves.isEmpty() ? RepairReplace(journal) : RepairMoves(journal));
            if (repairs.back().outcome != SetRepair::Outcome::Failed)
                continue;
        }
        needed.insert(journal.path);
        for (const ReplacedFile& file : journal.replaced)
            needed << file.fresh << file.old;
    }
    for (const QString& name : hidden) {
        const QRegularExpressionMatch match = FileSteps::HiddenPattern().match(name);
        const QByteArray path = QFile::encodeName(dir.filePath(name));
        if (match.hasMatch() && concerns(match.captured(1)) && !needed.contains(path) && FileSteps::Exists(path))
            (void)FileSteps::Unlink(path);
    }
    return repairs;
}
