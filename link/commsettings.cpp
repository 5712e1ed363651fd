#include "link/commsettings.h"

#include "link/rscomm.h"
#include "platform/errorbox.h"
#include "platform/fieldreader.h"
#include "platform/installfolder.h"
#include "platform/messageboxes.h"
#include "platform/numerictext.h"
#include "platform/textfile.h"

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
    // The link reads the port the same way, so the window shows the port the link opens.
    return static_cast<int>(qBound<double>(kMinPort, NumericText::LeadingNumber(text), kMaxPort));
}

CommSettings::Values CommSettings::CurrentSettings()
{
    Values values;
    const QString path = link_.CommSettingsFile();
    const QFileInfo info(path);
    if (!info.exists() || info.size() == 0)
        return values;
    QByteArray head;
    const FileResult read = TextFile::ReadHead(path, kMaxSettingsHead, &head);
    if (!read.ok) {
        ErrorBox::Show(boxes_, kReadTitle, read.errorNumber, read.description, BoxIcon::Information, BoxButtons::Ok);
        return values;
    }
    FieldReader fields(QString::fromLatin1(head));
    values.port = PortFromText(fields.Next());
    values.speed = NumericText::LeadingNumber(fields.Next()) == kFastSpeed ? kFastSpeed : kSlowSpeed;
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
    FileResult result = TextFile::WriteLines(settingsFile, {SettingsLine(values)});
    for (const QString& name : ToolFolders()) {
        if (!result.ok)
            break;
        const QString toolFolder = folder_.Path(name);
        if (!QFileInfo(toolFolder).isDir())
            continue;
        result = TextFile::WriteLines(InstallFolder::Resolve(toolFolder, ToolSettingsFileName()),
                                      {ToolSettingsLine(values.port)});
    }
    if (!result.ok)
        ErrorBox::Show(boxes_, kSaveTitle, result.errorNumber, result.description, BoxIcon::Information, BoxButtons::Ok);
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
