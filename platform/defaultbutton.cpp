#include "platform/defaultbutton.h"

DefaultButton::DefaultButton(QWidget* parent, const QString& caption) : QPushButton(caption, parent)
{
    setFlat(true);
    setFixedSize(0, 0);
    setFocusPolicy(Qt::ClickFocus);
    setAutoDefault(false);
}
