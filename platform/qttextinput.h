/*
 * Qt's input dialog as the TextInput, modal to the parent widget given at construction or by
 * SetParent.
 */
#pragma once

#include "platform/textinput.h"

class QWidget;

class QtTextInput : public TextInput {
public:
    explicit QtTextInput(QWidget* parent = nullptr) : parent_(parent) {}
    void SetParent(QWidget* parent) { parent_ = parent; }
    std::optional<QString> Ask(const QString& title, const QString& prompt, const QString& defaultText) override;

private:
    QWidget* parent_;
};
