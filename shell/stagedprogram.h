#pragma once

#include "platform/textfile.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A program that an upload makes under the name of a program already on disk. Its project file
// and the files the upload writes beside it wait in a scratch folder; only once the upload has
// written files of its own do they take the old program's place, all in one step, after which
// the old program's other files go. Until then the old program stays exactly as it was.
class StagedProgram {
public:
    // `projectFile`: where the new program's project file goes; `replaced`: the project file of
    // the program there now, in the same folder.
    StagedProgram(QString projectFile, QString replaced);

    // Writes the new project file into the scratch folder.
    FileResult WriteProject(const QByteArray& bytes);
    // The project file in the scratch folder, for the upload to fill.
    QString StagedProjectFile() const;

    // The upload has written files beside the project file.
    bool Filled() const;
    // The staged files replace the old program's, every one or none; then the old program's
    // files that none of them replaced are removed.
    FileResult PutInPlace();
    // The program to go on with: the new one once it is in place, else the old one.
    QString CurrentProjectFile() const;

private:
    QTemporaryDir scratch_;
    QString projectFile_;
    QString replaced_;
    bool inPlace_ = false;
};
