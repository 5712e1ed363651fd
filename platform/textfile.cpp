#include "platform/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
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

// One file of a set being replaced: its new content waits under a hidden name beside the target,
// and the old file is kept under another until the whole set is in place.
struct Pending {
    QByteArray target;
    QByteArray fresh;       // the new content, written and checked
    QByteArray old;         // the old file, kept while the set is swapped in
    bool oldMoved = false;  // the old file stepped aside (no hard links) instead of being linked
    bool swapped = false;
};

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

// Writes, flushes and checks the new content beside the target. False with errno set.
bool WriteBeside(Pending& file, const QByteArray& bytes)
{
    struct stat existing {};
    const bool exists = ::stat(file.target.constData(), &existing) == 0;
    if (exists && S_ISREG(existing.st_mode) && ::access(file.target.constData(), W_OK) != 0)
        return false;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < kNameAttempts; ++attempt) {
        file.fresh = HiddenBeside(file.target, "new");
        fd = ::open(file.fresh.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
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

// Puts the new content in place, keeping the old file. False with errno set.
bool SwapIn(Pending& file)
{
    struct stat existing {};
    if (::lstat(file.target.constData(), &existing) == 0 && S_ISREG(existing.st_mode)) {
        for (int attempt = 0; file.old.isEmpty() && attempt < kNameAttempts; ++attempt) {
            const QByteArray old = HiddenBeside(file.target, "old");
            if (::link(file.target.constData(), old.constData()) == 0) {
                file.old = old;
            } else if (errno != EEXIST) {
                // A file system without hard links: the old file steps aside instead.
                if (::rename(file.target.constData(), old.constData()) != 0)
                    return false;
                file.old = old;
                file.oldMoved = true;
            }
        }
        if (file.old.isEmpty())
            return false;
    }
    if (::rename(file.fresh.constData(), file.target.constData()) != 0)
        return false;
    file.fresh.clear();
    file.swapped = true;
    return true;
}

// Undoes what was done for the file: the old file back in place, the hidden names gone. Errors
// are ignored; the failure that led here is the one reported.
void Discard(Pending& file)
{
    const int number = errno;
    if (!file.fresh.isEmpty())
        ::unlink(file.fresh.constData());
    if (file.swapped || file.oldMoved) {
        if (!file.old.isEmpty())
            ::rename(file.old.constData(), file.target.constData());
        else
            ::unlink(file.target.constData());
    } else if (!file.old.isEmpty()) {
        ::unlink(file.old.constData());
    }
    file = Pending{};
    errno = number;
}

// Renames, refusing a name that is taken. False with errno set.
bool MoveWithoutReplacing(const QByteArray& from, const QByteArray& to)
{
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
bool SameFile(const QByteArray& path, const struct stat& before)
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

}  // namespace

FileResult TextFile::Failure(const QFileDevice& file)
{
    FileResult result;
    result.ok = false;
    result.errorNumber = static_cast<int>(file.error());
    if (result.errorNumber == 0)
        result.errorNumber = static_cast<int>(QFileDevice::UnspecifiedError);
    result.description = file.errorString();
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

FileResult TextFile::ReplaceAll(const QList<FileContent>& files, QString* failedPath)
{
    std::vector<Pending> pending;
    pending.reserve(static_cast<size_t>(files.size()));
    // What stood at each target before, to tell afterwards whether a failure left it as it was.
    std::vector<QByteArray> targets;
    std::vector<struct stat> before(static_cast<size_t>(files.size()));
    std::vector<bool> existed(static_cast<size_t>(files.size()), false);
    auto failure = [&](size_t i, int number) {
        if (failedPath)
            *failedPath = files[static_cast<qsizetype>(i)].path;
        FileResult result = SystemFailure(number);
        result.oldKept = existed[i] && SameFile(targets[i], before[i]);
        return result;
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
            for (Pending& written : pending)
                Discard(written);
            return failure(i, number);
        }
    }
    for (size_t i = 0; i < pending.size(); ++i) {
        if (!SwapIn(pending[i])) {
            const int number = errno;
            for (size_t j = pending.size(); j-- > 0;)
                Discard(pending[j]);
            return failure(i, number);
        }
    }
    QSet<QByteArray> folders;
    for (Pending& file : pending) {
        if (!file.old.isEmpty())
            ::unlink(file.old.constData());
        folders.insert(FolderOf(file.target));
    }
    // The new names reach the disk too; a folder that cannot be synced is no failure of the write.
    for (const QByteArray& folder : std::as_const(folders))
        SyncFolder(folder);
    return {};
}

FileResult TextFile::MoveAll(const QList<FileMove>& moves)
{
    QSet<QByteArray> folders;
    for (qsizetype i = 0; i < moves.size(); ++i) {
        const QByteArray from = QFile::encodeName(moves[i].from);
        const QByteArray to = QFile::encodeName(moves[i].to);
        if (!MoveWithoutReplacing(from, to)) {
            const int number = errno;
            for (qsizetype j = i; j-- > 0;)
                (void)MoveWithoutReplacing(QFile::encodeName(moves[j].to), QFile::encodeName(moves[j].from));
            return SystemFailure(number).On(moves[i].from);
        }
        folders.insert(FolderOf(from));
        folders.insert(FolderOf(to));
    }
    for (const QByteArray& folder : std::as_const(folders))
        SyncFolder(folder);
    return {};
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
