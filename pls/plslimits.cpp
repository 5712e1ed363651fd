#include "pls/plslimits.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<PLSLimits::ChannelOption, PLSLimits::kOptions4096> kRows4096 = {{
    {8, 7, 4096},
    {16, 17, 2047},
    {32, 37, 1023},
    {64, 77, 511},
}};
constexpr std::array<PLSLimits::ChannelOption, PLSLimits::kOptions512> kRows512 = {{
    {16, 17, 0},
    {32, 37, 0},
}};

// Scale-factor bands: below 512, 512 to 1023, 1024 to 2047, 2048 and above.
int Band(int scaleFactor)
{
    if (scaleFactor < 512)
        return 0;
    if (scaleFactor < 1024)
        return 1;
    if (scaleFactor < 2048)
        return 2;
    return 3;
}

}  // namespace

PLSLimits::ChannelOption PLSLimits::Option4096(int k)
{
    return kRows4096[static_cast<std::size_t>(std::clamp(k, 0, kOptions4096 - 1))];
}

PLSLimits::ChannelOption PLSLimits::Option512(int k)
{
    return kRows512[static_cast<std::size_t>(std::clamp(k, 0, kOptions512 - 1))];
}

int PLSLimits::Option4096For(int channels)
{
    for (int k = 0; k < kOptions4096; ++k) {
        if (kRows4096[static_cast<std::size_t>(k)].channels == channels)
            return k;
    }
    return 0;
}

int PLSLimits::ProgramMax(int channels, int scaleFactor)
{
    // Channels times programs times the top of the scale band is 32768 wherever a program fits.
    static constexpr int kTable[kOptions4096][4] = {
        {7, 3, 1, 0},
        {3, 1, 0, 0},
        {1, 0, 0, 0},
        {0, 0, 0, 0},
    };
    for (int k = 0; k < kOptions4096; ++k) {
        if (kRows4096[static_cast<std::size_t>(k)].channels == channels)
            return kTable[k][Band(scaleFactor)];
    }
    return 0;
}

bool PLSLimits::OptionAllowed(int k, int scaleFactor)
{
    // Band b leaves the first four minus b options.
    return k >= 0 && k < kOptions4096 - Band(scaleFactor);
}
