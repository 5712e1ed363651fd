#pragma once

#include "platform/qtserialport.h"
#include "platform/steadyclock.h"
#include "shell/appcontext.h"
#include "tests/support/shellfixture.h"
#include "tests/support/simboard.h"
#include "tools/boardsim/boardsim.h"
#include "tools/boardsim/protocolbytes.h"

#include <QLabel>

#include <algorithm>
#include <cstdint>
#include <vector>

// The main window and its background poll on the real serial port class, against the simulated
// board linked as comm port 1, with a fault text and a PLC and a PLS program on disk.
class PollTest : public ::testing::Test {
public:
    using Bytes = std::vector<std::uint8_t>;

protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(SimBoard::StartLinked(sim, install, 1, 19200, &error)) << error;
        install.Write(QStringLiteral("support/FaultErrCodes.txt"), "03,Low Air Pressure\r\n");
        install.Write(QStringLiteral("p/plc.kpf"), "D\r\n");
        install.Write(QStringLiteral("p/pls.kpf"), "E\r\n");
        routes.browserFolder = install.PathOf(QStringLiteral("p"));
        routes.browserFile = QStringLiteral("plc.kpf");
    }

    void Tick() { main.Poll().tmrBackgroungUpdate_Timer(); }
    QString Status() const { return main.Panel(1)->text(); }

    void GoOnline()
    {
        main.mnuViewOnline_Click();
        ASSERT_TRUE(context.gRSComm.OnlineMode);
        Tick();  // the tick that sees the change
        sim.ClearLog();
    }

    static bool Contains(const Bytes& bytes, const Bytes& run)
    {
        return std::search(bytes.begin(), bytes.end(), run.begin(), run.end()) != bytes.end();
    }
    bool ReadFaultCode() const { return Contains(sim.HostBytes(), {0x1F, 0xF0}); }
    bool ReadPLSOffset() const { return Contains(sim.HostBytes(), {boardsim::kPlsReadOffset}); }

    boardsim::BoardSim sim;
    TempInstall install;
    SteadyClock clock;
    ScriptedBoxes boxes;
    QtSerialPort port{install.Folder()};
    RecordingRoutes routes;
    AppContext context{install.Folder(), clock, boxes, port, SimBoard::Timeouts()};
    frmMDIMain main{context, routes};
};
