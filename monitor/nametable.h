#pragma once

#include <QString>

#include <vector>

// One table of variable names: a text per kind (0 NicName, 1 Description), variable number and
// bank (0 the variable, b + 1 its bit b). Places outside the table read as an empty text and
// cannot be set.
class NameTable {
public:
    NameTable(int lastNumber, int banks);

    int LastNumber() const { return lastNumber_; }
    int Banks() const { return banks_; }
    bool Holds(qint64 number, qint64 bank = 0) const;

    QString Get(int kind, qint64 number, qint64 bank = 0) const;
    // False, and nothing stored, for a place outside the table.
    bool Set(int kind, qint64 number, qint64 bank, const QString& text);
    void Clear();

private:
    qsizetype Index(int kind, qint64 number, qint64 bank) const;

    int lastNumber_;
    int banks_;
    std::vector<QString> texts_;
};
