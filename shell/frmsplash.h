#pragma once

#include <QDialog>
#include <QList>

class QFrame;
class QLabel;

// The start-up splash: the program's name, version and platform, until the user presses any key
// or clicks on any part of it.
class frmSplash : public QDialog {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);

    QFrame* fraSplash() const { return fraSplash_; }
    QLabel* imgLogo() const { return imgLogo_; }
    QLabel* lblProductName() const { return lblProductName_; }
    QLabel* lblVersion() const { return lblVersion_; }
    QLabel* lblPlatform() const { return lblPlatform_; }
    QLabel* lblClickToContinue() const { return lblClickToContinue_; }
    QLabel* lblCompany() const { return lblCompany_; }
    QLabel* lblCompanyProduct() const { return lblCompanyProduct_; }
    QLabel* lblWarning() const { return lblWarning_; }
    // Every part a click closes the splash on, the window itself first.
    QList<QWidget*> Parts() const;

    // The platform the program runs on, as the splash names it.
    static QString Platform();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Unload();

    QFrame* fraSplash_ = nullptr;
    QLabel* imgLogo_ = nullptr;
    QLabel* lblProductName_ = nullptr;
    QLabel* lblVersion_ = nullptr;
    QLabel* lblPlatform_ = nullptr;
    QLabel* lblClickToContinue_ = nullptr;
    QLabel* lblCompany_ = nullptr;
    QLabel* lblCompanyProduct_ = nullptr;
    QLabel* lblWarning_ = nullptr;
};
