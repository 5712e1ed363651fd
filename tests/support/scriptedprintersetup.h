#pragma once

#include "platform/printersetup.h"

#include <QPageLayout>

#include <deque>
#include <optional>

// Answers the printer set-up from a script: an accept applies the scripted orientation and copies
// to the printer, a cancel leaves it alone. A set-up the test did not script fails the test and cancels.
class ScriptedPrinterSetup : public PrinterSetup {
public:
    struct Answer {
        bool accept = true;
        std::optional<QPageLayout::Orientation> orientation;
        std::optional<int> copies;
    };

    void Accept(std::optional<QPageLayout::Orientation> orientation = std::nullopt,
                std::optional<int> copies = std::nullopt)
    {
        answers_.push_back({true, orientation, copies});
    }
    void Cancel() { answers_.push_back({false, std::nullopt, std::nullopt}); }

    int Shown() const { return shown_; }

protected:
    bool Ask(ProgramPrinter& printer) override;

private:
    std::deque<Answer> answers_;
    int shown_ = 0;
};
