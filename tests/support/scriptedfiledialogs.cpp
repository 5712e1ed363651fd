/*
 * Open and Save both go through Next, which records the request and hands out the next scripted
 * path; an empty path means cancel.
 */
#include "tests/support/scriptedfiledialogs.h"

#include <gtest/gtest.h>

QString ScriptedFileDialogs::Next(Kind kind, const FileDialogRequest& request)
{
    // The request is recorded before the script is checked, so Last also shows an unexpected
    // dialog.
    shown_.push_back({kind, request});
    if (answers_.empty()) {
        ADD_FAILURE() << "unexpected " << (kind == Kind::Open ? "open" : "save")
                      << " dialog: " << request.title.toStdString() << " / " << request.filter.toStdString();
        return {};
    }
    const QString answer = answers_.front();
    answers_.pop_front();
    return answer;
}
