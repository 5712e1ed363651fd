#include "platform/installfolder.h"
#include "platform/qtmessageboxes.h"
#include "platform/qtserialport.h"
#include "platform/steadyclock.h"
#include "shell/appcontext.h"
#include "shell/commandroutes.h"
#include "shell/frmmdimain.h"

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
    CommandRoutes routes;
    frmMDIMain main(context, routes);
    boxes.SetParent(&main);
    main.MDIForm_Load();
    return app.exec();
}
