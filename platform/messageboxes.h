#pragma once

#include <QString>

enum class BoxIcon { None, Information, Question, Warning, Critical };
enum class BoxButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class BoxAnswer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };
// Which button Enter answers.
enum class BoxDefault { First, Second };

// Modal message boxes. Texts keep the line breaks the caller gives (CR LF, or CR alone);
// the box shows them as line breaks and never as markup.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    virtual BoxAnswer Show(const QString& title, const QString& text, BoxIcon icon, BoxButtons buttons,
                           BoxDefault defaultButton = BoxDefault::First) = 0;
};
