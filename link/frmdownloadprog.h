#pragma once

#include "link/runoncedialog.h"

#include <QtGlobal>

class QFrame;
class QLabel;
class QTimer;
class RSComm;

// The program transfer window: shown modally, it runs one program download or upload, shows the
// address being transferred while the transfer yields, and closes itself when the transfer is over.
// It has no buttons; neither closing it nor Esc stops a transfer.
class frmDownloadProg : public RunOnceDialog {
    Q_OBJECT
public:
    enum TransferMode : qint16 { Download = 0, Upload = 1 };

    explicit frmDownloadProg(RSComm& link, QWidget* parent = nullptr);

    // The next showing uploads with 1; every closing sets the mode back to download.
    void SetTransferMode(qint16 Mode = Download);
    qint16 Mode() const { return transferMode_; }

    // Loads the window and shows it modally; returns once the transfer has ended and the window is gone.
    int exec() override;

    // The timer's tick: the progress text.
    void Timer1_Timer();
    bool TransferRunning() const { return WorkRunning(); }

    QFrame* fraWaitDisplay;
    QLabel* lblWaitDisplay;
    QTimer* Timer1;

protected:
    void Activate() override { Form_Activate(); }

private:
    void Form_Load();
    void Form_Activate();
    void Form_Terminate();

    RSComm& link_;
    qint16 transferMode_ = Download;
};
