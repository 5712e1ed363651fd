#pragma once

#include "platform/fileresult.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

class FileScope;

// One file of a set being replaced: its new content waits whole under a hidden name beside the
// file it goes to, and the old file is kept under another until the whole set is in place.
struct ReplacedFile {
    QString name;       // as the journal names it
    QByteArray target;  // the path its caller knows; a link stays a link
    QByteArray final;   // where the content goes: the target, or the file its links lead to
    QByteArray fresh;   // ".NAME.<id>.new" beside `final`
    QByteArray old;     // ".NAME.<id>.old" beside `final`
    bool hadOld = false;  // a file stood at `final` when the set was journalled
};

// One file that goes once the set is in place: the entry itself, never what a link leads to.
struct RemovedFile {
    QString name;
    QByteArray target;
};

// One file moved to another name in the journal's folder.
struct MovedFile {
    QString from;
    QString to;
    QByteArray fromPath;
    QByteArray toPath;
};

// The journal of a set replace or move, and the steps each direction takes. A replace writes it
// once every new file is whole and synced, and a move before its first file moves: from then on
// a step cut short goes forward, unless the journal has been marked to go back first.
//
// Beside the set's first file, ".NAME.<id>.journal", NAME that file's name:
//   quorvia-file-set 2
//   R <name> <new> <old>   a file replaced: its hidden new file and old copy ("-": none) beside it
//   D <name>               a file that goes once the set is in place
//   M <from> <to>          a file moved
//   forward | back
// Names are percent-encoded and relative to the journal's folder; a hidden name is a plain name
// in the folder of the file it stands for.
class FileJournal {
public:
    enum class Direction { Forward, Back };
    // Why a journal found on disk is not acted on.
    enum class Use {
        Usable,
        Unreadable,  // it cannot be read (`number`)
        NotAFile,    // a link, a folder or anything but a plain file
        Damaged,     // not whole, or not of this version
        Foreign,     // it names a file outside its set, or one twice
    };

    FileJournal() = default;
    // The journal of a new step in the folder of the first of `paths` as the caller names them,
    // named after the first of them in that folder whose name fits whole in a hidden name.
    explicit FileJournal(const QStringList& paths);

    void AddReplaced(const QString& path);
    void AddRemoved(const QString& path);
    void AddMove(const QString& from, const QString& to);

    // Reads the journal `name` in the scope's folder and resolves every name it holds in the
    // scope: `Usable` only when each is a name of one set, the set the journal is named after.
    static Use Read(const FileScope& scope, const QString& name, FileJournal* journal, int* number);

    // Written whole and synced, or not at all (nothing is left behind). False with errno set.
    bool Write();
    // Written again, whole, with the direction a step cut short is to take.
    bool Mark(Direction direction);
    bool Remove() const;

    const QByteArray& Path() const { return path_; }
    Direction GoingTo() const { return direction_; }
    // The set a move goes to; empty for a replace.
    const QString& MovedTo() const { return movedTo_; }

    std::vector<ReplacedFile>& Replaced() { return replaced_; }
    const std::vector<ReplacedFile>& Replaced() const { return replaced_; }
    const std::vector<RemovedFile>& Removed() const { return removed_; }
    const std::vector<MovedFile>& Moves() const { return moves_; }

    // The steps of a replace. Each looks at the disk, so that it can be taken again after a kill.
    // The new content of one file into its place, its old file kept as the old copy.
    static bool SwapIn(const ReplacedFile& file);
    // Every waiting new file into its place. False with errno set.
    bool Forward() const;
    // Every file holds its new content: the files that were to go and the old copies are removed;
    // those that stay are listed in `removedStayed` and `copiesStayed`.
    void Finish(QList<FileLeft>* removedStayed, QList<FileLeft>* copiesStayed) const;
    // Every old file back in its place; a file that stood nowhere before goes. False with errno set.
    bool Back() const;
    // The new files that wait are removed, after Back; those that stay are listed in `stayed`.
    void DiscardFresh(QList<FileLeft>* stayed) const;
    // A new file is gone without having been put in its place.
    bool Lost() const;
    // Back can put every old file in its place.
    bool CanGoBack() const;

    // The steps of a move.
    bool EachHasOneName() const;
    bool MovesForward() const;
    bool MovesBack() const;

    // What is where when the files could not all be put back.
    QString MixedText() const;
    QString MovesText() const;

private:
    // What the entries read so far name.
    struct Named {
        QSet<QString> names;
        QSet<QByteArray> finals;
        QSet<QString> movedTo;
    };
    Use Resolve(const FileScope& scope, const QByteArray& bytes);
    Use ReadReplaced(const FileScope& scope, const QStringList& values, Named* named);
    Use ReadRemoved(const FileScope& scope, const QString& name, Named* named);
    Use ReadMove(const FileScope& scope, const QString& from, const QString& to, Named* named);
    Use CheckWhole(const Named& named);

    bool WriteAs(Direction direction);
    bool Swapped(const ReplacedFile& file) const;
    bool Waiting() const;
    QString Shown(const QByteArray& path) const;

    QByteArray folder_;
    QByteArray first_;  // the name it is named after
    QByteArray path_;
    Direction direction_ = Direction::Forward;
    QString set_;
    QString movedTo_;
    std::vector<ReplacedFile> replaced_;
    std::vector<RemovedFile> removed_;
    std::vector<MovedFile> moves_;
};
