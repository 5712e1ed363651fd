/*
 * Ask records every box and returns the next scripted text. It returns nullopt for a scripted
 * cancel and for a box the test did not script.
 */
#include "tests/support/scriptedtextinput.h"

#include <gtest/gtest.h>

std::optional<QString> ScriptedTextInput::Ask(const QString& title, const QString& prompt, const QString& defaultText)
{
    asked_.push_back({title, prompt, defaultText});
    if (answers_.empty()) {
        ADD_FAILURE() << "unexpected input box: " << title.toStdString() << " / " << prompt.toStdString();
        return std::nullopt;
    }
    const std::optional<QString> answer = answers_.front();
    answers_.pop_front();
    return answer;
}
