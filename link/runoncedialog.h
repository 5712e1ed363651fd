#pragma once

#include <QDialog>

// A modal window that runs one piece of board work per showing and closes itself when the work
// is over. Neither Esc nor closing stops the work, and a box closing over the window does not
// start it again.
class RunOnceDialog : public QDialog {
    Q_OBJECT
public:
    explicit RunOnceDialog(QWidget* parent = nullptr);

    bool WorkRunning() const { return running_; }

protected:
    // The next showing runs the work again; called when the window is loaded.
    void Rearm();
    // The work of one showing; the window closes when it returns.
    virtual void Activate() = 0;

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void Run();

    bool started_ = false;
    bool running_ = false;
    bool ended_ = false;
};
