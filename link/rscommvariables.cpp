// Board variables by address text, and the fault code with its text.
#include "link/rscomm.h"

#include "platform/errorbox.h"
#include "platform/fieldreader.h"
#include "platform/installfolder.h"
#include "platform/messageboxes.h"
#include "platform/numerictext.h"
#include "platform/plaintext.h"
#include "platform/textfile.h"

#include <QDateTime>
#include <QFileInfo>

namespace {

// The fault code and the firmware revision each sit in one board byte, read through a "B" address
// text.
constexpr int kFaultCodeAddress = 8176;
constexpr int kFirmwareRevAddress = 8159;
// Worked example: 123456789 is stored as high word 12345 and low word 6789. The largest value the
// four bytes can carry this way is 65535 * 10000 + 9999 = 655359999, which is the figure the 'D'
// refusal text names.
constexpr qint64 kDoubleWordSplit = 10000;  // a double word is high word * 10000 + low word
constexpr QChar kDegreeSign = QChar(176);

// For one width letter, the largest value a write accepts and the text shown when an entry exceeds
// it.
struct WidthRule {
    QChar width;
    qint64 limit;
    const char* refusal;
};

// WriteValue picks its rule by the address's width letter. A width matching none of these leaves
// the byte list empty, so the write loop sends no data bytes.
constexpr WidthRule kWidthRules[] = {
    {QChar('B'), 255, "Entry out of Range (0-255)."},
    {QChar('W'), 65535, "Entry out of Range (0-65,535)."},
    {QChar('D'), RSComm::kLargestDoubleWord, "Entry out of Range (0-655,359,999)."},
};

}  // namespace

// Empty text from ReadValue covers every failure: an address out of range, a mode that could not
// be set, and a missing or wrong reply. All of them become nullopt here, as does a refused
// Operation.
std::optional<QString> RSComm::RSRead(const QString& Add)
{
    const Operation op(*this);
    if (op.Refused())
        return std::nullopt;
    QString value = ReadValue(Add);
    if (value.isEmpty())
        return std::nullopt;
    return value;
}

// Goes through ReadCheckedByte, so a failed byte is tried up to three times in all, unlike
// RSRead's single attempt.
std::optional<int> RSComm::RSReadByte(int address)
{
    const Operation op(*this);
    if (op.Refused())
        return std::nullopt;
    return ReadCheckedByte(address);
}

// A second attempt is made only when WriteFailed is set, which happens after a wrong or resynced
// echo. A time-out or a refused entry leaves WriteFailed false and is not retried.
bool RSComm::RSWrite(const QString& Add, const QString& DataValue)
{
    const Operation op(*this);
    if (op.Refused())
        return false;
    bool written = WriteValue(Add, DataValue);
    if (WriteFailed)
        written = WriteValue(Add, DataValue);
    return written;
}

// A failed read gives empty text, which toInt turns into 0, so 0 also stands for a read that did
// not succeed.
int RSComm::FaultCode()
{
    const Operation op(*this);
    if (op.Refused())
        return 0;
    return ReadValue(QStringLiteral("B%1").arg(kFaultCodeAddress)).toInt();
}

// Off-line or after a communication error this answers -1 without touching the port. A read that
// fails once under way still gives 0.
int RSComm::FirmwareRev()
{
    if (!OnlineMode || CommError)
        return -1;
    const Operation op(*this);
    if (op.Refused())
        return -1;
    return ReadValue(QStringLiteral("B%1").arg(kFirmwareRevAddress)).toInt();
}

// Each byte costs two exchanges: the address high byte, which the board must echo, then the
// address low byte, whose reply is the data. Bytes come from consecutive addresses, least
// significant first.
QString RSComm::ReadValue(const QString& Add)
{
    const BoardAddress address = BoardAddress::Parse(Add);
    if (!address.InRange())
        return {};
    // Only switches the board's mode when the last known mode is not already read mode.
    if (PLCMode != kModeRead && !SetPLCMode(kModeRead, kModeRead))
        return {};

    int bytes[4] = {0, 0, 0, 0};
    for (int i = 0; i < address.ByteCount(); ++i) {
        const qint64 at = address.byteAddress + i;
        // Example: address 8176 sends high byte 31 (8176 / 256) and then low byte 240 (8176 - 31 *
        // 256).
        const int high = static_cast<int>(at / 256);
        const Reply echo = SendByte(high, false, false);
        if (echo.None())
            return {};
        if (!echo.Is(high)) {
            // Mode 0 matches neither read nor write, so the next transfer sets the board's mode
            // again before using it.
            PLCMode = 0;
            return {};
        }
        const Reply data = SendByte(static_cast<int>(at % 256), false, false);
        if (data.None())
            return {};
        if (data.resynced) {
            PLCMode = 0;
            return {};
        }
        bytes[i] = data.value;
    }

    qint64 value = 0;
    switch (address.ByteCount()) {
    // Example: byte 0x14 with bit mask 0x04 reads as 1, and with mask 0x08 reads as 0.
    case 1: value = address.bitFlag ? ((bytes[0] & address.bitMask) != 0 ? 1 : 0) : bytes[0]; break;
    case 2: value = bytes[1] * 256 + bytes[0]; break;
    // Example: bytes 133, 26, 57, 48 give low word 6789 and high word 12345, which makes
    // 123456789.
    default: value = (bytes[3] * 256 + bytes[2]) * kDoubleWordSplit + (bytes[1] * 256 + bytes[0]); break;
    }
    return QString::number(value);
}

// Returns false so that a caller can return its result directly as a failed write.
bool RSComm::RefuseEntry(const QString& reason)
{
    boxes_.Show(QStringLiteral("ENTRY ALERT"), QStringLiteral("Error:\r") + reason, BoxIcon::Critical, BoxButtons::Ok);
    return false;
}

// ASCII digits are kept, while spaces, percent signs, commas, dots and the degree sign are
// dropped. So "1,234.5" becomes 12345: a dot is not a decimal point. Any other character refuses
// the entry.
bool RSComm::WriteValue(const QString& Add, const QString& DataValue)
{
    WriteFailed = false;
    QString digits;
    for (QChar c : DataValue) {
        if (c.isDigit() && c.unicode() < 128)
            digits += c;
        else if (c != QLatin1Char(' ') && c != QLatin1Char('%') && c != QLatin1Char(',') && c != QLatin1Char('.')
                 && c != kDegreeSign)
            return RefuseEntry(QStringLiteral("Only Numerical Data Allowed."));
    }
    // When LeadingDigits yields nothing, as for an entry with no digits, the value written is 0.
    qint64 value = NumericText::LeadingDigits(digits).value_or(0);

    BoardAddress address = BoardAddress::Parse(Add);
    // A text the address rules cannot read, or one reaching past the last byte, is never written.
    if (!address.understood || !address.InRange())
        return false;

    // A bit is written by reading its whole byte, setting or clearing the bit, and writing the
    // byte back.
    if (address.bitFlag) {
        if (value > 1)
            return RefuseEntry(QStringLiteral("Enter 0 or 1 Only."));
        const QString whole = ReadValue(QStringLiteral("B%1").arg(address.byteAddress));
        if (whole.isEmpty())
            return false;  // without the byte, writing the bit would clear its neighbours
        const int current = whole.toInt();
        // Example: current 0x5E with mask 0x04 gives 0x5E when writing 1 and 0x5A when writing 0.
        value = value == 1 ? (current | address.bitMask) : (current & ~address.bitMask & 0xFF);
        // From here on the bit write is an ordinary byte write, so the 'B' rule checks it.
        address.width = QLatin1Char('B');
        address.bitFlag = false;
    }

    QList<int> bytes;
    for (const WidthRule& rule : kWidthRules) {
        if (rule.width != address.width)
            continue;
        if (value > rule.limit)
            return RefuseEntry(QString::fromLatin1(rule.refusal));
        if (rule.width == QLatin1Char('B')) {
            bytes = {static_cast<int>(value)};
        } else if (rule.width == QLatin1Char('W')) {
            // Low byte first. Example: 1000 goes out as 232 then 3.
            bytes = {static_cast<int>(value % 256), static_cast<int>(value / 256)};
        } else {
            // The reverse of ReadValue's double-word sum: 123456789 becomes the bytes 133, 26, 57,
            // 48.
            const qint64 low = value % kDoubleWordSplit;
            const qint64 high = value / kDoubleWordSplit;
            bytes = {static_cast<int>(low % 256), static_cast<int>(low / 256), static_cast<int>(high % 256),
                     static_cast<int>(high / 256)};
        }
    }

    if (PLCMode != kModeWrite && !SetPLCMode(kModeWrite, kModeWrite))
        return false;

    qint64 at = address.byteAddress;
    // Each value byte goes to the next board address. The loop stops at the first transaction
    // marked as failed.
    for (int i = 0; i < bytes.size() && !WriteFailed; ++i) {
        // The board takes address high, address low and data as one transaction. After a wrong
        // echo the rest still goes out: the board got our bytes, and a transaction left open would
        // store the next handshake's 0xFF as data. After a time-out nobody knows where the board
        // stands, so nothing more is sent: a further byte might be taken as a mode byte.
        const int sent[3] = {static_cast<int>(at / 256), static_cast<int>(at % 256), bytes[i]};
        for (int byte : sent) {
            const Reply echo = SendByte(byte, false, false);
            if (echo.None())
                return false;
            // A resynced echo ends this transaction at once and, through WriteFailed, the outer
            // loop too.
            if (echo.resynced) {
                WriteFailed = true;
                break;
            }
            if (echo.value != byte)
                WriteFailed = true;
        }
        ++at;
    }
    // As in ReadValue, mode 0 makes the next transfer set the board's mode again.
    if (WriteFailed) {
        PLCMode = 0;
        return false;
    }
    return true;
}

// The code is formatted as two hex digits by NumericText::Hex and matched, ignoring case, against
// the first field of each line of the fault file. The second field of the first matching line is
// appended; with no match only the prefix is returned.
QString RSComm::FaultDescription(int FltCode)
{
    QString code = NumericText::Hex(FltCode, 2);
    QString result = QStringLiteral("Fault Code (") + code + QStringLiteral("H): ");
    const QString path = folder_.Path(QStringLiteral("support/FaultErrCodes.txt"));
    const QFileInfo info(path);
    if (!info.exists())
        return result + QStringLiteral("--- Fault File Not Found ---");

    QStringList lines;
    const FileResult read = TextFile::ReadLines(path, &lines);
    if (!read.ok) {
        // Once per state of the file, not at every poll tick.
        const QString state = QStringLiteral("%1|%2|%3").arg(path).arg(info.size()).arg(info.lastModified().toMSecsSinceEpoch());
        if (state != faultFileErrorShownFor_) {
            faultFileErrorShownFor_ = state;
            ErrorBox::Show(boxes_, QStringLiteral("RSComm FaultDescription"), read.errorNumber, read.description,
                           BoxIcon::Information, BoxButtons::Ok);
        }
        return result;
    }
    faultFileErrorShownFor_.clear();
    for (const QString& line : lines) {
        const QStringList fields = FieldReader::Split(line);
        if (!fields.isEmpty() && fields[0].compare(code, Qt::CaseInsensitive) == 0)
            return result + PlainText::WithoutControls(fields.value(1));
    }
    return result;
}
