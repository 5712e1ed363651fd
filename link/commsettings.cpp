#include "link/commsettings.h"

#include "link/rscomm.h"
#include "platform/errorbox.h"
#include "platform/fieldreader.h"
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
    return static_cast<int>(qBound<double>(kMinPort, NumericText::LeadingNumber(text), kMaxPort));
}

FileResult CommSettings::ReadSettingsFile(const QString& path, Values* values, bool* empty)
{
    QByteArray bytes;
    const FileResult read = TextFile::ReadBytes(path, &bytes);
    if (!read.ok)
        return read;
    if (empty)
        *empty = bytes.isEmpty();
    FieldReader fields(QString::fromLatin1(bytes));
    values->port = PortFromText(fields.Next());
    values->speed = NumericText::LeadingNumber(fields.Next()) == kFastSpeed ? kFastSpeed : kSlowSpeed;
    return read;
}

CommSettings::Values CommSettings::CurrentSettings()
{
    Values values;
    const QString path = link_.CommSettingsFile();
    if (!QFileInfo::exists(path))
        return values;
    const FileResult read = ReadSettingsFile(path, &values);
    if (!read.ok)
        ErrorBox::Show(boxes_, kReadTitle, read.errorNumber, read.description, BoxIcon::Information, BoxButtons::Ok);
    return values;
}

QString CommSettings::SettingsLine(const Values& values)
{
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
    QDir().mkpath(QFileInfo(settingsFile).absolutePath());
    // All files or none, so that the tools never name another port than the link.
    QList<FileContent> files{{settingsFile, TextFile::LinesBytes({SettingsLine(values)})}};
    for (const QString& name : ToolFolders()) {
        const QString toolFolder = folder_.Path(name);
        if (QFileInfo(toolFolder).isDir())
            files.push_back({InstallFolder::Resolve(toolFolder, ToolSettingsFileName()),
                             TextFile::LinesBytes({ToolSettingsLine(values.port)})});
    }
    const FileResult result = FileSet::ReplaceAll(files);
    if (!result.ok)
        ErrorBox::Show(boxes_, kSaveTitle, result.errorNumber, TextFile::Described(result), BoxIcon::Information,
                       BoxButtons::Ok);
    return result.ok;
}

bool CommSettings::Save(const Values& values, bool wasOnline)
{
    link_.CloseRSComm();
    Values kept;
    kept.port = qBound(kMinPort, values.port, kMaxPort);
    kept.speed = values.speed == kFastSpeed ? kFastSpeed : kSlowSpeed;
    if (!WriteFiles(kept))
        return false;
    if (!wasOnline)
        return true;
    link_.OpenRSComm(port_);
    if (link_.OnlineMode)
        return true;
    link_.OnlineMode = false;
    return false;
}
