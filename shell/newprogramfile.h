#pragma once

#include "link/boardtable.h"
#include "platform/textfile.h"
#include "shell/stagedprogram.h"

#include <QString>
#include <QStringList>

#include <memory>

class InstallFolder;

// The project file of a new controller program, from the name typed in the new-program dialog to
// the file on disk and the command that starts the board's programming tool on it.
class NewProgramFile {
public:
    NewProgramFile(QString folder, const QString& typedName);

    // False for a text that names no file: a wildcard or a character that no file name may hold,
    // a path separator, a control character, or a name whose base comes out empty.
    bool HasName() const { return !name_.isEmpty(); }
    // The typed name with its extension made ".KPF" (last four characters replaced when it has a
    // point): "PUMP.kpf" and "PUMP" give "PUMP.KPF", "PUMP.KP" gives "PUM.KPF".
    const QString& Name() const { return name_; }
    // The base name is longer than 8 characters: the file gets a short name.
    bool LongName() const;
    // The folder joined with Name().
    QString Path() const;
    // A project file of that name is there already, in any letter case.
    bool Exists() const;
    // Deletes every file of the program already there under that base name, but none that another
    // program of the folder has a claim on (ProgramFileSet::OwnFileNames).
    FileResult DeleteExisting() const;

    // Writes the project file (the board code's character and CR LF) under its 8.3 short name,
    // replacing a file of that name.
    FileResult Write(int boardCode);
    // For an upload into the name of the program there already: writes the project file into a
    // StagedProgram instead, which puts the upload's program in the old one's place only once the
    // upload has written its files.
    FileResult Stage(int boardCode);
    // The file Write or Stage wrote.
    const QString& WrittenPath() const { return writtenPath_; }
    // The program Stage made.
    std::unique_ptr<StagedProgram> TakeStaged() { return std::move(staged_); }

    // The argument the programming tool gets for the project file `projectFile`: its folder and
    // base name, followed for the tools that take one by "=" and the board's configuration index.
    static QString ToolArgument(const QString& projectFile, const BoardTable::NewProgramBoard& board);
    // The board's tool in its tool folder under the install folder, found without regard to letter
    // case, with or without ".exe"; empty when there is none.
    static QString ToolProgram(const InstallFolder& install, const BoardTable::NewProgramBoard& board);
    // What the user is told when ToolProgram finds none: the board's configuration tool (or PLS
    // tool) is not installed, and the path it was looked for at.
    static QString ToolMissing(const InstallFolder& install, const BoardTable::NewProgramBoard& board);

private:
    QString ShortPath() const;
    // The project file of that name as spelt on disk; of several, the one of that base name
    // exactly (ProgramFileSet::Spelling).
    QString OnDisk() const;

    QString folder_;
    QString name_;
    QString writtenPath_;
    std::unique_ptr<StagedProgram> staged_;
};
