/*
 * Holds the trend's address history, sampling mode and interval, and makes the board reads that
 * become samples. Enter or Pick sets the address read through Accept; TimerTick serves the
 * interval timer and LoopPass the window's loop, both reading only through ReadTrendValue and only
 * while acquiring, on line and with the board free.
 */
#include "monitor/trendsampler.h"

#include "link/boardaddress.h"
#include "link/boardtable.h"
#include "link/pollsuspension.h"
#include "link/rscomm.h"

const QList<TrendSampler::Interval>& TrendSampler::Intervals()
{
    static const QList<Interval> intervals = {
        {QStringLiteral("Continuous"), 0}, {QStringLiteral("100 msec"), 100}, {QStringLiteral("500 msec"), 500},
        {QStringLiteral("1 sec"), 1000},   {QStringLiteral("10 sec"), 10000}, {QStringLiteral("60 sec"), 60000},
    };
    return intervals;
}

int TrendSampler::BoardCode(int listIndex)
{
    const auto& boards = BoardTable::MonitorBoards();
    // Out-of-range indexes, -1 among them, give kNoBoard.
    return listIndex >= 0 && listIndex < boards.size() ? boards[listIndex].code : BoardTable::kNoBoard;
}

TrendSampler::TrendSampler(RSComm& link, const PollControl* poll) : link_(link), poll_(poll)
{
}

int TrendSampler::TimerMs() const
{
    // Change-of-state mode, or an index outside the list, means no timer.
    if (mode_ != TimeInterval || interval_ < 0 || interval_ >= Intervals().size())
        return 0;
    return Intervals()[interval_].ms;
}

QString TrendSampler::Normalized(const QString& text)
{
    QString upper = text.toUpper();
    // A bit number 8 or 9 after the dot becomes 7: "b10.9" gives "B10.7".
    if (upper.contains(QLatin1Char('.')) && (upper.endsWith(QLatin1Char('8')) || upper.endsWith(QLatin1Char('9'))))
        upper = upper.left(upper.size() - 2) + QStringLiteral(".7");
    return upper;
}

bool TrendSampler::Accept(const QString& text)
{
    // No address holds a double quote, and the trend file could not give one back in every place.
    if (text.contains(QLatin1Char('"')) || !BoardTable::ValidAdd(text, mBoardType))
        return false;
    // A text the link reads only by its catch-all ("A0") names no variable: byte 32 is not it.
    const QString read = BoardTable::EquateAdd(text, mBoardType);
    if (!BoardAddress::Parse(read).understood)
        return false;
    // The read uses the board form, while the history keeps the text as entered.
    mTrendAddress = read;
    return true;
}

bool TrendSampler::Enter(QString& text)
{
    text = Normalized(text);
    if (!Accept(text))
        return false;
    // An address already in the history is added again on top.
    history_.prepend(text);
    return true;
}

bool TrendSampler::Pick(const QString& text)
{
    return Accept(text);
}

bool TrendSampler::Online() const
{
    return link_.OnlineMode && !link_.CommError;
}

bool TrendSampler::BoardFree() const
{
    return !link_.IsBusy() && !(poll_ && poll_->PollSuspended());
}

std::optional<QString> TrendSampler::ReadTrendValue()
{
    if (history_.isEmpty())
        return QString();
    return link_.RSRead(mTrendAddress);
}

std::optional<QString> TrendSampler::TimerTick()
{
    if (!acquire || !Online() || !BoardFree())
        return std::nullopt;
    return ReadTrendValue();
}

TrendSampler::Pass TrendSampler::LoopPass()
{
    Pass pass;
    // Only while the timer is off: in change-of-state mode, or with the Continuous interval.
    if (!acquire || TimerMs() != 0 || !Online() || !BoardFree())
        return pass;
    pass.read = !history_.isEmpty();
    const std::optional<QString> value = ReadTrendValue();
    if (!value)
        return pass;
    if (mode_ != ChangeOfState) {
        pass.sample = value;
    } else if (value->compare(sLastValue, Qt::CaseInsensitive) != 0) {
        sLastValue = *value;
        pass.sample = value;
    }
    return pass;
}
