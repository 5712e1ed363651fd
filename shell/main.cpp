#include "platform/installfolder.h"
#include "platform/qtmessageboxes.h"
#include "platform/qtserialport.h"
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
    Routes routes(context);
    frmMDIMain main(context, routes);
    routes.RegisterJobs();
    boxes.SetParent(&main);
    main.MDIForm_Load();
    return app.exec();
}
