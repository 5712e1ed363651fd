#pragma once

#include "platform/textfile.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// A controller program on disk: the files of one folder whose base name (the name less its last
// extension) equals the program's, compared without regard to case and taken literally, never as
// a pattern. Delete, rename, Save As, New, an upload and the browser's tree act on the part of it
// that is the program's own (OwnFileNames): where P.KPF and p.kpf are two programs, not the other's.
class ProgramFileSet {
public:
    ProgramFileSet(QString folder, QString baseName);
    // The set of the program that the file at `path` belongs to; a project file there is the
    // program's project file.
    static ProgramFileSet Of(const QString& path);

    const QString& Folder() const { return folder_; }
    const QString& BaseName() const { return baseName_; }
    // The program's project file as spelt on disk: the one Of was given, else the one that the base
    // name with ".kpf" finds (Spelling); that name itself when there is none.
    QString ProjectFileName() const;

    // "Pump.tar.lin" has the base name "Pump.tar" and the extension "lin"; a name without a dot
    // has no extension.
    static QString BaseNameOf(const QString& fileName);
    static QString ExtensionOf(const QString& fileName);

    // The file name (without folder) belongs to the set: its base name matches and it has an extension.
    bool Holds(const QString& fileName) const;
    // The names of the set's files as spelt on disk, sorted without regard to case; none when the
    // folder cannot be read.
    QStringList FileNames() const;
    QStringList Paths() const;

    // The set's files that a step replacing the program of `projectFileName` (its project file as
    // spelt on disk) may touch: not another project file, nor a file that another project file of
    // the folder names too. Names that differ in letter case are other programs on this file
    // system: a file whose base name is the project file's exactly stays the set's where another
    // project file's base name matches it only without regard to case.
    QStringList OwnFileNames(const QString& projectFileName) const;
    // The entry that `fileName` finds for that step: of the folder's entries that are `fileName`
    // without regard to case and that the step may touch, as Spelling chooses; when there is none,
    // `fileName` itself, or the project file's base name with its extension where another program
    // has a claim on `fileName` (Save As names its copies in upper case: "P.REV" is P's, not p's).
    QString OwnSpelling(const QString& fileName, const QString& projectFileName) const;
    // The same for this program's project file (ProjectFileName): the files that deleting,
    // replacing or renaming this program touches, and the entry a file of it is written to.
    QStringList OwnFileNames() const;
    QStringList OwnPaths() const;
    QString OwnSpelling(const QString& fileName) const;

    // The entry of `folder` that `fileName` finds, as spelt on disk: the exact spelling, else one
    // with the same base name exactly, else the first in name order of those equal without regard
    // to case; `fileName` itself when there is none. `skip` leaves entries out.
    static QString Spelling(const QString& folder, const QString& fileName,
                            const std::function<bool(const QString&)>& skip = {});

    // A file of the set and the path it gets when the set is copied or renamed.
    struct Move {
        QString fileName;
        QString target;
    };
    // Fails, naming both, when two files would land on one file (paths compared without regard to
    // case, as files are found here): the second copy would replace the first. Checked before the
    // first file is touched.
    static FileResult CheckMoves(const QList<Move>& moves);

private:
    // Another program of the folder has a claim on the entry (see OwnFileNames).
    std::function<bool(const QString&)> ClaimedByOthers(const QString& projectFileName) const;

    QString folder_;
    QString baseName_;
    QString projectFile_;  // the project file given to Of; empty: found by the base name
};
