#pragma once

#include "platform/textfile.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// One line of a code file as the board gets it: count, load address and data bytes.
struct CodeRecord {
    int address = 0;
    QByteArray data;     // as many bytes as the count says
    QString addressText; // the four address characters as the line has them
};

// The program code file: Intel hexadecimal records, one a line. The whole file is read and checked
// before anything goes to the board, so that a bad line can never leave half a program behind.
class CodeFile {
public:
    enum class State {
        Loaded,      // every line is a record
        Missing,
        Empty,       // no bytes at all
        Invalid,     // a line is not a record the board can take
        Unreadable,  // the file layer failed; see `error`
    };

    static CodeFile Read(const QString& path);

    // A line (leading blanks and tabs dropped) that starts with ":", holds hexadecimal digits for its count,
    // address, type and data bytes, and is a data record or the end record. The line checksum
    // after the data is not used. A count of FF is refused: the board would take it for the
    // attention byte.
    static std::optional<CodeRecord> ParseLine(const QString& line);

    // The upload's lines: ":10", the address, "00" and sixteen data bytes, no line checksum;
    // the end line after the last.
    static QString DataLine(int address, const QByteArray& bytes);
    static const QString kEndLine;
    static constexpr int kUploadLineBytes = 16;

    State state = State::Missing;
    FileResult error;
    QList<CodeRecord> records;
    int invalidLine = -1;  // index of the first bad line
};
