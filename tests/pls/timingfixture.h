#pragma once

#include "link/frmwaitdisplay.h"
#include "link/pollsuspension.h"
#include "pls/plsjobs.h"
#include "pls/timingmodel.h"
#include "shell/appcontext.h"
#include "shell/mainwindowhooks.h"
#include "tests/support/plsfixture.h"
#include "tests/support/plssimfixture.h"
#include "tests/support/simboard.h"

#include <array>
#include <memory>

// The browser's selection, the only part of the main window the timing window reads.
class BrowserHooks : public MainWindowHooks {
public:
    QString folder;
    QString file;
    QAction* Action(const QString&) const override { return nullptr; }
    QMenu* Menu(const QString&) const override { return nullptr; }
    QAction* ToolButton(int) const override { return nullptr; }
    QMdiArea* MdiArea() const override { return nullptr; }
    void ShowStatusTableItems(bool) override {}
    void UpdateRecentFile() override {}
    QString BrowserFolder() const override { return folder; }
    QString BrowserSelectedFileName() const override { return file; }
};

// The background poll as board work holds it off.
class CountingPoll : public PollControl {
public:
    void SuspendPoll() override { ++held; }
    void ResumePoll() override { --held; }
    bool PollSuspended() const override { return held > 0; }
    int held = 0;
};

// The timing window's logic in an application context whose link, jobs and progress window are
// real, on a given port; it counts the PLS uploads and clear-alls the progress window ran.
class TimingRig {
public:
    TimingRig(const TempInstall& install, Clock& clock, MessageBoxes& boxes, SerialPort& port, LinkTimeouts timeouts = {})
        : install_(install), ctx(install.Folder(), clock, boxes, port, timeouts)
    {
        ctx.mainWindow = &browser;
        ctx.poll = &poll;
        ctx.waitDisplay = &wait;
        jobs = std::make_shared<PLSJobs>(PLSJobState{ctx.gRSComm, ctx.boxes, ctx.gPLS, ctx.gPLSSaved, ctx.gTargetboardIndex,
                                                     ctx.gCurrentKpfFile, ctx.plsJobComplete,
                                                     [this] { return model.Visible(); }});
        wait.RegisterJob(frmWaitDisplay::PLSUpload, {[this](frmWaitDisplay& w) {
                                                         ++uploads;
                                                         jobs->UploadPLSConfiguration(w);
                                                     },
                                                     {}, {}});
        wait.RegisterJob(frmWaitDisplay::PLSClearAll, {[this](frmWaitDisplay& w) {
                                                           ++clearAlls;
                                                           jobs->ClearPLSChannels(w);
                                                       },
                                                       {}, {}});
        model.SetVisible(true);
        model.SetGridMetrics(21 * 260, 260);  // 20 rows
    }

    // The browser selects a program for the board character; then the window is activated.
    void Open(char board)
    {
        install_.Write(QStringLiteral("prog/Cam.kpf"), QByteArray(1, board) + ",Cam\r\n");
        browser.folder = install_.PathOf(QStringLiteral("prog"));
        browser.file = QStringLiteral("Cam.kpf");
        model.Form_Activate();
    }

    // Steps until the pass of the loop is over (an off-line pass, or a round of reads).
    void RunPass()
    {
        for (int i = 0; i < 10; ++i) {
            const TimingModel::StepResult result = model.RunPLSMonitorStep();
            if (result != TimingModel::StepResult::Read || model.BetweenPasses())
                return;
        }
        ADD_FAILURE() << "the pass did not end";
    }

    // What the user can use, group by group.
    struct Groups {
        bool boardChoice;
        bool config;
        bool offset;
        bool reset;
        bool editing;
        bool operator==(const Groups&) const = default;
    };
    Groups Observe() const
    {
        const TimingControls& c = model.Controls();
        const int frame = model.Family4096() ? 0 : 5;
        return {c.boardChoiceEnabled, c.fraTmg[static_cast<std::size_t>(frame)].enabled,
                c.fraTmg[3].enabled && c.txtTmg[0].enabled && c.cmdSetOffset, c.cmdResetPLSConfig,
                c.fraTmg[2].enabled && c.fraTmg[4].enabled && c.fraTmg[8].enabled && c.gridEnabled && c.cmdRecallChan};
    }

    QString Cfg(int i) const { return model.Controls().txtPLS_CFG[static_cast<std::size_t>(i)].text; }
    QString Tmg(int i) const { return model.Controls().txtTmg[static_cast<std::size_t>(i)].text; }
    QString Panel(int k) const { return model.Controls().sbrMachineTiming[static_cast<std::size_t>(k)]; }

    // Types a configuration or channel box and leaves it, as the user does.
    bool TypeCfg(int i, const QString& text)
    {
        model.txtPLS_CFG_GotFocus(i);
        model.SetCfgText(i, text);
        return model.FocusTo({TimingModel::Focus::Kind::Default});
    }
    bool TypeTmg(int i, const QString& text)
    {
        model.txtTmg_GotFocus(i);
        model.SetTmgText(i, text);
        return model.FocusTo({TimingModel::Focus::Kind::Default});
    }

    const TempInstall& install_;
    BrowserHooks browser;
    CountingPoll poll;
    AppContext ctx;
    frmWaitDisplay wait{&poll};
    TimingModel model{ctx};
    std::shared_ptr<PLSJobs> jobs;
    int uploads = 0;
    int clearAlls = 0;
};

// The window's logic with the scripted port and the simulated board's model at the far end.
class TimingTest : public PlsTest {
protected:
    TimingTest() { rig.model.Form_Load(); }

    void GoOnline()
    {
        rig.ctx.gRSComm.OpenRSComm(port);
        ASSERT_TRUE(rig.ctx.gRSComm.OnlineMode);
        port.ClearWritten();
        board.received = 0;
    }

    // The board's configuration as the configuration download left it (24 values).
    void BoardConfig(const std::array<int, 24>& sent)
    {
        for (int block = 0; block < 4; ++block) {
            std::array<std::uint8_t, 6> values{};
            for (int i = 0; i < 6; ++i)
                values[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(sent[static_cast<std::size_t>(block * 6 + i)]);
            Pls().SetConfigBlock(block, values);
        }
    }

    // A 4096-family board with `channels` channels at scale 360, stopped.
    void Board4096(int channels, int program = 0)
    {
        Pls().SetFamily(boardsim::PlsFamily::k4096);
        std::array<int, 24> config{};
        config[0] = program;
        config[18] = channels;
        BoardConfig(config);
    }

    // On-line with the set-up and a first round done, the machine stopped.
    void OnlineStopped(char boardChar = 'E')
    {
        rig.Open(boardChar);
        rig.RunPass();
        GoOnline();
        rig.RunPass();
    }

    TimingRig rig{install, clock, boxes, port};
};

// The window's logic through the real serial port against the simulated board on a pty.
class TimingSimTest : public PlsBoardSimTest {
protected:
    void SetUp() override
    {
        SimLinkTest::SetUp();
        rig = std::make_unique<TimingRig>(install, clock, boxes, port, SimBoard::Timeouts());
        rig->ctx.gRSComm.OpenRSComm(port);
        ASSERT_TRUE(rig->ctx.gRSComm.OnlineMode);
        sim.ClearLog();
    }

    std::unique_ptr<TimingRig> rig;
};
