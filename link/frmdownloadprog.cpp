#include "link/frmdownloadprog.h"

#include "link/rscomm.h"
#include "link/utilities.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kTimerIntervalMs = 250;
constexpr int kMinimumWidth = 360;
const QString kDesignText = QStringLiteral("Sending Program at Address: 0000H");

}  // namespace

frmDownloadProg::frmDownloadProg(RSComm& link, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint), link_(link)
{
    setModal(true);
    setWindowTitle(QString());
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
    started_ = false;
    ended_ = false;
    running_ = false;
    lblWaitDisplay->setText(transferMode_ == Upload ? QStringLiteral("Reading Program at Address: ")
                                                    : QStringLiteral("Sending Program at Address: "));
    adjustSize();
    Utilities::CenterForm(this);
    Timer1->stop();
    QCoreApplication::processEvents();
}

void frmDownloadProg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Once per showing: a box closing over the window must not start the transfer again.
    if (!started_) {
        started_ = true;
        QTimer::singleShot(0, this, &frmDownloadProg::Form_Activate);
    }
}

void frmDownloadProg::Form_Activate()
{
    running_ = true;
    Timer1->start();
    if (transferMode_ == Upload)
        link_.UploadProgram();
    else
        link_.DumpProgram();
    Timer1->stop();
    running_ = false;
    Form_Terminate();
}

void frmDownloadProg::Form_Terminate()
{
    transferMode_ = Download;
    ended_ = true;
    QCoreApplication::processEvents();
    done(QDialog::Accepted);
}

void frmDownloadProg::Timer1_Timer()
{
    if (transferMode_ == Upload) {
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

void frmDownloadProg::closeEvent(QCloseEvent* event)
{
    // Only the end of the transfer closes the window.
    if (!ended_)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void frmDownloadProg::reject()
{
    // Esc: a transfer cannot be cancelled.
    if (ended_)
        QDialog::reject();
}
