#include "shell/stagedprogram.h"

#include "platform/installfolder.h"
#include "shell/programfileset.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cerrno>

namespace {

// The hidden folder beside the old program, so that placing the upload is renames on its volume.
QString ScratchTemplate(const QString& projectFile)
{
    const QFileInfo project(projectFile);
    return QDir(project.absolutePath()).filePath(QLatin1Char('.') + project.fileName() + QStringLiteral(".upload-XXXXXX"));
}

}  // namespace

StagedProgram::StagedProgram(QString projectFile, QString replaced)
    : projectFile_(std::move(projectFile)), replaced_(std::move(replaced)), scratch_(ScratchTemplate(projectFile_))
{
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
    const FileResult replaced = TextFile::ReplaceAll(placed);
    if (!replaced.ok)
        return replaced;
    inPlace_ = true;
    QSet<QString> written;
    for (const FileContent& file : placed)
        written.insert(QFileInfo(file.path).fileName());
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

QString StagedProgram::NotPlacedText(const FileResult& failure) const
{
    return QStringLiteral("The upload could not take the place of the program %1: %2 (Error Number = %3).\r\n\r\n"
                          "The old program was kept.")
        .arg(QDir::toNativeSeparators(replaced_), failure.description, QString::number(failure.errorNumber));
}

QString StagedProgram::CurrentProjectFile() const
{
    return inPlace_ ? InstallFolder::Resolve(Folder(), QFileInfo(projectFile_).fileName()) : replaced_;
}
