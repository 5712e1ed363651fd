/*
 * Holds the single steps that replacing and moving files are built from. It names and parses the
 * hidden files placed beside a target, as ".stem.id.kind". It writes a new file whole and checks
 * it, and it renames, links and unlinks entries. It also syncs folders and follows links to the
 * final file. Each call that makes or removes a folder entry first passes FileCall, whose hook can
 * set an errno and stop that call.
 */
#include "platform/filesteps.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>

#include <climits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// FinalPath follows at most this many links in a chain.
constexpr int kMaxLinkDepth = 40;
// WriteBeside tries this many random ids before it fails with EEXIST.
constexpr int kNameAttempts = 100;
// The id's hex width; HiddenParts expects exactly 16 digits.
constexpr int kIdDigits = 16;
// The system's longest name less a hidden name's dots, digits and longest kind ("journal").
constexpr qsizetype kMaxStemBytes = NAME_MAX - 3 - kIdDigits - 7;
constexpr mode_t kNewFileMode = 0666;     // less the umask, as for any new file
constexpr mode_t kPermissionBits = 07777;

std::function<int(const QString&)>& FileCallHook()
{
    // One hook for the whole process, empty until SetFileCallHook sets it.
    static std::function<int(const QString&)> hook;
    return hook;
}

// Before each call that changes a folder's entries, with the name it makes or removes. False with
// errno set: the call is not made.
bool FileCall(const QByteArray& path)
{
    // No hook, or a hook returning 0, lets the call go on; any other value becomes errno.
    const int number = FileCallHook() ? FileCallHook()(QFile::decodeName(path)) : 0;
    if (number == 0)
        return true;
    errno = number;
    return false;
}

bool WriteAll(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes with bytes left fails as EIO, which stops the loop from spinning.
        if (written <= 0) {
            if (written == 0)
                errno = EIO;
            return false;
        }
        // A short write moves on: 10 bytes with 4 written writes the other 6 next.
        data += written;
        left -= written;
    }
    return true;
}

}  // namespace

void FileSteps::SetFileCallHook(std::function<int(const QString& path)> hook)
{
    FileCallHook() = std::move(hook);
}

bool FileSteps::Exists(const QByteArray& path)
{
    struct stat entry {};
    // Uses lstat, so a dangling link counts as existing.
    return ::lstat(path.constData(), &entry) == 0;
}

bool FileSteps::SameFile(const QByteArray& a, const QByteArray& b)
{
    struct stat first {};
    struct stat second {};
    // Compares the entries themselves, not where links lead; the same device and inode mean two
    // names of one file.
    return ::lstat(a.constData(), &first) == 0 && ::lstat(b.constData(), &second) == 0
           && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// A failed replacement that put the old file back leaves it so, one that lost it does not.
bool FileSteps::UnchangedSince(const QByteArray& path, const struct stat& before)
{
    struct stat now {};
    // Follows links. Renaming a new file over the path changes the inode, and a rewrite in place
    // changes the size or the modification time.
    return ::stat(path.constData(), &now) == 0 && S_ISREG(now.st_mode) && now.st_dev == before.st_dev
        && now.st_ino == before.st_ino && now.st_size == before.st_size
        && now.st_mtim.tv_sec == before.st_mtim.tv_sec && now.st_mtim.tv_nsec == before.st_mtim.tv_nsec;
}

bool FileSteps::Rename(const QByteArray& from, const QByteArray& to)
{
    return FileCall(to) && ::rename(from.constData(), to.constData()) == 0;
}

bool FileSteps::MoveWithoutReplacing(const QByteArray& from, const QByteArray& to)
{
    if (!FileCall(to))
        return false;
#ifdef RENAME_NOREPLACE
    // RENAME_NOREPLACE refuses a taken name with EEXIST. EINVAL or ENOSYS means the refusal is not
    // available, so the check below is used instead; any other error is returned.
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

bool FileSteps::Link(const QByteArray& path, const QByteArray& copy)
{
    return FileCall(copy) && ::link(path.constData(), copy.constData()) == 0;
}

bool FileSteps::Unlink(const QByteArray& path)
{
    if (!FileCall(path))
        return false;
    // A file that is already gone counts as removed.
    return ::unlink(path.constData()) == 0 || errno == ENOENT;
}

void FileSteps::SyncFolder(const QByteArray& folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    (void)::fsync(fd);
    ::close(fd);
}

bool FileSteps::WriteNew(const QByteArray& path, const QByteArray& bytes, int permissions)
{
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC;
    // O_EXCL fails with EEXIST when the name exists, which WriteBeside takes as a cue to try
    // another id.
    const int fd = FileCall(path) ? ::open(path.constData(), flags, kNewFileMode) : -1;
    if (fd < 0)
        return false;
    if (permissions >= 0)
        (void)::fchmod(fd, static_cast<mode_t>(permissions));
    struct stat done {};
    // EINVAL from fsync is accepted; the size check still confirms that every byte is in the file.
    bool ok = WriteAll(fd, bytes) && (::fsync(fd) == 0 || errno == EINVAL) && ::fstat(fd, &done) == 0;
    if (ok && done.st_size != bytes.size()) {
        errno = EIO;
        ok = false;
    }
    // Keeps the write's errno through close. A failing close fails the call only when everything
    // else succeeded, and EINTR from close is ignored.
    const int number = errno;
    if (::close(fd) != 0 && errno != EINTR && ok)
        return false;
    errno = number;
    return ok;
}

bool FileSteps::WriteBeside(const QByteArray& target, const QByteArray& bytes, QByteArray* written)
{
    written->clear();
    struct stat existing {};
    const bool exists = ::stat(target.constData(), &existing) == 0;
    // A plain file that may not be written is left alone; errno comes from access().
    if (exists && S_ISREG(existing.st_mode) && ::access(target.constData(), W_OK) != 0)
        return false;
    // Keeps the trailing slash; a target with no slash gives an empty prefix, so the hidden file
    // is made in the current folder.
    const QByteArray folder = target.left(target.lastIndexOf('/') + 1);
    const QString name = NameOf(target);
    // The replacement keeps the old file's permissions where the file system allows it.
    const int permissions =
        exists && S_ISREG(existing.st_mode) ? static_cast<int>(existing.st_mode & kPermissionBits) : -1;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const QByteArray fresh = folder + QFile::encodeName(HiddenName(name, NewId(), QStringLiteral("new")));
        // Skips an id whose old copy exists, so OtherKind(fresh, "old") never names a file that is
        // already there.
        if (Exists(OtherKind(fresh, "old")))
            continue;
        if (WriteNew(fresh, bytes, permissions)) {
            *written = fresh;
            return true;
        }
        // Only EEXIST tries another id. A file made but not written whole is reported so that the
        // caller can remove it.
        if (errno != EEXIST) {
            const int number = errno;
            if (Exists(fresh))
                *written = fresh;  // made, but not written whole
            errno = number;
            return false;
        }
    }
    errno = EEXIST;
    return false;
}

QString FileSteps::HiddenName(const QString& name, quint64 id, const QString& kind)
{
    // Put together piece by piece: a name may hold anything, "%1" included.
    const QString digits = QStringLiteral("%1").arg(id, kIdDigits, 16, QLatin1Char('0'));
    // The name "a.txt" with id 255 gives ".a.txt.00000000000000ff.new".
    return QLatin1Char('.') + StemOf(name) + QLatin1Char('.') + digits + QLatin1Char('.') + kind;
}

QString FileSteps::StemOf(const QString& name)
{
    QString stem = name;
    // A long name is cut until its encoded bytes fit, so HiddenParts gives back this stem and not
    // the whole name.
    while (QFile::encodeName(stem).size() > kMaxStemBytes)
        stem.chop(1);
    return stem;
}

bool FileSteps::FitsWhole(const QString& name)
{
    return QFile::encodeName(name).size() <= kMaxStemBytes;
}

bool FileSteps::HiddenParts(const QString& hidden, QString* name, QString* id, QString* kind)
{
    // The greedy stem takes every dot before the id: ".a.b.00000000000000ff.old" gives "a.b".
    static const QRegularExpression pattern(QStringLiteral("^\\.(.+)\\.([0-9a-f]{16})\\.(new|old|journal)$"));
    const QRegularExpressionMatch match = pattern.match(hidden);
    if (!match.hasMatch())
        return false;
    *name = match.captured(1);
    *id = match.captured(2);
    *kind = match.captured(3);
    return true;
}

QByteArray FileSteps::OtherKind(const QByteArray& hidden, const char* kind)
{
    // ".x.00000000000000ff.new" with "old" gives ".x.00000000000000ff.old".
    return hidden.left(hidden.lastIndexOf('.') + 1) + kind;
}

quint64 FileSteps::NewId()
{
    return QRandomGenerator::global()->generate64();
}

QString FileSteps::NameOf(const QByteArray& path)
{
    return QFileInfo(QFile::decodeName(path)).fileName();
}

QByteArray FileSteps::FolderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    // "/a/b" gives "/a", "/b" gives "/", and "b" gives ".".
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
}

QString FileSteps::FinalPath(const QString& path)
{
    QFileInfo info(path);
    for (int depth = 0; depth < kMaxLinkDepth && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    // A chain that is still a link after the limit gives back the path as given.
    return info.isSymLink() ? path : info.filePath();
}
