#pragma once

#include <QPushButton>
#include <QString>

// The button a window gives the focus to when a field is left with Esc or an up-down, so that
// leaving the field is checked like any other leave. It is never seen: it has no size, takes no
// Tab stop (Tab never stops where no control shows the focus) and is no default for Enter; the
// window still gives it the focus itself.
class DefaultButton : public QPushButton {
    Q_OBJECT
public:
    explicit DefaultButton(QWidget* parent, const QString& caption = QString());
};
