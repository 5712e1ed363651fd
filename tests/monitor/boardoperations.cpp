/*
 * Turns the host's bytes into operation texts. An attention byte met between operations, followed
 * by a read or write mode byte, sets the mode. After that, each two bytes make an "R" entry and
 * each three make a "W" entry. Bytes that arrive under no mode are dropped one by one.
 */
#include "tests/monitor/boardoperations.h"

namespace {

constexpr int kAttention = 0xFF;
constexpr int kRead = 1;
constexpr int kWrite = 2;

}  // namespace

QStringList BoardOperations::From(const std::vector<int>& bytes)
{
    QStringList operations;
    int mode = 0;
    std::vector<int> pending;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const int b = bytes[i];
        if (pending.empty() && b == kAttention) {
            const bool modeFollows = i + 1 < bytes.size() && (bytes[i + 1] == kRead || bytes[i + 1] == kWrite);
            mode = modeFollows ? bytes[++i] : 0;
            continue;
        }
        pending.push_back(b);
        // The high byte comes first: 31 then 240 give 31 × 256 + 240 = 8176.
        const int address = pending[0] * 256 + (pending.size() > 1 ? pending[1] : 0);
        if (mode == kRead && pending.size() == 2) {
            operations << QStringLiteral("R%1").arg(address);
            pending.clear();
        } else if (mode == kWrite && pending.size() == 3) {
            operations << QStringLiteral("W%1=%2").arg(address).arg(pending[2]);
            pending.clear();
        } else if (mode != kRead && mode != kWrite) {
            pending.clear();
        }
    }
    return operations;
}

QStringList BoardOperations::From(const std::vector<std::uint8_t>& bytes)
{
    return From(std::vector<int>(bytes.begin(), bytes.end()));
}
