#pragma once

#include "link/pollsuspension.h"

// A background poll that only counts how often it was suspended and resumed.
struct CountingPoll : PollControl {
    int suspended = 0;
    int resumed = 0;
    void SuspendPoll() override { ++suspended; }
    void ResumePoll() override { ++resumed; }
    bool PollSuspended() const override { return suspended > resumed; }
};
