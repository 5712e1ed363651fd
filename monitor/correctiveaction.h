#pragma once

#include <QString>
#include <QtGlobal>

// What the user should do about the board's last fault code.
class CorrectiveAction {
public:
    static QString Text(qint64 lastFault);

    static constexpr int kCableFault = 66;  // also the code shown when the board does not answer
};
