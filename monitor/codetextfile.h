#pragma once

#include "platform/textfile.h"

#include <QString>

// A text file of code and description pairs ("FaultErrCodes.txt", "CommErrCodes.txt"): fields
// separated by commas or line ends, read to the end; the last record whose code matches wins.
class CodeTextFile {
public:
    struct Match {
        bool found = false;
        QString description;  // as the file has it
    };

    // Fails with the error's number and text when the file cannot be read or its fields do not
    // make whole records.
    static FileResult Find(const QString& path, const QString& codeText, Match* match);

    static constexpr int kInputPastEnd = 62;
    static inline const QString kInputPastEndText = QStringLiteral("Input past end of file");
};
