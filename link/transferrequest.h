#pragma once

#include <QString>
#include <QtGlobal>

// The board data transfer the shell or the data-range dialog asks the progress window for.
struct TransferRequest {
    int gXfrMode = 0;  // 1 board data download, 2 board data upload, 3 data file download
    int gBoardCode = 0;
    QString gXfrFile;
    qint64 gXfrFrom = 0;
    qint64 gXfrTo = 0;
};
