#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

// Acts on the next modal dialog of type T once it is shown, as a user would, so that a test can drive
// a real dialog's exec() from the outside. The action runs once; a dialog that the action left open
// fails the test and is closed, so that a wrong step never blocks the test.
template <typename T>
class NextModal : public QObject {
public:
    static void Act(std::function<void(T*)> action) { new NextModal(std::move(action)); }

private:
    explicit NextModal(std::function<void(T*)> action) : action_(std::move(action))
    {
        connect(&timer_, &QTimer::timeout, this, &NextModal::Look);
        timer_.start(10);
    }

    void Look()
    {
        if (acted_) {
            timer_.stop();
            if (dialog_ && dialog_->isVisible()) {
                ADD_FAILURE() << "the dialog stayed open: " << dialog_->windowTitle().toStdString();
                static_cast<QDialog*>(dialog_.data())->reject();
            }
            deleteLater();
            return;
        }
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        timer_.stop();
        dialog_ = dialog;
        acted_ = true;
        action_(dialog);
        timer_.start(10);
    }

    std::function<void(T*)> action_;
    QTimer timer_;
    QPointer<T> dialog_;
    bool acted_ = false;
};
