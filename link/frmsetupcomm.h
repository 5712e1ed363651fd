/*
 * Declares the port settings dialog, whose controls are reached through accessors and whose
 * reading and saving go through a CommSettings member built from the constructor's arguments.
 */
#pragma once

#include "link/commsettings.h"

#include <QDialog>

class InstallFolder;
class MessageBoxes;
class NumericSetupField;
class QGroupBox;
class QPushButton;
class QRadioButton;
class RSComm;
class SerialPort;

// "Comm Port Settings": the serial port number and speed used for the target board.
class frmSetupComm : public QDialog {
    Q_OBJECT

public:
    frmSetupComm(RSComm& link, SerialPort& port, MessageBoxes& boxes, const InstallFolder& folder,
                 QWidget* parent = nullptr);

    QGroupBox* fraCommPort() const { return fraCommPort_; }
    NumericSetupField* txtCommPort() const { return txtCommPort_; }
    QGroupBox* fraPortSpeed() const { return fraPortSpeed_; }
    // Any index other than 1 gives the first button, so no index reads past the two-element array.
    QRadioButton* optPortSpeed(int index) const { return optPortSpeed_[index == 1 ? 1 : 0]; }
    QPushButton* cmdSave() const { return cmdSave_; }
    QPushButton* cmdCancel() const { return cmdCancel_; }

    // The link was on-line when the window opened.
    bool WasOnline() const { return WasOnline_; }

    void Form_Load();
    void cmdSave_Click();
    void cmdCancel_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Built from the same link, port, boxes and folder as the dialog; Form_Load reads from it and
    // Save writes through it.
    CommSettings settings_;
    // Set in each Form_Load from the link's OnlineMode and passed to CommSettings::Save.
    bool WasOnline_ = false;
    RSComm& link_;
    QGroupBox* fraCommPort_ = nullptr;
    NumericSetupField* txtCommPort_ = nullptr;
    QGroupBox* fraPortSpeed_ = nullptr;
    QRadioButton* optPortSpeed_[2] = {nullptr, nullptr};
    QPushButton* cmdSave_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
};
