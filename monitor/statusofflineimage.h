#pragma once

#include "monitor/statusvalue.h"

#include <QString>
#include <QStringList>

class MessageBoxes;

// The program's board data image as the status table shows it off-line: read into memory once
// when the "View Offline Data" switch is turned on, then decoded per address with no file access.
class StatusOfflineImage {
public:
    static constexpr int kEntries = 8193;  // byte addresses 0 to 8192

    // What the switch does after the boxes have been shown.
    enum class Switched {
        On,       // the image is loaded and shown
        NoImage,  // no file, or an empty one: the switch goes off and is disabled
        Failed,   // unreadable or too long: the switch is disabled and goes off
    };

    // Loads `ldtFile` of a program for board `programBoard`, with its boxes.
    Switched SwitchOn(const QString& ldtFile, int programBoard, MessageBoxes& boxes);
    void SwitchOff() { mOfflineView = false; }
    bool Viewing() const { return mOfflineView; }

    // The four value columns of an address, from the image.
    StatusValue::Columns Columns(const QString& address) const;

    // The image's hexadecimal pairs placed from the board's first data address; false (and the
    // image unchanged) when they do not fit.
    bool Load(const QStringList& pairs, int programBoard);
    int Byte(qint64 address) const;

    // The run-time error of an image longer than the table.
    static constexpr int kTooLongError = 9;

private:
    QStringList mOfflineData = QStringList(kEntries, QString());
    bool mOfflineView = false;
};
