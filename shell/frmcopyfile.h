#pragma once

#include <QDialog>
#include <QString>

class AppContext;
class QLabel;
class QLineEdit;
class QPushButton;

// "Save Tavlin File As...": copies a controller program, its project file and every companion
// file, to a new name in the same or another folder or drive, and makes the copy the current
// program. The copying itself is ProgramCopy's; this window holds the names and the buttons.
class frmCopyFile : public QDialog {
    Q_OBJECT
public:
    explicit frmCopyFile(AppContext& context, QWidget* parent = nullptr);

    QLabel* lblSource(int index) const { return lblSource_[index == 0 ? 0 : 1]; }
    QLineEdit* txtSource() const { return txtSource_; }
    QPushButton* cmdBrowseSource() const { return cmdBrowseSource_; }
    QLabel* lblDestination(int index) const { return lblDestination_[index == 0 ? 0 : 1]; }
    QLineEdit* txtDestination() const { return txtDestination_; }
    QPushButton* cmdDestination() const { return cmdDestination_; }
    QPushButton* cmdCopy() const { return cmdCopy_; }
    QPushButton* cmdCancel() const { return cmdCancel_; }
    QLabel* lblCopyStatus() const { return lblCopyStatus_; }

    void Form_Load();
    void Form_Activate();
    void cmdBrowseSource_Click();
    void cmdDestination_Click();
    void cmdCopy_Click();
    void cmdCancel_Click();

    bool Copying() const { return copying_; }

    QString mSourceFile;
    QString mDestFile;
    bool mCancel = true;  // yes while idle; Cancel sets it to stop a copy before its next file

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetDestinationFolder(const QString& folder);
    // Back to idle after a copy; `reload`: the browser shows the destination program.
    void EndCopy(bool reload);

    AppContext& ctx_;
    QString destDrive_;  // the volume the destination folder was chosen on
    QString destDriveFolder_;  // and that folder
    bool copying_ = false;
    bool closeAfterCopy_ = false;
    bool loaded_ = false;

    QLabel* lblSource_[2] = {};
    QLineEdit* txtSource_ = nullptr;
    QPushButton* cmdBrowseSource_ = nullptr;
    QLabel* lblDestination_[2] = {};
    QLineEdit* txtDestination_ = nullptr;
    QPushButton* cmdDestination_ = nullptr;
    QPushButton* cmdCopy_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
    QLabel* lblCopyStatus_ = nullptr;
};
