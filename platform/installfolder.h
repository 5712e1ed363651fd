#pragma once

#include <QString>

// The folder the program is installed in, and the files below it found without regard to case.
class InstallFolder {
public:
    explicit InstallFolder(QString root);

    QString Root() const { return root_; }

    // `relative` uses "/" or "\" between names. Every name that exists in any case is taken
    // with its spelling on disk; the rest keep the spelling given (for files about to be made).
    QString Path(const QString& relative) const;

    // The same lookup below any folder.
    static QString Resolve(const QString& base, const QString& relative);

    // The spelling on disk of `name` in `folder`, found without regard to case; `name` itself when
    // there is none. Where several spellings exist, the first in character-code order wins (upper
    // case before lower: "Press.KPF" before "Press.kpf"), whatever spelling was asked for, so that
    // every caller that looks a file up finds the same one.
    static QString SpellingOnDisk(const QString& folder, const QString& name);

    // Comm port N: the device that "support/COM<N>" links to when that link exists, else /dev/ttyS<N-1>.
    QString DeviceForPort(int portNumber) const;

private:
    QString root_;
};
