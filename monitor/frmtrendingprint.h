#pragma once

#include <QDialog>
#include <QList>

#include <functional>

class AppContext;
class DrawingSurface;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class modGraph;

// "Print -Trending": prints the trending window's table, its graph, or both, on the program's
// printer, whose set-up it also offers. The table prints in the progress window; the graph is
// drawn on a landscape page of its own, after which the window's graph area is framed again.
class frmTrendingPrint : public QDialog {
    Q_OBJECT

public:
    // The graph's values for a graph of `samples` samples back, read from the trending window's
    // grid when the graph is printed.
    using GraphSource = std::function<QList<qint32>(int samples)>;

    frmTrendingPrint(AppContext& context, modGraph& graph, QWidget* parent = nullptr);

    void InitialilizePrint(GraphSource DataObject, DrawingSurface* GraphObject, int Samples);

    QGroupBox* fraPrintWhat() const { return fraPrintWhat_; }
    QCheckBox* chkTrendData() const { return chkTrendData_; }
    QCheckBox* chkGraph() const { return chkGraph_; }
    QLabel* lblDescription() const { return lblDescription_; }
    QLabel* lblPrinter() const { return lblPrinter_; }
    QPushButton* cmdOk() const { return cmdOk_; }
    QPushButton* cmdCancel() const { return cmdCancel_; }
    QPushButton* cmdSetup() const { return cmdSetup_; }

    void cmdOk_Click();
    void cmdCancel_Click();
    void cmdSetup_Click();

private:
    void Form_Load();
    void PrintGraph();
    void ShowPrinterName();

    AppContext& ctx_;
    modGraph& graph_;
    GraphSource mGrid;
    DrawingSurface* mGraph = nullptr;
    int mSamples = 0;

    QGroupBox* fraPrintWhat_ = nullptr;
    QCheckBox* chkTrendData_ = nullptr;
    QCheckBox* chkGraph_ = nullptr;
    QLabel* lblDescription_ = nullptr;
    QLabel* lblPrinter_ = nullptr;
    QPushButton* cmdOk_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
    QPushButton* cmdSetup_ = nullptr;
};
