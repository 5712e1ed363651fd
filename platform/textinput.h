#pragma once

#include <QString>

#include <optional>

// A modal box that asks for one line of text under a title and a prompt.
class TextInput {
public:
    virtual ~TextInput() = default;
    // The text as the user left it on OK (possibly empty); nothing on Cancel or when the box is closed.
    virtual std::optional<QString> Ask(const QString& title, const QString& prompt, const QString& defaultText) = 0;
};
