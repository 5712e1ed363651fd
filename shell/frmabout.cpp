/*
 * Builds and fills a modeless About dialog that deletes itself when closed, and starts the
 * system-information program on request. The constructor creates the labels and buttons, lays them
 * out, wires both buttons and then calls Form_Load, which takes the texts from ProgramVersion and
 * the revision date from the program's own file in the install folder. StartSysInfo asks
 * GetKeyValue for a program path in the settings store, falls back to a folder value joined with a
 * fixed program name, and shows a message box when neither gives a program that starts.
 */
#include "shell/frmabout.h"

#include "link/utilities.h"
#include "platform/installfolder.h"
#include "platform/messageboxes.h"
#include "platform/processstarter.h"
#include "platform/registry.h"
#include "shell/appcontext.h"
#include "shell/programversion.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Key and value that hold the full path of the system-information program; StartSysInfo tries
// these first.
const QString kInfoKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO");
const QString kInfoValue = QStringLiteral("PATH");
// Fallback key and value that hold only a folder, which StartSysInfo joins with kInfoProgram.
const QString kLocationKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location");
const QString kLocationValue = QStringLiteral("MSINFO");
const QString kInfoProgram = QStringLiteral("MSINFO32.EXE");

}  // namespace

frmAbout::frmAbout(AppContext& context, QWidget* parent) : QDialog(parent), ctx_(context)
{
    setObjectName(QStringLiteral("frmAbout"));
    // Deleted on close and not modal, so each opening needs a new instance and the main window
    // stays usable meanwhile.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    imgLogo_ = new QLabel(this);
    // The logo is the style's standard computer icon, drawn at 48 by 48 pixels with smooth
    // scaling.
    imgLogo_->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(48, 48).scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    lblTitle_ = new QLabel(this);
    QFont bold = lblTitle_->font();
    // The title is 1.5 times the label's default point size, so 8 pt becomes 12 pt, and bold.
    bold.setPointSizeF(bold.pointSizeF() * 1.5);
    bold.setBold(true);
    lblTitle_->setFont(bold);
    lblVersion_ = new QLabel(this);
    lblRevisionDate_ = new QLabel(this);
    lblDescription_ = new QLabel(this);
    lblDescription_->setWordWrap(true);
    lblTechSupport_ = new QLabel(this);
    lblTechSupport_->setWordWrap(true);
    // Plain text keeps a title, version or description that holds "<" or "&" from being read as
    // rich text.
    for (QLabel* label : {lblTitle_, lblVersion_, lblRevisionDate_, lblDescription_, lblTechSupport_})
        label->setTextFormat(Qt::PlainText);
    cmdSysInfo_ = new QPushButton(QStringLiteral("&System Info..."), this);
    cmdOk_ = new QPushButton(QStringLiteral("OK"), this);
    // OK is the default button, so Enter closes the dialog.
    cmdOk_->setDefault(true);
    connect(cmdOk_, &QPushButton::clicked, this, &frmAbout::cmdOk_Click);
    connect(cmdSysInfo_, &QPushButton::clicked, this, &frmAbout::cmdSysInfo_Click);

    auto* grid = new QGridLayout;
    // The logo spans rows 0 to 2 of column 0; column 1 takes all spare width through its stretch.
    grid->addWidget(imgLogo_, 0, 0, 3, 1, Qt::AlignTop);
    grid->addWidget(lblTitle_, 0, 1);
    grid->addWidget(lblVersion_, 1, 1);
    grid->addWidget(lblRevisionDate_, 2, 1);
    grid->addWidget(lblDescription_, 3, 1);
    grid->setColumnStretch(1, 1);
    grid->setHorizontalSpacing(18);
    auto* buttons = new QVBoxLayout;
    // The stretch above pushes both buttons to the bottom of their column, level with the support
    // text.
    buttons->addStretch();
    buttons->addWidget(cmdOk_);
    buttons->addWidget(cmdSysInfo_);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lblTechSupport_, 1);
    bottom->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(bottom);
    // Form_Load needs every label created above, so it runs last.
    Form_Load();
}

void frmAbout::Form_Load()
{
    setWindowTitle(QStringLiteral("About ") + ProgramVersion::Title());
    lblTitle_->setText(ProgramVersion::Title());
    lblVersion_->setText(ProgramVersion::Text());
    // The date of the program's own file in the install folder; none when it is not there.
    const QString program =
        ctx_.folder.Path(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    const QFileInfo file(program);
    // The date uses the user's locale in its short format; with no file the label reads only
    // "Revised: ".
    const QString date = file.isFile() ? QLocale().toString(file.lastModified().date(), QLocale::ShortFormat) : QString();
    lblRevisionDate_->setText(QStringLiteral("Revised: ") + date);
    lblDescription_->setText(QStringLiteral("Writes, reads and monitors the programs and data of controller and PLS "
                                            "boards over a serial line."));
    lblTechSupport_->setText(QStringLiteral("Technical support: give the version and revision date above with "
                                            "every question."));
    // Sized to the filled texts first, so the centring below works from the final size.
    adjustSize();
    Utilities::CenterForm(this);
}

void frmAbout::cmdOk_Click()
{
    close();
}

void frmAbout::cmdSysInfo_Click()
{
    StartSysInfo();
}

bool frmAbout::GetKeyValue(const QString& KeyName, const QString& SubKeyRef, QString& KeyVal) const
{
    // A context without a registry service counts as a missing value.
    const std::optional<QString> value = ctx_.registry ? ctx_.registry->Value(KeyName, SubKeyRef) : std::nullopt;
    // KeyVal is always overwritten, with an empty string on a miss, so a caller never keeps an old
    // value.
    KeyVal = value.value_or(QString());
    return value.has_value();
}

void frmAbout::StartSysInfo()
{
    QString program;
    if (!GetKeyValue(kInfoKey, kInfoValue, program)) {
        QString folder;
        if (GetKeyValue(kLocationKey, kLocationValue, folder)) {
            const QString candidate = InstallFolder::Resolve(folder, kInfoProgram);
            // The folder fallback is used only when the joined path names an existing file.
            if (QFileInfo(candidate).isFile())
                program = candidate;
        }
    }
    // An empty path, no process starter, or a start that fails all fall through to the message
    // below.
    if (!program.isEmpty() && ctx_.processStarter && ctx_.processStarter->Start(program, {}))
        return;
    ctx_.boxes.Show(ProgramVersion::Title(), QStringLiteral("System Information Is Unavailable At This Time"),
                    BoxIcon::None, BoxButtons::Ok);
}
