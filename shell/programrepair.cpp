/*
 * Repairs interrupted replace and rename steps on a program when its project file is given, and
 * turns each outcome into a message. Run asks FileRepair to deal with the steps on the project
 * file's set, has StagedProgram remove its leftovers, and follows a rename to the project file's
 * current name. It gathers one text per repair, plus one for hidden files that stayed. Check shows
 * each text in a box. Scope groups entries by case-folded base name, and allows a rename only to
 * keep an extension, in any case, or to give it the ShortNames form.
 */
#include "shell/programrepair.h"

#include "platform/filesteps.h"
#include "platform/messageboxes.h"
#include "platform/shortnames.h"
#include "shell/stagedprogram.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace {

QString Names(const QStringList& paths)
{
    QStringList names;
    for (const QString& path : paths)
        names << QFileInfo(path).fileName();
    return names.join(QStringLiteral(", "));
}

QString BaseOf(const QString& path)
{
    return ProgramFileSet::BaseNameOf(QFileInfo(path).fileName());
}

QString FailedText(const FileResult& failure)
{
    return QStringLiteral("%1 (Error Number = %2). %3\r\n\r\nIt is tried again the next time the program is selected.")
        .arg(failure.description, QString::number(failure.errorNumber), failure.mixed);
}

// The files that could not be removed, with the first one's error.
QString StayedText(const QList<FileLeft>& stayed)
{
    QStringList paths;
    for (const FileLeft& file : stayed)
        paths << QDir::toNativeSeparators(file.path);
    // Only the first file's error is given. front() needs a non-empty list; Text and Run call this
    // only when stayed or leftovers has entries.
    return QStringLiteral("These files could not be removed: %1: %2 (Error Number = %3).")
        .arg(paths.join(QStringLiteral(", ")), stayed.front().why.description,
             QString::number(stayed.front().why.errorNumber));
}

// What could not be removed is said once a run: a folder that may not be written says so at
// every selection otherwise.
bool FirstTime(const QString& text)
{
    // The set is static and never cleared, so a text is held back for the rest of the process once
    // it has been returned. A text that differs in any file name or error number counts as new.
    static QSet<QString> said;
    if (said.contains(text))
        return false;
    said.insert(text);
    return true;
}

}  // namespace

const QString ProgramRepair::kTitle = QStringLiteral("Tavlin Program");
const QString ProgramRepair::kRepairedNextTime = QStringLiteral("The program is made whole the next time it is selected.");

QString ProgramRepair::Described(const FileResult& failure)
{
    // Without a mixed state the description is enough. With one, the reader also learns the set is
    // made whole on its next selection.
    if (failure.mixed.isEmpty())
        return failure.description;
    return TextFile::Described(failure) + QLatin1Char(' ') + kRepairedNextTime;
}

QString ProgramRepair::SetOf(const QString& fileName)
{
    // A name without extension belongs to no set. "Pump.LIN" and "PUMP.kpf" both give the key
    // "pump", so a repair groups files across letter case.
    if (ProgramFileSet::ExtensionOf(fileName).isEmpty())
        return {};
    return ProgramFileSet::BaseNameOf(fileName).toCaseFolded();
}

FileScope ProgramRepair::Scope(const QString& folder)
{
    return FileScope(folder, &ProgramRepair::SetOf, [](const QString& from, const QString& to) {
        const QString fromExtension = ProgramFileSet::ExtensionOf(from);
        const QString toExtension = ProgramFileSet::ExtensionOf(to);
        // A move is accepted only when the extension is kept, ignoring case, or becomes
        // ShortNames::Extension of the old one.
        return toExtension.compare(fromExtension, Qt::CaseInsensitive) == 0
               || toExtension == ShortNames::Extension(fromExtension);
    });
}

QString ProgramRepair::Text(const SetRepair& repair)
{
    if (repair.outcome == SetRepair::Outcome::Unusable) {
        QString stem;
        QString id;
        QString kind;
        (void)FileSteps::HiddenParts(QFileInfo(repair.journal).fileName(), &stem, &id, &kind);
        return QStringLiteral("A replace or rename of the program %1 was cut short, and its journal %2 cannot be used: "
                              "%3. No file has been changed; the program's hidden files stay: %4.")
            .arg(ProgramFileSet::BaseNameOf(stem), QDir::toNativeSeparators(repair.journal), FileRepair::Why(repair),
                 repair.hidden.join(QStringLiteral(", ")));
    }
    const QString stayed = repair.stayed.isEmpty() ? QString() : QLatin1Char(' ') + StayedText(repair.stayed);
    // A repair with moves was a rename; the first move's base names stand for the program's old
    // and new names.
    if (!repair.moves.isEmpty()) {
        const QString from = BaseOf(repair.moves.front().from);
        const QString to = BaseOf(repair.moves.front().to);
        const QString step = QStringLiteral("The rename of the program %1 to %2 was cut short. ").arg(from, to);
        switch (repair.outcome) {
        case SetRepair::Outcome::Finished:
            return step + QStringLiteral("It has been finished: the program's files are named %1.").arg(to) + stayed;
        case SetRepair::Outcome::Undone:
            return step + QStringLiteral("It has been undone: the program's files are named %1 again.").arg(from)
                   + stayed;
        case SetRepair::Outcome::Failed:
        case SetRepair::Outcome::Unusable:
            return step + QStringLiteral("It could be neither finished nor undone: ") + FailedText(repair.failure);
        }
    }
    // A repair without moves was a replace; the first file's base name names the program, and an
    // empty file list leaves the name blank.
    const QString program = repair.files.isEmpty() ? QString() : BaseOf(repair.files.front());
    const QString step = QStringLiteral("The replacing of the program %1 was cut short. ").arg(program);
    switch (repair.outcome) {
    case SetRepair::Outcome::Finished: {
        QString text = step + QStringLiteral("It has been finished: %1 are the new files.").arg(Names(repair.files));
        if (!repair.removed.isEmpty())
            text += QStringLiteral(" The old program's other files are gone: %1.").arg(Names(repair.removed));
        return text + stayed;
    }
    case SetRepair::Outcome::Undone:
        return step + QStringLiteral("It has been undone: %1 are the old files again.").arg(Names(repair.files))
               + stayed;
    case SetRepair::Outcome::Failed:
    // Failed and Unusable fall through to the shared text below; Unusable has already returned at
    // the top.
    case SetRepair::Outcome::Unusable:
        break;
    }
    return step + QStringLiteral("It could be neither finished nor undone: ") + FailedText(repair.failure);
}

ProgramRepair::Result ProgramRepair::Run(const QString& projectFile)
{
    Result result;
    result.projectFile = projectFile;
    // An empty project file means there is nothing to repair; the result carries no texts.
    if (projectFile.isEmpty())
        return result;
    const ProgramFileSet program = ProgramFileSet::Of(projectFile);
    const auto concerns = [&program](const QString& name) { return program.Holds(name); };
    QList<FileLeft> leftovers;
    const QList<SetRepair> repairs =
        FileRepair::RepairInterrupted(Scope(program.Folder()), SetOf(QFileInfo(projectFile).fileName()), &leftovers);
    StagedProgram::RemoveLeftovers(program.Folder(), concerns);
    const QString wanted = QFileInfo(projectFile).absoluteFilePath();
    for (const SetRepair& repair : repairs) {
        const QString text = Text(repair);
        // A repair that left no file behind is always reported. One with files that stayed is
        // reported only the first time its exact text appears.
        if (repair.stayed.isEmpty() || FirstTime(text))
            result.texts << text;
        // Once result.projectFile names an existing file, the moves of later repairs are not
        // examined.
        if (QFileInfo(result.projectFile).isFile())
            continue;
        // The rename moved the program: go on with its project file under the name it has now.
        for (const FileMove& move : repair.moves) {
            // Either end of a move may be the wanted file, since the rename may have been finished
            // or undone. The other end is taken only if it exists now. Example: wanted
            // /p/PUMP.KPF, a finished move to /p/TANK.KPF: TANK.KPF exists, so it becomes the
            // project file.
            for (const QString& name : {move.from, move.to}) {
                if (name.compare(wanted, Qt::CaseInsensitive) != 0)
                    continue;
                const QString other = name == move.from ? move.to : move.from;
                if (QFileInfo(other).isFile())
                    result.projectFile = other;
            }
        }
    }
    if (!leftovers.isEmpty()) {
        const QString text =
            QStringLiteral("Hidden files that steps on the program %1 left behind stay. ").arg(program.BaseName())
            + StayedText(leftovers);
        // Like the texts of stayed files, the leftovers text is given once per process.
        if (FirstTime(text))
            result.texts << text;
    }
    return result;
}

ProgramRepair::Result ProgramRepair::Check(MessageBoxes& boxes, const QString& projectFile)
{
    // Boxes appear in the order the repairs came back. The result still goes to the caller,
    // carrying the project file, which a rename may have changed.
    const Result result = Run(projectFile);
    for (const QString& text : result.texts)
        boxes.Show(kTitle, text, BoxIcon::Information, BoxButtons::Ok);
    return result;
}
