/*
 * Finds, reads, checks and writes a program's companion files, and builds the boxes that describe
 * them. PathOf and NameOf derive a file from the project file's path. EditTitle reads the title
 * with ReadTitle, asks for a new one, passes the answer through Refusal, and only then writes it
 * with WriteTitle. ShowRevision and ShowHex build their text with RevisionText and HexText. Each
 * read or write failure goes to ShowFailure, which shows its error number and description in the
 * File List box.
 */
#include "shell/companionfiles.h"

#include "link/programfiles.h"
#include "platform/errorbox.h"
#include "platform/fieldreader.h"
#include "platform/messageboxes.h"
#include "platform/plaintext.h"
#include "shell/programfileset.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr int kBadArgument = 5;   // a revision line too short for its checksum and revision
constexpr int kFileNotFound = 53;
// Kilobytes are decimal, so a 2500-byte file shows as "2.5 KB".
constexpr double kBytesPerKB = 1000.0;
constexpr char16_t kLastLatin1 = 0xFF;  // the title file holds one byte a character

FileResult Failure(int number, const QString& description)
{
    FileResult result;
    result.ok = false;
    result.errorNumber = number;
    result.description = description;
    return result;
}

QString DateText(const QDateTime& time, const QLocale& locale)
{
    return locale.toString(time, QLocale::ShortFormat);
}

}  // namespace

QString CompanionFiles::NameOf(const QString& kpfFile, const QString& key)
{
    // Uses only the file name, without its folder, so the key is added to the program's base name.
    return ProgramFileSet::BaseNameOf(QFileInfo(kpfFile).fileName()) + QLatin1Char('.') + key;
}

QString CompanionFiles::PathOf(const QString& kpfFile, const QString& key)
{
    // Found without regard to case, but never a file of another program ("p.ltl" beside "P.KPF").
    const ProgramFileSet program = ProgramFileSet::Of(kpfFile);
    return QDir(program.Folder()).filePath(program.OwnSpelling(NameOf(kpfFile, key)));
}

FileResult CompanionFiles::ReadTitle(const QString& path, QString* title)
{
    // Read whole: the title is as long as it was typed.
    QByteArray bytes;
    const FileResult result = TextFile::ReadBytes(path, &bytes);
    // The title is cleared before the result is checked, so a failed read leaves it empty.
    title->clear();
    if (result.ok)
        *title = FieldReader(QString::fromLatin1(bytes), FieldReader::TrailingBlanks::Keep).Next();
    return result;
}

FileResult CompanionFiles::WriteTitle(const QString& path, const QString& title)
{
    // toLatin1 cannot keep characters above U+00FF. EditTitle writes only after Refusal has turned
    // such characters away.
    return TextFile::WriteBytes(path, FieldReader::AsField(title).toLatin1() + "\r\n");
}

bool CompanionFiles::TitleReadsBack(const QString& title)
{
    // Runs the title through the same field encoding and reader that WriteTitle and ReadTitle use,
    // without touching a file.
    return FieldReader(FieldReader::AsField(title), FieldReader::TrailingBlanks::Keep).Next() == title;
}

QStringList CompanionFiles::NotInTitleFile(const QString& title)
{
    QStringList refused;
    for (qsizetype i = 0; i < title.size(); ++i) {
        // A character beyond the basic plane is a pair of halves: it is refused whole.
        const qsizetype length = title[i].isHighSurrogate() && i + 1 < title.size() ? 2 : 1;
        const QString character = title.mid(i, length);
        // Only the first unit is compared: a pair's high half lies above 0xFF, so the whole pair
        // is refused. A character repeated in the title is listed once.
        if (character.front().unicode() > kLastLatin1 && !refused.contains(character))
            refused << character;
        // Together with the loop's ++i, this skips the low half of a pair.
        i += length - 1;
    }
    return refused;
}

QString CompanionFiles::Refusal(const QString& title)
{
    // Written as typed or not at all: a character the file cannot hold would come back as "?", a
    // line break would end the title there.
    const QStringList refused = NotInTitleFile(title);
    // Characters are checked before line breaks and quotes, so a title failing several checks
    // reports only its unholdable characters.
    if (!refused.isEmpty())
        return QStringLiteral("The title was not changed: the title file cannot hold the characters ")
               + refused.join(QLatin1Char(' ')) + QLatin1Char('.');
    if (title.contains(QLatin1Char('\r')) || title.contains(QLatin1Char('\n')))
        return QStringLiteral("The title was not changed: the title file cannot hold a line break.");
    if (!TitleReadsBack(title))
        return QStringLiteral("The title was not changed: the title file cannot hold its double quotes.");
    return {};
}

std::optional<QString> CompanionFiles::RevisionText(const QString& field)
{
    QString ident;
    // An empty field still gives a box, with an empty ident and "0" for both revision and
    // checksum.
    QString revision = QStringLiteral("0");
    QString checksum = QStringLiteral("0");
    if (!field.isEmpty()) {
        const std::optional<ProgramIdent> parsed = ProgramFiles::ParseRevisionLine(field);
        // A field that does not parse makes ShowRevision show error 5 instead of a box.
        if (!parsed)
            return std::nullopt;
        // An uploaded ident may be padded with NULs, which would cut the box short.
        ident = PlainText::WithoutControls(parsed->FileIdent);
        revision = parsed->FileRevision.trimmed();
        checksum = parsed->FileChecksum.trimmed();
    }
    return QStringLiteral("Program Ident: \t") + ident + QStringLiteral("\r\nRevision: \t\t") + revision
           + QStringLiteral("\r\nChecksum: \t") + checksum;
}

QString CompanionFiles::HexText(const QString& path, const QLocale& locale)
{
    const QFileInfo info(path);
    QDateTime created = info.birthTime();
    if (!created.isValid())
        created = info.lastModified();  // file systems that keep no creation time
    return QStringLiteral("Date Created: \t") + DateText(created, locale) + QStringLiteral("\r\nLast Accessed: \t")
           + DateText(info.lastRead(), locale) + QStringLiteral("\r\nSize: \t")
           + locale.toString(info.size() / kBytesPerKB, 'f', 1) + QStringLiteral(" KB");
}

void CompanionFiles::ShowFailure(MessageBoxes& boxes, const FileResult& result)
{
    // Every failure is shown with the Information icon and an OK button.
    ErrorBox::Show(boxes, kErrorTitle, result.errorNumber, result.description, BoxIcon::Information, BoxButtons::Ok);
}

bool CompanionFiles::EditTitle(MessageBoxes& boxes, const QString& path, const QString& boxTitle, const AskTitle& ask)
{
    QString title;
    const FileResult read = ReadTitle(path, &title);
    if (!read.ok) {
        ShowFailure(boxes, read);
        return false;
    }
    // Control characters are stripped only from the default shown in the box. The file keeps them
    // unless a new title is written.
    const std::optional<QString> answer = ask(boxTitle, kTitlePrompt, PlainText::WithoutControls(title));
    // Cancel or an empty answer leaves the file as it is and counts as success.
    if (!answer || answer->isEmpty())
        return true;
    const QString refusal = Refusal(*answer);
    if (!refusal.isEmpty()) {
        // A refused title is not a failure: the file stays unchanged and true is returned.
        boxes.Show(boxTitle, refusal, BoxIcon::Information, BoxButtons::Ok);
        return true;
    }
    const FileResult written = WriteTitle(path, *answer);
    if (!written.ok) {
        ShowFailure(boxes, written);
        return false;
    }
    return true;
}

bool CompanionFiles::ShowRevision(MessageBoxes& boxes, const QString& path, const QString& boxTitle)
{
    QString field;
    const FileResult read = ProgramFiles::ReadProjectField(path, &field);
    if (!read.ok) {
        ShowFailure(boxes, read);
        return false;
    }
    const std::optional<QString> text = RevisionText(field);
    if (!text) {
        ShowFailure(boxes, Failure(kBadArgument, QStringLiteral("Invalid procedure call or argument")));
        return false;
    }
    boxes.Show(boxTitle, *text, BoxIcon::None, BoxButtons::Ok);
    return true;
}

bool CompanionFiles::ShowHex(MessageBoxes& boxes, const QString& path, const QString& boxTitle, const QLocale& locale)
{
    // A missing path or a folder shows error 53 instead of a box describing a file that is not
    // there.
    if (!QFileInfo(path).isFile()) {
        ShowFailure(boxes, Failure(kFileNotFound, QStringLiteral("File not found")));
        return false;
    }
    boxes.Show(boxTitle, HexText(path, locale), BoxIcon::None, BoxButtons::Ok);
    return true;
}
