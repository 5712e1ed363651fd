#include "link/codefile.h"

#include "platform/numerictext.h"

#include <QFileInfo>

const QString CodeFile::kEndLine = QStringLiteral(":00000001FF");

namespace {

constexpr QChar kStartCode = QLatin1Char(':');
// Character offsets (0-based) after the start code.
constexpr int kCountAt = 1;
constexpr int kAddressAt = 3;
constexpr int kTypeAt = 7;
constexpr int kDataAt = 9;
constexpr int kAddressDigits = 4;
// Record types the board can take: data, and the end record (count 0, nothing sent).
constexpr int kDataRecord = 0x00;
constexpr int kEndRecord = 0x01;
// At the start of a record the board takes this byte for the attention byte: it would leave
// program load and read the rest of the record as a mode byte and a transaction.
constexpr int kAttentionCount = 0xFF;
const QString kUploadHead = QStringLiteral(":10");
const QString kUploadType = QStringLiteral("00");

// Two hexadecimal digits at `at`; -1 when either is not one.
int HexByte(const QString& line, qsizetype at)
{
    if (at + 1 >= line.size())
        return -1;
    const int high = NumericText::DigitValue(line[at], 16);
    const int low = NumericText::DigitValue(line[at + 1], 16);
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

}  // namespace

std::optional<CodeRecord> CodeFile::ParseLine(const QString& text)
{
    qsizetype from = 0;
    while (from < text.size() && (text[from] == QLatin1Char(' ') || text[from] == QLatin1Char('\t')))
        ++from;
    const QString line = text.mid(from);
    if (line.isEmpty() || line[0] != kStartCode)
        return std::nullopt;
    const int count = HexByte(line, kCountAt);
    const int high = HexByte(line, kAddressAt);
    const int low = HexByte(line, kAddressAt + 2);
    const int type = HexByte(line, kTypeAt);
    if (count < 0 || high < 0 || low < 0 || type < 0)
        return std::nullopt;
    if (type != kDataRecord && type != kEndRecord)
        return std::nullopt;
    if (count == kAttentionCount)
        return std::nullopt;
    if (line.size() < kDataAt + 2 * count)
        return std::nullopt;
    CodeRecord record;
    record.address = high * 256 + low;
    record.addressText = line.mid(kAddressAt, kAddressDigits);
    record.data.resize(count);
    for (int i = 0; i < count; ++i) {
        const int byte = HexByte(line, kDataAt + 2 * i);
        if (byte < 0)
            return std::nullopt;
        record.data[i] = static_cast<char>(byte);
    }
    return record;
}

CodeFile CodeFile::Read(const QString& path)
{
    CodeFile file;
    const QFileInfo info(path);
    if (!info.exists()) {
        file.state = State::Missing;
        return file;
    }
    if (info.isFile() && info.size() == 0) {
        file.state = State::Empty;
        return file;
    }
    QByteArray bytes;
    file.error = TextFile::ReadBytes(path, &bytes);
    if (!file.error.ok) {
        file.state = State::Unreadable;
        return file;
    }
    const QStringList lines = TextFile::SplitLines(bytes);
    bytes.clear();
    file.records.reserve(lines.size());
    for (int i = 0; i < lines.size(); ++i) {
        std::optional<CodeRecord> record = ParseLine(lines[i]);
        if (!record) {
            file.state = State::Invalid;
            file.invalidLine = i;
            file.records.clear();
            return file;
        }
        file.records.push_back(std::move(*record));
    }
    file.state = State::Loaded;
    return file;
}

QString CodeFile::DataLine(int address, const QByteArray& bytes)
{
    QString line = kUploadHead + NumericText::Hex(address >> 8 & 0xFF, 2) + NumericText::Hex(address & 0xFF, 2)
        + kUploadType;
    for (char byte : bytes)
        line += NumericText::Hex(static_cast<unsigned char>(byte), 2);
    return line;
}
