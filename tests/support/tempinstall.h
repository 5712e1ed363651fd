#pragma once

#include "platform/installfolder.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A fresh install folder per test.
class TempInstall {
public:
    TempInstall() : folder_(dir_.path()) {}

    const InstallFolder& Folder() const { return folder_; }
    QString Root() const { return dir_.path(); }
    QString PathOf(const QString& relative) const { return dir_.path() + QLatin1Char('/') + relative; }

    void Write(const QString& relative, const QByteArray& bytes) const;
    QByteArray Read(const QString& relative) const;
    bool Exists(const QString& relative) const;
    // The names in a folder below the root, hidden ones too, sorted.
    QStringList Names(const QString& relative = QString()) const;

private:
    QTemporaryDir dir_;
    InstallFolder folder_;
};
