#pragma once

#include "platform/textfile.h"

#include <QString>
#include <QStringList>

class InstallFolder;
class MessageBoxes;
class RSComm;
class SerialPort;

// The port settings the user chooses in the comm-port window: read from the port settings file,
// checked, and saved into it and into the tool settings file of each tool folder, reconnecting
// the link when it was on-line.
class CommSettings {
public:
    static constexpr int kMinPort = 1;
    static constexpr int kMaxPort = 99;
    static constexpr int kSlowSpeed = 9600;
    static constexpr int kFastSpeed = 19200;
    // The programming tools' folders under the install folder: first controller family, second
    // controller family, PLS family. Each gets the tool settings file when it exists.
    static const QStringList& ToolFolders();
    static const QString& ToolSettingsFileName();  // "TAVLIN.SFG"

    struct Values {
        int port = kMinPort;
        int speed = kSlowSpeed;
    };

    CommSettings(RSComm& link, SerialPort& port, MessageBoxes& boxes, const InstallFolder& folder);

    // Port 1 and 9600 unless the settings file holds others; the port kept within 1..99 and any
    // speed but 19200 taken as 9600. A file that cannot be read is reported ("SetupComm
    // CurrentSettings") and the defaults are used.
    Values CurrentSettings();

    // The port a text names: its whole number, kept within 1..99.
    static int PortFromText(const QString& text);

    // The one reader of the port settings file, for the link and this window alike, so that both
    // take the same port: the first two comma-separated fields of the whole file, the port kept
    // within 1..99 and any speed but 19200 taken as 9600. An empty file gives port 1 and 9600 and
    // sets `empty`. A file that cannot be read leaves `values` as they were.
    static FileResult ReadSettingsFile(const QString& path, Values* values, bool* empty = nullptr);

    // Closes the link, replaces the settings file and the tool settings files (all or none) and,
    // when the link was on-line, opens it again. True when the window may close: everything was
    // written and the link is back as it was. A failed write is reported ("SetupComm") and leaves
    // the link closed and every file as it was.
    bool Save(const Values& values, bool wasOnline);

    // The line of each file.
    static QString SettingsLine(const Values& values);
    static QString ToolSettingsLine(int port);

    // The settings file and the tool settings file of every tool folder, existing or not: the set
    // a save replaces, all or none.
    static QStringList SetFiles(const QString& settingsFile, const InstallFolder& folder);
    // Finishes, or undoes, a save of these files that was cut short (a kill, a power loss), before
    // they are read; what could not be done, one text a box.
    static QStringList RepairInterrupted(const QString& settingsFile, const InstallFolder& folder);

private:
    bool WriteFiles(const Values& values);

    RSComm& link_;
    SerialPort& port_;
    MessageBoxes& boxes_;
    const InstallFolder& folder_;
};
