#include "tests/support/scriptedboxes.h"

#include <gtest/gtest.h>

BoxAnswer ScriptedBoxes::Show(const QString& title, const QString& text, BoxIcon icon, BoxButtons buttons)
{
    shown_.push_back({title, text, icon, buttons});
    if (whileShown_)
        whileShown_();
    if (answers_.empty()) {
        ADD_FAILURE() << "unexpected box: " << title.toStdString() << " / " << text.toStdString();
        return buttons == BoxButtons::Ok ? BoxAnswer::Ok : BoxAnswer::Cancel;
    }
    const BoxAnswer answer = answers_.front();
    answers_.pop_front();
    return answer;
}
