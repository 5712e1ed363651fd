#include "shell/stagedprogram.h"

#include "shell/programfileset.h"
#include "shell/programrepair.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <cerrno>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// An upload's hidden folder holds one file; a leftover nested deeper than this is no upload's.
constexpr int kMaxLeftoverDepth = 16;

// The hidden folder beside the old program, so that placing the upload is renames on its volume.
QString ScratchTemplate(const QString& projectFile)
{
    const QFileInfo project(projectFile);
    return QDir(project.absolutePath()).filePath(QLatin1Char('.') + project.fileName() + QStringLiteral(".upload-XXXXXX"));
}

// The folder's lock: held by the upload that uses it, so that a folder without one is a leftover.
int LockFolder(const QString& folder, int operation)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0 && ::flock(fd, operation) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The names in the open folder `fd`, "." and ".." left out; the folder stays open.
QList<QByteArray> EntriesOf(int fd)
{
    QList<QByteArray> names;
    const int listing = ::dup(fd);
    DIR* dir = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (!dir) {
        if (listing >= 0)
            ::close(listing);
        return names;
    }
    ::rewinddir(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names << name;
    }
    ::closedir(dir);
    return names;
}

// Empties the open folder `fd` and its folders below, never through a link: a link is removed
// and what it names stays, and a folder is entered only by a descriptor opened without following
// one, so that an entry swapped for a link meanwhile is not entered either.
void RemoveEntries(int fd, int depth)
{
    for (const QByteArray& name : EntriesOf(fd)) {
        struct stat entry {};
        if (::fstatat(fd, name.constData(), &entry, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (!S_ISDIR(entry.st_mode)) {
            (void)::unlinkat(fd, name.constData(), 0);
            continue;
        }
        if (depth >= kMaxLeftoverDepth)
            continue;  // deeper than any upload makes: it stays
        const int inner = ::openat(fd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (inner < 0)
            continue;
        RemoveEntries(inner, depth + 1);
        ::close(inner);
        (void)::unlinkat(fd, name.constData(), AT_REMOVEDIR);
    }
}

}  // namespace

StagedProgram::StagedProgram(QString projectFile, QString replaced)
    : projectFile_(std::move(projectFile)), replaced_(std::move(replaced)), scratch_(ScratchTemplate(projectFile_))
{
    if (scratch_.isValid())
        lock_ = LockFolder(scratch_.path(), LOCK_EX);
}

StagedProgram::~StagedProgram()
{
    if (lock_ >= 0)
        ::close(lock_);
}

void StagedProgram::RemoveLeftovers(const QString& folder, const std::function<bool(const QString&)>& concerns)
{
    static const QRegularExpression pattern(QStringLiteral("^\\.(.+)\\.upload-[A-Za-z0-9]{6}$"));
    const int parent = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0)
        return;
    for (const QByteArray& name : EntriesOf(parent)) {
        const QRegularExpressionMatch match = pattern.match(QFile::decodeName(name));
        if (!match.hasMatch() || !concerns(match.captured(1)))
            continue;
        // Only a real folder: a link of that name is someone else's, and so is what it names.
        const int leftover = ::openat(parent, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (leftover < 0)
            continue;
        if (::flock(leftover, LOCK_EX | LOCK_NB) == 0) {  // else an upload still running
            RemoveEntries(leftover, 0);
            (void)::unlinkat(parent, name.constData(), AT_REMOVEDIR);
        }
        ::close(leftover);
    }
    ::close(parent);
}

QString StagedProgram::Folder() const
{
    return QFileInfo(projectFile_).absolutePath();
}

QString StagedProgram::StagedProjectFile() const
{
    return QDir(scratch_.path()).filePath(QFileInfo(projectFile_).fileName());
}

FileResult StagedProgram::WriteProject(const QByteArray& bytes)
{
    if (!scratch_.isValid())
        return TextFile::SystemFailure(errno ? errno : EIO).On(Folder());
    return TextFile::WriteBytes(StagedProjectFile(), bytes);
}

FileResult StagedProgram::Place(const QList<FileContent>& files)
{
    QByteArray project;
    const FileResult read = TextFile::ReadBytes(StagedProjectFile(), &project);
    if (!read.ok)
        return read.On(StagedProjectFile());
    // Found without regard to case, but never another program's file: on this file system "p.kpf"
    // beside "P.KPF" is a program of its own, and so are the files it names.
    const ProgramFileSet old = ProgramFileSet::Of(replaced_);
    const QString oldProject = QFileInfo(replaced_).fileName();
    const QDir folder(old.Folder());
    const auto target = [&](const QString& path) {
        return folder.filePath(old.OwnSpelling(QFileInfo(path).fileName(), oldProject));
    };
    QList<FileContent> placed{{target(projectFile_), project}};
    for (const FileContent& file : files)
        placed << FileContent{target(file.path), file.bytes};
    QSet<QString> written;
    for (const FileContent& file : placed)
        written.insert(QFileInfo(file.path).fileName());
    // The old program's other files go in the same step, so that a kill leaves the old program
    // or the new one, never the new one beside old files.
    QStringList removed;
    for (const QString& name : old.OwnFileNames(oldProject)) {
        if (!written.contains(name))
            removed << folder.filePath(name);
    }
    stayed_.clear();
    const FileResult replaced = TextFile::ReplaceAll(placed, nullptr, removed, &stayed_);
    if (!replaced.ok)
        return replaced;
    inPlace_ = true;
    placedProject_ = placed.front().path;
    return {};
}

QString StagedProgram::StayedText() const
{
    QString text;
    for (const FileLeft& file : stayed_) {
        text += QStringLiteral("The old file %1 could not be removed and stays beside the new program: %2 "
                               "(Error Number = %3).")
                    .arg(QDir::toNativeSeparators(file.path), file.why.description, QString::number(file.why.errorNumber));
    }
    return text;
}

QString StagedProgram::NotPlacedText(const FileResult& failure) const
{
    const QString outcome = failure.mixed.isEmpty()
                                ? QStringLiteral("The old program was kept.")
                                : failure.mixed + QLatin1Char(' ') + ProgramRepair::kRepairedNextTime;
    return QStringLiteral("The upload could not take the place of the program %1: %2 (Error Number = %3).\r\n\r\n")
               .arg(QDir::toNativeSeparators(replaced_), failure.description, QString::number(failure.errorNumber))
           + outcome;
}

QString StagedProgram::CurrentProjectFile() const
{
    return inPlace_ ? placedProject_ : replaced_;
}
