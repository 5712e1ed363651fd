/*
 * Finds a controller program's companion files beside its project file and reads and writes the
 * one-line layouts of its revision and configuration files. Beside swaps the project path's last
 * three characters for each extension and resolves each name through InstallFolder. The readers
 * clear their output before returning the FileResult, so a failed or empty read leaves it empty.
 * ProgramConfig maps its three-valued a and c to register bytes and back, passing b through, and
 * writing a set of files goes through FileSet::ReplaceAll.
 */
#include "link/programfiles.h"

#include "link/boardtable.h"
#include "link/utilities.h"
#include "platform/fieldreader.h"
#include "platform/fileset.h"
#include "platform/installfolder.h"
#include "platform/numerictext.h"

#include <QFileInfo>

namespace {

constexpr int kExtensionLength = 3;
const QString kProjectExt = QStringLiteral("kpf");
const QString kRevisionExt = QStringLiteral("rev");
const QString kCodeExt = QStringLiteral("hex");
const QString kConfigurationExt = QStringLiteral("lcf");

// Revision line: ..., two MarkHex digits of checksum, two of revision.
constexpr int kRevisionTail = 4;
constexpr int kMarkHexDigits = 2;

// Configuration line (1-based character positions).
constexpr int kConfigPositionA = 36;
constexpr int kConfigPositionB = 39;
constexpr int kConfigPositionC = 40;
constexpr int kConfigZeros = 34;
const QString kConfigMiddle = QStringLiteral("00");
const QString kConfigEnd = QStringLiteral("000%");

// Configuration values and their register bytes.
constexpr int kRegisterA[] = {3, 5, 12};   // a = 1, 2, anything else
constexpr int kRegisterC[] = {5, 10, 20};  // c = 1, 2, anything else

int RegisterFor(int value, const int (&bytes)[3])
{
    return value == 1 ? bytes[0] : value == 2 ? bytes[1] : bytes[2];
}

// The inverse of RegisterFor by decimal text: with kRegisterA, "3" gives 1 and "5" gives 2; any
// other text, empty included, gives 3.
int ValueFor(const QString& registerText, const int (&bytes)[3])
{
    if (registerText == QString::number(bytes[0]))
        return 1;
    if (registerText == QString::number(bytes[1]))
        return 2;
    return 3;
}

// Blanks are spaces and tabs only; other whitespace stays part of the line.
bool IsBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

QString Companion(const QString& base, const QString& extension)
{
    const QFileInfo file(base + extension);
    return InstallFolder::Resolve(file.absolutePath(), file.fileName());
}

// Positions are 1-based: position 39 on a line of 38 characters reads nothing and gives 0, as does
// any character whose DigitValue is negative.
int DigitAt(const QString& line, int position)
{
    const QChar c = line.size() >= position ? line[position - 1] : QChar();
    return qMax(0, NumericText::DigitValue(c, 10));
}

}  // namespace

int ProgramConfig::RegisterA() const
{
    return RegisterFor(a, kRegisterA);
}

int ProgramConfig::RegisterC() const
{
    return RegisterFor(c, kRegisterC);
}

ProgramConfig ProgramConfig::FromRegisters(const QString& registerA, int registerB, const QString& registerC)
{
    ProgramConfig config;
    config.a = ValueFor(registerA, kRegisterA);
    config.b = registerB;
    config.c = ValueFor(registerC, kRegisterC);
    return config;
}

ProgramFiles ProgramFiles::Beside(const QString& projectPath)
{
    ProgramFiles files;
    // The base keeps the dot: "Press.kpf" gives "Press." and so "Press.rev". A path shorter than
    // three characters leaves an empty base, so "ab" gives just "kpf".
    const QString base = projectPath.left(qMax<qsizetype>(0, projectPath.size() - kExtensionLength));
    files.project = Companion(base, kProjectExt);
    files.revision = Companion(base, kRevisionExt);
    files.code = Companion(base, kCodeExt);
    files.configuration = Companion(base, kConfigurationExt);
    return files;
}

QString ProgramFiles::BaseName() const
{
    return QFileInfo(project).completeBaseName();
}

FileResult ProgramFiles::ReadProjectField(const QString& path, QString* field, FieldReader::TrailingBlanks trailing)
{
    QByteArray head;
    const FileResult result = TextFile::ReadHead(path, Utilities::kMaxProjectHead, &head);
    field->clear();
    // Only the first field of the file's head, read up to kMaxProjectHead bytes, is kept.
    if (result.ok)
        *field = FieldReader(QString::fromLatin1(head), trailing).Next();
    return result;
}

FileResult ProgramFiles::ReadFirstLine(const QString& path, QString* line)
{
    QByteArray bytes;
    const FileResult result = TextFile::ReadBytes(path, &bytes);
    line->clear();
    if (!result.ok)
        return result;
    const QStringList lines = TextFile::SplitLines(bytes);
    if (lines.isEmpty())
        return result;
    QString first = lines.front();
    qsizetype from = 0;
    while (from < first.size() && IsBlank(first[from]))
        ++from;
    qsizetype to = first.size();
    while (to > from && IsBlank(first[to - 1]))
        --to;
    *line = first.mid(from, to - from);
    return result;
}

std::optional<ProgramIdent> ProgramFiles::ParseRevisionLine(const QString& line)
{
    // For a 10-character line the identity is characters 1 to 6, the checksum 7 and 8, the
    // revision 9 and 10; a line of exactly 4 gives an empty identity.
    if (line.size() < kRevisionTail)
        return std::nullopt;
    ProgramIdent ident;
    ident.FileIdent = line.left(line.size() - kRevisionTail);
    ident.FileRevision = BoardTable::MarkHexToDec(line.right(kMarkHexDigits));
    ident.FileChecksum = BoardTable::MarkHexToDec(line.mid(line.size() - kRevisionTail, kMarkHexDigits));
    return ident;
}

QByteArray ProgramFiles::RevisionLine(const QByteArray& ident, int checksum, int revision)
{
    // Each number is formatted as two hex digits and then converted to MarkHex; the checksum comes
    // first, the order ParseRevisionLine reads.
    const QString tail = BoardTable::HEX2MarkHEX(NumericText::Hex(checksum, kMarkHexDigits))
        + BoardTable::HEX2MarkHEX(NumericText::Hex(revision, kMarkHexDigits));
    return ident + tail.toLatin1() + "\r\n";
}

ProgramConfig ProgramFiles::ParseConfigurationLine(const QString& line)
{
    ProgramConfig config;
    config.a = DigitAt(line, kConfigPositionA);
    config.b = DigitAt(line, kConfigPositionB);
    config.c = DigitAt(line, kConfigPositionC);
    return config;
}

QByteArray ProgramFiles::ConfigurationLine(const QString& index, const ProgramConfig& config)
{
    // With an index of n characters, a lands at n+35, b at n+38 and c at n+39; a one-character
    // index gives 36, 39 and 40, the positions ParseConfigurationLine reads. A value of 10 or more
    // takes two characters and shifts what follows.
    const QString line = index + QString(kConfigZeros, QLatin1Char('0')) + QString::number(config.a) + kConfigMiddle
        + QString::number(config.b) + QString::number(config.c) + kConfigEnd;
    return line.toLatin1() + "\r\n";
}

FileResult ProgramFiles::ReplaceAll(const QList<Content>& files)
{
    return FileSet::ReplaceAll(files);
}
