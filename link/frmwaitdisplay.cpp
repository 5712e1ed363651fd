/*
 * Runs a registered job inside a modal progress window, with the window's look chosen per mode
 * from a fixed table. ShowWaitDisplay stores the mode, Form_Load resets the cancel flag, the
 * progress and every control to the constructor's state, then applies the table row for the mode
 * and the job's label and centring callbacks, and exec shows the window. Form_Activate, reached
 * through the Activate override, holds a PollSuspension for as long as the job's run callback
 * takes, so the poll resumes on any return. The job reads mCancel, set by the Cancel button, and
 * drives the controls itself.
 */
#include "link/frmwaitdisplay.h"

#include "link/pollsuspension.h"
#include "link/utilities.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kStandby = QStringLiteral("Please Standby ...");

// One mode's look: a fixed label, then whether Cancel, the progress bar and the setpoint label are
// shown.
struct ModeLook {
    int mode;
    const char* label;  // nullptr: the job gives it
    bool cancel;
    bool bar;
    bool setpoint;
};

// A mode with no row, 0 included, keeps the design state: standby text, bar and Cancel shown,
// setpoint label hidden, and the window centred.
constexpr ModeLook kLooks[] = {
    {frmWaitDisplay::LoadStatusTable, "Reading Variables, Please Standby ...", true, true, false},
    {frmWaitDisplay::RefreshNames, nullptr, true, true, false},
    {frmWaitDisplay::PrintStatusTable, "Printing Status Table, Please Standby ...", false, false, false},
    {frmWaitDisplay::TransferData, nullptr, true, true, false},
    {frmWaitDisplay::PrintTrendData, "Printing Trend Data, Please Standby ...", false, false, false},
    {frmWaitDisplay::PLSUpload, "Uploading PLS Configuration, Please Standby ...", false, true, true},
    {frmWaitDisplay::PLSDownload, "Downloading PLS Configuration, Please Standby ...", false, true, true},
    {frmWaitDisplay::PLSClearAll, "Clearing PLS Channel Setpoints, Please Standby ...", false, true, false},
};

}  // namespace

frmWaitDisplay::frmWaitDisplay(PollControl* poll, QWidget* parent)
    : RunOnceDialog(parent), poll_(poll)
{
    fraWaitDisplay = new QFrame(this);
    fraWaitDisplay->setFrameShape(QFrame::StyledPanel);
    lblWaitDisplay = new QLabel(kStandby, fraWaitDisplay);
    lblWaitDisplay->setAlignment(Qt::AlignCenter);
    pbrWaitDisplay = new QProgressBar(fraWaitDisplay);
    pbrWaitDisplay->setTextVisible(false);
    lblSetpointRecall = new QLabel(fraWaitDisplay);
    lblSetpointRecall->setAlignment(Qt::AlignCenter);
    lblSetpointRecall->hide();
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), fraWaitDisplay);
    cmdCancel->setAutoDefault(false);
    auto* inner = new QVBoxLayout(fraWaitDisplay);
    inner->addWidget(lblWaitDisplay);
    inner->addWidget(lblSetpointRecall);
    inner->addWidget(pbrWaitDisplay);
    inner->addWidget(cmdCancel, 0, Qt::AlignHCenter);
    // Kept so each Form_Load can undo the taller top margin set for label-only modes.
    designMargins_ = inner->contentsMargins();
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(fraWaitDisplay);
    setMinimumWidth(380);
    connect(cmdCancel, &QPushButton::clicked, this, &frmWaitDisplay::cmdCancel_Click);
}

void frmWaitDisplay::RegisterJob(int mode, Job job)
{
    // A later registration under the same mode replaces the earlier job.
    jobs_[mode] = std::move(job);
}

// Values 1, 2 and 3 have their own texts; any other value gives the standby text.
QString frmWaitDisplay::TransferLabel(int xfrMode)
{
    switch (xfrMode) {
    case 1: return QStringLiteral("Downloading Target Board Data, Please Standby ...");
    case 2: return QStringLiteral("Uploading Target Board Data, Please Standby ...");
    case 3: return QStringLiteral("Downloading Datafile, Please Standby ...");
    default: return kStandby;
    }
}

QString frmWaitDisplay::NamesLabel(bool showNicNames, bool showDescriptions)
{
    // NicNames take precedence when both are asked for.
    if (showNicNames)
        return QStringLiteral("Refreshing NicNames, Please Standby ...");
    if (showDescriptions)
        return QStringLiteral("Refreshing Descriptions, Please Standby ...");
    return kStandby;
}

void frmWaitDisplay::ShowWaitDisplay(int Mode)
{
    gWaitMode = Mode;
    Form_Load();
    // Returns only after the window has closed.
    exec();
}

void frmWaitDisplay::Form_Load()
{
    // Every showing starts from the design state.
    mCancel = false;
    mProgress = 0;
    Rearm();
    lblWaitDisplay->setText(kStandby);
    fraWaitDisplay->layout()->setContentsMargins(designMargins_);
    pbrWaitDisplay->setRange(0, 100);
    pbrWaitDisplay->setValue(0);
    pbrWaitDisplay->show();
    cmdCancel->show();
    lblSetpointRecall->clear();
    lblSetpointRecall->hide();

    bool centred = true;
    // Looked up once; with no job, a row whose label is nullptr keeps the standby text.
    const auto job = jobs_.find(gWaitMode);
    for (const ModeLook& look : kLooks) {
        if (look.mode != gWaitMode)
            continue;
        if (look.label)
            lblWaitDisplay->setText(QString::fromLatin1(look.label));
        else if (job != jobs_.end() && job->second.label)
            lblWaitDisplay->setText(job->second.label());
        cmdCancel->setVisible(look.cancel);
        pbrWaitDisplay->setVisible(look.bar);
        lblSetpointRecall->setVisible(look.setpoint);
        if (!look.cancel && !look.bar) {
            // The label alone in the frame: as much room above it as it and the bottom margin
            // take below its top puts that top at half the frame's height.
            QMargins margins = designMargins_;
            // For example, with a label 20 pixels high and a bottom margin of 9, the top margin
            // becomes 29 and the label sits in the middle of the frame.
            margins.setTop(lblWaitDisplay->sizeHint().height() + designMargins_.bottom());
            fraWaitDisplay->layout()->setContentsMargins(margins);
        }
        // Only a job's own centred callback can turn centring off; without one every mode is
        // centred.
        if (job != jobs_.end() && job->second.centred)
            centred = job->second.centred();
    }
    // The size follows the controls shown now, not those of the last showing.
    QCoreApplication::sendPostedEvents(fraWaitDisplay, QEvent::LayoutRequest);
    QCoreApplication::sendPostedEvents(this, QEvent::LayoutRequest);
    adjustSize();
    // A window not centred stays where it was last shown.
    if (centred)
        Utilities::CenterForm(this);
}

void frmWaitDisplay::Form_Activate()
{
    // Suspended before the events below are processed, and resumed when the guard leaves scope
    // after run returns.
    const PollSuspension suspended(poll_);
    // Pending events, such as painting of the text set in Form_Load, are handled before a job that
    // may block.
    QCoreApplication::processEvents();
    const auto job = jobs_.find(gWaitMode);
    // A mode with no job, or a job with no run callback, returns at once.
    if (job != jobs_.end() && job->second.run)
        job->second.run(*this);
}

void frmWaitDisplay::cmdCancel_Click()
{
    // Only sets the flag; the job stops only when it reads mCancel.
    mCancel = true;
}
