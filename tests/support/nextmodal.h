#pragma once

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <utility>

// The helpers of the running test. The test main drops those still there when a test ends, so
// that one whose dialog never came neither leaks nor acts on a dialog of a later test.
class NextModalHelpers {
public:
    static void DropAll()
    {
        for (QObject* helper : std::exchange(Live(), {}))
            delete helper;
    }

protected:
    static std::set<QObject*>& Live()
    {
        static std::set<QObject*> live;
        return live;
    }
};

// Acts on the next modal dialog of type T once it is shown, as a user would, so that a test can drive
// a real dialog's exec() from the outside. The action runs once; a dialog that the action left open
// (once the events it queued have run) fails the test and is closed, so that a wrong step never
// blocks the test.
template <typename T>
class NextModal : public QObject, private NextModalHelpers {
public:
    static void Act(std::function<void(T*)> action) { new NextModal(std::move(action)); }

private:
    explicit NextModal(std::function<void(T*)> action) : action_(std::move(action))
    {
        Live().insert(this);
        connect(&timer_, &QTimer::timeout, this, &NextModal::Look);
        timer_.start(10);
    }

    ~NextModal() override { Live().erase(this); }

    void Look()
    {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        timer_.stop();
        dialog_ = dialog;
        // Noted as it happens: the same dialog may be shown again before this helper looks.
        dialog->installEventFilter(this);
        action_(dialog);
        if (Closed()) {
            Done();
            return;
        }
        QTimer::singleShot(0, this, [this] {
            if (!Closed()) {
                ADD_FAILURE() << "the dialog stayed open: " << dialog_->windowTitle().toStdString();
                static_cast<QDialog*>(dialog_.data())->reject();
            }
            Done();
        });
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == dialog_ && event->type() == QEvent::Hide)
            hidden_ = true;
        return false;
    }

    bool Closed() const { return hidden_ || !dialog_ || !dialog_->isVisible(); }

    void Done()
    {
        if (dialog_)
            dialog_->removeEventFilter(this);
        deleteLater();
    }

    std::function<void(T*)> action_;
    QTimer timer_;
    QPointer<T> dialog_;
    bool hidden_ = false;
};
