#pragma once

#include "platform/filerepair.h"
#include "platform/filescope.h"
#include "platform/textfile.h"
#include "shell/programfileset.h"

#include <QString>
#include <QStringList>

class MessageBoxes;

// A program whose replace (Save As onto it, an upload into it) or rename was cut short, by a kill
// or a power loss, made whole again: the step is finished, or undone where it cannot be, and the
// hidden files such steps leave beside the program (new and old copies, journals, the folders of
// uploads) are removed. Run before a program is shown, replaced or renamed.
class ProgramRepair {
public:
    static const QString kTitle;

    struct Result {
        QStringList texts;    // what was found and done, one box each; none when nothing was cut short
        QString projectFile;  // the project file to go on with: another one when a rename moved it
    };
    static Result Run(const QString& projectFile);
    // Run, with a box for each text.
    static Result Check(MessageBoxes& boxes, const QString& projectFile);

    // A failure's text; when the files could not all be put back, also what is where and that the
    // program is made whole the next time it is selected.
    static QString Described(const FileResult& failure);
    static const QString kRepairedNextTime;

    // The text of one repair.
    static QString Text(const SetRepair& repair);

    // The files a program's journals may name: the files of the folder, in sets by base name
    // (without regard to case), moved only to their own extension (or its short form).
    static FileScope Scope(const QString& folder);
    // The set of the program that the file `fileName` belongs to; empty when it is no program's.
    static QString SetOf(const QString& fileName);
};
