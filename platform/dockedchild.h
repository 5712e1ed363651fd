#pragma once

#include <QMdiSubWindow>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

class QMdiArea;
class QScrollArea;

// A child window of the main window's MDI area whose object lives for the whole run: closing it
// unloads and hides it, a change of size docks it again, and the area's activation reaches it as
// Form_Activate / Form_Deactivate while it is loaded. Its frame scrolls it: the window never
// shrinks below its minimum size, and a smaller frame shows scroll bars.
class DockedChild : public QWidget {
    Q_OBJECT

public:
    explicit DockedChild(QWidget* parent = nullptr);

    bool Loaded() const { return loaded_; }
    QMdiSubWindow* SubWindow() const { return sub_; }
    // The frame's size that shows the whole window without scroll bars.
    QSize WholeSize() const;
    // The frame's size as the window's layout counts it: where the frame scrolls the window, the
    // frame's size less its scroll bars, or the frame the whole window needs.
    QSize FrameSize() const;
    void setVisible(bool visible) override;

    virtual void Form_Load() = 0;
    virtual void Form_Activate() = 0;
    virtual void Form_Deactivate() = 0;
    virtual void Form_Unload() = 0;
    virtual void Form_Resize() = 0;

protected:
    // Puts the window into the area in a frame of the given pixel size with a close button only,
    // hidden until it is shown; closing the frame only hides it.
    void Dock(QMdiArea* mdi, const QString& caption, QSize size);
    // What a frame of the window's own making holds: the window inside its scroll bars.
    QWidget* Scroller();
    // Loads the window when it is not, shows it docked and makes it the active child.
    void ShowDocked();
    // The least size of `content` (its width, its height or both) that holds its controls where
    // they stand, with `margin` right of and below them.
    static void HoldControls(QWidget* content, QSize margin,
                             Qt::Orientations orientations = Qt::Horizontal | Qt::Vertical);

    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    QPointer<QMdiSubWindow> sub_;
    bool loaded_ = false;
    bool activated_ = false;  // the active child of the MDI area

private:
    void SubWindowActivated(QMdiSubWindow* window);
    // The frame's title bar and borders.
    QSize Chrome() const;

    QScrollArea* scroller_ = nullptr;
};
