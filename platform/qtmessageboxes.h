#pragma once

#include "platform/messageboxes.h"

#include <QMessageBox>

class QWidget;

class QtMessageBoxes : public MessageBoxes {
public:
    explicit QtMessageBoxes(QWidget* parent = nullptr) : parent_(parent) {}
    void SetParent(QWidget* parent) { parent_ = parent; }
    BoxAnswer Show(const QString& title, const QString& text, BoxIcon icon, BoxButtons buttons,
                   BoxDefault defaultButton = BoxDefault::First) override;

    // What the box displays: line breaks of any kind become one line break, other control characters go.
    static QString DisplayText(const QString& text);
    // The box's button that gives the answer.
    static QMessageBox::StandardButton ButtonFor(BoxAnswer answer);

private:
    QWidget* parent_;
};
