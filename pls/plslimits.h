#pragma once

// How the channel count, the scale factor and the PLS program number limit each other in the PLS
// timing window's configuration boxes.
class PLSLimits {
public:
    static constexpr int kOptions4096 = 4;  // 8, 16, 32, 64 channels
    static constexpr int kOptions512 = 2;   // 16, 32 channels

    struct ChannelOption {
        int channels;
        int channelBoxMax;  // octal channel number of the last channel: 7, 17, 37, 77
        int scaleMax;       // 0 for the 512-family options, whose scale box keeps its range
    };

    // The 4096 family's option k (0 to 3); the 512 family's option k (0 or 1).
    static ChannelOption Option4096(int k);
    static ChannelOption Option512(int k);
    // The 4096 option of a channel count; "8 Channels" for any count it does not offer.
    static int Option4096For(int channels);

    // The highest PLS program number for the channel count at the scale factor.
    static int ProgramMax(int channels, int scaleFactor);
    // Whether the scale factor leaves the 4096 option k usable.
    static bool OptionAllowed(int k, int scaleFactor);
};
