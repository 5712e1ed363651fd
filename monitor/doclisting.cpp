/*
 * Parses the NicName and Description files into five NameTable sections and lists the variables
 * they name. A line starting with "&" moves to the next section, "/" switches to bit lines that
 * carry one bank digit under the last numbered variable, and "#" switches back; every other line
 * begins with a four-character number.
 */
#include "monitor/doclisting.h"

#include "platform/numerictext.h"
#include "platform/plaintext.h"
#include "platform/textfile.h"

#include <cmath>

namespace {

constexpr int kLastSection = 4;  // the fifth "&" ends the file

DocListing::ReadError BadArgument()
{
    return {5, QStringLiteral("Invalid procedure call or argument")};
}

DocListing::ReadError OutOfRange()
{
    return {9, QStringLiteral("Subscript out of range")};
}

qint64 WholeNumber(const QString& text)
{
    // Rounds the leading value to the nearest whole number.
    return std::llrint(NumericText::LeadingNumber(text));
}

}  // namespace

NameTable* DocListing::Table(int section)
{
    switch (section) {
    case 0: return &f_;
    case 1: return &b_;
    case 2: return &x_;
    case 3: return &y_;
    case 4: return &i_;
    default: return nullptr;
    }
}

std::optional<DocListing::ReadError> DocListing::Read(const QByteArray& bytes, int kind)
{
    // Any odd kind reads as Description, any even one as NicName.
    kind &= 1;
    int section = 0;
    bool bitMode = false;
    qint64 number = 0;
    const QStringList lines = TextFile::SplitLines(bytes);
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1Char('#'))) {
            bitMode = false;
            continue;
        }
        if (line.startsWith(QLatin1Char('&'))) {
            bitMode = false;
            if (++section > kLastSection)
                break;
            continue;
        }
        if (line.startsWith(QLatin1Char('/'))) {
            bitMode = true;
            continue;
        }
        qint64 bank = 0;
        QString text;
        if (bitMode) {
            if (line.isEmpty())
                return BadArgument();
            // Bank 0 is the whole number, so digit d becomes bank d + 1: "5Running" sets bank 6 of
            // the number last read.
            bank = WholeNumber(line.left(1)) + 1;
            text = line.mid(1);
        } else {
            // An empty line outside bit mode is also too short and fails with error 5.
            if (line.size() < kNumberWidth)
                return BadArgument();
            // number outlives the line, so the bit lines that follow refer to it: "0040Motor" sets
            // number 40.
            number = WholeNumber(line.left(kNumberWidth));
            text = line.mid(kNumberWidth);
        }
        NameTable* table = Table(section);
        if (table == &f_)
            bank = 0;  // flags have no bits
        if (!table->Set(kind, number, bank, PlainText::WithoutControls(text)))
            return OutOfRange();
    }
    return std::nullopt;
}

QList<DocListing::Row> DocListing::Rows() const
{
    QList<Row> rows;
    const auto add = [&rows](const NameTable& table, QChar letter, int first) {
        for (int number = first; number <= table.LastNumber(); ++number) {
            for (int bank = 0; bank < table.Banks(); ++bank) {
                const QString nicName = table.Get(0, number, bank);
                const QString description = table.Get(1, number, bank);
                if (nicName.trimmed().isEmpty() && description.trimmed().isEmpty())
                    continue;
                // Zero-padded to the reader's width, with bank b shown as bit b - 1: number 40,
                // bank 6 of the B table gives "B0040.5".
                QString variable = letter + NumericText::ZeroPad(number, kNumberWidth);
                if (bank > 0)
                    variable += QLatin1Char('.') + QString::number(bank - 1);
                rows.append({variable, nicName, description});
            }
        }
    };
    add(f_, QLatin1Char('F'), 0);
    add(b_, QLatin1Char('B'), kFirstListedByte);
    add(x_, QLatin1Char('X'), 0);
    add(y_, QLatin1Char('Y'), 0);
    add(i_, QLatin1Char('I'), 0);
    return rows;
}
