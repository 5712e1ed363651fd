#pragma once

#include "platform/textfile.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <functional>

// A program that an upload makes under the name of a program already on disk. Its project file
// waits in a hidden folder inside the program's own folder; the upload's files, once read whole,
// take the old program's place together with it, every one or none (TextFile::ReplaceAll, so
// that a full disk or a folder that may not be written leaves the old program as it was), after
// which the old program's other files go, in the same journalled step. Until then the old
// program stays exactly as it was.
class StagedProgram {
public:
    // `projectFile`: where the new program's project file goes; `replaced`: the project file of
    // the program there now, in the same folder.
    StagedProgram(QString projectFile, QString replaced);
    ~StagedProgram();
    StagedProgram(const StagedProgram&) = delete;
    StagedProgram& operator=(const StagedProgram&) = delete;

    // Removes the hidden folders that uploads into the programs of `folder` whose file names
    // pass `concerns` left behind (a kill during the board read); the folder of an upload still
    // running stays. No link is followed: an entry of that name that is a link is left alone, and
    // a link inside a leftover goes while what it names stays.
    static void RemoveLeftovers(const QString& folder, const std::function<bool(const QString&)>& concerns);

    // Writes the new project file into the hidden folder.
    FileResult WriteProject(const QByteArray& bytes);
    // The staged project file, for the upload to name: the files the upload writes are named
    // beside it and go into the program's folder under their file names.
    QString StagedProjectFile() const;

    // The new project file and `files` replace the old program's, all or none; then the old
    // program's files that none of them replaced are removed. Files are found without regard to
    // case, but another project file and the files it names too are never replaced nor removed
    // (ProgramFileSet::OwnFileNames). A failure left the program as
    // NotPlacedText says; an old file that could not be removed stays (StayedText).
    FileResult Place(const QList<FileContent>& files);
    bool InPlace() const { return inPlace_; }
    // What the user is told when Place failed: the program's project file, the system's error,
    // and that the old program was kept, or which files are new and which old when it was not.
    QString NotPlacedText(const FileResult& failure) const;
    // After a Place that put the new program in place: the old files that could not be removed
    // and stayed beside it, with the system's error; empty when every one went.
    QString StayedText() const;
    // The program to go on with: the new one once it is in place, else the old one.
    QString CurrentProjectFile() const;

private:
    QString Folder() const;

    QString projectFile_;
    QString replaced_;
    QTemporaryDir scratch_;
    int lock_ = -1;  // held on the hidden folder while it is in use
    bool inPlace_ = false;
    QString placedProject_;
    QList<FileLeft> stayed_;
};
