#pragma once

#include "pls/plsrecord.h"

class MessageBoxes;
class QLabel;
class RSComm;

// Reads one channel's setpoints back from the board, one switching point per exchange.
class PLSRecall {
public:
    static constexpr int kMaxPairs = 2049;  // bounds a board that never repeats its first ON point

    // Into record.Channel[Chan], sorted by ON position. Status (may be null) shows each pair as it
    // comes. A failed step with CommError set leaves the channel as it was; any other failure
    // shows its box and leaves the channel empty. A channel outside 0 to 63 is not read.
    // True when the channel was read to its end.
    static bool RecallPLSChannel(RSComm& link, MessageBoxes& boxes, PLSRecord& record, int Chan, QLabel* Status);
};
