/*
 * Ties the simulated board to a test install. It supplies fixed link timeouts, and its start
 * writes the port configuration file and then links the board to a COM file in the support folder.
 */
#include "tests/support/simboard.h"

#include "tests/support/tempinstall.h"
#include "tools/boardsim/boardsim.h"

LinkTimeouts SimBoard::Timeouts()
{
    LinkTimeouts t;
    t.firstReplyMs = 1000;
    t.laterReplyMs = 1000;
    t.handshakeMs = 2000;
    t.plsReadyMs = 1000;
    t.plsReadyRetryMs = 500;
    t.checksumReplyMs = 1000;
    t.programPrepareMs = 10;
    t.programSettleMs = 50;
    return t;
}

bool SimBoard::StartLinked(boardsim::BoardSim& sim, const TempInstall& install, int port, int speed, std::string* error)
{
    if (!sim.Start(error))
        return false;
    // RSPort.cfg holds "port,speed" followed by CRLF, so port 3 at 19200 baud gives "3,19200\r\n".
    install.Write(QStringLiteral("support/RSPort.cfg"), QStringLiteral("%1,%2\r\n").arg(port).arg(speed).toLatin1());
    // The link file is named after the port number, such as support/COM3 for port 3; when the
    // board fails to start, neither file step runs.
    return sim.MakeLink(install.PathOf(QStringLiteral("support/COM%1").arg(port)).toStdString(), error);
}
