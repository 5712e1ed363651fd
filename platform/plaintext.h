#pragma once

#include <QString>

// Texts that come from files or the board are shown as plain text, without control characters.
class PlainText {
public:
    // `keep` names control characters that stay (line breaks in a box, for instance).
    static QString WithoutControls(const QString& text, const QString& keep = {});
    static bool HasControls(const QString& text);
};
