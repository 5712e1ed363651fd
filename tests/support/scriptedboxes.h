#pragma once

#include "platform/messageboxes.h"

#include <deque>
#include <functional>
#include <optional>
#include <vector>

// Records every box and answers from a script. A box the test did not script fails the test, and
// so does an answer still unused at the end of the test (a box that should have appeared).
// Opened for real, a box is the program's own message box, which the user's keys and clicks can
// answer; one that they leave open takes its answer from the script once the events queued before
// it opened (a held key's, say) have run.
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
        // A box opened for real: the answer the user's key or click gave; none when the script answered.
        std::optional<BoxAnswer> userAnswer;
    };

    BoxAnswer Show(const QString& title, const QString& text, BoxIcon icon, BoxButtons buttons,
                   BoxDefault defaultButton = BoxDefault::First) override;

    void Answer(BoxAnswer answer) { answers_.push_back(answer); }
    // Runs while the next boxes are "open", as a timer would fire under a modal box.
    void WhileShown(std::function<void()> action) { whileShown_ = std::move(action); }
    // The boxes from now on open for real (or again scripted only).
    void OpenForReal(bool real = true) { real_ = real; }

    const std::vector<Shown>& Boxes() const { return shown_; }
    const Shown& Last() const { return shown_.back(); }
    void Clear() { shown_.clear(); }

private:
    BoxAnswer Scripted(const Shown& box);
    BoxAnswer ShowForReal(std::size_t index);

    std::deque<BoxAnswer> answers_;
    std::vector<Shown> shown_;
    std::function<void()> whileShown_;
    bool real_ = false;
};
