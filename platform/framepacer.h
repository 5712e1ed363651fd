#pragma once

#include <functional>

class FrameClock;

// Work for the screen that keeps pace with it: asked for any number of times, it runs at most
// once every other frame of the screen, at the start of the next such frame. The work of every
// pacer due at a frame runs at one turn of the event loop, so that the screen is painted once for
// all of it.
class FramePacer {
public:
    explicit FramePacer(std::function<void()> work);
    ~FramePacer();
    FramePacer(const FramePacer&) = delete;
    FramePacer& operator=(const FramePacer&) = delete;

    void Request();
    bool Due() const { return due_; }
    // Due work runs at once: for what must find the screen as the data stands.
    void Flush();

private:
    friend class FrameClock;
    void Run();

    std::function<void()> work_;
    bool due_ = false;
};
