/*
 * Runs one program transfer over RSComm inside a modal window and shows its progress from a timer.
 * exec first calls Form_Load, which rearms the run-once dialog, sets the opening text for the
 * mode, sizes and centres the window and stops the timer; QDialog::exec then shows it.
 * Form_Activate, reached through the Activate override, starts the 250 ms timer, runs the blocking
 * upload or dump, stops the timer and resets the mode to Download. Timer1_Timer reads the link's
 * mode flags and current address on each tick, so the text changes only while the transfer lets
 * events through.
 */
#include "link/frmdownloadprog.h"

#include "link/rscomm.h"
#include "link/utilities.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kTimerIntervalMs = 250;
constexpr int kMinimumWidth = 360;
// Only sizes the label at construction; Form_Load replaces it before every showing.
const QString kDesignText = QStringLiteral("Sending Program at Address: 0000H");

}  // namespace

frmDownloadProg::frmDownloadProg(RSComm& link, QWidget* parent)
    : RunOnceDialog(parent), link_(link)
{
    fraWaitDisplay = new QFrame(this);
    fraWaitDisplay->setFrameShape(QFrame::StyledPanel);
    lblWaitDisplay = new QLabel(kDesignText, fraWaitDisplay);
    lblWaitDisplay->setAlignment(Qt::AlignCenter);
    lblWaitDisplay->setTextFormat(Qt::PlainText);
    auto* inner = new QVBoxLayout(fraWaitDisplay);
    inner->addWidget(lblWaitDisplay);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(fraWaitDisplay);
    setMinimumWidth(kMinimumWidth);
    Timer1 = new QTimer(this);
    Timer1->setInterval(kTimerIntervalMs);
    connect(Timer1, &QTimer::timeout, this, &frmDownloadProg::Timer1_Timer);
}

void frmDownloadProg::SetTransferMode(qint16 Mode)
{
    transferMode_ = Mode;
}

int frmDownloadProg::exec()
{
    Form_Load();
    return QDialog::exec();
}

void frmDownloadProg::Form_Load()
{
    Rearm();
    // Only Upload reads from the board; any other mode value, not just Download, sends the
    // program.
    lblWaitDisplay->setText(transferMode_ == Upload ? QStringLiteral("Reading Program at Address: ")
                                                    : QStringLiteral("Sending Program at Address: "));
    adjustSize();
    Utilities::CenterForm(this);
    Timer1->stop();
    QCoreApplication::processEvents();
}

void frmDownloadProg::Form_Activate()
{
    Timer1->start();
    if (transferMode_ == Upload)
        link_.UploadProgram();
    else
        link_.DumpProgram();
    // Stopped before Form_Terminate resets the mode, so no later tick shows download text for an
    // upload.
    Timer1->stop();
    Form_Terminate();
}

void frmDownloadProg::Form_Terminate()
{
    // The next showing downloads unless SetTransferMode is called again before it.
    transferMode_ = Download;
    QCoreApplication::processEvents();
}

void frmDownloadProg::Timer1_Timer()
{
    if (transferMode_ == Upload) {
        // Until the link reports upload mode, the opening text set in Form_Load stays.
        if (!link_.InUploadMode)
            return;
        lblWaitDisplay->setText(link_.ReadingIdent()
                                    ? QStringLiteral("Reading Program Ident ... ")
                                    : QStringLiteral("Reading From Program Address: ") + link_.CurrentProgramAdd());
    } else {
        if (!link_.InProgramMode)
            return;
        lblWaitDisplay->setText(link_.WritingIdent()
                                    ? QStringLiteral("Writing Program Ident ... ")
                                    : QStringLiteral("Writing to Program Address: ") + link_.CurrentProgramAdd());
    }
}
