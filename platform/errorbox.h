#pragma once

#include "platform/messageboxes.h"

#include <QString>

// The box an operation shows when something unexpected stops it.
class ErrorBox {
public:
    static QString Text(int number, const QString& description);
    static BoxAnswer Show(MessageBoxes& boxes, const QString& title, int number, const QString& description,
                          BoxIcon icon = BoxIcon::Critical, BoxButtons buttons = BoxButtons::Ok);
};
