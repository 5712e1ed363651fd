#pragma once

#include "platform/textfile.h"

#include <QList>
#include <QString>
#include <QStringList>

// A controller program on disk: the files of one folder whose base name (the name less its last
// extension) equals the program's, compared without regard to case and taken literally, never as
// a pattern. Delete, rename, Save As and New act on this set; the browser's tree shows it.
class ProgramFileSet {
public:
    ProgramFileSet(QString folder, QString baseName);
    // The set of the program that the file at `path` belongs to.
    static ProgramFileSet Of(const QString& path);

    const QString& Folder() const { return folder_; }
    const QString& BaseName() const { return baseName_; }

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
    QString folder_;
    QString baseName_;
};
