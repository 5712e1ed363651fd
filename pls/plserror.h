#pragma once

#include <QString>

// A run-time error of the PLS readers and jobs, shown with its number and description.
struct PLSError {
    int number = 0;
    QString description;

    static PLSError InvalidArgument() { return {5, QStringLiteral("Invalid procedure call or argument")}; }
    static PLSError Overflow() { return {6, QStringLiteral("Overflow")}; }
    static PLSError SubscriptOutOfRange() { return {9, QStringLiteral("Subscript out of range")}; }
};
