#pragma once

#include "platform/textfile.h"
#include "shell/programfileset.h"

#include <QString>

class ShortNames;

// Renames a program in its folder: every file of its set is copied under the new base name with
// its own extension (8.3 short names, one alias for the set, when the new name is long), and each
// old file is deleted only once its copy is on disk. The first failure stops the rename.
class ProgramRename {
public:
    ProgramRename(ProgramFileSet program, QString newBaseName);

    // A plain base name: not empty, not "." or "..", no folder separator, no control character and
    // none of * ? " < > | :
    static bool ValidName(const QString& name);

    // The new name is longer than eight characters: the files get short names.
    bool LongName() const;
    // A project file of the new name is in the folder already, in any letter case.
    bool TargetExists() const;

    // Copies and deletes file by file. On failure the files done so far stay renamed.
    FileResult Run();
    // The project file with the base name of the last copy made; empty when nothing was copied.
    QString ProjectFile() const;

private:
    QString TargetName(const QString& fileName, ShortNames& shortNames) const;

    ProgramFileSet program_;
    QString newBase_;
    QString lastCopy_;
};
