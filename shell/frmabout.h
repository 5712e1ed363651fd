#pragma once

#include <QDialog>

class AppContext;
class QLabel;
class QPushButton;

// "About Quorvia": the program's version and revision date, and a way to the system-information
// program. It stays open beside the main window, which remains usable.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(AppContext& context, QWidget* parent = nullptr);

    QLabel* imgLogo() const { return imgLogo_; }
    QLabel* lblTitle() const { return lblTitle_; }
    QLabel* lblVersion() const { return lblVersion_; }
    QLabel* lblRevisionDate() const { return lblRevisionDate_; }
    QLabel* lblDescription() const { return lblDescription_; }
    QLabel* lblTechSupport() const { return lblTechSupport_; }
    QPushButton* cmdSysInfo() const { return cmdSysInfo_; }
    QPushButton* cmdOk() const { return cmdOk_; }

    void Form_Load();
    void cmdOk_Click();
    void cmdSysInfo_Click();
    // Starts the system-information program that the settings store names, else says it is unavailable.
    void StartSysInfo();
    // The value `SubKeyRef` of the key `KeyName`; false, with KeyVal emptied, when there is none.
    bool GetKeyValue(const QString& KeyName, const QString& SubKeyRef, QString& KeyVal) const;

private:
    AppContext& ctx_;
    QLabel* imgLogo_ = nullptr;
    QLabel* lblTitle_ = nullptr;
    QLabel* lblVersion_ = nullptr;
    QLabel* lblRevisionDate_ = nullptr;
    QLabel* lblDescription_ = nullptr;
    QLabel* lblTechSupport_ = nullptr;
    QPushButton* cmdSysInfo_ = nullptr;
    QPushButton* cmdOk_ = nullptr;
};
