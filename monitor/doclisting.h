#pragma once

#include "monitor/nametable.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// What the documentation viewer lists for one program: every board variable that its NicName file
// or its Description file names, with both texts. The viewer reads the files whole lines at a
// time, with a 4-character number field whatever the board, and Y and I as sections of their own.
class DocListing {
public:
    static constexpr int kNumberWidth = 4;
    static constexpr int kFirstListedByte = 32;  // the bytes below are the board's own

    struct Row {
        QString variable;  // F0012, B0040, B0040.5, X0003
        QString nicName;
        QString description;
    };
    struct ReadError {
        int number = 0;
        QString description;
    };

    // Reads one file (kind 0 NicName, 1 Description); stops at the first bad line and says why.
    std::optional<ReadError> Read(const QByteArray& bytes, int kind);

    // The places named in either file, in the viewer's order: F, then B from byte 32, X, Y and I,
    // each number through its banks.
    QList<Row> Rows() const;

private:
    NameTable* Table(int section);

    NameTable f_{991, 1};
    NameTable b_{8175, 9};
    NameTable x_{151, 9};
    NameTable y_{151, 9};
    NameTable i_{151, 9};
};
