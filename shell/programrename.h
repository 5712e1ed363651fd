#pragma once

#include "platform/textfile.h"
#include "shell/programfileset.h"

#include <QList>
#include <QString>

class ShortNames;

// Renames a program in its folder: every file of its set takes the new base name with its own
// extension (8.3 short names, one alias for the set, when the new name is long). The files are
// renamed in the one folder, all or none, and never onto a file that is there already, so that a
// program is never split across two names nor takes another program's file.
class ProgramRename {
public:
    ProgramRename(ProgramFileSet program, QString newBaseName);

    // A plain base name: not empty, not "." or "..", no folder separator, no control character and
    // none of * ? " < > | :
    static bool ValidName(const QString& name);

    // The new name is longer than eight characters: the files get short names.
    bool LongName() const;
    // The entry of the new name in the folder already, in any letter case: the project file or any
    // other file a file of the program would become; empty when there is none.
    QString TargetInTheWay() const;

    // Renames every file or none; a failure names the file that could not be renamed.
    FileResult Run();
    // The project file with the base name of the last file renamed; empty when nothing was renamed.
    QString ProjectFile() const;

private:
    QString TargetName(const QString& fileName, ShortNames& shortNames) const;
    QList<ProgramFileSet::Move> Moves() const;

    ProgramFileSet program_;
    QString newBase_;
    QString lastCopy_;
};
