/*
 * The Qt FileDialogs; its dialogs are modal to the parent widget given at construction or by
 * SetParent, which may be null.
 */
#pragma once

#include "platform/filedialogs.h"

class QWidget;

class QtFileDialogs : public FileDialogs {
public:
    explicit QtFileDialogs(QWidget* parent = nullptr) : parent_(parent) {}
    void SetParent(QWidget* parent) { parent_ = parent; }
    QString Open(const FileDialogRequest& request) override;
    QString Save(const FileDialogRequest& request) override;

private:
    QString Run(const FileDialogRequest& request, bool save);
    QWidget* parent_;
};
