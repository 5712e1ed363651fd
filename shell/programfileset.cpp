#include "shell/programfileset.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <cerrno>

ProgramFileSet::ProgramFileSet(QString folder, QString baseName)
    : folder_(std::move(folder)), baseName_(std::move(baseName))
{
}

ProgramFileSet ProgramFileSet::Of(const QString& path)
{
    const QFileInfo info(path);
    return ProgramFileSet(info.absolutePath(), BaseNameOf(info.fileName()));
}

QString ProgramFileSet::BaseNameOf(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? fileName : fileName.left(dot);
}

QString ProgramFileSet::ExtensionOf(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : fileName.mid(dot + 1);
}

bool ProgramFileSet::Holds(const QString& fileName) const
{
    return !baseName_.isEmpty() && !ExtensionOf(fileName).isEmpty()
           && BaseNameOf(fileName).compare(baseName_, Qt::CaseInsensitive) == 0;
}

QStringList ProgramFileSet::FileNames() const
{
    QStringList names;
    if (baseName_.isEmpty())
        return names;
    const QStringList entries = QDir(folder_).entryList(QDir::Files | QDir::Hidden);
    for (const QString& entry : entries) {
        if (Holds(entry))
            names << entry;
    }
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int byCase = a.compare(b, Qt::CaseInsensitive);
        return byCase != 0 ? byCase < 0 : a < b;
    });
    return names;
}

QStringList ProgramFileSet::Paths() const
{
    QStringList paths;
    const QDir dir(folder_);
    for (const QString& name : FileNames())
        paths << dir.filePath(name);
    return paths;
}

FileResult ProgramFileSet::CheckMoves(const QList<Move>& moves)
{
    QHash<QString, QString> byTarget;  // upper-case target -> the file going there
    for (const Move& move : moves) {
        const QString key = move.target.toUpper();
        const auto first = byTarget.constFind(key);
        if (first == byTarget.constEnd()) {
            byTarget.insert(key, move.fileName);
            continue;
        }
        FileResult failure = TextFile::SystemFailure(EEXIST);
        failure.description += QStringLiteral(": ") + first.value() + QStringLiteral(" and ") + move.fileName
                               + QStringLiteral(" would both be written to ") + move.target;
        return failure;
    }
    return {};
}
