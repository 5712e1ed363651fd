/*
 * Shows a frameless splash box with the product title, version, platform and a warning, centred at
 * a fixed size. A key press or a mouse press closes it through Unload, which accepts the dialog.
 * Keys are caught in event() before focus handling. Mouse presses are caught by an event filter
 * put on every widget that Parts() returns.
 */
#include "shell/frmsplash.h"

#include "link/utilities.h"
#include "shell/programversion.h"

#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QSysInfo>
#include <QVBoxLayout>

frmSplash::frmSplash(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(ProgramVersion::Title());
    setFocusPolicy(Qt::StrongFocus);

    fraSplash_ = new QFrame(this);
    fraSplash_->setFrameShape(QFrame::Box);
    fraSplash_->setFrameShadow(QFrame::Raised);
    imgLogo_ = new QLabel(fraSplash_);
    // A standard icon from the style, drawn at 64 by 64, serves as the logo.
    imgLogo_->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(64, 64).scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    lblProductName_ = new QLabel(ProgramVersion::Title(), fraSplash_);
    QFont big = lblProductName_->font();
    big.setPointSizeF(big.pointSizeF() * 2.5);
    big.setBold(true);
    lblProductName_->setFont(big);
    lblVersion_ = new QLabel(ProgramVersion::Text(), fraSplash_);
    // On Linux the text is just "Linux"; elsewhere it is the product name that QSysInfo gives.
    lblPlatform_ = new QLabel(Platform(), fraSplash_);
    lblClickToContinue_ = new QLabel(QStringLiteral("Click to Continue..."), fraSplash_);
    lblCompany_ = new QLabel(QStringLiteral("Quorvia"), fraSplash_);
    lblCompanyProduct_ = new QLabel(QStringLiteral("Programming and monitoring of controller and PLS boards"), fraSplash_);
    lblWarning_ = new QLabel(QStringLiteral("Programs and data sent to a board change how its machine runs. "
                                            "Check them before the machine is started."),
                             fraSplash_);
    lblWarning_->setWordWrap(true);
    // Plain text, so no label reads markup in its text.
    for (QLabel* label : {lblProductName_, lblVersion_, lblPlatform_, lblClickToContinue_, lblCompany_,
                          lblCompanyProduct_, lblWarning_})
        label->setTextFormat(Qt::PlainText);

    auto* grid = new QGridLayout(fraSplash_);
    grid->addWidget(lblCompanyProduct_, 0, 0, 1, 2);
    grid->addWidget(imgLogo_, 1, 0, 3, 1, Qt::AlignTop);
    grid->addWidget(lblProductName_, 1, 1);
    grid->addWidget(lblPlatform_, 2, 1);
    grid->addWidget(lblVersion_, 3, 1);
    grid->addWidget(lblWarning_, 4, 0, 1, 2);
    grid->addWidget(lblCompany_, 5, 0);
    grid->addWidget(lblClickToContinue_, 5, 1, Qt::AlignRight);
    grid->setColumnStretch(1, 1);
    grid->setHorizontalSpacing(24);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(fraSplash_);

    // Parts() includes the dialog itself as well as every child, so a press anywhere on the box is
    // seen.
    for (QWidget* part : Parts())
        part->installEventFilter(this);
    resize(460, 260);
    Utilities::CenterForm(this);
}

QList<QWidget*> frmSplash::Parts() const
{
    // Parts() is const, but the list holds non-const pointers, so the dialog itself needs the
    // cast.
    return {const_cast<frmSplash*>(this), fraSplash_, imgLogo_, lblProductName_, lblVersion_, lblPlatform_,
            lblClickToContinue_, lblCompany_, lblCompanyProduct_, lblWarning_};
}

QString frmSplash::Platform()
{
#if defined(Q_OS_LINUX)
    return QStringLiteral("Linux");
#else
    return QSysInfo::prettyProductName();
#endif
}

void frmSplash::Unload()
{
    // Closing by click or by key both end the dialog as accepted.
    accept();
}

// Every key, Tab and Esc included, reaches this before focus handling does.
bool frmSplash::event(QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        Unload();
        return true;
    }
    return QDialog::event(event);
}

bool frmSplash::eventFilter(QObject* watched, QEvent* event)
{
    // A mouse press on any watched part closes the splash and is consumed; every other event
    // passes on as usual.
    if (event->type() == QEvent::MouseButtonPress) {
        Unload();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
