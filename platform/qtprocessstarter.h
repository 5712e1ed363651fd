/*
 * The QProcess-backed ProcessStarter; it keeps no state of its own.
 */
#pragma once

#include "platform/processstarter.h"

class QtProcessStarter : public ProcessStarter {
public:
    bool Start(const QString& program, const QStringList& arguments) override;
};
