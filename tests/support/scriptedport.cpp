/*
 * A fake serial port driven by the test's FakeClock. Each write advances the clock by the byte
 * time and queues the responder's reply bytes, which WaitForByte and ReadByte then take in order.
 */
#include "tests/support/scriptedport.h"

#include "tests/support/fakeclock.h"

void ScriptedPort::Configure(int portNumber, const QString& settings)
{
    portNumber_ = portNumber;
    settings_ = settings;
}

PortStatus ScriptedPort::Open()
{
    // A scripted open failure leaves the port closed and the open count unchanged.
    if (!openStatus_.ok)
        return openStatus_;
    open_ = true;
    ++opens_;
    return {};
}

bool ScriptedPort::WriteByte(std::uint8_t byte)
{
    written_.push_back(byte);
    // With the default of 1 ms, three writes starting at clock 0 record the times 1, 2 and 3.
    clock_.Advance(byteTimeMs_);
    writeTimes_.push_back(clock_.NowMs());
    if (responder_) {
        for (int reply : responder_(byte))
            pending_.push_back(reply);
    }
    return true;
}

bool ScriptedPort::WaitForByte(int timeoutMs)
{
    if (!pending_.empty())
        return true;
    // When nothing is queued, the whole timeout passes on the fake clock at once, so a silent
    // board costs no real time.
    clock_.Advance(timeoutMs);
    return false;
}

int ScriptedPort::ReadByte()
{
    if (pending_.empty())
        return -1;
    const int byte = pending_.front();
    pending_.pop_front();
    return byte;
}

void ScriptedPort::DiscardInput()
{
    ++discards_;
    pending_.clear();
}
