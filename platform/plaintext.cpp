/*
 * Removes or detects characters of the Unicode category Other_Control, letting a caller keep the
 * ones it names.
 */
#include "platform/plaintext.h"

namespace {

bool IsControl(QChar c)
{
    return c.category() == QChar::Other_Control;
}

}  // namespace

QString PlainText::WithoutControls(const QString& text, const QString& keep)
{
    QString clean;
    clean.reserve(text.size());
    for (QChar c : text) {
        // A control character stays only when `keep` lists it; every other character always stays.
        if (!IsControl(c) || keep.contains(c))
            clean += c;
    }
    return clean;
}

bool PlainText::HasControls(const QString& text)
{
    for (QChar c : text) {
        if (IsControl(c))
            return true;
    }
    return false;
}
