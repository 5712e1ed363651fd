/*
 * Stands in for the program's message boxes: each Show is logged, then answered either from the
 * queue of scripted answers or, in real mode, by a real Qt box that a queued call answers from the
 * same queue. The destructor fails the test if scripted answers are left over, listing the boxes
 * that did appear.
 */
#include "tests/support/scriptedboxes.h"

#include "platform/qtmessageboxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

#include <gtest/gtest.h>

BoxAnswer ScriptedBoxes::Show(const QString& title, const QString& text, BoxIcon icon, BoxButtons buttons,
                              BoxDefault defaultButton)
{
    // Logged before the hook runs and before any answer, with no user answer yet.
    shown_.push_back({title, text, icon, buttons, defaultButton, std::nullopt});
    if (whileShown_)
        whileShown_();
    if (real_)
        return ShowForReal(shown_.size() - 1);
    return Scripted(shown_.back());
}

BoxAnswer ScriptedBoxes::Scripted(const Shown& box)
{
    if (answers_.empty()) {
        ADD_FAILURE() << "unexpected box: " << box.title.toStdString() << " / " << box.text.toStdString();
        // With no answer left the test fails but goes on: a box with only Ok gets Ok, any other
        // gets Cancel.
        return box.buttons == BoxButtons::Ok ? BoxAnswer::Ok : BoxAnswer::Cancel;
    }
    const BoxAnswer answer = answers_.front();
    answers_.pop_front();
    return answer;
}

BoxAnswer ScriptedBoxes::ShowForReal(std::size_t index)
{
    const Shown box = shown_[index];  // later boxes may grow the list while this one is open
    bool scripted = false;
    // Queued behind what is waiting now; dropped with `late` when the user answered first.
    QObject late;
    // The queued call runs only once the event loop turns, that is inside the real box's exec();
    // it clicks the button for the scripted answer, else the escape button, else the first one.
    QMetaObject::invokeMethod(
        &late,
        [&] {
            auto* open = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!open)
                return;
            scripted = true;
            QAbstractButton* button = open->button(QtMessageBoxes::ButtonFor(Scripted(box)));
            if (!button)
                button = open->escapeButton() ? open->escapeButton() : open->buttons().constFirst();
            button->click();
        },
        Qt::QueuedConnection);
    // Over the active window, as the program's boxes open over its main window.
    const BoxAnswer answer = QtMessageBoxes(QApplication::activeWindow())
                                 .Show(box.title, box.text, box.icon, box.buttons, box.defaultButton);
    // Only an answer a person gave is kept as the user answer; a scripted one leaves it empty.
    if (!scripted)
        shown_[index].userAnswer = answer;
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
