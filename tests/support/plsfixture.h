#pragma once

#include "tests/support/linkfixture.h"
#include "tools/boardsim/plsboard.h"

#include <deque>
#include <functional>
#include <memory>
#include <vector>

// The link over the scripted port with a PLS board at the far end, or a script of replies.
class PlsTest : public LinkTest {
public:
    static constexpr int kNoReply = -1;  // in a script: no answer to that host byte

protected:
    using Bytes = std::vector<int>;

    PlsTest() { Pls().Write(boardsim::PlsParameter::Scale, 360); }

    boardsim::PlsBoard& Pls() { return board.model.Pls(); }

    // From here on the far end answers the host's bytes in order from the list, whatever they
    // are (kNoReply: no answer); silent once the list is used up.
    void Script(const Bytes& replies)
    {
        auto queue = std::make_shared<std::deque<int>>(replies.begin(), replies.end());
        port.SetResponder([this, queue](int) -> std::vector<int> {
            if (onHostByte)
                onHostByte();
            if (queue->empty())
                return {};
            const int reply = queue->front();
            queue->pop_front();
            return reply == kNoReply ? std::vector<int>{} : std::vector<int>{reply};
        });
    }

    // Runs at every host byte of a script, e.g. to watch what the host shows while it works.
    std::function<void()> onHostByte;

    // The board hears nothing from host byte `from` on (counted after Online()).
    void DeafFrom(int from)
    {
        for (int i = from; i < from + 100; ++i)
            board.ignoreAt.insert(i);
    }

    void ExpectBox(const QString& title, const QString& text, BoxIcon icon, BoxButtons buttons = BoxButtons::Ok)
    {
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Last().title, title);
        EXPECT_EQ(boxes.Last().text, text);
        EXPECT_EQ(boxes.Last().icon, icon);
        EXPECT_EQ(boxes.Last().buttons, buttons);
    }
};
