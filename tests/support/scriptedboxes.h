#pragma once

#include "platform/messageboxes.h"

#include <deque>
#include <functional>
#include <vector>

// Records every box and answers from a script. A box the test did not script fails the test, and
// so does an answer still unused at the end of the test (a box that should have appeared).
class ScriptedBoxes : public MessageBoxes {
public:
    ScriptedBoxes() = default;
    ~ScriptedBoxes() override;
    ScriptedBoxes(const ScriptedBoxes&) = delete;
    ScriptedBoxes& operator=(const ScriptedBoxes&) = delete;

    struct Shown {
        QString title;
        QString text;
        BoxIcon icon;
        BoxButtons buttons;
        BoxDefault defaultButton = BoxDefault::First;
    };

    BoxAnswer Show(const QString& title, const QString& text, BoxIcon icon, BoxButtons buttons,
                   BoxDefault defaultButton = BoxDefault::First) override;

    void Answer(BoxAnswer answer) { answers_.push_back(answer); }
    // Runs while the next boxes are "open", as a timer would fire under a modal box.
    void WhileShown(std::function<void()> action) { whileShown_ = std::move(action); }

    const std::vector<Shown>& Boxes() const { return shown_; }
    const Shown& Last() const { return shown_.back(); }
    void Clear() { shown_.clear(); }

private:
    std::deque<BoxAnswer> answers_;
    std::vector<Shown> shown_;
    std::function<void()> whileShown_;
};
