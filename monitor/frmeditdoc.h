#pragma once

#include <QDialog>
#include <QString>

class MessageBoxes;
class QGroupBox;
class QPushButton;
class QTableWidget;

// "Variable Documentation": every board variable that a program's NicName or Description file
// names, with both texts side by side. It only shows; it changes nothing.
class frmEditDoc : public QDialog {
    Q_OBJECT

public:
    explicit frmEditDoc(MessageBoxes& boxes, QWidget* parent = nullptr);

    // The files are the base path with ".nam" and ".doc" appended; the caller then shows the
    // window modally.
    void InitializeVar(const QString& TavlinFilePath);

    QString NamFile() const { return mNamFile; }
    QString DocFile() const { return mDocFile; }
    QGroupBox* fraEditDoc() const { return fraEditDoc_; }
    QTableWidget* fgEditDoc() const { return fgEditDoc_; }
    QPushButton* cmdOk() const { return cmdOk_; }
    QPushButton* cmdCancel() const { return cmdCancel_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Form_Load();
    void Form_Activate();
    void DisplayData();

    MessageBoxes& boxes_;
    QString mNamFile;
    QString mDocFile;
    bool loaded_ = false;
    QGroupBox* fraEditDoc_ = nullptr;
    QTableWidget* fgEditDoc_ = nullptr;
    QPushButton* cmdOk_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
};
