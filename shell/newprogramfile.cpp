/*
 * Turns a name typed for a new program into a .KPF project file name inside a folder and checks
 * for a program of that name in any letter case. It deletes that program's own files and writes a
 * small project file, either directly under its short name or through a StagedProgram. Write and
 * Stage record the path they wrote, and Stage keeps its StagedProgram until TakeStaged. Static
 * helpers build the programming tool's path, its argument and the not-installed message from the
 * board table.
 */
#include "shell/newprogramfile.h"

#include "platform/installfolder.h"
#include "platform/shortnames.h"
#include "shell/programfileset.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kExtension = QStringLiteral(".KPF");
constexpr int kShortBaseLength = 8;

// Characters no file name of the system may hold; "*" and "?" are wildcards, the rest are
// reserved where the programming tools run.
bool Refused(const QString& typed)
{
    for (const QChar c : typed) {
        // Rejects characters below 0x20, DEL and any of * ? " < > | : / \. For example, "A:B" or
        // "dir/x" give no name.
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || QStringLiteral("*?\"<>|:/\\").contains(c))
            return true;
    }
    return false;
}

QString BaseOf(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // Only the last point counts: "a.b.KPF" gives "a.b". A name with no point is its own base.
    return dot < 0 ? fileName : fileName.left(dot);
}

QString Join(const QString& folder, const QString& name)
{
    // Avoids a doubled slash when the folder already ends in one.
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

QByteArray ProjectBytes(int boardCode)
{
    // The board code is stored as a single char, so only its low byte is kept.
    QByteArray bytes(1, static_cast<char>(boardCode));
    return bytes + "\r\n";
}

}  // namespace

NewProgramFile::NewProgramFile(QString folder, const QString& typedName) : folder_(std::move(folder))
{
    if (Refused(typedName))
        return;
    // A typed "." gives ".KPF", whose base is empty, so name_ stays empty and HasName is false.
    const QString named = typedName.contains(QLatin1Char('.')) ? typedName.left(qMax<qsizetype>(0, typedName.size() - 4)) + kExtension
                                                             : typedName + kExtension;
    if (BaseOf(named).isEmpty())
        return;
    name_ = named;
}

bool NewProgramFile::LongName() const
{
    // "PUMPSTATION.KPF" has an 11-character base, so LongName is true.
    return BaseOf(name_).size() > kShortBaseLength;
}

QString NewProgramFile::Path() const
{
    return Join(folder_, name_);
}

QString NewProgramFile::OnDisk() const
{
    return Join(folder_, ProgramFileSet::Spelling(folder_, name_));
}

bool NewProgramFile::Exists() const
{
    return HasName() && QFileInfo(OnDisk()).isFile();
}

FileResult NewProgramFile::DeleteExisting() const
{
    // Of the program found without regard to case, never the files of another program whose name
    // differs only in case ("p.kpf" beside "P.KPF").
    for (const QString& path : ProgramFileSet::Of(OnDisk()).OwnPaths()) {
        QFile file(path);
        if (!file.remove())
            return TextFile::Failure(file).On(path);
    }
    return {};
}

QString NewProgramFile::ShortPath() const
{
    return Join(folder_, ShortNames(folder_).FileName(name_));
}

FileResult NewProgramFile::Write(int boardCode)
{
    const QString path = ShortPath();
    const FileResult written = TextFile::WriteBytes(path, ProjectBytes(boardCode));
    // writtenPath_ changes only on success, so a failed Write leaves the earlier value in place.
    if (written.ok)
        writtenPath_ = path;
    return written;
}

FileResult NewProgramFile::Stage(int boardCode)
{
    // The StagedProgram is kept only if its project file was written. On failure it is destroyed
    // when this scope ends.
    auto staged = std::make_unique<StagedProgram>(ShortPath(), OnDisk());
    const FileResult written = staged->WriteProject(ProjectBytes(boardCode));
    if (written.ok) {
        writtenPath_ = staged->StagedProjectFile();
        staged_ = std::move(staged);
    }
    return written;
}

QString NewProgramFile::ToolArgument(const QString& projectFile, const BoardTable::NewProgramBoard& board)
{
    const QFileInfo written(projectFile);
    // The extension is removed by the length of ".KPF". For example, "/p/PUMP.KPF" gives
    // "/p/PUMP", then "/p/PUMP=" plus the index for tools that take one.
    QString argument = Join(written.path(), written.fileName().left(written.fileName().size() - kExtension.size()));
    if (board.toolTakesIndex)
        argument += QLatin1Char('=') + BoardTable::LCFBoardIndex(board.code);
    return argument;
}

QString NewProgramFile::ToolProgram(const InstallFolder& install, const BoardTable::NewProgramBoard& board)
{
    const QString folder = install.Path(board.toolFolder);
    QString bare = board.toolProgram;
    // For example, with "cfg.exe" the tool is looked for as "cfg.exe" first and then as "cfg".
    bare.chop(QStringLiteral(".exe").size());
    for (const QString& name : {board.toolProgram, bare}) {
        const QString path = Join(folder, InstallFolder::SpellingOnDisk(folder, name));
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

QString NewProgramFile::ToolMissing(const InstallFolder& install, const BoardTable::NewProgramBoard& board)
{
    const QString tool = BoardTable::IsPLS(board.code) ? QStringLiteral("PLS tool") : QStringLiteral("configuration tool");
    return QStringLiteral("The %1 for %2 programs is not installed.\r\nLooked for: %3")
        .arg(tool, board.text, QDir::toNativeSeparators(Join(install.Path(board.toolFolder), board.toolProgram)));
}
