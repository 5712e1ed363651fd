#pragma once

#include <QString>

// What an open or save dialog starts with. Every member has a default, so that callers name only
// what they set: {.title = ..., .filter = ..., .folder = ...}.
struct FileDialogRequest {
    QString title{};
    QString filter{};         // "Tavlin Files(*.kpf)"; several joined by ";;", the first one chosen
    QString fileName{};       // name (or full path) shown at the start; may be empty
    QString folder{};         // folder shown at the start when fileName holds no folder
    QString defaultSuffix{};  // added to a typed name without an extension, e.g. "kpf"; may be empty
    bool confirmOverwrite = true;  // save only: ask before replacing an existing file
};

// Modal file dialogs. Each returns the full path chosen, or an empty text when the user cancels.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // Only an existing file can be chosen.
    virtual QString Open(const FileDialogRequest& request) = 0;
    virtual QString Save(const FileDialogRequest& request) = 0;
};
