/*
 * Runs the subclass's Activate once per showing. The first showEvent queues Run on the event loop
 * so that the window appears first; Run then hides the window and accepts it. Close requests and
 * reject are ignored until Run has ended, and Rearm clears the flags for the next showing.
 */
#include "link/runoncedialog.h"

#include <QCloseEvent>
#include <QTimer>

RunOnceDialog::RunOnceDialog(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint)
{
    setModal(true);
    setWindowTitle(QString());
}

void RunOnceDialog::Rearm()
{
    started_ = false;
    running_ = false;
    ended_ = false;
}

void RunOnceDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!started_) {
        started_ = true;
        QTimer::singleShot(0, this, &RunOnceDialog::Run);
    }
}

void RunOnceDialog::Run()
{
    running_ = true;
    Activate();
    running_ = false;
    ended_ = true;
    hide();
    done(QDialog::Accepted);
}

void RunOnceDialog::closeEvent(QCloseEvent* event)
{
    if (ended_)
        QDialog::closeEvent(event);
    else
        event->ignore();
}

void RunOnceDialog::reject()
{
    if (ended_)
        QDialog::reject();
}
