#include "platform/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>

#include <cerrno>
#include <cstdio>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kMaxLinkDepth = 40;
constexpr int kNameAttempts = 100;
constexpr qsizetype kNameCharsKept = 48;  // keeps the hidden names within the system's name length
constexpr mode_t kNewFileMode = 0666;     // less the umask, as for any new file
constexpr mode_t kPermissionBits = 07777;
constexpr int kHighestErrorNumber = 256;

const QByteArray kJournalHeader = "quorvia-file-set 1";

std::function<int(const QString&)>& FileCallHook()
{
    static std::function<int(const QString&)> hook;
    return hook;
}

// Before each call that changes a folder's entries, with the name it makes or removes. False with
// errno set: the call is not made.
bool FileCall(const QByteArray& path)
{
    const int number = FileCallHook() ? FileCallHook()(QFile::decodeName(path)) : 0;
    if (number == 0)
        return true;
    errno = number;
    return false;
}

// One file of a set being replaced: its new content waits under a hidden name beside the target,
// and the old file is kept under another until the whole set is in place.
struct Pending {
    QByteArray target;
    QByteArray fresh;       // the new content, written and checked
    QByteArray old;         // the old file, kept while the set is swapped in
    bool hadOld = false;    // the target was there when the set was journalled
    bool oldMoved = false;  // the old file stepped aside (no hard links) instead of being linked
    bool swapped = false;
};

bool Exists(const QByteArray& path)
{
    struct stat entry {};
    return ::lstat(path.constData(), &entry) == 0;
}

bool SameFile(const QByteArray& a, const QByteArray& b)
{
    struct stat first {};
    struct stat second {};
    return ::lstat(a.constData(), &first) == 0 && ::lstat(b.constData(), &second) == 0
           && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// Each step is one call, so that a repair that is itself cut short can be run again.
bool Rename(const QByteArray& from, const QByteArray& to)
{
    return FileCall(to) && ::rename(from.constData(), to.constData()) == 0;
}

bool Unlink(const QByteArray& path)
{
    if (!FileCall(path))
        return false;
    return ::unlink(path.constData()) == 0 || errno == ENOENT;
}

QString NameOf(const QByteArray& path)
{
    return QFileInfo(QFile::decodeName(path)).fileName();
}

QString FinalPath(const QString& path)
{
    QFileInfo info(path);
    for (int depth = 0; depth < kMaxLinkDepth && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.isSymLink() ? path : info.filePath();
}

QByteArray FolderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
}

// ".NAME.<16 hexadecimal digits>.KIND" beside the target: the hidden names of a replace, which
// RepairInterrupted knows again by that form.
QByteArray HiddenBeside(const QByteArray& target, const char* kind)
{
    const qsizetype slash = target.lastIndexOf('/');
    const QString name = QFile::decodeName(target.mid(slash + 1)).left(kNameCharsKept);
    const QString hidden = QStringLiteral(".%1.%2.%3")
                               .arg(name)
                               .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'))
                               .arg(QLatin1String(kind));
    return target.left(slash + 1) + QFile::encodeName(hidden);
}

// The same hidden name with another kind.
QByteArray OtherKind(const QByteArray& hidden, const char* kind)
{
    return hidden.left(hidden.lastIndexOf('.') + 1) + kind;
}

const QRegularExpression& HiddenPattern()
{
    static const QRegularExpression pattern(QStringLiteral("^\\.(.+)\\.[0-9a-f]{16}\\.(new|old|journal)$"));
    return pattern;
}

bool WriteAll(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = EIO;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

// Writes, flushes and checks the new content beside the target; `replacing`: the content is to
// replace the target, whose permissions it takes. False with errno set.
bool WriteBeside(Pending& file, const QByteArray& bytes, bool replacing = true)
{
    struct stat existing {};
    const bool exists = replacing && ::stat(file.target.constData(), &existing) == 0;
    if (exists && S_ISREG(existing.st_mode) && ::access(file.target.constData(), W_OK) != 0)
        return false;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < kNameAttempts; ++attempt) {
        file.fresh = HiddenBeside(file.target, "new");
        fd = FileCall(file.fresh)
                 ? ::open(file.fresh.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode)
                 : -1;
        if (fd < 0 && errno != EEXIST) {
            file.fresh.clear();
            return false;
        }
    }
    if (fd < 0) {
        file.fresh.clear();
        return false;
    }
    // The replacement keeps the old file's permissions where the file system allows it.
    if (exists && S_ISREG(existing.st_mode))
        (void)::fchmod(fd, existing.st_mode & kPermissionBits);
    struct stat written {};
    bool ok = WriteAll(fd, bytes) && (::fsync(fd) == 0 || errno == EINVAL) && ::fstat(fd, &written) == 0;
    if (ok && written.st_size != bytes.size()) {
        errno = EIO;
        ok = false;
    }
    const int number = errno;
    if (::close(fd) != 0 && errno != EINTR && ok)
        return false;
    errno = number;
    return ok;
}

// Puts the new content in place, keeping the old file under the name the journal gave it.
// False with errno set.
bool SwapIn(Pending& file)
{
    if (file.hadOld) {
        if (!FileCall(file.old))
            return false;
        if (::link(file.target.constData(), file.old.constData()) != 0) {
            if (errno == EEXIST)
                return false;
            // A file system without hard links: the old file steps aside instead.
            if (!Rename(file.target, file.old))
                return false;
            file.oldMoved = true;
        }
    }
    if (!Rename(file.fresh, file.target))
        return false;
    file.swapped = true;
    return true;
}

// Puts the old file back in place of the new one. False with errno set.
bool PutBack(Pending& file)
{
    if (file.swapped || file.oldMoved) {
        if (file.hadOld ? !Rename(file.old, file.target) : !Unlink(file.target))
            return false;
    } else if (file.hadOld && Exists(file.old) && !Unlink(file.old)) {
        return false;
    }
    file.swapped = false;
    file.oldMoved = false;
    return true;
}

QString MixedText(const QStringList& fresh, const QStringList& old, const QStringList& copies)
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

// What is where after a put-back that did not go through.
QString MixedText(const std::vector<Pending>& files)
{
    QStringList fresh;
    QStringList old;
    QStringList copies;
    for (const Pending& file : files) {
        if (file.swapped) {
            fresh << NameOf(file.target);
            if (file.hadOld && Exists(file.old))
                copies << NameOf(file.old) + QStringLiteral(" (the old ") + NameOf(file.target) + QLatin1Char(')');
        } else if (file.oldMoved) {
            copies << NameOf(file.old) + QStringLiteral(" (the old ") + NameOf(file.target) + QLatin1Char(')');
        } else if (file.hadOld) {
            old << NameOf(file.target);
        }
    }
    return MixedText(fresh, old, copies);
}

// Renames, refusing a name that is taken. False with errno set.
bool MoveWithoutReplacing(const QByteArray& from, const QByteArray& to)
{
    if (!FileCall(to))
        return false;
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
#endif
    // A file system that cannot refuse in the rename itself: looked at just before.
    struct stat taken {};
    if (::lstat(to.constData(), &taken) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.constData(), to.constData()) == 0;
}

// The file at `path` is the one `before` describes, unchanged: a failed replacement that put the
// old file back leaves it so, one that lost it does not.
bool UnchangedSince(const QByteArray& path, const struct stat& before)
{
    struct stat now {};
    return ::stat(path.constData(), &now) == 0 && S_ISREG(now.st_mode) && now.st_dev == before.st_dev
        && now.st_ino == before.st_ino && now.st_size == before.st_size
        && now.st_mtim.tv_sec == before.st_mtim.tv_sec && now.st_mtim.tv_nsec == before.st_mtim.tv_nsec;
}

void SyncFolder(const QByteArray& folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    (void)::fsync(fd);
    ::close(fd);
}

// The journal of a set: written whole and synced before the first file of the set changes, and
// removed after the last. "R target new old" for a file replaced (old "-" when there was none),
// "D target" for one that goes once the set is in place, "M from to" for a move. Paths are
// percent-encoded, one entry a line.
struct Journal {
    QByteArray path;
    std::vector<Pending> replaced;
    QList<QByteArray> removed;
    QList<QPair<QByteArray, QByteArray>> moves;
};

QByteArray Encoded(const QByteArray& path)
{
    return path.toPercentEncoding("/");
}

QByteArray JournalBytes(const Journal& journal)
{
    QByteArray bytes = kJournalHeader + '\n';
    for (const Pending& file : journal.replaced)
        bytes += "R " + Encoded(file.target) + ' ' + Encoded(file.fresh) + ' '
                 + (file.hadOld ? Encoded(file.old) : QByteArray("-")) + '\n';
    for (const QByteArray& path : journal.removed)
        bytes += "D " + Encoded(path) + '\n';
    for (const auto& [from, to] : journal.moves)
        bytes += "M " + Encoded(from) + ' ' + Encoded(to) + '\n';
    return bytes;
}

bool ParseJournal(const QByteArray& bytes, Journal* journal)
{
    const QList<QByteArray> lines = bytes.split('\n');
    if (lines.isEmpty() || lines.front() != kJournalHeader || !bytes.endsWith('\n'))
        return false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (lines[i].isEmpty())
            continue;
        const QList<QByteArray> fields = lines[i].split(' ');
        if (fields[0] == "R" && fields.size() == 4) {
            Pending file;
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

// Written beside `first` under a hidden name, whole or not at all. False with errno set.
bool WriteJournal(Journal& journal, const QByteArray& first)
{
    Pending file;
    file.target = first;
    if (!WriteBeside(file, JournalBytes(journal), false))
        return false;
    journal.path = OtherKind(file.fresh, "journal");
    if (!Rename(file.fresh, journal.path)) {
        const int number = errno;
        ::unlink(file.fresh.constData());
        journal.path.clear();
        errno = number;
        return false;
    }
    SyncFolder(FolderOf(journal.path));
    return true;
}

void RemoveJournal(const Journal& journal)
{
    if (journal.path.isEmpty())
        return;
    if (Unlink(journal.path))
        SyncFolder(FolderOf(journal.path));
}

// Every file holds its new content: the old copies and the files that were to go are removed.
// Those of `removed` that cannot go are listed in `stayed`.
void FinishReplace(const std::vector<Pending>& files, const QList<QByteArray>& removed, QList<FileLeft>* stayed)
{
    QSet<QByteArray> folders;
    for (const Pending& file : files)
        folders.insert(FolderOf(file.target));
    // The new names reach the disk before the old copies go.
    for (const QByteArray& folder : std::as_const(folders))
        SyncFolder(folder);
    for (const Pending& file : files) {
        if (file.hadOld && Exists(file.old))
            (void)Unlink(file.old);  // a hidden copy that stays is removed by the next repair
    }
    for (const QByteArray& path : removed) {
        if (Exists(path) && !Unlink(path) && stayed)
            stayed->append({QFile::decodeName(path), TextFile::SystemFailure(errno)});
    }
}

// The repair of a replace: finished when every new file is in place or waits whole, else undone.
SetRepair RepairReplace(Journal& journal)
{
    SetRepair repair;
    for (const Pending& file : journal.replaced)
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
        Pending& file = journal.replaced[i];
        file.swapped = !Exists(file.fresh);
        waiting = waiting || !file.swapped;
        if (!file.swapped)
            continue;
        if (!Exists(file.target) || (file.hadOld && Exists(file.old) && SameFile(file.old, file.target)))
            file.swapped = forward = false;  // lost
        else if (file.hadOld && !Exists(file.old))
            unsure[i] = true;
    }
    for (size_t i = 0; i < journal.replaced.size(); ++i) {
        if (unsure[i] && (waiting || !forward))
            journal.replaced[i].swapped = forward = false;  // lost before its old copy was made
    }
    int number = 0;
    if (forward) {
        for (Pending& file : journal.replaced) {
            if (file.swapped)
                continue;
            if (!Rename(file.fresh, file.target)) {
                number = errno;
                forward = false;
                break;
            }
            file.swapped = true;
        }
    }
    if (forward) {
        FinishReplace(journal.replaced, journal.removed, nullptr);
        RemoveJournal(journal);
        repair.outcome = SetRepair::Outcome::Finished;
        return repair;
    }
    // Undone: every old file back first; the new files go only once all are back, so that a
    // repair cut short here can still finish the replace.
    bool back = true;
    for (size_t i = journal.replaced.size(); i-- > 0;) {
        Pending& file = journal.replaced[i];
        if (file.swapped) {
            const bool restored = file.hadOld ? Exists(file.old) && Rename(file.old, file.target) : Unlink(file.target);
            if (!restored) {
                number = number ? number : (errno ? errno : ENOENT);
                back = false;
                continue;
            }
            file.swapped = false;
        } else if (file.hadOld && Exists(file.old)) {
            // A copy still linked to the file in place, or the old file stepped aside.
            const bool restored = SameFile(file.old, file.target) || Exists(file.target) ? Unlink(file.old)
                                                                                       : Rename(file.old, file.target);
            if (!restored) {
                number = number ? number : errno;
                back = false;
                file.oldMoved = !Exists(file.target);
            }
        }
    }
    if (back) {
        for (const Pending& file : journal.replaced)
            (void)Unlink(file.fresh);
        RemoveJournal(journal);
        repair.outcome = SetRepair::Outcome::Undone;
        return repair;
    }
    repair.outcome = SetRepair::Outcome::Failed;
    repair.failure = TextFile::SystemFailure(number ? number : EIO);
    repair.failure.mixed = MixedText(journal.replaced);
    return repair;
}

QString MovesText(const QList<QPair<QByteArray, QByteArray>>& moves)
{
    QStringList moved;
    QStringList kept;
    for (const auto& [from, to] : moves) {
        if (Exists(to) && !Exists(from))
            moved << NameOf(from) + QStringLiteral(" is now ") + NameOf(to);
        else
            kept << NameOf(from);
    }
    QString text = QStringLiteral("Not every file could be put back.");
    if (!moved.isEmpty())
        text += QLatin1Char(' ') + moved.join(QStringLiteral(", ")) + QLatin1Char('.');
    if (!kept.isEmpty())
        text += QStringLiteral(" Kept their names: ") + kept.join(QStringLiteral(", ")) + QLatin1Char('.');
    return text;
}

// The repair of a move: finished when every file still has one of its two names, else undone.
SetRepair RepairMoves(const Journal& journal)
{
    SetRepair repair;
    bool forward = true;
    for (const auto& [from, to] : journal.moves) {
        repair.moves.append({QFile::decodeName(from), QFile::decodeName(to)});
        if (Exists(from) == Exists(to))
            forward = false;
    }
    int number = 0;
    if (forward) {
        for (const auto& [from, to] : journal.moves) {
            if (Exists(from) && !MoveWithoutReplacing(from, to)) {
                number = errno;
                forward = false;
                break;
            }
        }
    }
    if (forward) {
        RemoveJournal(journal);
        repair.outcome = SetRepair::Outcome::Finished;
        return repair;
    }
    bool back = true;
    for (const auto& [from, to] : journal.moves) {
        if (Exists(to) && !Exists(from) && !MoveWithoutReplacing(to, from)) {
            number = number ? number : errno;
            back = false;
        }
    }
    if (back) {
        RemoveJournal(journal);
        repair.outcome = SetRepair::Outcome::Undone;
        return repair;
    }
    repair.outcome = SetRepair::Outcome::Failed;
    repair.failure = TextFile::SystemFailure(number ? number : EIO);
    repair.failure.mixed = MovesText(journal.moves);
    return repair;
}

}  // namespace

void TextFile::SetFileCallHook(std::function<int(const QString& path)> hook)
{
    FileCallHook() = std::move(hook);
}

QString TextFile::Described(const FileResult& failure)
{
    return failure.mixed.isEmpty() ? failure.description
                                   : failure.description + QStringLiteral("\r\n\r\n") + failure.mixed;
}

FileResult TextFile::Failure(const QFileDevice& file)
{
    // The file layer keeps the system's text but not its number: the number is the one whose
    // text it is (errno itself while it still holds it).
    const int current = errno;
    const QString text = file.errorString();
    if (current != 0 && qt_error_string(current) == text)
        return SystemFailure(current);
    for (int number = 1; number < kHighestErrorNumber; ++number) {
        if (qt_error_string(number) == text)
            return SystemFailure(number);
    }
    // Texts of the file layer's own: a folder opened as a file, or no text at all.
    const auto* named = qobject_cast<const QFile*>(&file);
    if (named && QFileInfo(named->fileName()).isDir())
        return SystemFailure(EISDIR);
    FileResult result = SystemFailure(EIO);
    if (!text.isEmpty())
        result.description = text;
    return result;
}

FileResult TextFile::ReadBytes(const QString& path, QByteArray* bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Failure(file);
    *bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return Failure(file);
    return {};
}

FileResult TextFile::ReadHead(const QString& path, qint64 maxBytes, QByteArray* bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Failure(file);
    *bytes = file.read(qMax<qint64>(0, maxBytes));
    if (file.error() != QFileDevice::NoError)
        return Failure(file);
    return {};
}

QStringList TextFile::SplitLines(const QByteArray& bytes)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n')
            continue;
        lines << QString::fromLatin1(bytes.constData() + start, i - start);
        if (c == '\r' && i + 1 < n && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines << QString::fromLatin1(bytes.constData() + start, n - start);
    return lines;
}

FileResult TextFile::ReadLines(const QString& path, QStringList* lines)
{
    QByteArray bytes;
    const FileResult result = ReadBytes(path, &bytes);
    if (result.ok)
        *lines = SplitLines(bytes);
    return result;
}

FileResult TextFile::WriteBytes(const QString& path, const QByteArray& bytes)
{
    // Never written in place: a failure half-way through would leave neither the old content nor
    // the new. A folder that refuses the new file beside the old one is reported as it is.
    return ReplaceAll({FileContent{path, bytes}});
}

FileResult TextFile::ReplaceAll(const QList<FileContent>& files, QString* failedPath, const QStringList& removed,
                                QList<FileLeft>* stayed)
{
    std::vector<Pending> pending;
    pending.reserve(static_cast<size_t>(files.size()));
    // What stood at each target before, to tell afterwards whether a failure left it as it was.
    std::vector<QByteArray> targets;
    std::vector<struct stat> before(static_cast<size_t>(files.size()));
    std::vector<bool> existed(static_cast<size_t>(files.size()), false);
    const auto failure = [&](size_t i, int number) {
        if (failedPath)
            *failedPath = files[static_cast<qsizetype>(i)].path;
        FileResult result = SystemFailure(number);
        result.oldKept = existed[i] && UnchangedSince(targets[i], before[i]);
        return result;
    };
    const auto discardWritten = [&pending] {
        const int number = errno;
        for (const Pending& written : pending) {
            if (!written.fresh.isEmpty())
                (void)Unlink(written.fresh);
        }
        errno = number;
    };
    for (const FileContent& content : files) {
        const size_t i = pending.size();
        targets.push_back(QFile::encodeName(FinalPath(content.path)));
        existed[i] = ::stat(targets[i].constData(), &before[i]) == 0 && S_ISREG(before[i].st_mode);
        pending.emplace_back();
        Pending& file = pending.back();
        file.target = targets[i];
        if (!WriteBeside(file, content.bytes)) {
            const int number = errno;
            discardWritten();
            return failure(i, number);
        }
        struct stat existing {};
        file.hadOld = ::lstat(file.target.constData(), &existing) == 0 && S_ISREG(existing.st_mode);
        if (file.hadOld)
            file.old = OtherKind(file.fresh, "old");
    }
    Journal journal;
    for (const QString& path : removed)
        journal.removed << QFile::encodeName(path);
    // A single file needs no journal: its rename is the whole step.
    if (!pending.empty() && pending.size() + static_cast<size_t>(journal.removed.size()) > 1) {
        journal.replaced = pending;
        if (!WriteJournal(journal, pending.front().target)) {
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
            mixed.mixed = MixedText(pending);
            return mixed;
        }
        for (Pending& file : pending)
            file.fresh = Exists(file.fresh) ? file.fresh : QByteArray();
        discardWritten();
        RemoveJournal(journal);
        return failure(i, number);
    }
    FinishReplace(pending, journal.removed, stayed);
    RemoveJournal(journal);
    return {};
}

FileResult TextFile::MoveAll(const QList<FileMove>& moves)
{
    Journal journal;
    for (const FileMove& move : moves)
        journal.moves.append({QFile::encodeName(move.from), QFile::encodeName(move.to)});
    if (moves.size() > 1 && !WriteJournal(journal, journal.moves.front().first))
        return SystemFailure(errno).On(moves.front().from);
    QSet<QByteArray> folders;
    for (qsizetype i = 0; i < moves.size(); ++i) {
        const auto& [from, to] = journal.moves[i];
        if (!MoveWithoutReplacing(from, to)) {
            FileResult failure = SystemFailure(errno).On(moves[i].from);
            bool back = true;
            for (qsizetype j = i; j-- > 0;)
                back = MoveWithoutReplacing(journal.moves[j].second, journal.moves[j].first) && back;
            if (back)
                RemoveJournal(journal);
            else
                failure.mixed = MovesText(journal.moves);
            return failure;
        }
        folders.insert(FolderOf(from));
        folders.insert(FolderOf(to));
    }
    for (const QByteArray& folder : std::as_const(folders))
        SyncFolder(folder);
    RemoveJournal(journal);
    return {};
}

QList<SetRepair> TextFile::RepairInterrupted(const QString& folder,
                                             const std::function<bool(const QString& fileName)>& concerns)
{
    QList<SetRepair> repairs;
    const QDir dir(folder);
    const QByteArray here = QFile::encodeName(QDir::cleanPath(dir.absolutePath()));
    const auto ours = [&](const QByteArray& path) { return FolderOf(path) == here && concerns(NameOf(path)); };
    // Hidden files that a journal still needs: those of a journal that could not be repaired, and
    // of journals of other files.
    QSet<QByteArray> needed;
    const QStringList hidden = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& name : hidden) {
        const QRegularExpressionMatch match = HiddenPattern().match(name);
        if (!match.hasMatch() || match.captured(2) != QLatin1String("journal"))
            continue;
        Journal journal;
        journal.path = QFile::encodeName(dir.filePath(name));
        QByteArray bytes;
        if (!ReadBytes(dir.filePath(name), &bytes).ok || !ParseJournal(bytes, &journal)) {
            if (!concerns(match.captured(1)))
                needed.insert(journal.path);
            continue;  // no journal of ours: it is renamed into place only once written whole
        }
        bool concerned = false;
        for (const Pending& file : journal.replaced)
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
        for (const Pending& file : journal.replaced)
            needed << file.fresh << file.old;
    }
    for (const QString& name : hidden) {
        const QRegularExpressionMatch match = HiddenPattern().match(name);
        const QByteArray path = QFile::encodeName(dir.filePath(name));
        if (match.hasMatch() && concerns(match.captured(1)) && !needed.contains(path) && Exists(path))
            (void)Unlink(path);
    }
    return repairs;
}

FileResult TextFile::SystemFailure(int number)
{
    FileResult result;
    result.ok = false;
    result.errorNumber = number;
    result.description = qt_error_string(number);
    return result;
}

QByteArray TextFile::LinesBytes(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += line.toLatin1();
        bytes += "\r\n";
    }
    return bytes;
}

FileResult TextFile::WriteLines(const QString& path, const QStringList& lines)
{
    return WriteBytes(path, LinesBytes(lines));
}
