#include "tests/support/linkfixture.h"

std::vector<int> MemoryBoard::OnByte(int byte)
{
    const int index = received++;
    if (silent || ignoreAt.count(index))
        return {};
    const bool refuse = refuseModes > 0;
    const auto reply = protocol.OnByte(static_cast<std::uint8_t>(byte), refuse);
    // A refusal counts only where the byte really stood in the mode position.
    if (refuse && reply == 0x00)
        --refuseModes;
    if (!reply)
        return {};
    return {wrongEchoAt.count(index) ? *reply ^ 0xA5 : *reply};
}
