#include "shell/stagedprogram.h"

#include "link/programfiles.h"
#include "platform/installfolder.h"
#include "shell/programfileset.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cerrno>

StagedProgram::StagedProgram(QString projectFile, QString replaced)
    : projectFile_(std::move(projectFile)), replaced_(std::move(replaced))
{
}

QString StagedProgram::StagedProjectFile() const
{
    return QDir(scratch_.path()).filePath(QFileInfo(projectFile_).fileName());
}

FileResult StagedProgram::WriteProject(const QByteArray& bytes)
{
    if (!scratch_.isValid())
        return TextFile::SystemFailure(EIO).On(scratch_.errorString());
    return TextFile::WriteBytes(StagedProjectFile(), bytes);
}

bool StagedProgram::Filled() const
{
    return scratch_.isValid() && QDir(scratch_.path()).entryList(QDir::Files | QDir::Hidden).size() > 1;
}

FileResult StagedProgram::PutInPlace()
{
    const QString folder = QFileInfo(projectFile_).absolutePath();
    QList<ProgramFiles::Content> files;
    QSet<QString> written;
    for (const QString& name : QDir(scratch_.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        ProgramFiles::Content file{InstallFolder::Resolve(folder, name), {}};
        const QString staged = QDir(scratch_.path()).filePath(name);
        const FileResult read = TextFile::ReadBytes(staged, &file.bytes);
        if (!read.ok)
            return read.On(staged);
        files << file;
        written.insert(QFileInfo(file.path).fileName());
    }
    const FileResult replaced = ProgramFiles::ReplaceAll(files);
    if (!replaced.ok)
        return replaced;
    inPlace_ = true;
    const ProgramFileSet old = ProgramFileSet::Of(replaced_);
    for (const QString& name : old.FileNames()) {
        if (written.contains(name))
            continue;
        QFile file(QDir(old.Folder()).filePath(name));
        if (!file.remove())
            return TextFile::Failure(file).On(file.fileName());
    }
    return {};
}

QString StagedProgram::CurrentProjectFile() const
{
    return inPlace_ ? InstallFolder::Resolve(QFileInfo(projectFile_).absolutePath(), QFileInfo(projectFile_).fileName()) : replaced_;
}
