/*
 * Finds a program's files in one folder by comparing base names without regard to case, and
 * decides which of them belong to this program rather than to another whose project file differs
 * only in letter case. FileNames lists the whole set. ClaimedByOthers builds a test from the
 * folder's other project files; OwnFileNames uses it to filter the set, and OwnSpelling uses it to
 * choose the entry a write lands on. Spelling maps a name to the entry as spelt on disk.
 * CheckMoves checks a batch of copies or renames before any file is touched.
 */
#include "shell/programfileset.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <cerrno>

namespace {

const QString kProjectExtension = QStringLiteral("kpf");

QStringList PathsIn(const QString& folder, const QStringList& names)
{
    QStringList paths;
    const QDir dir(folder);
    for (const QString& name : names)
        paths << dir.filePath(name);
    return paths;
}

}  // namespace

ProgramFileSet::ProgramFileSet(QString folder, QString baseName)
    : folder_(std::move(folder)), baseName_(std::move(baseName))
{
}

ProgramFileSet ProgramFileSet::Of(const QString& path)
{
    const QFileInfo info(path);
    // The base name comes from the given file, so Of("/p/Pump.kpf") gives the set Pump in /p with
    // Pump.kpf as its project file. Any other extension leaves projectFile_ empty.
    ProgramFileSet set(info.absolutePath(), BaseNameOf(info.fileName()));
    if (ExtensionOf(info.fileName()).compare(kProjectExtension, Qt::CaseInsensitive) == 0)
        set.projectFile_ = info.fileName();
    return set;
}

QString ProgramFileSet::ProjectFileName() const
{
    // With no project file given, the name is built from the base name and looked up on disk: base
    // "Pump" with an entry PUMP.KPF yields "PUMP.KPF".
    return Spelling(folder_, projectFile_.isEmpty() ? baseName_ + QLatin1Char('.') + kProjectExtension : projectFile_);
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
    // A name ending in a dot, such as "Pump.", has an empty extension and is left out. A set with
    // an empty base name holds nothing.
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
    // Names equal without regard to case are then ordered exactly, so the order is total: "P.LIN"
    // comes before "p.lin" because upper-case letters have lower code units.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int byCase = a.compare(b, Qt::CaseInsensitive);
        return byCase != 0 ? byCase < 0 : a < b;
    });
    return names;
}

QStringList ProgramFileSet::Paths() const
{
    return PathsIn(folder_, FileNames());
}

std::function<bool(const QString&)> ProgramFileSet::ClaimedByOthers(const QString& projectFileName) const
{
    const QString ownBase = BaseNameOf(projectFileName);
    QStringList otherBases;
    // Every other project file in the folder whose base name matches this set's in any case is a
    // rival program. Its base name is kept as spelt.
    for (const QString& entry : QDir(folder_).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (entry != projectFileName && Holds(entry)
            && ExtensionOf(entry).compare(kProjectExtension, Qt::CaseInsensitive) == 0)
            otherBases << BaseNameOf(entry);
    }
    // The rival base names are captured by value, so the test reflects the folder as it was when
    // this was called.
    return [projectFileName, ownBase, otherBases](const QString& fileName) {
        if (fileName == projectFileName)
            return false;
        const QString base = BaseNameOf(fileName);
        // Example: own project P.KPF, rival p.kpf. For p.lin the base "p" differs from "P", so the
        // file is claimed. For P.LIN the base equals the own base and differs from "p", so it
        // stays ours.
        for (const QString& other : otherBases) {
            if (other.compare(base, Qt::CaseInsensitive) != 0)
                continue;
            // Another project file, or a file it names as much as ours does.
            if (ExtensionOf(fileName).compare(kProjectExtension, Qt::CaseInsensitive) == 0 || base != ownBase
                || other == base)
                return true;
        }
        return false;
    };
}

QStringList ProgramFileSet::OwnFileNames(const QString& projectFileName) const
{
    // Filtering FileNames keeps its sort order.
    const auto claimed = ClaimedByOthers(projectFileName);
    QStringList names;
    for (const QString& name : FileNames()) {
        if (!claimed(name))
            names << name;
    }
    return names;
}

QString ProgramFileSet::OwnSpelling(const QString& fileName, const QString& projectFileName) const
{
    const auto claimed = ClaimedByOthers(projectFileName);
    // Claimed entries are skipped, so a rival's p.lin is never chosen for our P.LIN.
    const QString own = Spelling(folder_, fileName, claimed);
    // If Spelling found nothing, it returns fileName unchanged. If that name is a rival's, the
    // name is rebuilt on the project file's base: "p.rev" for P.KPF with a rival p.kpf gives
    // "P.rev".
    if (own != fileName || !claimed(fileName))
        return own;
    const QString extension = ExtensionOf(fileName);
    const QString base = BaseNameOf(projectFileName);
    return extension.isEmpty() ? base : base + QLatin1Char('.') + extension;
}

QStringList ProgramFileSet::OwnFileNames() const
{
    return OwnFileNames(ProjectFileName());
}

QStringList ProgramFileSet::OwnPaths() const
{
    return PathsIn(folder_, OwnFileNames());
}

QString ProgramFileSet::OwnSpelling(const QString& fileName) const
{
    return OwnSpelling(fileName, ProjectFileName());
}

QString ProgramFileSet::Spelling(const QString& folder, const QString& fileName,
                                 const std::function<bool(const QString&)>& skip)
{
    // Entries of every kind are searched, folders too, unsorted. The loop keeps the smallest match
    // itself, so the result does not depend on directory order.
    const QStringList entries =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    const QString base = BaseNameOf(fileName);
    QString sameBase;
    QString first;
    for (const QString& entry : entries) {
        if (entry.compare(fileName, Qt::CaseInsensitive) != 0 || (skip && skip(entry)))
            continue;
        if (entry == fileName)
            return entry;
        if (BaseNameOf(entry) == base && (sameBase.isEmpty() || entry < sameBase))
            sameBase = entry;
        if (first.isEmpty() || entry < first)
            first = entry;
    }
    // Example: "pump.lin" among "PUMP.LIN" and "pump.LIN" gives "pump.LIN", whose base is spelt
    // the same. Among only "PUMP.LIN" and "Pump.Lin" it gives "PUMP.LIN", first in code-unit
    // order.
    return !sameBase.isEmpty() ? sameBase : !first.isEmpty() ? first : fileName;
}

FileResult ProgramFileSet::CheckMoves(const QList<Move>& moves)
{
    QHash<QString, QString> byTarget;  // upper-case target -> the file going there
    for (const Move& move : moves) {
        // Targets are keyed in upper case, so two targets that differ only in case collide. The
        // first file to claim a target is kept for the message.
        const QString key = move.target.toUpper();
        const auto first = byTarget.constFind(key);
        if (first == byTarget.constEnd()) {
            byTarget.insert(key, move.fileName);
            continue;
        }
        // The failure carries EEXIST and names both source files and the shared target. A list
        // with all targets distinct, or an empty one, gives the default result.
        FileResult failure = TextFile::SystemFailure(EEXIST);
        failure.description += QStringLiteral(": ") + first.value() + QStringLiteral(" and ") + move.fileName
                               + QStringLiteral(" would both be written to ") + move.target;
        return failure;
    }
    return {};
}
