#include "shell/programrename.h"

#include "platform/installfolder.h"
#include "platform/shortnames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace {

constexpr int kShortBaseLength = 8;
const QString kProjectExtension = QStringLiteral("kpf");

}  // namespace

ProgramRename::ProgramRename(ProgramFileSet program, QString newBaseName)
    : program_(std::move(program)), newBase_(std::move(newBaseName))
{
}

bool ProgramRename::ValidName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || QStringLiteral("/\\*?\"<>|:").contains(c))
            return false;
    }
    return true;
}

bool ProgramRename::LongName() const
{
    return newBase_.size() > kShortBaseLength;
}

bool ProgramRename::TargetExists() const
{
    const QString name = newBase_ + QLatin1Char('.') + kProjectExtension;
    return QFileInfo(QDir(program_.Folder()).filePath(InstallFolder::SpellingOnDisk(program_.Folder(), name))).isFile();
}

QString ProgramRename::TargetName(const QString& fileName, ShortNames& shortNames) const
{
    const QString name = newBase_ + QLatin1Char('.') + ProgramFileSet::ExtensionOf(fileName);
    return LongName() ? shortNames.FileName(name) : name;
}

FileResult ProgramRename::Run()
{
    if (!ValidName(newBase_))
        return TextFile::SystemFailure(EINVAL).On(newBase_);
    // The copies would land on the files they are made from, which are then deleted.
    if (newBase_.compare(program_.BaseName(), Qt::CaseInsensitive) == 0)
        return TextFile::SystemFailure(EEXIST).On(newBase_);
    const QDir folder(program_.Folder());
    ShortNames shortNames(program_.Folder());
    QList<ProgramFileSet::Move> moves;
    for (const QString& fileName : program_.FileNames()) {
        const QString name = TargetName(fileName, shortNames);
        moves.push_back({fileName, folder.filePath(InstallFolder::SpellingOnDisk(program_.Folder(), name))});
    }
    // Extensions cut to three characters can meet: the second copy would replace the first.
    const FileResult distinct = ProgramFileSet::CheckMoves(moves);
    if (!distinct.ok)
        return distinct;
    for (const auto& [fileName, target] : std::as_const(moves)) {
        const QString source = folder.filePath(fileName);
        QByteArray bytes;
        FileResult done = TextFile::ReadBytes(source, &bytes);
        if (!done.ok)
            return done.On(source);
        done = TextFile::WriteBytes(target, bytes);
        if (!done.ok)
            return done.On(target);
        lastCopy_ = target;
        QFile old(source);
        if (!old.remove())
            return TextFile::Failure(old).On(source);
    }
    return {};
}

QString ProgramRename::ProjectFile() const
{
    if (lastCopy_.isEmpty())
        return {};
    const QFileInfo copy(lastCopy_);
    const QString name = ProgramFileSet::BaseNameOf(copy.fileName()) + QLatin1Char('.') + kProjectExtension;
    return QDir(copy.absolutePath()).filePath(InstallFolder::SpellingOnDisk(copy.absolutePath(), name));
}
