/*
 * Edits the serial port number and speed in a modal dialog and hands the result to CommSettings.
 * The constructor builds the port field, limited to CommSettings' port range with its refusals
 * shown through the message boxes, the two speed buttons, and Save and Cancel. Each showing that
 * the program asks for runs Form_Load, which records whether the link was on-line and fills the
 * controls from the current settings. Save checks the field, builds the values and closes the
 * dialog only when CommSettings::Save succeeds, passing it the recorded on-line state.
 */
#include "link/frmsetupcomm.h"

#include "link/rscomm.h"
#include "link/utilities.h"
#include "platform/numericsetupfield.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

frmSetupComm::frmSetupComm(RSComm& link, SerialPort& port, MessageBoxes& boxes, const InstallFolder& folder,
                           QWidget* parent)
    : QDialog(parent), settings_(link, port, boxes, folder), link_(link)
{
    setWindowTitle(QStringLiteral("Comm Port Settings"));

    fraCommPort_ = new QGroupBox(QStringLiteral("Comm Port"), this);
    txtCommPort_ = new NumericSetupField(fraCommPort_);
    txtCommPort_->SetRule(NumericSetupField::Rule::RangeOnly);
    txtCommPort_->SetRange(CommSettings::kMinPort, CommSettings::kMaxPort);
    txtCommPort_->SetRefusalTitle(QStringLiteral("Comm Port"));
    txtCommPort_->SetBoxes(&boxes);
    auto* portLayout = new QVBoxLayout(fraCommPort_);
    portLayout->addWidget(txtCommPort_);

    fraPortSpeed_ = new QGroupBox(QStringLiteral("Port Speed"), this);
    optPortSpeed_[0] = new QRadioButton(QStringLiteral("9600"), fraPortSpeed_);
    optPortSpeed_[1] = new QRadioButton(QStringLiteral("19200"), fraPortSpeed_);
    auto* speedLayout = new QVBoxLayout(fraPortSpeed_);
    speedLayout->addWidget(optPortSpeed_[0]);
    speedLayout->addWidget(optPortSpeed_[1]);

    cmdSave_ = new QPushButton(QStringLiteral("&Save"), this);
    cmdCancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
    for (QPushButton* button : {cmdSave_, cmdCancel_}) {
        button->setAutoDefault(false);
        // A click leaves the port field where it is: Save checks it itself, Cancel needs no check.
        button->setFocusPolicy(Qt::TabFocus);
    }
    connect(cmdSave_, &QPushButton::clicked, this, &frmSetupComm::cmdSave_Click);
    connect(cmdCancel_, &QPushButton::clicked, this, &frmSetupComm::cmdCancel_Click);

    auto* frames = new QHBoxLayout;
    frames->addWidget(fraCommPort_);
    frames->addWidget(fraPortSpeed_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSave_);
    buttons->addWidget(cmdCancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(frames);
    layout->addLayout(buttons);
}

void frmSetupComm::showEvent(QShowEvent* event)
{
    // Only a show the program asks for reloads; a spontaneous one, such as restoring from
    // minimized, keeps what the user typed.
    if (!event->spontaneous())
        Form_Load();
    QDialog::showEvent(event);
}

void frmSetupComm::Form_Load()
{
    adjustSize();
    Utilities::CenterForm(this);
    // Recorded at opening, before anything is saved, so Save gets the state the link had when the
    // user began.
    WasOnline_ = link_.OnlineMode;
    const CommSettings::Values current = settings_.CurrentSettings();
    txtCommPort_->SetValue(current.port);
    // Any stored speed other than the fast one checks the first button.
    optPortSpeed_[current.speed == CommSettings::kFastSpeed ? 1 : 0]->setChecked(true);
}

void frmSetupComm::cmdCancel_Click()
{
    reject();
}

void frmSetupComm::cmdSave_Click()
{
    // As leaving the field would: a refused port is never saved.
    if (!txtCommPort_->Check())
        return;
    CommSettings::Values values;
    // The field passed Check above, so its text lies within kMinPort to kMaxPort.
    values.port = CommSettings::PortFromText(txtCommPort_->Text());
    values.speed = optPortSpeed_[1]->isChecked() ? CommSettings::kFastSpeed : CommSettings::kSlowSpeed;
    // On a failed save the dialog stays open with the user's entries.
    if (settings_.Save(values, WasOnline_))
        accept();
}
