#pragma once

#include <QString>

// Code files made from raw bytes by GNU objcopy, so that tests load programs that a real tool wrote.
class CodeFileMaker {
public:
    CodeFileMaker();

    // False when objcopy is not installed: the caller skips its test.
    bool Available() const { return !objcopy_.isEmpty(); }

    // Writes `hexPath` as Intel hex of the bytes in `binPath`, placed from `address` on.
    // Empty on success, else what went wrong.
    QString Make(const QString& binPath, const QString& hexPath, int address) const;

private:
    QString objcopy_;
};
