#pragma once

#include "link/transferrequest.h"
#include "platform/textfile.h"

#include <QString>
#include <QtGlobal>

class frmWaitDisplay;
class MessageBoxes;
class RSComm;

// The board data transfer job of the progress window: the data image written to the board
// (mode 1) or read from it (mode 2), or a data file's values written into consecutive board
// variables (mode 3). It reads the transfer request, and the start variable of the window.
class DataTransfer {
public:
    static inline const QString kTitle = QStringLiteral("TransferData");
    static inline const QString kDataFileTitle = QStringLiteral("Download Datafile");
    static constexpr int kTableSize = 8192;  // byte addresses an image transfer can reach

    DataTransfer(RSComm& link, MessageBoxes& boxes, const TransferRequest& request);

    // Registers the job as mode 4 of the window, with its label by the request's mode.
    static void Register(frmWaitDisplay& wait, RSComm& link, MessageBoxes& boxes, const TransferRequest& request);

    void TransferData(frmWaitDisplay& w);

    // The items of a data file, read as the job reads them.
    static FileResult CountItems(const QString& path, qint64* count);
    // A value as the board and the label get it: a leading blank unless negative (" 12", "-3").
    static QString ValueText(qint64 value);

private:
    void ImageDownload(frmWaitDisplay& w);
    void ImageUpload(frmWaitDisplay& w);
    void FileDownload(frmWaitDisplay& w);

    bool RangeAllowed();
    // The start of every step: pending events, then false when Cancel or a link failure stops the job.
    bool NextStep(frmWaitDisplay& w) const;
    void Advance(frmWaitDisplay& w) const;
    void StartBar(frmWaitDisplay& w) const;
    void Fail(const FileResult& result);
    void Refuse(const QString& title, const QString& text);
    // A write the board did not take ends a download at its address.
    void StoppedAt(const QString& title, const QString& address);

    RSComm& link_;
    MessageBoxes& boxes_;
    const TransferRequest& request_;
};
