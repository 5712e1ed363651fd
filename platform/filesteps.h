#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <functional>

struct stat;

// The calls that create, rename or remove a file, each one step, so that work cut short between
// two of them can be taken up again; and the hidden names such work gives its files beside the
// file they stand for. Paths are the system's bytes. A step that fails returns false with errno set.
class FileSteps {
public:
    // Runs before each call that creates, renames or removes a file, with the path the call makes
    // or removes, for tests: it may stop the process there, as a kill would, or return an error
    // number with which the call then fails as if the system had refused it (0: the call is made).
    // Empty: nothing runs.
    static void SetFileCallHook(std::function<int(const QString& path)> hook);

    // The entry exists, whatever it is (a link is not followed).
    static bool Exists(const QByteArray& path);
    // Two names of one file (links not followed).
    static bool SameFile(const QByteArray& a, const QByteArray& b);
    // The file at `path` is the one `before` describes, unchanged.
    static bool UnchangedSince(const QByteArray& path, const struct stat& before);

    static bool Rename(const QByteArray& from, const QByteArray& to);
    // Renames, refusing a name that is taken.
    static bool MoveWithoutReplacing(const QByteArray& from, const QByteArray& to);
    // A second name for the file at `path`.
    static bool Link(const QByteArray& path, const QByteArray& copy);
    // Removes the entry itself (a link, never what it leads to); one that is gone already counts
    // as removed.
    static bool Unlink(const QByteArray& path);
    // Makes the folder's entries reach the disk.
    static void SyncFolder(const QByteArray& folder);

    // Makes the file at `path`, which must not exist, and writes, flushes and checks `bytes` in it;
    // `permissions` >= 0: it gets those, else those of any new file. A file made but not written
    // whole stays.
    static bool WriteNew(const QByteArray& path, const QByteArray& bytes, int permissions = -1);
    // Writes, flushes and checks the content that is to replace `target` under a new hidden name
    // beside it (".NAME.<id>.new", with ".NAME.<id>.old" free for the old copy), given back in
    // `written`. It takes the permissions of the file it replaces; a file that may not be written
    // is not replaced.
    static bool WriteBeside(const QByteArray& target, const QByteArray& bytes, QByteArray* written);

    // ".NAME.<16 hexadecimal digits>.KIND": the hidden names of a replace beside the file NAME, its
    // name cut where the whole would be too long for the system (StemOf).
    static QString HiddenName(const QString& name, quint64 id, const QString& kind);
    // The part of a file's name that its hidden names hold: the whole name, or as much of it as
    // fits.
    static QString StemOf(const QString& name);
    static bool FitsWhole(const QString& name);
    // The parts of a hidden name (`name`: the stem of the file it stands for); false when it is none.
    static bool HiddenParts(const QString& hidden, QString* name, QString* id, QString* kind);
    // The same hidden name with another kind.
    static QByteArray OtherKind(const QByteArray& hidden, const char* kind);
    static quint64 NewId();

    static QString NameOf(const QByteArray& path);
    static QByteArray FolderOf(const QByteArray& path);
    // The file that `path` leads to through its links; `path` itself when it is none.
    static QString FinalPath(const QString& path);
};
