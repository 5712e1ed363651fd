#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>

// Where the focus goes when Tab is pressed on the control that takes a Tab stop just before
// `control` in its window's focus chain.
inline QWidget* TabFromBefore(QWidget* control)
{
    QWidget* before = control->previousInFocusChain();
    while (before != control
           && !((before->focusPolicy() & Qt::TabFocus) && before->isVisible() && before->isEnabled()))
        before = before->previousInFocusChain();
    before->setFocus(Qt::TabFocusReason);
    QTest::keyClick(before, Qt::Key_Tab);
    return QApplication::focusWidget();
}
