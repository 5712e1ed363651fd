#pragma once

#include "monitor/frmtrendingprint.h"
#include "monitor/modgraph.h"
#include "monitor/trendsampler.h"
#include "monitor/trendsamples.h"
#include "platform/dockedchild.h"
#include "platform/framepacer.h"
#include "platform/gridmodel.h"
#include "platform/pollingloop.h"

#include <QList>
#include <QMdiSubWindow>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <array>

class AppContext;
class GridAdapter;
class NumericSetupField;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;
class ScreenSurface;

// "Trending": samples one board variable again and again, lists the samples newest first with
// their elapsed seconds, graphs the newest of them, and saves, opens and prints the list. A child
// of the main window's MDI area, docked right of the program browser. The window object lives for
// the whole run and is loaded again each time it is opened; what it keeps between loads (counter,
// address read, file name, last value) stays.
class frmTrending : public DockedChild {
    Q_OBJECT

public:
    explicit frmTrending(AppContext& context, QWidget* parent = nullptr);
    ~frmTrending() override;

    // Opens the window (loading it when it is not loaded) and activates it.
    void ShowTrending();
    // Shown in the main window (or on its own where there is none).
    bool IsShown() const;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Deactivate() override;
    void Form_Unload() override;
    void Form_Resize() override;

    void OpenTrendData();
    void SaveTendData();
    // The selected cells: tabs between cells, carriage returns between rows.
    QString TrendClipText() const;
    // What the trend print dialog and the trend report read.
    modGraph& Graph() { return graph_; }
    ScreenSurface* picGraph() const { return picGraph_; }
    int GraphSamples() const { return mGraphSamples; }
    frmTrendingPrint::GraphSource GraphSource();
    QString AddressText() const;
    QList<QStringList> TrendCells() const { return samples_.Cells(); }

    // Handlers.
    void cboTargetBoard_Click();
    void cboAddress_KeyPress(int KeyAscii);
    void cboAddress_Click();
    void cboAddress_LostFocus();
    void optOptions_Click(int Index);
    void cboOptions_Click();
    void chkAcquire_Click();
    void cmdClear_Click();
    void cmdReset_Click();
    void cmdGraphData_Click();
    void chkLiveData_Click();
    void tmrTrending_Timer();
    void fgTrend_Scroll();
    void fgTrend_MouseUp(Qt::MouseButton button);
    void fgTrend_LostFocus();
    void picGraph_MouseUp(Qt::MouseButton button);

    // One pass of the window's polling loop.
    PollingLoop::Next RunTrendingPass();

    GridModel& fgTrend() { return grid_; }
    TrendSamples& Samples() { return samples_; }
    TrendSampler& Sampler() { return sampler_; }
    PollingLoop& Loop() { return loop_; }
    QTimer& tmrTrending() { return tmrTrending_; }
    QTableWidget* fgTrendTable() const { return table_; }
    QGroupBox* fraGraphing() const { return fraGraphing_; }
    QGroupBox* fraTrendData() const { return fraTrendData_; }
    QGroupBox* fraOptions() const { return fraOptions_; }
    QComboBox* cboTargetBoard() const { return cboTargetBoard_; }
    QComboBox* cboAddress() const { return cboAddress_; }
    QLabel* lblTargetBoard() const { return lblTargetBoard_; }
    QLabel* lblAddress() const { return lblAddress_; }
    QRadioButton* optOptions(int index) const { return optOptions_.at(index); }
    QComboBox* cboOptions() const { return cboOptions_; }
    QCheckBox* chkAcquire() const { return chkAcquire_; }
    QPushButton* cmdClear() const { return cmdClear_; }
    QPushButton* cmdReset() const { return cmdReset_; }
    QLabel* lblSamples() const { return lblSamples_; }
    QLabel* lblDescription(int index) const { return lblDescription_.at(index); }
    QPushButton* cmdGraphData() const { return cmdGraphData_; }
    QCheckBox* chkLiveData() const { return chkLiveData_; }
    NumericSetupField* txtSamples() const { return txtSamples_; }
    QPushButton* cmdDefault() const { return cmdDefault_; }
    QString TrendFile() const { return mTrendFile; }

    static inline const QString kCaption = QStringLiteral("Trending");
    static inline const QString kSamplesTitle = QStringLiteral("Graphing Samples");
    static inline const QString kOpenTitle = QStringLiteral("Trend Sample Open");
    static inline const QString kSaveTitle = QStringLiteral("Trend Sample Save");
    static constexpr int kMinSamples = 10;
    static constexpr int kMaxSamples = 255;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Unlike the base's, any other window (or none) counts as leaving it.
    void SubWindowActivated(QMdiSubWindow* window);
    void BuildControls();
    void WireControls();
    void ResetControls();
    void SetSampleInterval();
    void AddSample(const QString& value);
    void ShowFrame();
    void GraphTrendData();
    void Redraw();
    void FocusDefault();
    void PopupMenu();
    void SelectTopAddress();
    int GridWidthTwips() const;
    void txtSamples_Entered();
    void txtSamples_Accepted();
    void txtSamples_Refused();
    void txtSamples_EscRestored();
    void updSamples_Change(int value);

    AppContext& ctx_;
    GridModel grid_;
    TrendSamples samples_;
    TrendSampler sampler_;
    modGraph graph_;
    PollingLoop loop_;
    QTimer tmrTrending_;
    GridAdapter* adapter_ = nullptr;
    FramePacer frame_{[this] { ShowFrame(); }};
    bool resizing_ = false;
    bool entering_ = false;

    // Kept for the run.
    int mGraphSamples = kMaxSamples;
    qint64 mOrigSamples = kMaxSamples;
    bool mFormActive = false;
    bool mResized = false;
    bool firstPass_ = false;
    QString mTrendFile;
    bool sFrameDrawn = false;

    QGroupBox* fraGraphing_ = nullptr;
    QGroupBox* fraTrendData_ = nullptr;
    QGroupBox* fraOptions_ = nullptr;
    QWidget* controls_ = nullptr;
    QComboBox* cboTargetBoard_ = nullptr;
    QComboBox* cboAddress_ = nullptr;
    QLabel* lblTargetBoard_ = nullptr;
    QLabel* lblAddress_ = nullptr;
    std::array<QRadioButton*, 2> optOptions_{};
    QComboBox* cboOptions_ = nullptr;
    QCheckBox* chkAcquire_ = nullptr;
    QPushButton* cmdClear_ = nullptr;
    QPushButton* cmdReset_ = nullptr;
    QLabel* lblSamples_ = nullptr;
    std::array<QLabel*, 2> lblDescription_{};  // "Counter:", "Samples:"
    QTableWidget* table_ = nullptr;
    ScreenSurface* picGraph_ = nullptr;
    QPushButton* cmdGraphData_ = nullptr;
    QCheckBox* chkLiveData_ = nullptr;
    NumericSetupField* txtSamples_ = nullptr;
    QPushButton* cmdDefault_ = nullptr;
};
