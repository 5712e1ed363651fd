/*
 * A dialog that prints the trending table, its graph, or both, on the printer held in the
 * application context. The caller hands over the graph's data source, the screen surface and the
 * sample count through InitialilizePrint before OK is pressed. OK starts the table print in the
 * wait display first, then draws the graph through the shared modGraph on a landscape printer
 * page. After that, it frames the screen surface again. Setup runs the printer set-up on the same
 * printer and then refreshes the shown device name.
 */
#include "monitor/frmtrendingprint.h"

#include "link/frmwaitdisplay.h"
#include "monitor/modgraph.h"
#include "monitor/printersurface.h"
#include "platform/printersetup.h"
#include "platform/programprinter.h"
#include "shell/appcontext.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Trend Data starts checked and Graph unchecked; Form_Load runs last, so the printer label already
// shows the context's printer when the dialog first appears.
frmTrendingPrint::frmTrendingPrint(AppContext& context, modGraph& graph, QWidget* parent)
    : QDialog(parent), ctx_(context), graph_(graph)
{
    setObjectName(QStringLiteral("frmTrendingPrint"));
    setWindowTitle(QStringLiteral("Print -Trending"));

    fraPrintWhat_ = new QGroupBox(QStringLiteral("Print What"), this);
    chkTrendData_ = new QCheckBox(QStringLiteral("Trend Data"), fraPrintWhat_);
    chkTrendData_->setChecked(true);
    chkGraph_ = new QCheckBox(QStringLiteral("Graph"), fraPrintWhat_);
    auto* what = new QVBoxLayout(fraPrintWhat_);
    what->addWidget(chkTrendData_);
    what->addWidget(chkGraph_);

    lblDescription_ = new QLabel(QStringLiteral("Printer:"), this);
    lblPrinter_ = new QLabel(QStringLiteral("System Printer"), this);
    auto* printerRow = new QHBoxLayout;
    printerRow->addWidget(lblDescription_);
    printerRow->addWidget(lblPrinter_, 1);

    cmdOk_ = new QPushButton(QStringLiteral("&OK"), this);
    cmdOk_->setDefault(true);
    cmdCancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdSetup_ = new QPushButton(QStringLiteral("&Setup..."), this);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdOk_);
    buttons->addWidget(cmdCancel_);
    buttons->addWidget(cmdSetup_);
    buttons->addStretch();

    auto* layout = new QGridLayout(this);
    layout->addWidget(fraPrintWhat_, 0, 0);
    layout->addLayout(buttons, 0, 1, 2, 1);
    layout->addLayout(printerRow, 1, 0);

    connect(cmdOk_, &QPushButton::clicked, this, &frmTrendingPrint::cmdOk_Click);
    connect(cmdCancel_, &QPushButton::clicked, this, &frmTrendingPrint::cmdCancel_Click);
    connect(cmdSetup_, &QPushButton::clicked, this, &frmTrendingPrint::cmdSetup_Click);
    Form_Load();
}

// Only stores the source, which is called at print time. Before this call, a graph prints with an
// empty value list, so PlotGraphData clears the page and stops, and the screen is not framed
// again.
void frmTrendingPrint::InitialilizePrint(GraphSource DataObject, DrawingSurface* GraphObject, int Samples)
{
    mGrid = std::move(DataObject);
    mGraph = GraphObject;
    mSamples = Samples;
}

void frmTrendingPrint::Form_Load()
{
    ShowPrinterName();
}

void frmTrendingPrint::ShowPrinterName()
{
    // With no printer in the context, the label keeps its built-in "System Printer" text.
    if (ctx_.printer)
        lblPrinter_->setText(ctx_.printer->DeviceName());
}

void frmTrendingPrint::cmdOk_Click()
{
    // The table print needs a wait display. It starts before the graph, so with both boxes checked
    // the table comes first.
    if (chkTrendData_->isChecked() && ctx_.waitDisplay)
        ctx_.waitDisplay->ShowWaitDisplay(frmWaitDisplay::PrintTrendData);
    if (chkGraph_->isChecked())
        PrintGraph();
    accept();
}

void frmTrendingPrint::PrintGraph()
{
    // DrawGraphFrame points modGraph at the page, so the plot lands there; Forget then drops it.
    // If mGraph is null, PlotGraphData draws nothing until a frame is drawn again. If it is set,
    // the screen is framed even when there is no printer.
    if (ctx_.printer) {
        ctx_.printer->SetOrientation(QPageLayout::Landscape);
        PrinterSurface::PrintDocument(ctx_.printer->NewDocument(), ctx_.boxes, QStringLiteral("Print"),
                                      [this](PrinterSurface& page) {
                                          graph_.DrawGraphFrame(page);
                                          graph_.PlotGraphData(mGrid ? mGrid(mSamples) : QList<qint32>{}, modGraph::kBlack);
                                          graph_.Forget(page);
                                      });
    }
    // Later plots go to the screen again; its labels and trace wait for the next plot.
    if (mGraph)
        graph_.DrawGraphFrame(*mGraph);
}

void frmTrendingPrint::cmdCancel_Click()
{
    reject();
}

void frmTrendingPrint::cmdSetup_Click()
{
    // Set-up needs both a printer and a set-up service; otherwise the button does nothing.
    if (!ctx_.printer || !ctx_.printerSetup)
        return;
    ctx_.printerSetup->Show(*ctx_.printer);
    ShowPrinterName();
    // Handles pending events, such as repainting the label just changed, before the handler
    // returns.
    QCoreApplication::processEvents();
}
