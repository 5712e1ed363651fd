#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

// The monitoring loop of a polling window, as steps on the user-interface thread: a step does at
// most one board read and says whether the next one follows at once (a read pass goes on) or
// after a short wait (nothing was read); every event of the program is handled between two
// steps. While the board may not be read (the link busy, the background poll held off), a step
// is skipped and tried again after the wait. Starting a running loop changes nothing, so the
// window's re-activation never adds a second loop; stopping it ends it before its next step.
class PollingLoop : public QObject {
    Q_OBJECT
public:
    enum class Next { Now, Wait };
    static constexpr int kWaitMs = 50;

    explicit PollingLoop(QObject* parent = nullptr);
    ~PollingLoop() override;

    void SetStep(std::function<Next()> step) { step_ = std::move(step); }
    // Asked before every step; without it the board may always be read.
    void SetMayRead(std::function<bool()> mayRead) { mayRead_ = std::move(mayRead); }

    void Start();
    void Stop();
    bool Running() const { return running_; }
    int Steps() const { return steps_; }       // steps run since the loop was made
    int Skipped() const { return skipped_; }   // steps skipped because the board was not free

private:
    void RunStep();

    QTimer timer_;
    std::function<Next()> step_;
    std::function<bool()> mayRead_;
    bool running_ = false;
    bool inStep_ = false;
    int steps_ = 0;
    int skipped_ = 0;
    // Set by the destructor, so that a step that outlives its loop (a box open in it while the
    // window goes) touches nothing on return.
    bool* destroyed_ = nullptr;
};
