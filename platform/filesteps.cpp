#include "platform/filesteps.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kMaxLinkDepth = 40;
constexpr int kNameAttempts = 100;
constexpr qsizetype kNameCharsKept = 48;  // keeps the hidden names within the system's name length
constexpr mode_t kNewFileMode = 0666;     // less the umask, as for any new file
constexpr mode_t kPermissionBits = 07777;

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

}  // namespace

void FileSteps::SetFileCallHook(std::function<int(const QString& path)> hook)
{
    FileCallHook() = std::move(hook);
}

bool FileSteps::Exists(const QByteArray& path)
{
    struct stat entry {};
    return ::lstat(path.constData(), &entry) == 0;
}

bool FileSteps::SameFile(const QByteArray& a, const QByteArray& b)
{
    struct stat first {};
    struct stat second {};
    return ::lstat(a.constData(), &first) == 0 && ::lstat(b.constData(), &second) == 0
           && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// A failed replacement that put the old file back leaves it so, one that lost it does not.
bool FileSteps::UnchangedSince(const QByteArray& path, const struct stat& before)
{
    struct stat now {};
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

bool FileSteps::WriteBeside(const QByteArray& target, const QByteArray& bytes, bool replacing, QByteArray* written)
{
    written->clear();
    struct stat existing {};
    const bool exists = replacing && ::stat(target.constData(), &existing) == 0;
    if (exists && S_ISREG(existing.st_mode) && ::access(target.constData(), W_OK) != 0)
        return false;
    int fd = -1;
    QByteArray fresh;
    for (int attempt = 0; fd < 0 && attempt < kNameAttempts; ++attempt) {
        fresh = HiddenBeside(target, "new");
        fd = FileCall(fresh) ? ::open(fresh.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode) : -1;
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;
    *written = fresh;
    // The replacement keeps the old file's permissions where the file system allows it.
    if (exists && S_ISREG(existing.st_mode))
        (void)::fchmod(fd, existing.st_mode & kPermissionBits);
    struct stat done {};
    bool ok = WriteAll(fd, bytes) && (::fsync(fd) == 0 || errno == EINVAL) && ::fstat(fd, &done) == 0;
    if (ok && done.st_size != bytes.size()) {
        errno = EIO;
        ok = false;
    }
    const int number = errno;
    if (::close(fd) != 0 && errno != EINTR && ok)
        return false;
    errno = number;
    return ok;
}

QByteArray FileSteps::HiddenBeside(const QByteArray& target, const char* kind)
{
    const qsizetype slash = target.lastIndexOf('/');
    const QString name = QFile::decodeName(target.mid(slash + 1)).left(kNameCharsKept);
    const QString hidden = QStringLiteral(".%1.%2.%3")
                               .arg(name)
                               .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'))
                               .arg(QLatin1String(kind));
    return target.left(slash + 1) + QFile::encodeName(hidden);
}

QByteArray FileSteps::OtherKind(const QByteArray& hidden, const char* kind)
{
    return hidden.left(hidden.lastIndexOf('.') + 1) + kind;
}

const QRegularExpression& FileSteps::HiddenPattern()
{
    static const QRegularExpression pattern(QStringLiteral("^\\.(.+)\\.[0-9a-f]{16}\\.(new|old|journal)$"));
    return pattern;
}

QString FileSteps::NameOf(const QByteArray& path)
{
    return QFileInfo(QFile::decodeName(path)).fileName();
}

QByteArray FileSteps::FolderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
}

QString FileSteps::FinalPath(const QString& path)
{
    QFileInfo info(path);
    for (int depth = 0; depth < kMaxLinkDepth && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.isSymLink() ? path : info.filePath();
}
