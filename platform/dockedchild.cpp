#include "platform/dockedchild.h"

#include <QCloseEvent>
#include <QLayout>
#include <QMdiArea>
#include <QResizeEvent>
#include <QScrollArea>

namespace {

// Closing the frame closes the window inside, which decides whether it goes.
class DockScroller : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        if (widget() && !widget()->close())
            event->ignore();
        else
            event->accept();
    }
};

}  // namespace

DockedChild::DockedChild(QWidget* parent) : QWidget(parent) {}

QWidget* DockedChild::Scroller()
{
    if (!scroller_) {
        scroller_ = new DockScroller;
        scroller_->setFrameShape(QFrame::NoFrame);
        // The area around the controls is no Tab stop: it shows no focus.
        scroller_->setFocusPolicy(Qt::NoFocus);
        scroller_->setWidgetResizable(true);
        scroller_->setWidget(this);
        // The frame's content answers to the window's name, by which the poll tells the active child.
        scroller_->setObjectName(objectName());
    }
    return scroller_;
}

void DockedChild::ShowDocked()
{
    if (!loaded_)
        Form_Load();
    show();
    if (sub_) {
        sub_->show();
        Form_Resize();
        sub_->mdiArea()->setActiveSubWindow(sub_);
    } else {
        Form_Resize();
    }
    // Where the MDI area reports no activation (its window not shown yet), the window activates itself.
    if (!activated_)
        Form_Activate();
}

void DockedChild::Dock(QMdiArea* mdi, const QString& caption, QSize size)
{
    sub_ = new QMdiSubWindow(nullptr, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    sub_->setWidget(Scroller());
    sub_->setWindowTitle(caption);
    sub_->setAttribute(Qt::WA_DeleteOnClose, false);
    mdi->addSubWindow(sub_);
    sub_->resize(size);
    sub_->hide();
    connect(mdi, &QMdiArea::subWindowActivated, this, &DockedChild::SubWindowActivated);
}

QSize DockedChild::Chrome() const
{
    if (!sub_)
        return {};
    const QMargins m = sub_->contentsMargins();
    return {m.left() + m.right(), m.top() + m.bottom()};
}

QSize DockedChild::WholeSize() const
{
    QSize whole = minimumSize();
    if (layout())
        whole = whole.expandedTo(layout()->totalMinimumSize());
    return whole + Chrome();
}

QSize DockedChild::FrameSize() const
{
    if (!sub_)
        return size();
    if (!scroller_)
        return sub_->size();
    // The window fills the scroll area's view, or is larger than it where it scrolls.
    return size() + (sub_->size() - scroller_->size());
}

void DockedChild::HoldControls(QWidget* content, QSize margin, Qt::Orientations orientations)
{
    QRect controls;
    for (const QWidget* control : content->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!control->isWindow())
            controls |= control->geometry();
    }
    if (orientations & Qt::Horizontal)
        content->setMinimumWidth(controls.right() + 1 + margin.width());
    if (orientations & Qt::Vertical)
        content->setMinimumHeight(controls.bottom() + 1 + margin.height());
}

void DockedChild::SubWindowActivated(QMdiSubWindow* window)
{
    if (!loaded_ || !window)
        return;  // none active: the program as a whole lost the focus
    if (window == sub_) {
        if (!activated_)
            Form_Activate();
    } else if (activated_) {
        Form_Deactivate();
    }
}

void DockedChild::setVisible(bool visible)
{
    // Closing the frame hid the scroll bars' area too: showing the window brings it back.
    if (visible && scroller_)
        scroller_->show();
    QWidget::setVisible(visible);
}

void DockedChild::closeEvent(QCloseEvent* event)
{
    if (loaded_)
        Form_Unload();
    event->accept();
}

void DockedChild::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Docked: a change of size puts it back beside the browser.
    if (loaded_)
        Form_Resize();
}
