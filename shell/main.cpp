// Until the main window stands, the program checks the link: it opens the configured comm port,
// pings the board and reads its fault code, and says what it found.
#include "link/rscomm.h"
#include "platform/installfolder.h"
#include "platform/qtmessageboxes.h"
#include "platform/qtserialport.h"
#include "platform/steadyclock.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const InstallFolder folder(QCoreApplication::applicationDirPath());
    SteadyClock clock;
    QtMessageBoxes boxes;
    QtSerialPort port(folder);
    RSComm link(clock, boxes, folder);

    out << "Quorvia: the main window is not built yet; checking the link to the target board.\n";
    out << "Port settings: " << link.CommSettingsFile() << "\n";
    out.flush();
    link.OpenRSComm(port);
    out << "Comm port " << port.PortNumber() << " (" << port.DeviceName() << "), " << port.Settings() << ": "
        << (link.OnlineMode ? "ON-LINE" : "OFF-LINE") << "\n";
    if (link.OnlineMode) {
        const int fault = link.FaultCode();
        out << "Firmware revision: " << link.FirmwareRev() << "\n";
        out << (fault > 0 ? link.FaultDescription(fault) : QStringLiteral("No faults active in the target board."))
            << "\n";
    }
    link.CloseRSComm();
    return link.CommError ? 1 : 0;
}
