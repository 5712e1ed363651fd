/*
 * Holds the target-board window's control state and changes it in fixed patterns: the constructor
 * gives the loading look, ApplyLayout fits the opening to the board model, and ShowOfflineStatus
 * and ShowOnline switch the controls as the link goes off line and comes back. A set-up field's
 * label, text box and spinner are switched together through EnableSetupField, and SetupFieldLive
 * reads that state back to decide where a board value may be shown.
 */
#include "monitor/targetboardview.h"

#include "monitor/diskident.h"
#include "platform/plaintext.h"

namespace {

const char* const kCaptions[] = {
    "Current Fault:", "Last Fault:", "CO-CPU Slot:", "Corrective Action:", "Current Comm Error:",
    "Last Comm Error:", "Name:", "Revision:", "Checksum:", "Target Board:", "Name:", "Revision:", "Checksum:",
    "Rev Date:",
};

const QString kNoValue = QStringLiteral("-");
const QString kTimeSeparator = QStringLiteral(" : ");
const QString kDateSeparator = QStringLiteral(" - ");

QString TwoDigits(int value)
{
    // Zero-padded to at least two digits: 5 gives "05", 12 stays "12".
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

}  // namespace

TargetBoardView::TargetBoardView()
{
    // kCaptions is matched by position with lblTargetBoard's fourteen entries.
    for (size_t i = 0; i < lblTargetBoard.size(); ++i)
        lblTargetBoard[i].text = QString::fromLatin1(kCaptions[i]);
    // Value box 2 is not in use, so it starts hidden.
    txtTargetBoard[2].visible = false;
    for (ControlState& label : lblRevIdentInPLC)
        label.text = kNoValue;
    for (ControlState& label : lblRevIdentOnDisk)
        label.text = kNoValue;
    for (int i = 0; i < TargetBoardRegisters::kSetupFields; ++i)
        lblSetupDesc[i].text = TargetBoardRegisters::Caption(i);
    lblTargetBoardTime.text = QStringLiteral("Target Board Time:");
    lblTargetBoardDate.text = QStringLiteral("Target Board Date:");
    // Nothing to reset until the board's codes have been read.
    cmdResetFaults.enabled = false;
    // Placeholders until the first ShowClock.
    lblCurrTime = QStringLiteral("XX : XX : XX");
    lblCurrDate = QStringLiteral("XX - XX - XX");
    lblNetworkAddComment = QStringLiteral("Each K7333 board connected to the K7333 Network must be ")
        + QStringLiteral("assigned a unique network address between 1 and 32.") + QStringLiteral("\r\n\r\n")
        + QStringLiteral("System function sfunc19(); configures the K8964 serial ")
        + QStringLiteral("communication for the R6933 processor.");
}

void TargetBoardView::EnableSetupField(int field, bool enabled)
{
    lblSetupDesc[field].enabled = enabled;
    txtSetup[field].enabled = enabled;
    updSetup[field].enabled = enabled;
}

void TargetBoardView::ApplyLayout(const TargetBoardLayout& layout)
{
    cmdGoOnline.visible = false;
    lblTargetBoard[2].visible = layout.coCpuSlot;
    const int second = TargetBoardRegisters::kNetworkAddress2;
    for (ControlState* c : {&lblSetupDesc[second], &txtSetup[second], &updSetup[second]})
        c->visible = layout.networkAddress2;
    // Network address 2 starts blank whenever its controls are shown.
    if (layout.networkAddress2)
        txtSetup[second].text.clear();
    // kHour to kYear are the six clock fields; they follow the model's clock and show "-" until
    // read.
    for (int i = TargetBoardRegisters::kHour; i < TargetBoardRegisters::kSetupFields; ++i) {
        EnableSetupField(i, layout.clock);
        txtSetup[i].text = kNoValue;
    }
    for (ControlState* c : {&lblTargetBoardTime, &lblTargetBoardDate, &cmdSetToCurrTime, &cmdSetToCurrDate})
        c->enabled = layout.clock;
}

void TargetBoardView::ShowDiskIdent(const DiskIdent& ident)
{
    lblRevIdentOnDisk[0].text = PlainText::WithoutControls(ident.name);
    lblRevIdentOnDisk[1].text = QString::number(ident.revision);
    lblRevIdentOnDisk[2].text = QString::number(ident.checksum);
    lblRevIdentOnDisk[3].text = ident.model;
    lblRevIdentOnDisk[4].text = ident.date;
}

void TargetBoardView::ShowClock(QTime time, QDate date)
{
    lblCurrTime = TwoDigits(time.hour()) + kTimeSeparator + TwoDigits(time.minute()) + kTimeSeparator
        + TwoDigits(time.second());
    // Only the year is not cut to two digits: 3 July 2026 gives "07 - 03 - 2026".
    lblCurrDate = TwoDigits(date.month()) + kDateSeparator + TwoDigits(date.day()) + kDateSeparator
        + QString::number(date.year());
}

void TargetBoardView::ShowOfflineStatus()
{
    cmdGoOnline.visible = true;
    cmdResetFaults.enabled = false;
    // Index 2 is skipped, matching the unused value box.
    for (int i : {0, 1, 3, 4, 5})
        txtTargetBoard[i].text = kNoCommunication;
    for (ControlState& label : lblRevIdentInPLC)
        label.enabled = false;
    for (int i = 0; i < TargetBoardRegisters::kSetupFields; ++i) {
        // Only visible fields are greyed, so a hidden network address 2 keeps its enabled flags.
        if (lblSetupDesc[i].visible)
            EnableSetupField(i, false);
    }
    for (ControlState* c : {&lblTargetBoardTime, &lblTargetBoardDate, &cmdSetToCurrTime, &cmdSetToCurrDate})
        c->enabled = false;
}

void TargetBoardView::ShowOnline(const TargetBoardLayout& layout)
{
    cmdResetFaults.enabled = false;
    for (ControlState& label : lblRevIdentInPLC)
        label.enabled = true;
    for (int i = 0; i < TargetBoardRegisters::kSetupFields; ++i) {
        if (lblSetupDesc[i].visible)
            EnableSetupField(i, true);
    }
    // Clock fields enabled by the loop above go back off when the model has no clock.
    if (!layout.clock) {
        for (int i = TargetBoardRegisters::kHour; i < TargetBoardRegisters::kSetupFields; ++i)
            EnableSetupField(i, false);
    }
    for (ControlState* c : {&lblTargetBoardTime, &lblTargetBoardDate, &cmdSetToCurrTime, &cmdSetToCurrDate})
        c->enabled = layout.clock;
}

bool TargetBoardView::SetupFieldLive(int field) const
{
    // Network addresses count while shown, even off line; clock fields only while enabled, so
    // ShowOfflineStatus takes them out.
    if (field <= TargetBoardRegisters::kNetworkAddress2)
        return lblSetupDesc[field].visible;
    return txtSetup[field].enabled;
}
