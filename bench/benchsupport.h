#pragma once

#include "platform/messageboxes.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cstdio>

// A bench expects no box: each one is reported on stderr, counted and answered OK where OK is the
// only button, else Cancel, so that a run never blocks.
class ReportedBoxes : public MessageBoxes {
public:
    BoxAnswer Show(const QString& title, const QString& text, BoxIcon, BoxButtons buttons, BoxDefault) override
    {
        ++shown;
        last = title + QStringLiteral(": ") + text;
        std::fprintf(stderr, "box: %s\n", qPrintable(last));
        return buttons == BoxButtons::Ok ? BoxAnswer::Ok : BoxAnswer::Cancel;
    }
    int shown = 0;
    QString last;
};

// A file of the bench's install folder, its folder made when missing.
inline void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(bytes);
}
