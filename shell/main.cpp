/*
 * Builds and runs the application. The platform services are created on main's stack and handed to
 * AppContext, and its optional pointers are set before Routes and frmMDIMain receive the context.
 * Jobs are registered only after the main window exists. The dialogs get the main window as their
 * parent before MDIForm_Load runs. All these objects live until app.exec() returns.
 */
#include "platform/installfolder.h"
#include "platform/mounteddrives.h"
#include "platform/noregistry.h"
#include "platform/programprinter.h"
#include "platform/qtfiledialogs.h"
#include "platform/qtmessageboxes.h"
#include "platform/qtprintersetup.h"
#include "platform/qtprocessstarter.h"
#include "platform/qtserialport.h"
#include "platform/qttextinput.h"
#include "platform/steadyclock.h"
#include "shell/appcontext.h"
#include "shell/frmmdimain.h"
#include "shell/routes.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvia"));
    const InstallFolder folder(QCoreApplication::applicationDirPath());
    SteadyClock clock;
    QtMessageBoxes boxes;
    QtSerialPort port(folder);
    AppContext context(folder, clock, boxes, port);
    QtTextInput textInput;
    MountedDrives drives;
    QtFileDialogs fileDialogs;
    ProgramPrinter printer;
    QtPrinterSetup printerSetup;
    QtProcessStarter processStarter;
    NoRegistry registry;
    context.textInput = &textInput;
    context.drives = &drives;
    context.fileDialogs = &fileDialogs;
    context.printer = &printer;
    context.printerSetup = &printerSetup;
    context.processStarter = &processStarter;
    context.registry = &registry;
    Routes routes(context);
    frmMDIMain main(context, routes);
    routes.RegisterJobs();
    boxes.SetParent(&main);
    textInput.SetParent(&main);
    fileDialogs.SetParent(&main);
    printerSetup.SetParent(&main);
    main.MDIForm_Load();
    return app.exec();
}
