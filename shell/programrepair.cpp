#include "shell/programrepair.h"

#include "platform/messageboxes.h"
#include "shell/stagedprogram.h"

#include <QDir>
#include <QFileInfo>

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

}  // namespace

const QString ProgramRepair::kTitle = QStringLiteral("Tavlin Program");
const QString ProgramRepair::kRepairedNextTime = QStringLiteral("The program is made whole the next time it is selected.");

QString ProgramRepair::Described(const FileResult& failure)
{
    if (failure.mixed.isEmpty())
        return failure.description;
    return TextFile::Described(failure) + QLatin1Char(' ') + kRepairedNextTime;
}

QString ProgramRepair::Text(const SetRepair& repair)
{
    if (!repair.moves.isEmpty()) {
        const QString from = BaseOf(repair.moves.front().from);
        const QString to = BaseOf(repair.moves.front().to);
        const QString step = QStringLiteral("The rename of the program %1 to %2 was cut short. ").arg(from, to);
        switch (repair.outcome) {
        case SetRepair::Outcome::Finished:
            return step + QStringLiteral("It has been finished: the program's files are named %1.").arg(to);
        case SetRepair::Outcome::Undone:
            return step + QStringLiteral("It has been undone: the program's files are named %1 again.").arg(from);
        case SetRepair::Outcome::Failed:
            return step + QStringLiteral("It could be neither finished nor undone: ") + FailedText(repair.failure);
        }
    }
    const QString program = repair.files.isEmpty() ? QString() : BaseOf(repair.files.front());
    const QString step = QStringLiteral("The replacing of the program %1 was cut short. ").arg(program);
    switch (repair.outcome) {
    case SetRepair::Outcome::Finished: {
        QString text = step + QStringLiteral("It has been finished: %1 are the new files.").arg(Names(repair.files));
        if (!repair.removed.isEmpty())
            text += QStringLiteral(" The old program's other files are gone: %1.").arg(Names(repair.removed));
        return text;
    }
    case SetRepair::Outcome::Undone:
        return step + QStringLiteral("It has been undone: %1 are the old files again.").arg(Names(repair.files));
    case SetRepair::Outcome::Failed:
        break;
    }
    return step + QStringLiteral("It could be neither finished nor undone: ") + FailedText(repair.failure);
}

ProgramRepair::Result ProgramRepair::Run(const QString& projectFile)
{
    Result result;
    result.projectFile = projectFile;
    if (projectFile.isEmpty())
        return result;
    const ProgramFileSet program = ProgramFileSet::Of(projectFile);
    const auto concerns = [&program](const QString& name) { return program.Holds(name); };
    const QList<SetRepair> repairs = FileRepair::RepairInterrupted(program.Folder(), concerns);
    StagedProgram::RemoveLeftovers(program.Folder(), concerns);
    const QString wanted = QFileInfo(projectFile).absoluteFilePath();
    for (const SetRepair& repair : repairs) {
        result.texts << Text(repair);
        if (QFileInfo(result.projectFile).isFile())
            continue;
        // The rename moved the program: go on with its project file under the name it has now.
        for (const FileMove& move : repair.moves) {
            for (const QString& name : {move.from, move.to}) {
                if (name.compare(wanted, Qt::CaseInsensitive) != 0)
                    continue;
                const QString other = name == move.from ? move.to : move.from;
                if (QFileInfo(other).isFile())
                    result.projectFile = other;
            }
        }
    }
    return result;
}

ProgramRepair::Result ProgramRepair::Check(MessageBoxes& boxes, const QString& projectFile)
{
    const Result result = Run(projectFile);
    for (const QString& text : result.texts)
        boxes.Show(kTitle, text, BoxIcon::Information, BoxButtons::Ok);
    return result;
}
