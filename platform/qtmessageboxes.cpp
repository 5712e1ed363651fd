/*
 * Shows a modal plain-text message box and maps the program's button sets, icons and answers onto
 * Qt's standard buttons and back. Show builds the buttons from AnswersFor, picks the default and
 * Escape buttons from that list, and turns whatever Qt reports into one of the offered answers.
 */
#include "platform/qtmessageboxes.h"

#include "platform/plaintext.h"

#include <QMessageBox>
#include <QPushButton>

namespace {

// The answers in button order, which decides what BoxDefault::First and Second pick; a value not
// listed falls back to a lone OK.
QList<BoxAnswer> AnswersFor(BoxButtons buttons)
{
    switch (buttons) {
    case BoxButtons::Ok: return {BoxAnswer::Ok};
    case BoxButtons::OkCancel: return {BoxAnswer::Ok, BoxAnswer::Cancel};
    case BoxButtons::YesNo: return {BoxAnswer::Yes, BoxAnswer::No};
    case BoxButtons::YesNoCancel: return {BoxAnswer::Yes, BoxAnswer::No, BoxAnswer::Cancel};
    case BoxButtons::RetryCancel: return {BoxAnswer::Retry, BoxAnswer::Cancel};
    case BoxButtons::AbortRetryIgnore: return {BoxAnswer::Abort, BoxAnswer::Retry, BoxAnswer::Ignore};
    }
    return {BoxAnswer::Ok};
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
    // CR LF goes first so that it becomes one line break, not two after the lone-CR replacement.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return PlainText::WithoutControls(shown, QStringLiteral("\n\t"));
}

QMessageBox::StandardButton QtMessageBoxes::ButtonFor(BoxAnswer answer)
{
    switch (answer) {
    case BoxAnswer::Ok: return QMessageBox::Ok;
    case BoxAnswer::Cancel: return QMessageBox::Cancel;
    case BoxAnswer::Yes: return QMessageBox::Yes;
    case BoxAnswer::No: return QMessageBox::No;
    case BoxAnswer::Retry: return QMessageBox::Retry;
    case BoxAnswer::Abort: return QMessageBox::Abort;
    case BoxAnswer::Ignore: return QMessageBox::Ignore;
    }
    return QMessageBox::Ok;
}

BoxAnswer QtMessageBoxes::Show(const QString& title, const QString& text, BoxIcon icon, BoxButtons buttons,
                                BoxDefault defaultButton)
{
    QMessageBox box(parent_);
    // Plain text, so markup in the text shows as typed.
    box.setTextFormat(Qt::PlainText);
    box.setWindowTitle(title);
    box.setText(DisplayText(text));
    box.setIcon(QtIcon(icon));
    const QList<BoxAnswer> answers = AnswersFor(buttons);
    QMessageBox::StandardButtons standard;
    for (BoxAnswer answer : answers)
        standard |= ButtonFor(answer);
    box.setStandardButtons(standard);
    // Second applies only when there is a second answer: YesNoCancel with Second defaults to No,
    // while Ok with Second stays on OK.
    box.setDefaultButton(ButtonFor(defaultButton == BoxDefault::Second && answers.size() > 1 ? answers[1] : answers.first()));
    // Esc answers Cancel where there is one; a lone OK answers OK; Yes/No answers No, never Yes.
    if (standard & QMessageBox::Cancel)
        box.setEscapeButton(QMessageBox::Cancel);
    else if (standard & QMessageBox::No)
        box.setEscapeButton(QMessageBox::No);
    else if (answers.size() == 1)
        box.setEscapeButton(ButtonFor(answers.first()));
    const auto pressed = static_cast<QMessageBox::StandardButton>(box.exec());
    for (BoxAnswer answer : answers) {
        if (ButtonFor(answer) == pressed)
            return answer;
    }
    // A result that matches no offered button counts as Cancel when Cancel was offered, otherwise
    // as the first answer.
    return standard & QMessageBox::Cancel ? BoxAnswer::Cancel : answers.first();
}
