#pragma once

#include <QHash>
#include <QString>

// 8.3 short names for one folder, since the file systems here keep none: upper case, the first six valid
// characters of the base name, "~N" and the extension cut to three. N is the lowest number whose base
// name no entry of the folder uses with any extension. One object hands out one short base name per long
// base name, so that the files of one program keep sharing it while they are made one by one.
class ShortNames {
public:
    explicit ShortNames(QString folder);

    // The short name of `fileName` (a name without folder). A name that already is an 8.3 name stays as it is.
    QString FileName(const QString& fileName);
    // The short base name (without extension) for the long base name `baseName`.
    QString Base(const QString& baseName);

    // The extension a short name gets for `extension`: its valid characters in upper case, cut to three.
    static QString Extension(const QString& extension);
    // At most eight valid characters before one dot and at most three after it.
    static bool IsShortName(const QString& fileName);

private:
    QString folder_;
    QHash<QString, QString> given_;  // long base name in upper case -> short base name
};
