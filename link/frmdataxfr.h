#pragma once

#include "link/datarange.h"

#include <QDialog>

class frmWaitDisplay;
class MessageBoxes;
class NumericSetupField;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
struct TransferRequest;

// "Data Transfer": the byte range of a board data download or upload. OK fills the transfer
// request's range and runs the transfer in the progress window.
class frmDataXfr : public QDialog {
    Q_OBJECT

public:
    // `currentKpfFile` is read when the dialog loads.
    frmDataXfr(TransferRequest& request, MessageBoxes& boxes, const QString& currentKpfFile, frmWaitDisplay* wait,
               QWidget* parent = nullptr);

    QGroupBox* fraOptions() const { return fraOptions_; }
    QRadioButton* optRange(int index) const { return optRange_[Index(index)]; }
    QLabel* lblRange(int index) const { return lblRange_[Index(index)]; }
    // The text box with its up-down control.
    NumericSetupField* txtRange(int index) const { return txtRange_[Index(index)]; }
    QPushButton* cmdOk() const { return cmdOk_; }
    QPushButton* cmdCancel() const { return cmdCancel_; }

    void Form_Load();
    void optRange_Click(int index);
    void txtRange_LostFocus(int index);
    void cmdOk_Click();
    void cmdCancel_Click();

    QString mMsg;
    QString mTitle;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    static int Index(int index) { return index == 1 ? 1 : 0; }
    void ShowRangeState(bool enabled);
    void Show(const DataRange::Outcome& outcome);

    TransferRequest& request_;
    MessageBoxes& boxes_;
    const QString& currentKpfFile_;
    frmWaitDisplay* wait_;
    bool checking_ = false;

    QGroupBox* fraOptions_ = nullptr;
    QRadioButton* optRange_[2] = {nullptr, nullptr};
    QLabel* lblRange_[2] = {nullptr, nullptr};
    NumericSetupField* txtRange_[2] = {nullptr, nullptr};
    QPushButton* cmdOk_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
};
