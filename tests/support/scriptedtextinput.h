#pragma once

#include "platform/textinput.h"

#include <deque>
#include <optional>
#include <vector>

// Records every input box and answers from a script. A box the test did not script fails the test.
class ScriptedTextInput : public TextInput {
public:
    struct Asked {
        QString title;
        QString prompt;
        QString defaultText;
    };

    std::optional<QString> Ask(const QString& title, const QString& prompt, const QString& defaultText) override;

    void Answer(const QString& text) { answers_.push_back(text); }  // OK with this text
    void Cancel() { answers_.push_back(std::nullopt); }

    const std::vector<Asked>& Boxes() const { return asked_; }
    const Asked& Last() const { return asked_.back(); }

private:
    std::deque<std::optional<QString>> answers_;
    std::vector<Asked> asked_;
};
