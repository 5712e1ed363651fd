#include "platform/errorbox.h"

QString ErrorBox::Text(int number, const QString& description)
{
    return QStringLiteral("Error Number = %1\r\n\r\n%2").arg(number).arg(description);
}

BoxAnswer ErrorBox::Show(MessageBoxes& boxes, const QString& title, int number, const QString& description,
                         BoxIcon icon, BoxButtons buttons)
{
    return boxes.Show(title, Text(number, description), icon, buttons);
}
