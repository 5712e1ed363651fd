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

    // Comm port N: the device that "support/COM<N>" links to when that link exists, else /dev/ttyS<N-1>.
    QString DeviceForPort(int portNumber) const;

private:
    QString root_;
};
