#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

class PollingNest;
class QWidget;

// The monitoring loop of a polling window, as steps on the user-interface thread: a step does at
// most one board read and says whether the next one follows at once (a read pass goes on) or
// after a short wait (nothing was read); every event of the program is handled between two
// steps. While the board may not be read (the link busy, the background poll held off), a step
// is skipped and tried again after the wait.
//
// The loop runs from the window's first activation (Start) until the window closes (Stop). The
// loops of the open polling windows share a nest, in which only the loop started last reads: a
// later activation of another polling window holds this one, and its own re-activation (Start
// while it runs) makes it the reading one again, as a further loop nested inside the running
// ones would be. When the reading loop stops, the one before it reads again, and its window
// becomes the active one.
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
    // The loops this one takes turns with; without a nest it always reads.
    void SetNest(PollingNest* nest) { nest_ = nest; }
    // Run before the first step after a later loop held this one: the window's next pass is a
    // first pass, so that what changed meanwhile is seen.
    void SetResume(std::function<void()> resume) { resume_ = std::move(resume); }
    // Run every wait while a later loop holds this one: what the window follows without the board.
    void SetHeldStep(std::function<void()> step) { heldStep_ = std::move(step); }
    // The window the loop reads for: made the active one when the nest hands the reading back.
    void SetWindow(QWidget* window);

    void Start();
    void Stop();
    bool Running() const { return running_; }
    // Running, and no later loop of its nest holds it.
    bool Reading() const;
    int Steps() const { return steps_; }       // steps run since the loop was made
    int Skipped() const { return skipped_; }   // steps skipped because the board was not free

private:
    friend class PollingNest;
    void RunStep();
    // Takes the next step or held step when its turn comes.
    void Arm();
    // The loop reads again after a later one held it.
    void Resume();
    // Its window becomes the active one, once the closing window is gone.
    void ActivateWindow();

    QTimer timer_;
    std::function<Next()> step_;
    std::function<bool()> mayRead_;
    std::function<void()> resume_;
    std::function<void()> heldStep_;
    PollingNest* nest_ = nullptr;
    QPointer<QWidget> window_;
    bool running_ = false;
    bool inStep_ = false;
    bool resumePending_ = false;
    int steps_ = 0;
    int skipped_ = 0;
    // Set by the destructor, so that a step that outlives its loop (a box open in it while the
    // window goes) touches nothing on return.
    bool* destroyed_ = nullptr;
};

// The running polling loops of the program, in the order of their windows' last activation: the
// last one reads the board.
class PollingNest {
public:
    PollingNest() = default;
    ~PollingNest();
    PollingNest(const PollingNest&) = delete;
    PollingNest& operator=(const PollingNest&) = delete;

    const PollingLoop* ReadingLoop() const { return loops_.isEmpty() ? nullptr : loops_.last(); }

private:
    friend class PollingLoop;
    void Raise(PollingLoop* loop);
    // A stopped loop leaves: the one before it reads again, and when `handBack` its window is
    // made the active one (not for a loop that goes with its window).
    void Remove(PollingLoop* loop, bool handBack);

    QList<PollingLoop*> loops_;
};
