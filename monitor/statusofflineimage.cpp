/*
 * Keeps a board data image in memory for the status table's off-line view and decodes addresses
 * from it. SwitchOn reads the hexadecimal pairs through DataImage and shows a box for each way the
 * read can fail. It turns the view on only after a full Load, and every failure turns it off. Load
 * places the pairs, from the board's first data address on, into a fixed table of kEntries
 * strings. Columns turns an address text into the four value columns through Byte.
 */
#include "monitor/statusofflineimage.h"

#include "link/dataimage.h"
#include "monitor/statusaddress.h"
#include "platform/errorbox.h"
#include "platform/messageboxes.h"
#include "platform/numerictext.h"

#include <QFileInfo>

#include <cmath>

namespace {

const QString kOpenErrorTitle = QStringLiteral("File Open Error");
const QString kUnableToOpen = QStringLiteral("Unable to Open Data File.");
const QString kTooLong = QStringLiteral("Subscript out of range");
constexpr int kFlagBase = 32;
constexpr qint64 kDoubleWordSplit = 10000;

}  // namespace

StatusOfflineImage::Switched StatusOfflineImage::SwitchOn(const QString& ldtFile, int programBoard, MessageBoxes& boxes)
{
    QStringList pairs;
    const DataImage::Result read = DataImage::ReadPairs(ldtFile, &pairs);
    switch (read.status) {
    case DataImage::Status::Missing:
        boxes.Show(kOpenErrorTitle, QStringLiteral("Unable to Open Data File,\r\nFile Does Not Exist."),
                   BoxIcon::Information, BoxButtons::Ok);
        mOfflineView = false;
        return Switched::NoImage;
    case DataImage::Status::Empty:
        boxes.Show(kOpenErrorTitle, kUnableToOpen, BoxIcon::Information, BoxButtons::Ok);
        // The image shown so far may be another program's: it is shown no longer.
        mOfflineView = false;
        return Switched::NoImage;
    case DataImage::Status::ReadError: {
        QString text = ErrorBox::Text(read.file.errorNumber, read.file.description);
        // Whether the file exists is checked again here, and the open message is added under the
        // error text only when the file is gone.
        if (!QFileInfo::exists(ldtFile))
            text += QStringLiteral("\r\n") + kUnableToOpen;
        boxes.Show(QStringLiteral("Status Table"), text, BoxIcon::Critical, BoxButtons::Ok);
        mOfflineView = false;
        return Switched::Failed;
    }
    case DataImage::Status::Ok: break;
    }
    if (!Load(pairs, programBoard)) {
        ErrorBox::Show(boxes, QStringLiteral("Status Table"), kTooLongError, kTooLong, BoxIcon::Critical,
                       BoxButtons::Ok);
        mOfflineView = false;
        return Switched::Failed;
    }
    mOfflineView = true;
    return Switched::On;
}

bool StatusOfflineImage::Load(const QStringList& pairs, int programBoard)
{
    const int first = DataImage::FirstAddress(programBoard);
    // The check comes before anything is copied, so a refused image leaves mOfflineData as it was:
    // with first 0, 8194 pairs fail while 8193 fill every entry.
    if (first + pairs.size() > kEntries)
        return false;
    QStringList data(kEntries, QString());
    for (qsizetype k = 0; k < pairs.size(); ++k)
        data[first + k] = pairs[k];
    mOfflineData = data;
    return true;
}

int StatusOfflineImage::Byte(qint64 address) const
{
    if (address < 0 || address >= kEntries)
        return 0;
    // An address outside the table reads as 0. Within it, only the low eight bits of the entry's
    // leading hexadecimal value count.
    return static_cast<int>(NumericText::LeadingHex(mOfflineData[address]) & 0xFF);
}

StatusValue::Columns StatusOfflineImage::Columns(const QString& address) const
{
    if (address.isEmpty())
        return StatusValue::NotAvailable();
    QChar width;
    qint64 n = 0;
    int bit = -1;
    if (StatusAddress::IsHex(address)) {
        width = QLatin1Char('B');
        n = StatusAddress::HexByte(address);
    } else {
        // Exact letters: a lower-case one is no width.
        width = address.front();
        const QString rest = address.mid(1);
        n = static_cast<qint64>(std::trunc(NumericText::LeadingNumber(rest)));
        const qsizetype dot = address.indexOf(QLatin1Char('.'));
        if (dot >= 0) {
            // A dot with no digit after it, or a digit value below 0, gives bit 0; a bit above 7
            // reads as 0 through bitOf.
            const int digit = dot + 1 < address.size() ? NumericText::DigitValue(address[dot + 1], 10) : -1;
            bit = qMax(0, digit);
        }
    }

    auto bitOf = [](int byte, int b) { return b >= 0 && b < 8 && ((byte >> b) & 1) != 0 ? 1 : 0; };
    switch (width.unicode()) {
    case 'B':
        if (bit >= 0) {
            const int v = bitOf(Byte(n), bit);
            return StatusValue::Format(width, true, v, v);
        }
        return StatusValue::Format(width, false, Byte(n), Byte(n));
    case 'F': {
        // Flags are bits packed from byte kFlagBase on, and any bit part of the address is
        // ignored: F10 reads bit 2 of byte 33.
        const int v = bitOf(Byte(kFlagBase + n / 8), static_cast<int>(n % 8));
        return StatusValue::Format(width, true, v, v);
    }
    case 'W': {
        // Words are low byte first: bytes 0x34 and 0x12 give 0x1234, 4660.
        const qint64 v = Byte(n) + 256 * Byte(n + 1);
        return StatusValue::Format(width, false, v, v);
    }
    case 'D': {
        const qint64 low = Byte(n) + 256 * Byte(n + 1);
        // The high word is scaled by kDoubleWordSplit, not 65536: low 16 and high 2 give 20016.
        // The low word alone goes as the second value.
        const qint64 v = (Byte(n + 2) + 256 * Byte(n + 3)) * kDoubleWordSplit + low;
        return StatusValue::Format(width, false, v, low);
    }
    default: return StatusValue::NotAvailable();
    }
}
