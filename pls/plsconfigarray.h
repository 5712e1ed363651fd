#pragma once

#include "pls/plserror.h"
#include "pls/plsrecord.h"

#include <QList>

#include <optional>

// The configuration block as the board takes it (24 values) and as it gives it back (19 values).
class PLSConfigArray {
public:
    static constexpr int kSent = 24;
    static constexpr int kRead = 19;

    // Code 69 in the 4096 layout, every other code in the 512 layout.
    static QList<int> BuildPLSConfigArray(const PLSRecord& record, int BoardCode);

    // The board's 19 values into the record, raised and capped as the board family wants them
    // (512 family for codes 55, 62, 63, 64, 67, the 4096 family otherwise). An error when a value
    // does not fit its 16-bit field; the fields before it are set.
    static std::optional<PLSError> Decode(const QList<int>& values, int BoardCode, PLSRecord& record);
};
