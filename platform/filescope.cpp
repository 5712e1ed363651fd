/*
 * Gives each name in one folder a set and a path, as the caller decides, for the journals kept
 * there. A caller-built scope keeps the caller's `setOf` behind a plain-name check and joins names
 * to the folder. Files() instead fixes a known list of names, all in one set, with their own
 * paths. SetOf() turns away the hidden names of any step before asking either rule, and Names()
 * filters the known names, or else the folder's entries, through it.
 */
#include "platform/filescope.h"

#include "platform/filesteps.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace {

const QString kFiles = QStringLiteral("files");

bool IsPlainName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QChar());
}

}  // namespace

FileScope::FileScope(QString folder, std::function<QString(const QString& name)> setOf,
                     std::function<bool(const QString& from, const QString& to)> renames)
    : folder_(Clean(folder)), renames_(std::move(renames))
{
    // A name that is empty, ".", "..", or holds a slash or a NUL never reaches the caller's rule,
    // and a null `setOf` leaves every name in no set.
    setOf_ = [setOf = std::move(setOf)](const QString& name) {
        return IsPlainName(name) && setOf ? setOf(name) : QString();
    };
    // Captures the cleaned folder, so a name "a.txt" in folder "/p" gives "/p/a.txt".
    pathOf_ = [dir = QDir(folder_)](const QString& name) { return dir.filePath(name); };
}

FileScope FileScope::Files(const QStringList& paths)
{
    // An empty list gives an empty folder and no names. Paths "/p/a" and "/p/q/b" give the folder
    // "/p" and the names "a" and "q/b".
    const QString folder = paths.isEmpty() ? QString() : QFileInfo(Clean(paths.front())).absolutePath();
    QHash<QString, QString> known;  // name in the folder -> path
    for (const QString& path : paths)
        known.insert(NameIn(folder, path), Clean(path));
    FileScope scope(folder, nullptr, nullptr);
    scope.setOf_ = [known](const QString& name) { return known.contains(name) ? kFiles : QString(); };
    scope.pathOf_ = [known](const QString& name) { return known.value(name); };
    // A non-empty `known_` makes Names() list these names whether or not the files are on disk.
    scope.known_ = known.keys();
    return scope;
}

QString FileScope::SetOf(const QString& name) const
{
    QString stem;
    QString id;
    QString kind;
    // A hidden new, old or journal name never belongs to a set, whatever the rule says.
    if (FileSteps::HiddenParts(name, &stem, &id, &kind))
        return {};
    return setOf_(name);
}

QString FileScope::PathOf(const QString& name) const
{
    return pathOf_(name);
}

QStringList FileScope::Names(const QString& set) const
{
    const QStringList candidates =
        !known_.isEmpty()
            ? known_
            : QDir(folder_).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    QStringList names;
    for (const QString& name : candidates) {
        // An empty set matches nothing, though a name of no set also has an empty SetOf().
        if (!set.isEmpty() && SetOf(name) == set)
            names << name;
    }
    return names;
}

bool FileScope::Renames(const QString& from, const QString& to) const
{
    return renames_ && IsPlainName(from) && IsPlainName(to) && renames_(from, to);
}

QString FileScope::NameIn(const QString& folder, const QString& path)
{
    const QString clean = Clean(path);
    const QFileInfo info(clean);
    // A file in another folder gets a relative name, such as "../r/c".
    if (info.absolutePath() == Clean(folder))
        return info.fileName();
    return QDir(Clean(folder)).relativeFilePath(clean);
}

QString FileScope::Clean(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}
