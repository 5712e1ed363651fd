#include "monitor/varnames.h"

#include "platform/errorbox.h"
#include "platform/fieldreader.h"
#include "platform/installfolder.h"
#include "platform/messageboxes.h"
#include "platform/numerictext.h"
#include "platform/plaintext.h"
#include "platform/textfile.h"

#include <QFileInfo>

#include <cmath>

namespace {

const QString kLoadTitle = QStringLiteral("Load NicNames & Descriptions");

qint64 WholeNumber(const QString& text)
{
    return std::llrint(NumericText::LeadingNumber(text));
}

// The file as it is spelled on disk, whatever the case of the name asked for.
QString OnDisk(const QString& path)
{
    const QFileInfo info(path);
    return InstallFolder::Resolve(info.path(), info.fileName());
}

VarNames::ReadError OutOfRange()
{
    return {VarNames::kOutOfRange, QStringLiteral("Subscript out of range")};
}

}  // namespace

int VarNames::NumberWidth(int boardCode)
{
    return boardCode == 0 || boardCode == 50 || boardCode == 68 ? 4 : 3;
}

void VarNames::Clear()
{
    for (NameTable* table : {&gVarNamesF, &gVarNamesMem, &gVarNamesX, &gVarNamesY, &gVarNamesI})
        table->Clear();
}

std::optional<VarNames::ReadError> VarNames::ReadNameItems(const QByteArray& bytes, int kind, int width)
{
    // Names are used as they stand, blanks at their end included.
    FieldReader items(QString::fromLatin1(bytes), FieldReader::TrailingBlanks::Keep);
    int section = 0;
    bool bitMode = false;
    qint64 number = 0;
    while (!items.AtEnd()) {
        const QString item = items.Next();
        if (item.size() == 1) {
            if (item == QLatin1String("#")) {
                bitMode = false;
            } else if (item == QLatin1String("&")) {
                ++section;
                bitMode = false;
            } else if (item == QLatin1String("/")) {
                bitMode = true;
            }
            continue;
        }
        if (section > 3)
            continue;
        qint64 bank = 0;
        QString text;
        if (bitMode) {
            if (item.isEmpty())
                return ReadError{kInvalidArgument, QStringLiteral("Invalid procedure call or argument")};
            bank = WholeNumber(item.left(1)) + 1;
            text = item.mid(1);
        } else {
            if (item.size() < width)
                return ReadError{kInvalidArgument, QStringLiteral("Invalid procedure call or argument")};
            number = WholeNumber(item.left(width));
            text = item.mid(width);
        }
        text = PlainText::WithoutControls(text);
        switch (section) {
        case 0:  // flags have no bits: a bit entry names the flag itself
            if (!gVarNamesF.Set(kind, number, 0, text))
                return OutOfRange();
            break;
        case 1:
            if (!gVarNamesMem.Set(kind, number, bank, text))
                return OutOfRange();
            break;
        case 2:
            if (!gVarNamesX.Set(kind, number, bank, text))
                return OutOfRange();
            break;
        case 3:
            if (!gVarNamesY.Set(kind, number, bank, text) || !gVarNamesI.Set(kind, number, bank, text))
                return OutOfRange();
            break;
        }
    }
    return std::nullopt;
}

VarNames::LoadOutcome VarNames::LoadNameFiles(const QString& mNamFile, const QString& mDocFile, int mBoardCode,
                                              MessageBoxes& boxes)
{
    Clear();
    const int width = NumberWidth(mBoardCode);
    LoadOutcome outcome;
    const struct {
        QString path;
        int kind;
        FileState* state;
        QString missing;
    } files[] = {
        {mNamFile, kNicName, &outcome.nicNames, QStringLiteral("Unable to Open NicName File,")},
        {mDocFile, kDescription, &outcome.descriptions, QStringLiteral("Unable to Open Descriptions File,")},
    };
    for (const auto& file : files) {
        const QString path = OnDisk(file.path);
        if (file.path.isEmpty() || !QFileInfo(path).isFile()) {
            boxes.Show(QStringLiteral("File Error"), file.missing + QStringLiteral("\r\nFile Does Not Exist."),
                       BoxIcon::Information, BoxButtons::Ok);
            *file.state = FileState::Missing;
            continue;
        }
        QByteArray bytes;
        const FileResult read = TextFile::ReadBytes(path, &bytes);
        if (!read.ok) {
            ErrorBox::Show(boxes, kLoadTitle, read.errorNumber, read.description);
            return outcome;
        }
        *file.state = FileState::Read;
        if (const std::optional<ReadError> error = ReadNameItems(bytes, file.kind, width)) {
            ErrorBox::Show(boxes, kLoadTitle, error->number, error->description);
            return outcome;
        }
    }
    return outcome;
}

QString VarNames::Nicname(const QString& Address, bool gShowNicNames, bool gShowDescriptions) const
{
    if (Address.size() < 2 || (!gShowNicNames && !gShowDescriptions))
        return {};
    const int kind = gShowNicNames ? kNicName : kDescription;

    QString letter;
    qint64 number = 0;
    qint64 bank = 0;
    if (Address.endsWith(QLatin1Char('H'))) {
        // A hexadecimal byte address: the last two digits, plus 256 times those before them.
        const QString digits = Address.left(Address.size() - 1);
        const QString low = digits.right(2);
        const QString high = digits.left(qMax<qsizetype>(0, digits.size() - 2));
        number = NumericText::LeadingHex(low) + 256 * NumericText::LeadingHex(high);
        letter = QStringLiteral("B");
    } else {
        letter = Address.left(1);
        QString digits = Address.mid(1);
        if (digits.contains(QLatin1Char('.'))) {
            bank = WholeNumber(Address.right(1)) + 1;
            digits.chop(2);
        }
        number = WholeNumber(digits);
    }

    if (letter == QLatin1String("F"))
        return gVarNamesF.Get(kind, number);
    if (letter == QLatin1String("X"))
        return gVarNamesX.Get(kind, number, bank);
    if (letter == QLatin1String("Y"))
        return gVarNamesY.Get(kind, number, bank);
    if (letter == QLatin1String("I"))
        return gVarNamesI.Get(kind, number, bank);
    // Bytes, words and double words are named by their first byte.
    return gVarNamesMem.Get(kind, number, bank);
}

QString VarNames::NameColumnHeader(bool nicNamesChecked, bool descriptionsChecked)
{
    if (nicNamesChecked)
        return QStringLiteral("NicNames");
    if (descriptionsChecked)
        return QStringLiteral("Descriptions");
    return {};
}
