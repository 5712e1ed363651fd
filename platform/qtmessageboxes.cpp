#include "platform/qtmessageboxes.h"

#include "platform/plaintext.h"

#include <QMessageBox>
#include <QPushButton>

namespace {

struct ButtonSpec {
    QMessageBox::StandardButton button;
    BoxAnswer answer;
};

QList<ButtonSpec> ButtonsFor(BoxButtons buttons)
{
    switch (buttons) {
    case BoxButtons::Ok: return {{QMessageBox::Ok, BoxAnswer::Ok}};
    case BoxButtons::OkCancel: return {{QMessageBox::Ok, BoxAnswer::Ok}, {QMessageBox::Cancel, BoxAnswer::Cancel}};
    case BoxButtons::YesNo: return {{QMessageBox::Yes, BoxAnswer::Yes}, {QMessageBox::No, BoxAnswer::No}};
    case BoxButtons::YesNoCancel:
        return {{QMessageBox::Yes, BoxAnswer::Yes}, {QMessageBox::No, BoxAnswer::No}, {QMessageBox::Cancel, BoxAnswer::Cancel}};
    case BoxButtons::RetryCancel: return {{QMessageBox::Retry, BoxAnswer::Retry}, {QMessageBox::Cancel, BoxAnswer::Cancel}};
    case BoxButtons::AbortRetryIgnore:
        return {{QMessageBox::Abort, BoxAnswer::Abort}, {QMessageBox::Retry, BoxAnswer::Retry}, {QMessageBox::Ignore, BoxAnswer::Ignore}};
    }
    return {{QMessageBox::Ok, BoxAnswer::Ok}};
}

QMessageBox::Icon QtIcon(BoxIcon icon)
{
    switch (icon) {
    case BoxIcon::None: return QMessageBox::NoIcon;
    case BoxIcon::Information: return QMessageBox::Information;
    case BoxIcon::Question: return QMessageBox::Question;
    case BoxIcon::Warning: return QMessageBox::Warning;
    case BoxIcon::Critical: return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

QString QtMessageBoxes::DisplayText(const QString& text)
{
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return PlainText::WithoutControls(shown, QStringLiteral("\n\t"));
}

BoxAnswer QtMessageBoxes::Show(const QString& title, const QString& text, BoxIcon icon, BoxButtons buttons,
                                BoxDefault defaultButton)
{
    QMessageBox box(parent_);
    box.setTextFormat(Qt::PlainText);
    box.setWindowTitle(title);
    box.setText(DisplayText(text));
    box.setIcon(QtIcon(icon));
    const QList<ButtonSpec> specs = ButtonsFor(buttons);
    QMessageBox::StandardButtons standard;
    for (const ButtonSpec& spec : specs)
        standard |= spec.button;
    box.setStandardButtons(standard);
    box.setDefaultButton(defaultButton == BoxDefault::Second && specs.size() > 1 ? specs[1].button : specs.first().button);
    // Esc answers Cancel where there is one; a lone OK answers OK; Yes/No answers No, never Yes.
    if (standard & QMessageBox::Cancel)
        box.setEscapeButton(QMessageBox::Cancel);
    else if (standard & QMessageBox::No)
        box.setEscapeButton(QMessageBox::No);
    else if (specs.size() == 1)
        box.setEscapeButton(specs.first().button);
    const auto pressed = static_cast<QMessageBox::StandardButton>(box.exec());
    for (const ButtonSpec& spec : specs) {
        if (spec.button == pressed)
            return spec.answer;
    }
    return standard & QMessageBox::Cancel ? BoxAnswer::Cancel : specs.first().answer;
}
