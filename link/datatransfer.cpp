#include "link/datatransfer.h"

#include "link/boardtable.h"
#include "link/dataimage.h"
#include "link/frmwaitdisplay.h"
#include "link/rscomm.h"
#include "platform/errorbox.h"
#include "platform/fieldreader.h"
#include "platform/numerictext.h"
#include "platform/plaintext.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

namespace {

constexpr int kModeImageDownload = 1;
constexpr int kModeImageUpload = 2;
constexpr int kModeFileDownload = 3;
constexpr qint64 kLowestVariable = 32;  // below it lie the board's own registers
constexpr int kShownItemChars = 40;

const QString kTypesAllowed = QStringLiteral("Only Byte (Bxxx) or Word (Wyyy) variable types allowed.");

// The largest value a variable of each width takes, and its range as the link's refusals write it.
struct VariableWidth {
    QChar letter;
    qint64 largest;
    QString range;
};

const VariableWidth& WidthOf(QChar letter)
{
    static const VariableWidth widths[] = {
        {QLatin1Char('B'), 255, QStringLiteral("255")},
        {QLatin1Char('W'), 65535, QStringLiteral("65,535")},
        {QLatin1Char('D'), RSComm::kLargestDoubleWord, QStringLiteral("655,359,999")},
    };
    for (const VariableWidth& width : widths) {
        if (width.letter == letter)
            return width;
    }
    return widths[0];
}

// The item starts, after blanks, with a number: an optional sign, then a digit, or a point
// followed by one.
bool HasLeadingNumber(const QString& item)
{
    qsizetype i = 0;
    while (i < item.size() && (item[i] == QLatin1Char(' ') || item[i] == QLatin1Char('\t')))
        ++i;
    if (i < item.size() && (item[i] == QLatin1Char('+') || item[i] == QLatin1Char('-')))
        ++i;
    const auto digit = [&item](qsizetype at) { return at < item.size() && item[at] >= u'0' && item[at] <= u'9'; };
    return digit(i) || (i < item.size() && item[i] == QLatin1Char('.') && digit(i + 1));
}

bool Exists(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && info.isFile();
}

// The leading number of the start variable once every `letter` is replaced by "0".
qint64 StartNumber(QString text, QChar letter)
{
    text.replace(letter, QLatin1Char('0'));
    return static_cast<qint64>(std::nearbyint(NumericText::LeadingNumber(text)));
}

}  // namespace

DataTransfer::DataTransfer(RSComm& link, MessageBoxes& boxes, const TransferRequest& request)
    : link_(link), boxes_(boxes), request_(request)
{
}

void DataTransfer::Register(frmWaitDisplay& wait, RSComm& link, MessageBoxes& boxes, const TransferRequest& request)
{
    frmWaitDisplay::Job job;
    job.run = [&link, &boxes, &request](frmWaitDisplay& w) { DataTransfer(link, boxes, request).TransferData(w); };
    job.label = [&request] { return frmWaitDisplay::TransferLabel(request.gXfrMode); };
    wait.RegisterJob(frmWaitDisplay::TransferData, job);
}

QString DataTransfer::ValueText(qint64 value)
{
    return value < 0 ? QString::number(value) : QLatin1Char(' ') + QString::number(value);
}

FileResult DataTransfer::CountItems(const QString& path, qint64* count)
{
    QByteArray bytes;
    const FileResult result = TextFile::ReadBytes(path, &bytes);
    *count = 0;
    if (!result.ok)
        return result;
    FieldReader reader(QString::fromLatin1(bytes));
    while (!reader.AtEnd()) {
        reader.Next();
        ++*count;
    }
    return result;
}

void DataTransfer::TransferData(frmWaitDisplay& w)
{
    switch (request_.gXfrMode) {
    case kModeImageDownload: ImageDownload(w); break;
    case kModeImageUpload: ImageUpload(w); break;
    case kModeFileDownload: FileDownload(w); break;
    default: break;
    }
}

bool DataTransfer::NextStep(frmWaitDisplay& w) const
{
    QCoreApplication::processEvents();
    return !w.mCancel && !link_.CommError;
}

void DataTransfer::StartBar(frmWaitDisplay& w) const
{
    const int maximum = static_cast<int>(std::clamp<qint64>(request_.gXfrTo + 1, 0, INT_MAX));
    w.pbrWaitDisplay->setRange(0, maximum);
    w.mProgress = static_cast<long>(std::clamp<qint64>(request_.gXfrFrom, 0, maximum));
    w.pbrWaitDisplay->setValue(static_cast<int>(w.mProgress));
}

void DataTransfer::Advance(frmWaitDisplay& w) const
{
    ++w.mProgress;
    if (w.mProgress <= w.pbrWaitDisplay->maximum())
        w.pbrWaitDisplay->setValue(static_cast<int>(w.mProgress));
}

void DataTransfer::Fail(const FileResult& result)
{
    ErrorBox::Show(boxes_, kTitle, result.errorNumber, result.description, BoxIcon::Information, BoxButtons::Ok);
}

void DataTransfer::Refuse(const QString& title, const QString& text)
{
    boxes_.Show(title, text, BoxIcon::Information, BoxButtons::Ok);
}

void DataTransfer::StoppedAt(const QString& title, const QString& address)
{
    // After a lost line the user has answered the link's own box.
    if (!link_.CommError)
        Refuse(title, address + QStringLiteral(" could not be written; the download stopped there."));
}

bool DataTransfer::RangeAllowed()
{
    // The dialog checks the range; a request made any other way never reaches the board's own
    // registers below the standard range or addresses past the image.
    const BoardTable::DataWindow window = BoardTable::DataWindowOf(request_.gBoardCode);
    const qint64 from = request_.gXfrFrom;
    const qint64 to = request_.gXfrTo;
    if (from >= window.standardFirst && to <= window.standardLast && from <= to && to < kTableSize)
        return true;
    Refuse(kTitle, QStringLiteral("Addresses B%1 to B%2 cannot be transferred; the data range is B%3 to B%4.")
                       .arg(from)
                       .arg(to)
                       .arg(window.standardFirst)
                       .arg(window.standardLast));
    return false;
}

void DataTransfer::ImageDownload(frmWaitDisplay& w)
{
    StartBar(w);
    if (!RangeAllowed())
        return;
    const BoardTable::DataWindow window = BoardTable::DataWindowOf(request_.gBoardCode);

    DataImage image;
    if (Exists(request_.gXfrFile)) {
        const FileResult read = DataImage::Read(request_.gXfrFile, &image);
        if (!read.ok) {
            Fail(read);
            return;
        }
    }
    // Every byte of the range must come from the image: a gap would write bytes nobody saved.
    for (qint64 a = request_.gXfrFrom; a <= request_.gXfrTo; ++a) {
        if (window.DownloadSkips(static_cast<int>(a)) || image.Byte(a - window.first))
            continue;
        Refuse(kTitle, QStringLiteral("%1 holds no data for B%2.").arg(QFileInfo(request_.gXfrFile).fileName()).arg(a));
        return;
    }

    for (qint64 a = request_.gXfrFrom; a <= request_.gXfrTo; ++a) {
        if (!NextStep(w))
            return;
        if (!window.DownloadSkips(static_cast<int>(a))) {
            const QString value = ValueText(*image.Byte(a - window.first));
            const QString address = QStringLiteral("B%1").arg(a);
            w.lblWaitDisplay->setText(QStringLiteral("Downloading ") + value + QStringLiteral(" to ") + address);
            if (!link_.RSWrite(address, value)) {
                StoppedAt(kTitle, address);
                return;
            }
        }
        Advance(w);
    }
}

void DataTransfer::ImageUpload(frmWaitDisplay& w)
{
    StartBar(w);
    if (!RangeAllowed())
        return;
    const BoardTable::DataWindow window = BoardTable::DataWindowOf(request_.gBoardCode);

    // The old image supplies the bytes outside the range.
    DataImage old;
    if (Exists(request_.gXfrFile)) {
        const FileResult read = DataImage::Read(request_.gXfrFile, &old);
        if (!read.ok) {
            Fail(read);
            return;
        }
    }
    QStringList table;
    table.reserve(window.last - window.first + 1);
    for (int a = window.first; a <= window.last; ++a) {
        const QString field = old.Field(a - window.first);
        // A lone last character would shift every later field of the new image.
        table << (field.size() == 2 ? field : QStringLiteral("00"));
    }

    // Stopped by Cancel or by the link, the image on disk stays as it was, and the user is told so.
    const QString file = QFileInfo(request_.gXfrFile).fileName();
    const auto stopped = [&] { Refuse(kTitle, QStringLiteral("The upload stopped; %1 was not changed.").arg(file)); };
    for (int a = window.first; a <= window.last; ++a) {
        if (!NextStep(w))
            return stopped();
        if (a < request_.gXfrFrom || a > request_.gXfrTo)
            continue;
        const std::optional<int> v = link_.RSReadByte(a);
        if (!v) {
            // A made-up "00" would pass for the board's byte.
            if (link_.CommError)
                return stopped();
            Refuse(kTitle, QStringLiteral("B%1 could not be read; %2 was not changed.").arg(a).arg(file));
            return;
        }
        w.lblWaitDisplay->setText(QStringLiteral("Uploaded %1 from B%2").arg(*v).arg(a));
        table[a - window.first] = DataImage::Pair(*v);
        Advance(w);
    }
    // Cancel pressed during the last read counts as well.
    if (!NextStep(w))
        return stopped();

    // The image is replaced whole or not at all; the box says "kept" only when the file layer
    // found the old image there as it was before the write.
    const FileResult written = DataImage::Write(request_.gXfrFile, table);
    if (written.ok)
        return;
    const QString outcome = written.oldKept ? QStringLiteral("%1 could not be written; the old %1 was kept.").arg(file)
                                 : QStringLiteral("%1 could not be written.").arg(file);
    boxes_.Show(kTitle, ErrorBox::Text(written.errorNumber, written.description) + QStringLiteral("\r\n\r\n") + outcome,
                BoxIcon::Information, BoxButtons::Ok);
}

void DataTransfer::FileDownload(frmWaitDisplay& w)
{
    StartBar(w);
    if (!Exists(request_.gXfrFile))
        return;

    const QString start = w.mStartAddress.toUpper();
    QChar letter;
    qint64 n = 0;
    int step = 1;
    if (start.contains(QLatin1Char('.'))) {
        Refuse(kDataFileTitle, kTypesAllowed);
        return;
    }
    if (start.contains(QLatin1Char('B'))) {
        letter = QLatin1Char('B');
        n = StartNumber(start, letter);
        if (n < kLowestVariable) {
            Refuse(kDataFileTitle, QStringLiteral("Address B%1 is out of range.").arg(n));
            return;
        }
    } else if (start.contains(QLatin1Char('W')) || start.contains(QLatin1Char('D'))) {
        letter = start.contains(QLatin1Char('W')) ? QLatin1Char('W') : QLatin1Char('D');
        step = letter == QLatin1Char('W') ? 2 : 4;
        n = StartNumber(start, letter);
        if (n % 2 != 0 || n < kLowestVariable) {
            Refuse(kDataFileTitle, QStringLiteral("Address %1%2 is invalid or out of range.").arg(letter).arg(n));
            return;
        }
    } else {
        Refuse(kDataFileTitle, kTypesAllowed);
        return;
    }

    QByteArray bytes;
    const FileResult read = TextFile::ReadBytes(request_.gXfrFile, &bytes);
    if (!read.ok) {
        Fail(read);
        return;
    }
    // The whole file is checked before the first write: a file refused anywhere writes nothing.
    struct Pending {
        QString address;
        QString value;
    };
    QList<Pending> writes;
    const VariableWidth& width = WidthOf(letter);
    FieldReader reader(QString::fromLatin1(bytes));
    qint64 position = 0;
    while (!reader.AtEnd()) {
        const QString item = reader.Next();
        ++position;
        const QString itemText = QStringLiteral("Item %1 of the data file, \"%2\",")
                                     .arg(position)
                                     .arg(PlainText::WithoutControls(item).left(kShownItemChars));
        // Only the whole item is the value: its leading number alone would write 0 for "0x1F" and
        // 10 for "10 20 30", and the link would drop the point and write 125 for 12.5.
        if (!NumericText::IsWholeNumber(item)) {
            Refuse(kDataFileTitle, itemText + (HasLeadingNumber(item) ? QStringLiteral(" is not a whole number.")
                                                                      : QStringLiteral(" is not a number.")));
            return;
        }
        const double number = NumericText::LeadingNumber(item);
        const QString address = letter + QString::number(n);
        if (!BoardTable::ValidAdd(address, request_.gBoardCode)) {
            Refuse(kDataFileTitle, QStringLiteral("Item %1 of the data file would go to %2, which the %3 does not have.")
                                       .arg(position)
                                       .arg(address, BoardTable::TargetboardName(request_.gBoardCode)));
            return;
        }
        // The link would refuse it only when its turn came, after the items before it.
        if (number < 0 || number > static_cast<double>(width.largest)) {
            Refuse(kDataFileTitle, itemText + QStringLiteral(" is out of range for %1 (0-%2).").arg(address, width.range));
            return;
        }
        writes.append({address, ValueText(static_cast<qint64>(number))});
        n += step;
    }

    for (const Pending& write : writes) {
        if (!NextStep(w))
            return;
        w.lblWaitDisplay->setText(QStringLiteral("Downloading ") + write.value + QStringLiteral(" to ") + write.address);
        if (!link_.RSWrite(write.address, write.value)) {
            StoppedAt(kDataFileTitle, write.address);
            return;
        }
        Advance(w);
    }
}
