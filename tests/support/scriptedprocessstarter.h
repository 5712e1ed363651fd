#pragma once

#include "platform/processstarter.h"

#include <deque>
#include <vector>

// Records every program start and answers from a script whether it started.
// A start the test did not script fails the test and answers that nothing started.
class ScriptedProcessStarter : public ProcessStarter {
public:
    struct Started {
        QString program;
        QStringList arguments;
    };

    bool Start(const QString& program, const QStringList& arguments) override;

    void Starts() { results_.push_back(true); }
    void FailsToStart() { results_.push_back(false); }

    const std::vector<Started>& Calls() const { return calls_; }
    const Started& Last() const { return calls_.back(); }

private:
    std::deque<bool> results_;
    std::vector<Started> calls_;
};
