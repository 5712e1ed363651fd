#pragma once

#include <QMdiSubWindow>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

class QMdiArea;

// A child window of the main window's MDI area whose object lives for the whole run: closing it
// unloads and hides it, a change of size docks it again, and the area's activation reaches it as
// Form_Activate / Form_Deactivate while it is loaded.
class DockedChild : public QWidget {
    Q_OBJECT

public:
    explicit DockedChild(QWidget* parent = nullptr);

    bool Loaded() const { return loaded_; }
    QMdiSubWindow* SubWindow() const { return sub_; }

    virtual void Form_Load() = 0;
    virtual void Form_Activate() = 0;
    virtual void Form_Deactivate() = 0;
    virtual void Form_Unload() = 0;
    virtual void Form_Resize() = 0;

protected:
    // Puts the window into the area in a frame of the given pixel size with a close button only,
    // hidden until it is shown; closing the frame only hides it.
    void Dock(QMdiArea* mdi, const QString& caption, QSize size);
    // Loads the window when it is not, shows it docked and makes it the active child.
    void ShowDocked();

    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    QPointer<QMdiSubWindow> sub_;
    bool loaded_ = false;
    bool activated_ = false;  // the active child of the MDI area

private:
    void SubWindowActivated(QMdiSubWindow* window);
};
