#pragma once

#include "platform/filedialogs.h"

#include <deque>
#include <vector>

// Records every open and save dialog and answers from one script in order.
// A dialog the test did not script fails the test and answers as a cancel.
class ScriptedFileDialogs : public FileDialogs {
public:
    enum class Kind { Open, Save };
    struct Shown {
        Kind kind;
        FileDialogRequest request;
    };

    QString Open(const FileDialogRequest& request) override { return Next(Kind::Open, request); }
    QString Save(const FileDialogRequest& request) override { return Next(Kind::Save, request); }

    void Choose(const QString& path) { answers_.push_back(path); }
    void Cancel() { answers_.push_back(QString()); }

    const std::vector<Shown>& Dialogs() const { return shown_; }
    const Shown& Last() const { return shown_.back(); }

private:
    QString Next(Kind kind, const FileDialogRequest& request);
    std::deque<QString> answers_;
    std::vector<Shown> shown_;
};
