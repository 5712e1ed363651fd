#include "platform/qttextinput.h"

#include "platform/plaintext.h"

#include <QInputDialog>
#include <QLabel>

std::optional<QString> QtTextInput::Ask(const QString& title, const QString& prompt, const QString& defaultText)
{
    QInputDialog dialog(parent_);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    // The prompt and the default text may come from a file: never markup, never control characters.
    if (auto* label = dialog.findChild<QLabel*>())
        label->setTextFormat(Qt::PlainText);
    dialog.setTextValue(PlainText::WithoutControls(defaultText));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}
