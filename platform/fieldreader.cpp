/*
 * Splits comma-separated text into fields one at a time: Next moves a position through the stored
 * text and stops just past the field's comma or line end. Split and Items run Next over one line
 * but stop at different points. AsField quotes a text so that Next reads it back whole.
 */
#include "platform/fieldreader.h"

namespace {

bool IsBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

bool IsLineEnd(QChar c)
{
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

}  // namespace

FieldReader::FieldReader(QString text, TrailingBlanks trailing, InnerQuotes inner)
    : text_(std::move(text)), trailing_(trailing), inner_(inner)
{
}

void FieldReader::SkipBlanks()
{
    while (pos_ < text_.size() && IsBlank(text_[pos_]))
        ++pos_;
}

// Only blanks and line ends left count as the end, so Split drops the empty field after a last
// comma: "a," splits into just "a".
bool FieldReader::AtEnd() const
{
    qsizetype p = pos_;
    while (p < text_.size() && (IsBlank(text_[p]) || IsLineEnd(text_[p])))
        ++p;
    return p >= text_.size();
}

QString FieldReader::Next()
{
    // A field never starts on a line end left over from the previous one.
    while (pos_ < text_.size() && (IsBlank(text_[pos_]) || IsLineEnd(text_[pos_])))
        ++pos_;
    QString field;
    if (pos_ < text_.size() && text_[pos_] == QLatin1Char('"')) {
        ++pos_;
        for (;;) {
            // With no closing quote, the field is the rest of the text.
            while (pos_ < text_.size() && text_[pos_] != QLatin1Char('"'))
                field += text_[pos_++];
            // With Doubled, "a""b" reads as a"b: a quote followed by another adds one quote and
            // reading goes on. With End, the first quote closes the field.
            const bool doubled = inner_ == InnerQuotes::Doubled && pos_ + 1 < text_.size()
                                 && text_[pos_ + 1] == QLatin1Char('"');
            if (!doubled)
                break;
            field += QLatin1Char('"');
            pos_ += 2;
        }
        ++pos_;  // the closing quote; anything after it up to the separator is dropped
        while (pos_ < text_.size() && text_[pos_] != QLatin1Char(',') && !IsLineEnd(text_[pos_]))
            ++pos_;
    } else {
        while (pos_ < text_.size() && text_[pos_] != QLatin1Char(',') && !IsLineEnd(text_[pos_]))
            field += text_[pos_++];
        // Leading blanks were skipped above, so "  a b  ,x" gives "a b" with Drop and "a b  " with
        // Keep.
        while (trailing_ == TrailingBlanks::Drop && !field.isEmpty() && IsBlank(field.back()))
            field.chop(1);
    }
    // Items needs this flag to tell a comma at the very end from text that simply ran out.
    endedAtComma_ = pos_ < text_.size() && text_[pos_] == QLatin1Char(',');
    if (endedAtComma_)
        ++pos_;
    else if (pos_ < text_.size() && IsLineEnd(text_[pos_])) {
        // CR LF counts as one line end.
        if (text_[pos_] == QLatin1Char('\r') && pos_ + 1 < text_.size() && text_[pos_ + 1] == QLatin1Char('\n'))
            ++pos_;
        ++pos_;
    }
    return field;
}

QString FieldReader::AsField(const QString& text, InnerQuotes inner)
{
    // For example, with Doubled, a"b,c holds a comma and becomes "a""b,c".
    const bool quote = text.contains(QLatin1Char(',')) || text.startsWith(QLatin1Char('"'))
        || (!text.isEmpty() && (IsBlank(text.front()) || IsBlank(text.back())));
    if (!quote)
        return text;
    QString inside = text;
    if (inner == InnerQuotes::Doubled)
        inside.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inside + QLatin1Char('"');
}

QStringList FieldReader::Split(const QString& line)
{
    QStringList fields;
    FieldReader reader(line);
    while (!reader.AtEnd())
        fields << reader.Next();
    return fields;
}

QStringList FieldReader::Items(const QString& line)
{
    QStringList items;
    FieldReader reader(line);
    do
        items << reader.Next();
    while (reader.pos_ < reader.text_.size() || reader.endedAtComma_);
    return items;
}
