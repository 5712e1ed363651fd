/*
 * Fills the on-disk identity of a program in stages. Each stage stops early, without error, when
 * its file is absent: the project file gives the board code and model, a non-empty revision file
 * gives name, revision and checksum, and the code file's modification time gives the date.
 */
#include "monitor/diskident.h"

#include "link/boardtable.h"
#include "link/programfiles.h"
#include "link/utilities.h"

#include <QFileInfo>
#include <QLocale>

namespace {

// A decimal text with the reader's leading blank.
qint16 Number(const QString& text)
{
    // toInt yields 0 for text that is not a decimal number, so such a field reads as 0.
    return static_cast<qint16>(text.trimmed().toInt());
}

}  // namespace

FileResult DiskIdent::Read(const QString& TavlinFile, DiskIdent* ident)
{
    *ident = DiskIdent();
    const ProgramFiles files = ProgramFiles::Beside(TavlinFile);
    if (!QFileInfo(files.project).isFile())
        return {};
    ident->projectFound = true;
    ident->boardType = Utilities::GetBoardCode(files.project);
    ident->model = BoardTable::TargetboardName(ident->boardType);

    const QFileInfo revision(files.revision);
    if (!revision.isFile() || revision.size() == 0)
        return {};
    QString field;
    const FileResult read = ProgramFiles::ReadProjectField(files.revision, &field);
    if (!read.ok)
        return read;
    const std::optional<ProgramIdent> parsed = ProgramFiles::ParseRevisionLine(field);
    if (!parsed)
        return {false, kInvalidArgument, kInvalidArgumentText};
    ident->name = parsed->FileIdent;
    ident->revision = Number(parsed->FileRevision);
    ident->checksum = Number(parsed->FileChecksum);
    ident->codeFile = files.code;
    const QFileInfo code(files.code);
    if (code.isFile())
        ident->date = GeneralDate(code.lastModified());
    return {};
}

QString DiskIdent::GeneralDate(const QDateTime& when)
{
    const QLocale locale;
    QString timeFormat = locale.timeFormat(QLocale::ShortFormat);
    // Adds seconds when the short time format has none, e.g. "HH:mm" becomes "HH:mm:ss".
    if (!timeFormat.contains(QLatin1Char('s')))
        timeFormat.replace(QStringLiteral("mm"), QStringLiteral("mm:ss"));
    return locale.toString(when.date(), QLocale::ShortFormat) + QLatin1Char(' ') + locale.toString(when.time(), timeFormat);
}
