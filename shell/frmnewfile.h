#pragma once

#include "link/boardtable.h"
#include "shell/stagedprogram.h"

#include <QDialog>

#include <memory>

class AppContext;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// "Create New Tavlin File": names a new controller program and the board it is for, writes its
// project file and, for a new program (mode 0), starts the board's programming tool on it; for a
// program upload (mode 1) it only makes the file that the upload fills.
class frmNewFile : public QDialog {
    Q_OBJECT
public:
    explicit frmNewFile(AppContext& context, QWidget* parent = nullptr);

    // 0 new program, 1 the file of a program upload; set before the dialog is shown.
    void SetNewFileMode(int Mode = 0) { mNewFileMode = Mode; }
    int NewFileMode() const { return mNewFileMode; }

    QComboBox* drvNew() const { return drvNew_; }
    QListWidget* dirNew() const { return dirNew_; }
    QListWidget* filNew() const { return filNew_; }
    QLineEdit* txtNew() const { return txtNew_; }
    QComboBox* cboNew() const { return cboNew_; }
    QPushButton* cmdOk() const { return cmdOk_; }
    QPushButton* cmdCancel() const { return cmdCancel_; }
    QLabel* lblNew(int index) const { return lblNew_[index]; }
    // The folder the file list shows, where the project file is made.
    QString Folder() const { return folder_; }
    // Moves the folder list, as a double click on a folder does.
    void SetFolder(const QString& folder);

    void Form_Load();
    void drvNew_Change();
    void dirNew_Change();
    void filNew_Click();
    void cmdOk_Click();
    void cmdCancel_Click();

    void done(int result) override;

    // After an upload's OK on the name of a program already there: that program's replacement,
    // which gCurrentKpfFile names until the upload has filled it (StagedProgram).
    std::unique_ptr<StagedProgram> TakeStagedProgram() { return std::move(staged_); }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillFolderList();
    void FillFileList();
    void StartTool(const BoardTable::NewProgramBoard& board, const QString& argument);
    void TryAgain();

    AppContext& ctx_;
    int mNewFileMode = 0;
    int mLastDriveIndex = 0;
    QString mReplaceText;
    QString mReplaceTitle;
    QString folder_;
    QString filePattern_;
    bool completed_ = false;
    std::unique_ptr<StagedProgram> staged_;

    QComboBox* drvNew_ = nullptr;
    QListWidget* dirNew_ = nullptr;
    QListWidget* filNew_ = nullptr;
    QLineEdit* txtNew_ = nullptr;
    QComboBox* cboNew_ = nullptr;
    QPushButton* cmdOk_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
    QLabel* lblNew_[5] = {};
};
