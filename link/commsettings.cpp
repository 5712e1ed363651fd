/*
 * Reads and saves the comm port settings. Before the settings file is read, CurrentSettings
 * finishes or undoes any save that was cut short, so it never reads a half-saved set. Save closes
 * the link, writes the settings file and every existing tool settings file as one set through
 * FileSet::ReplaceAll, and reopens the link only when it was on-line. SetFiles fixes which files
 * belong to that set, with the settings file first, and both the save and the repair use it.
 */
#include "link/commsettings.h"

#include "link/rscomm.h"
#include "platform/errorbox.h"
#include "platform/fieldreader.h"
#include "platform/filerepair.h"
#include "platform/filescope.h"
#include "platform/fileset.h"
#include "platform/installfolder.h"
#include "platform/messageboxes.h"
#include "platform/numerictext.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kReadTitle = QStringLiteral("SetupComm CurrentSettings");
const QString kSaveTitle = QStringLiteral("SetupComm");

}  // namespace

const QStringList& CommSettings::ToolFolders()
{
    static const QStringList folders{QStringLiteral("KAPA"), QStringLiteral("LUMO"), QStringLiteral("ZEFI")};
    return folders;
}

const QString& CommSettings::ToolSettingsFileName()
{
    static const QString name = QStringLiteral("TAVLIN.SFG");
    return name;
}

CommSettings::CommSettings(RSComm& link, SerialPort& port, MessageBoxes& boxes, const InstallFolder& folder)
    : link_(link), port_(port), boxes_(boxes), folder_(folder)
{
}

int CommSettings::PortFromText(const QString& text)
{
    // The leading number is bounded while still a double, so a huge value cannot overflow the cast
    // to int. For example, a text starting "250" gives 99.
    return static_cast<int>(qBound<double>(kMinPort, NumericText::LeadingNumber(text), kMaxPort));
}

FileResult CommSettings::ReadSettingsFile(const QString& path, Values* values, bool* empty)
{
    QByteArray bytes;
    const FileResult read = TextFile::ReadBytes(path, &bytes);
    // On a failed read `values` and `empty` are left untouched.
    if (!read.ok)
        return read;
    if (empty)
        *empty = bytes.isEmpty();
    FieldReader fields(QString::fromLatin1(bytes));
    values->port = PortFromText(fields.Next());
    // Only exactly 19200 is kept; 38400 or a missing field gives 9600.
    values->speed = NumericText::LeadingNumber(fields.Next()) == kFastSpeed ? kFastSpeed : kSlowSpeed;
    return read;
}

CommSettings::Values CommSettings::CurrentSettings()
{
    Values values;
    const QString path = link_.CommSettingsFile();
    // The repair runs first because it may put back or complete the very file read below.
    for (const QString& text : RepairInterrupted(path, folder_))
        boxes_.Show(kReadTitle, text, BoxIcon::Information, BoxButtons::Ok);
    // A missing file is not an error: the defaults, port 1 and 9600, come back without a box.
    if (!QFileInfo::exists(path))
        return values;
    const FileResult read = ReadSettingsFile(path, &values);
    if (!read.ok)
        ErrorBox::Show(boxes_, kReadTitle, read.errorNumber, read.description, BoxIcon::Information, BoxButtons::Ok);
    return values;
}

QString CommSettings::SettingsLine(const Values& values)
{
    // Port 3 at 19200 gives "3, 19200 ", trailing blank included.
    return QStringLiteral("%1, %2 ").arg(values.port).arg(values.speed);
}

QString CommSettings::ToolSettingsLine(int port)
{
    // The tools count ports from 0.
    return QString::number(port - 1);
}

bool CommSettings::WriteFiles(const Values& values)
{
    const QString settingsFile = link_.CommSettingsFile();
    // The settings file's folder is created so that the replacement can place the file there.
    QDir().mkpath(QFileInfo(settingsFile).absolutePath());
    // All files or none, so that the tools never name another port than the link.
    QList<FileContent> files{{settingsFile, TextFile::LinesBytes({SettingsLine(values)})}};
    // mid(1) skips the settings file itself, which SetFiles lists first and which is already in
    // `files`.
    for (const QString& toolFile : SetFiles(settingsFile, folder_).mid(1)) {
        // A tool folder that does not exist is skipped, not created, so its tool settings file is
        // not written.
        if (QFileInfo(QFileInfo(toolFile).absolutePath()).isDir())
            files.push_back({toolFile, TextFile::LinesBytes({ToolSettingsLine(values.port)})});
    }
    const FileResult result = FileSet::ReplaceAll(files);
    if (!result.ok)
        ErrorBox::Show(boxes_, kSaveTitle, result.errorNumber, TextFile::Described(result), BoxIcon::Information,
                       BoxButtons::Ok);
    return result.ok;
}

QStringList CommSettings::SetFiles(const QString& settingsFile, const InstallFolder& folder)
{
    QStringList files{settingsFile};
    // One tool settings file per tool folder, in ToolFolders order, whether it exists or not.
    for (const QString& name : ToolFolders())
        files << InstallFolder::Resolve(folder.Path(name), ToolSettingsFileName());
    return files;
}

QStringList CommSettings::RepairInterrupted(const QString& settingsFile, const InstallFolder& folder)
{
    const FileScope scope = FileScope::Files(SetFiles(settingsFile, folder));
    const QString step = QStringLiteral("The saving of the comm port settings was cut short. ");
    QStringList texts;
    // The interrupted saves are looked up under the set that the scope assigns to the settings
    // file's name.
    const QString set = scope.SetOf(QFileInfo(settingsFile).fileName());
    for (const SetRepair& repair : FileRepair::RepairInterrupted(scope, set)) {
        // Finished or undone, the link and the tools name one port again: nothing to tell.
        if (repair.outcome == SetRepair::Outcome::Failed)
            texts << step
                         + QStringLiteral("It could be neither finished nor undone: %1 (Error Number = %2). %3\r\n\r\n"
                                          "It is tried again the next time the settings are read.")
                               .arg(repair.failure.description, QString::number(repair.failure.errorNumber),
                                    repair.failure.mixed);
        else if (repair.outcome == SetRepair::Outcome::Unusable)
            texts << step
                         + QStringLiteral("Its journal %1 cannot be used: %2. No file has been changed; the hidden "
                                          "files stay: %3.")
                               .arg(QDir::toNativeSeparators(repair.journal), FileRepair::Why(repair),
                                    repair.hidden.join(QStringLiteral(", ")));
    }
    return texts;
}

bool CommSettings::Save(const Values& values, bool wasOnline)
{
    // The link is closed before anything is written, so a failed write leaves it closed.
    link_.CloseRSComm();
    Values kept;
    // The values are bounded again here, so port 0 is saved as 1 and 120 as 99.
    kept.port = qBound(kMinPort, values.port, kMaxPort);
    kept.speed = values.speed == kFastSpeed ? kFastSpeed : kSlowSpeed;
    if (!WriteFiles(kept))
        return false;
    if (!wasOnline)
        return true;
    link_.OpenRSComm(port_);
    // The result of reopening is read from OnlineMode; when it stays off-line, Save returns false
    // and the window should not close.
    if (link_.OnlineMode)
        return true;
    link_.OnlineMode = false;
    return false;
}
