/*
 * Converts a PLS record to and from the value lists exchanged with the board. Building fills the
 * 4096 layout (program and eight speed compensations) or the 512 layout (bytes and 16-bit words
 * split low then high). Decoding reads the board's list, which uses a different order, and stops
 * at the first value that does not fit 16 bits.
 */
#include "pls/plsconfigarray.h"

#include "pls/plsfiletext.h"

#include <algorithm>

namespace {

constexpr int k4096Code = 69;
constexpr int kCode32Channels = 64;  // the one 512-family board whose channel count is read
constexpr int kMinChannels512 = 16;
constexpr int kMinChannels4096 = 8;
constexpr int kMaxProgram = 7;
constexpr int kMaxSpeedComp = 255;
constexpr int kChannelsAt = 18;

int Lo(qint16 x)
{
    return x & 255;
}

// For 4660, Lo gives 52 and Hi gives 18.
int Hi(qint16 x)
{
    return x / 256;
}

// The values as the board gave them; a short array reads as zeros.
class Values {
public:
    explicit Values(const QList<int>& values) : values_(values) {}
    int operator[](int i) const { return i < values_.size() ? values_[i] : 0; }
    // Little-endian: values 52 and 18 at low and low+1 give 18*256+52 = 4660.
    int Word(int low) const { return (*this)[low + 1] * 256 + (*this)[low]; }

private:
    // A reference, so a Values must not outlive the list it reads.
    const QList<int>& values_;
};

bool Store(int value, qint16& field)
{
    // On false the field keeps its old value.
    if (value < -32768 || value > 32767)
        return false;
    field = static_cast<qint16>(value);
    return true;
}

}  // namespace

QList<int> PLSConfigArray::BuildPLSConfigArray(const PLSRecord& r, int BoardCode)
{
    QList<int> a(kSent, 0);
    if (BoardCode == k4096Code) {
        a[0] = r.PLSProgram;
        for (int i = 0; i < 4; ++i) {
            a[1 + i] = r.SpeedComp[static_cast<std::size_t>(i)];
            a[6 + i] = r.SpeedComp[static_cast<std::size_t>(4 + i)];
        }
    } else {
        a[0] = r.CfgEnables;
        a[1] = r.StrobePreset;
        a[2] = Lo(r.StopLocation);
        a[3] = Hi(r.StopLocation);
        a[4] = r.StopError;
        a[5] = r.SignalWidth;
        a[6] = Lo(r.CompWinOn);
        a[7] = Hi(r.CompWinOn);
        a[8] = Lo(r.CompWinOff);
        a[9] = Hi(r.CompWinOff);
        // Copies the compensation window bytes 6..9 into 10..13, so both windows are sent alike.
        for (int i = 6; i <= 9; ++i)
            a[i + 4] = a[i];
        a[14] = Lo(r.LowSpeedThreshold);
        a[15] = Hi(r.LowSpeedThreshold);
        a[16] = Lo(r.HighSpeedThreshold);
        a[17] = Hi(r.HighSpeedThreshold);
    }
    // The channel count sits at 18 in both layouts; unset slots stay 0.
    a[kChannelsAt] = r.NumChannels;
    return a;
}

std::optional<PLSError> PLSConfigArray::Decode(const QList<int>& values, int BoardCode, PLSRecord& r)
{
    const Values c(values);
    bool fits = true;
    if (PLSFileText::Is512Code(BoardCode)) {
        // Only code 64 reads its channel count from c[5], raised to at least 16; other 512 codes
        // always get 16.
        fits = Store(c.Word(0), r.LowSpeedThreshold) && Store(c.Word(2), r.HighSpeedThreshold) && Store(c[4], r.CfgEnables)
            && Store(BoardCode == kCode32Channels ? std::max(c[5], kMinChannels512) : kMinChannels512, r.NumChannels)
            && Store(c.Word(6), r.StopLocation) && Store(c[8], r.StopError) && Store(c[9], r.SignalWidth)
            && Store(c.Word(10), r.CompWinOn) && Store(c.Word(12), r.CompWinOff) && Store(c[18], r.StrobePreset);
    } else {
        // E.g. c[0]=4 gives 8 channels and c[1]=9 gives program 7.
        fits = Store(std::max(c[0], kMinChannels4096), r.NumChannels) && Store(std::min(c[1], kMaxProgram), r.PLSProgram);
        for (int i = 0; fits && i < PLSRecord::kSpeedComps; ++i)
            fits = Store(std::min(c[i + 2], kMaxSpeedComp), r.SpeedComp[static_cast<std::size_t>(i)]);
    }
    if (!fits)
        return PLSError::Overflow();
    return std::nullopt;
}
