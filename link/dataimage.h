#pragma once

#include "platform/textfile.h"

#include <QString>
#include <QStringList>

// The board data image file ("ldt"): one line of two-character MarkHex byte fields, field k
// holding the byte at the first address of the board's data window + k.
class DataImage {
public:
    enum class Status { Ok, Missing, Empty, ReadError };
    struct Result {
        Status status = Status::Ok;
        FileResult file;  // the file layer's number and text for ReadError
    };

    // The line's first field (up to its first comma or line end) in plain hexadecimal, cut into
    // pairs from the first character; a single last character makes a pair of its own. A file of
    // no bytes is Empty.
    static Result ReadPairs(const QString& path, QStringList* pairs);

    // Where field 0 lies: 0 for the two large-memory boards, 70 for the others.
    static int FirstAddress(int boardCode);

    // Longer lines are not read: no board's window needs more.
    static constexpr qint64 kMaxBytes = 1 << 20;
};
