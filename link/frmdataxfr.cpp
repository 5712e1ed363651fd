/*
 * Lets the user choose the board's standard address range or a range of their own before a data
 * transfer. Form_Load resets the dialog on each showing by the program, and the radio buttons
 * enable and fill the two address fields. Leaving a field, or pressing OK, checks the fields
 * through DataRange and shows the result in the fields and in a message box. The checking_ flag
 * guards against focus moves made by the dialog itself. OK stores the range in the shared request
 * before the wait window runs its TransferData job, which reads that request.
 */
#include "link/frmdataxfr.h"

#include "link/frmwaitdisplay.h"
#include "link/transferrequest.h"
#include "link/utilities.h"
#include "platform/messageboxes.h"
#include "platform/numericsetupfield.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// Used as the title unless the mode is 1 or 2.
const QString kDesignCaption = QStringLiteral("Data Transfer");

}  // namespace

frmDataXfr::frmDataXfr(TransferRequest& request, MessageBoxes& boxes, const QString& currentKpfFile,
                       frmWaitDisplay* wait, QWidget* parent)
    : QDialog(parent), request_(request), boxes_(boxes), currentKpfFile_(currentKpfFile), wait_(wait)
{
    setWindowTitle(kDesignCaption);

    fraOptions_ = new QGroupBox(QStringLiteral("Options"), this);
    optRange_[0] = new QRadioButton(QStringLiteral("Standard"), fraOptions_);
    optRange_[1] = new QRadioButton(QStringLiteral("Range"), fraOptions_);
    // The dialog starts on Standard with both fields disabled, as ShowRangeState(false) below
    // leaves them.
    optRange_[0]->setChecked(true);
    lblRange_[0] = new QLabel(QStringLiteral("from: B"), fraOptions_);
    lblRange_[1] = new QLabel(QStringLiteral("to: B"), fraOptions_);
    auto* grid = new QGridLayout(fraOptions_);
    grid->addWidget(optRange_[0], 0, 0, 1, 2);
    grid->addWidget(optRange_[1], 1, 0, 1, 2);
    for (int i : {0, 1}) {
        txtRange_[i] = new NumericSetupField(fraOptions_);
        // Focus selects and Enter moves on; Esc is the dialog's. The dialog's own checks run when
        // a field is left; the field's range check stays silent.
        txtRange_[i]->SetRule(NumericSetupField::Rule::Entry);
        txtRange_[i]->SetRestoreOnRefusal(false);
        txtRange_[i]->SetHoldFocusOnRefusal(false);
        txtRange_[i]->TextBox()->clear();
        // Accepted and Refused both lead to the same check, so the dialog's own messages are the
        // only ones the user sees when a field is left.
        connect(txtRange_[i], &NumericSetupField::Accepted, this, [this, i] { txtRange_LostFocus(i); });
        connect(txtRange_[i], &NumericSetupField::Refused, this, [this, i] { txtRange_LostFocus(i); });
        connect(optRange_[i], &QRadioButton::clicked, this, [this, i] { optRange_Click(i); });
        lblRange_[i]->setBuddy(txtRange_[i]);
        grid->addWidget(lblRange_[i], 2 + i, 0, Qt::AlignRight);
        grid->addWidget(txtRange_[i], 2 + i, 1);
    }
    ShowRangeState(false);

    cmdOk_ = new QPushButton(QStringLiteral("&Ok"), this);
    cmdCancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
    for (QPushButton* button : {cmdOk_, cmdCancel_}) {
        // With no auto-default button, Enter reaches keyPressEvent, which clicks only the button
        // that has the focus.
        button->setAutoDefault(false);
        // A click leaves a field where it is: OK checks both fields itself, Cancel needs no check.
        button->setFocusPolicy(Qt::TabFocus);
    }
    connect(cmdOk_, &QPushButton::clicked, this, &frmDataXfr::cmdOk_Click);
    connect(cmdCancel_, &QPushButton::clicked, this, &frmDataXfr::cmdCancel_Click);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdOk_);
    buttons->addWidget(cmdCancel_);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(fraOptions_);
    layout->addLayout(buttons);
}

void frmDataXfr::showEvent(QShowEvent* event)
{
    // Only a show made by the program resets the dialog; a spontaneous show, which comes from the
    // window system, keeps what the user entered.
    if (!event->spontaneous())
        Form_Load();
    QDialog::showEvent(event);
}

void frmDataXfr::keyPressEvent(QKeyEvent* event)
{
    // Enter presses the button that has the focus.
    auto* button = qobject_cast<QPushButton*>(focusWidget());
    if (button && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        button->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmDataXfr::Form_Load()
{
    // Each showing starts from the design state, as a freshly loaded dialog would.
    optRange_[0]->setChecked(true);
    optRange_Click(0);
    QString caption = kDesignCaption;
    if (request_.gXfrMode == 1 || request_.gXfrMode == 2) {
        caption = request_.gXfrMode == 1 ? QStringLiteral("Target Board Data Download")
                                         : QStringLiteral("Target Board Data Upload");
        const QFileInfo program(currentKpfFile_);
        // The program's name is added only when the file still exists on disk.
        if (!currentKpfFile_.isEmpty() && program.isFile())
            caption += QStringLiteral(" - [") + program.fileName() + QLatin1Char(']');
    }
    setWindowTitle(caption);
    // Wide enough for the caption, which names the program.
    adjustSize();
    resize(qMax(width(), Utilities::CaptionWidth(this)), height());
    Utilities::CenterForm(this);
}

void frmDataXfr::ShowRangeState(bool enabled)
{
    for (int i : {0, 1}) {
        lblRange_[i]->setEnabled(enabled);
        txtRange_[i]->setEnabled(enabled);
    }
}

void frmDataXfr::optRange_Click(int index)
{
    // Standard empties both fields, so a later click on Range fills them again from the board's
    // range.
    if (Index(index) == 0) {
        ShowRangeState(false);
        for (NumericSetupField* field : txtRange_)
            field->TextBox()->clear();
        return;
    }
    // Range bounds both fields by the board's standard range, fills in its two ends and puts the
    // cursor in the first field.
    const DataRange range(request_.gBoardCode);
    ShowRangeState(true);
    for (NumericSetupField* field : txtRange_)
        field->SetRange(range.Lowest(), range.Highest());
    txtRange_[0]->SetValue(range.Lowest());
    txtRange_[1]->SetValue(range.Highest());
    txtRange_[0]->setFocus(Qt::OtherFocusReason);
}

void frmDataXfr::Show(const DataRange::Outcome& outcome)
{
    for (int i : {0, 1}) {
        // A field whose text already matches the outcome is left alone.
        if (txtRange_[i]->Text() != outcome.texts[i])
            txtRange_[i]->SetText(outcome.texts[i]);
    }
    if (outcome.Accepted())
        return;
    // The title and text of the last box shown stay in mTitle and mMsg.
    mTitle = DataRange::kTitle;
    mMsg = outcome.message;
    boxes_.Show(mTitle, mMsg, BoxIcon::Information, BoxButtons::Ok);
    // Focus returns to the field at fault, with its text selected so that typing replaces it.
    QLineEdit* box = txtRange_[outcome.field]->TextBox();
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
}

void frmDataXfr::txtRange_LostFocus(int index)
{
    // Giving the focus back to a field takes it from the other one: that is no leaving by the user.
    if (checking_ || !optRange_[1]->isChecked())
        return;
    // Show moves the focus, which makes the other field lose it; the flag keeps that from running
    // a second check.
    checking_ = true;
    Show(DataRange(request_.gBoardCode).Leave(Index(index), txtRange_[0]->Text(), txtRange_[1]->Text()));
    checking_ = false;
}

void frmDataXfr::cmdOk_Click()
{
    const DataRange range(request_.gBoardCode);
    if (optRange_[1]->isChecked()) {
        checking_ = true;
        // Confirm checks the first field before the last, so an error names the first wrong field.
        const DataRange::Outcome outcome = range.Confirm(txtRange_[0]->Text(), txtRange_[1]->Text());
        Show(outcome);
        checking_ = false;
        if (!outcome.Accepted())
            return;
        // Once accepted, both texts are whole numbers inside the range, with the first not above
        // the last; Value turns "100" into 100.
        request_.gXfrFrom = DataRange::Value(txtRange_[0]->Text());
        request_.gXfrTo = DataRange::Value(txtRange_[1]->Text());
    } else {
        // Standard transfers the board's whole standard range.
        request_.gXfrFrom = range.Lowest();
        request_.gXfrTo = range.Highest();
    }
    // The request is complete before the wait window starts the job that reads it.
    hide();
    if (wait_)
        wait_->ShowWaitDisplay(frmWaitDisplay::TransferData);
    accept();
}

void frmDataXfr::cmdCancel_Click()
{
    // Cancel leaves gXfrFrom and gXfrTo in the request as they were.
    reject();
    QCoreApplication::processEvents();
}
