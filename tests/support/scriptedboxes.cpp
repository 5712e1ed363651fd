#include "tests/support/scriptedboxes.h"

#include <gtest/gtest.h>

BoxAnswer ScriptedBoxes::Show(const QString& title, const QString& text, BoxIcon icon, BoxButtons buttons,
                              BoxDefault defaultButton)
{
    shown_.push_back({title, text, icon, buttons, defaultButton});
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

ScriptedBoxes::~ScriptedBoxes()
{
    if (answers_.empty())
        return;
    std::string shown;
    for (const Shown& box : shown_)
        shown += "\n  " + box.title.toStdString() + " / " + box.text.toStdString();
    ADD_FAILURE() << answers_.size() << " scripted box answer(s) never used: a box did not appear."
                  << " Boxes shown:" << (shown.empty() ? std::string(" none") : shown);
}
