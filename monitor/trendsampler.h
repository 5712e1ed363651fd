#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class PollControl;
class RSComm;

// What trending samples and when: the board whose address rules apply, the history of accepted
// addresses and the address read, the way of sampling (change of state, or a time interval that
// is either a timer or every pass of the window's loop), and whether samples are acquired at all.
// A board read is made only on-line without a communication error, and never while another
// operation has the link or board work holds the background poll off.
class TrendSampler {
public:
    enum Mode { ChangeOfState = 0, TimeInterval = 1 };
    struct Interval {
        QString text;
        int ms;  // 0: no timer, the loop samples on every pass
    };
    static const QList<Interval>& Intervals();
    // The board code of an index of the monitor board list; 0 for any other index.
    static int BoardCode(int listIndex);

    TrendSampler(RSComm& link, const PollControl* poll);

    // The board code whose address rules apply.
    int mBoardType = 0;
    // The address actually read: the board form of the last accepted address.
    QString mTrendAddress;
    // The last value recorded by change-of-state sampling.
    QString sLastValue;
    bool acquire = false;

    void SetMode(Mode mode) { mode_ = mode; }
    Mode GetMode() const { return mode_; }
    void SetInterval(int index) { interval_ = index; }
    int GetInterval() const { return interval_; }
    // The timer's interval; 0 while the timer is off.
    int TimerMs() const;

    // Address entry. The text as typed becomes upper case and a bit number above 7 becomes 7.
    static QString Normalized(const QString& text);
    // The accepted addresses, newest first.
    const QStringList& History() const { return history_; }
    void ClearHistory() { history_.clear(); }
    // An address typed and entered: normalised in place; when the board has it, it goes to the top
    // of the history and becomes the address read.
    bool Enter(QString& text);
    // An address picked from the history: the same check, the history unchanged.
    bool Pick(const QString& text);

    // On-line without a communication error.
    bool Online() const;
    // No other operation has the link and no board work holds the poll off.
    bool BoardFree() const;

    // The value at the address read, as the board read gives it; empty, without any board
    // exchange, while no address has been accepted. None when the read failed: that is no sample.
    std::optional<QString> ReadTrendValue();

    // A tick of the interval timer: the sample to add, if any.
    std::optional<QString> TimerTick();
    // One pass of the window's loop while the timer is off.
    struct Pass {
        bool read = false;  // the board was read
        std::optional<QString> sample;
    };
    Pass LoopPass();

private:
    bool Accept(const QString& text);

    RSComm& link_;
    const PollControl* poll_;
    Mode mode_ = ChangeOfState;
    int interval_ = 0;
    QStringList history_;
};
