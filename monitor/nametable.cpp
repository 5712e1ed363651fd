/*
 * Keeps every name text in one flat vector, ordered by kind, then number, then bank; Get and Set
 * check the kind and the place before indexing into it.
 */
#include "monitor/nametable.h"

NameTable::NameTable(int lastNumber, int banks)
    : lastNumber_(lastNumber), banks_(banks), texts_(static_cast<size_t>(2) * (lastNumber + 1) * banks)
{
}

bool NameTable::Holds(qint64 number, qint64 bank) const
{
    return number >= 0 && number <= lastNumber_ && bank >= 0 && bank < banks_;
}

qsizetype NameTable::Index(int kind, qint64 number, qint64 bank) const
{
    // With lastNumber 9 and 9 banks, kind 1, number 2 and bank 3 give (1*10 + 2)*9 + 3 = 111.
    return (static_cast<qsizetype>(kind) * (lastNumber_ + 1) + number) * banks_ + bank;
}

QString NameTable::Get(int kind, qint64 number, qint64 bank) const
{
    if ((kind != 0 && kind != 1) || !Holds(number, bank))
        return {};
    return texts_[static_cast<size_t>(Index(kind, number, bank))];
}

bool NameTable::Set(int kind, qint64 number, qint64 bank, const QString& text)
{
    if ((kind != 0 && kind != 1) || !Holds(number, bank))
        return false;
    texts_[static_cast<size_t>(Index(kind, number, bank))] = text;
    return true;
}

void NameTable::Clear()
{
    // Empties every text but keeps the table's size.
    for (QString& text : texts_)
        text.clear();
}
