#include "shell/stagedprogram.h"

#include "platform/installfolder.h"
#include "shell/programfileset.h"
#include "shell/programrepair.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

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
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QRegularExpressionMatch match = pattern.match(name);
        if (!match.hasMatch() || !concerns(match.captured(1)))
            continue;
        const int lock = LockFolder(dir.filePath(name), LOCK_EX | LOCK_NB);
        if (lock < 0)
            continue;  // an upload still running, or a folder that cannot be opened
        QDir(dir.filePath(name)).removeRecursively();
        ::close(lock);
    }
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
    const QString folder = Folder();
    QByteArray project;
    const FileResult read = TextFile::ReadBytes(StagedProjectFile(), &project);
    if (!read.ok)
        return read.On(StagedProjectFile());
    QList<FileContent> placed{{InstallFolder::Resolve(folder, QFileInfo(projectFile_).fileName()), project}};
    for (const FileContent& file : files)
        placed << FileContent{InstallFolder::Resolve(folder, QFileInfo(file.path).fileName()), file.bytes};
    QSet<QString> written;
    for (const FileContent& file : placed)
        written.insert(QFileInfo(file.path).fileName());
    // The old program's other files go in the same step, so that a kill leaves the old program
    // or the new one, never the new one beside old files.
    const ProgramFileSet old = ProgramFileSet::Of(replaced_);
    QStringList removed;
    for (const QString& name : old.FileNames()) {
        if (!written.contains(name))
            removed << QDir(old.Folder()).filePath(name);
    }
    stayed_.clear();
    const FileResult replaced = TextFile::ReplaceAll(placed, nullptr, removed, &stayed_);
    if (!replaced.ok)
        return replaced;
    inPlace_ = true;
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
    return inPlace_ ? InstallFolder::Resolve(Folder(), QFileInfo(projectFile_).fileName()) : replaced_;
}
