#include "platform/dockedchild.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QResizeEvent>

DockedChild::DockedChild(QWidget* parent) : QWidget(parent) {}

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
    sub_->setWidget(this);
    sub_->setWindowTitle(caption);
    sub_->setAttribute(Qt::WA_DeleteOnClose, false);
    mdi->addSubWindow(sub_);
    sub_->resize(size);
    sub_->hide();
    connect(mdi, &QMdiArea::subWindowActivated, this, &DockedChild::SubWindowActivated);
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
