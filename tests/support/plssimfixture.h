#pragma once

#include "tests/support/simlinkfixture.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

// The link on-line with the simulated board on a pty, with the PLS recall walk of the channel jobs.
class PlsBoardSimTest : public SimLinkTest {
public:
    using Step = std::pair<int, int>;  // recall state, position

protected:
    void SetUp() override
    {
        SimLinkTest::SetUp();
        Online();
    }

    // Recalls until the first ON point comes back, as the channel jobs do; at most `limit` steps.
    std::vector<Step> RecallAround(int channel, int limit = 20)
    {
        std::vector<Step> steps;
        while (static_cast<int>(steps.size()) < limit) {
            if (!link.RecallChannel(channel))
                break;
            const Step step{link.ChannelRecallState(), link.ChannelRecallPos()};
            const bool repeated = std::find(steps.begin(), steps.end(), step) != steps.end() && step.first == 1;
            steps.push_back(step);
            if (repeated || step.first > 1)
                break;
        }
        return steps;
    }

    long Count(std::uint8_t byte) const
    {
        const auto bytes = sim.HostBytes();
        return std::count(bytes.begin(), bytes.end(), byte);
    }
};
