#pragma once

// The background status poll as board work sees it: suspended while the work runs, counted so
// that nested work and every error path bring it back.
class PollControl {
public:
    virtual ~PollControl() = default;
    virtual void SuspendPoll() = 0;
    virtual void ResumePoll() = 0;
    // True while any board work holds the poll off.
    virtual bool PollSuspended() const = 0;
};

class PollSuspension {
public:
    explicit PollSuspension(PollControl* poll) : poll_(poll)
    {
        if (poll_)
            poll_->SuspendPoll();
    }
    ~PollSuspension()
    {
        if (poll_)
            poll_->ResumePoll();
    }
    PollSuspension(const PollSuspension&) = delete;
    PollSuspension& operator=(const PollSuspension&) = delete;

private:
    PollControl* poll_;
};
