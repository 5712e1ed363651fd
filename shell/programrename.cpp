/*
 * Renames a program's own files to a new base name inside their folder. Moves maps each file of
 * OwnFileNames to its target, shortened through ShortNames when the new base is over eight
 * characters. Run checks the name, refuses colliding or occupied targets, then hands the whole
 * list to FileSet::MoveAll and keeps the last target. ProjectFile derives the renamed project file
 * from that target. TargetInTheWay lets a caller make the same occupancy check before Run.
 */
#include "shell/programrename.h"

#include "platform/fileset.h"
#include "platform/installfolder.h"
#include "platform/shortnames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace {

constexpr int kShortBaseLength = 8;
const QString kProjectExtension = QStringLiteral("kpf");

// Any entry takes a name: a file, a folder, a link that leads nowhere.
bool Taken(const QString& path)
{
    const QFileInfo file(path);
    // isSymLink catches a link whose target is missing, for which exists is false.
    return file.exists() || file.isSymLink();
}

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
        // Codes below 0x20 and DEL are refused along with the separators and wildcards. A dot
        // passes, so a base such as "a.b" is accepted.
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || QStringLiteral("/\\*?\"<>|:").contains(c))
            return false;
    }
    return true;
}

bool ProgramRename::LongName() const
{
    return newBase_.size() > kShortBaseLength;
}

QString ProgramRename::TargetInTheWay() const
{
    // The new project file name is checked even when the program has none, so an existing entry of
    // that name blocks the rename.
    const QString name = newBase_ + QLatin1Char('.') + kProjectExtension;
    const QString project = QDir(program_.Folder()).filePath(InstallFolder::SpellingOnDisk(program_.Folder(), name));
    if (Taken(project))
        return project;
    for (const ProgramFileSet::Move& move : Moves()) {
        if (Taken(move.target))
            return move.target;
    }
    return {};
}

QString ProgramRename::TargetName(const QString& fileName, ShortNames& shortNames) const
{
    // Every file of the set has an extension, which is kept as spelt: "PUMP.lin" with the new base
    // "Tank" gives "Tank.lin".
    const QString name = newBase_ + QLatin1Char('.') + ProgramFileSet::ExtensionOf(fileName);
    return LongName() ? shortNames.FileName(name) : name;
}

QList<ProgramFileSet::Move> ProgramRename::Moves() const
{
    const QDir folder(program_.Folder());
    // One ShortNames object is shared by the whole loop, so the set's files are shortened
    // together.
    ShortNames shortNames(program_.Folder());
    QList<ProgramFileSet::Move> moves;
    for (const QString& fileName : program_.OwnFileNames()) {
        const QString name = TargetName(fileName, shortNames);
        moves.push_back({fileName, folder.filePath(InstallFolder::SpellingOnDisk(program_.Folder(), name))});
    }
    return moves;
}

FileResult ProgramRename::Run()
{
    if (!ValidName(newBase_))
        return TextFile::SystemFailure(EINVAL).On(newBase_);
    // The files would land on themselves.
    if (newBase_.compare(program_.BaseName(), Qt::CaseInsensitive) == 0)
        return TextFile::SystemFailure(EEXIST).On(newBase_);
    const QList<ProgramFileSet::Move> moves = Moves();
    // Extensions cut to three characters can meet: the second file would take the first's name.
    const FileResult distinct = ProgramFileSet::CheckMoves(moves);
    if (!distinct.ok)
        return distinct;
    // Every name is checked before the first file moves.
    for (const ProgramFileSet::Move& move : moves) {
        // A target that exists in any form stops the rename before MoveAll runs, so nothing has
        // moved yet.
        if (Taken(move.target))
            return TextFile::SystemFailure(EEXIST).On(move.target);
    }
    const QDir folder(program_.Folder());
    QList<FileMove> renames;
    for (const ProgramFileSet::Move& move : moves)
        renames.push_back({folder.filePath(move.fileName), move.target});
    const FileResult moved = FileSet::MoveAll(renames);
    if (!moved.ok)
        return moved;
    // ProjectFile needs only a target's folder and base name, so the last target is enough.
    if (!moves.isEmpty())
        lastCopy_ = moves.back().target;
    return {};
}

QString ProgramRename::ProjectFile() const
{
    // Before a successful Run, or after one that moved nothing, there is no project file to name.
    if (lastCopy_.isEmpty())
        return {};
    const QFileInfo copy(lastCopy_);
    // Example: the last target "/p/TANK.LIN" gives the name "TANK.kpf", looked up in /p.
    const QString name = ProgramFileSet::BaseNameOf(copy.fileName()) + QLatin1Char('.') + kProjectExtension;
    return QDir(copy.absolutePath()).filePath(InstallFolder::SpellingOnDisk(copy.absolutePath(), name));
}
