#pragma once

#include <QString>

// The question the shell asks before it moves a program or its data between the computer and
// the board: a title naming the program, and a text naming the board's model.
class TransferQuestion {
public:
    enum class Kind { ProgramUpload, DataDownload, DataUpload, PLSDownload, PLSUpload };

    // `baseName`: the program's file name without folder and extension.
    static QString Title(Kind kind, const QString& baseName);
    // `model`: the board's model name (BoardTable::TargetboardName).
    static QString Text(Kind kind, const QString& model);
};
