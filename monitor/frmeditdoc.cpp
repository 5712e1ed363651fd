/*
 * A read-only dialog that lists the variables named in a program's .nam and .doc files.
 * InitializeVar sets the two paths and marks the listing stale. The next show then centres the
 * window and fills the grid once, reading the .nam file as NicNames and the .doc file as
 * descriptions into one DocListing. A missing file is skipped; a file that cannot be read or
 * parsed shows an error box and leaves the grid with its headers only.
 */
#include "monitor/frmeditdoc.h"

#include "link/utilities.h"
#include "monitor/doclisting.h"
#include "platform/errorbox.h"
#include "platform/installfolder.h"
#include "platform/textfile.h"
#include "platform/twips.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString kErrorTitle = QStringLiteral("EditDoc DisplayData");
// Widths of the Variable, NicName and Description columns.
constexpr int kColumnTwips[3] = {1000, 1500, 3000};

}  // namespace

frmEditDoc::frmEditDoc(MessageBoxes& boxes, QWidget* parent) : QDialog(parent), boxes_(boxes)
{
    setObjectName(QStringLiteral("frmEditDoc"));
    setWindowTitle(QStringLiteral("Variable Documentation"));
    fraEditDoc_ = new QGroupBox(QStringLiteral("Variable Names:"), this);
    fgEditDoc_ = new QTableWidget(fraEditDoc_);
    fgEditDoc_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fgEditDoc_->verticalHeader()->hide();
    auto* frameLayout = new QVBoxLayout(fraEditDoc_);
    frameLayout->addWidget(fgEditDoc_);

    cmdOk_ = new QPushButton(QStringLiteral("&Ok"), this);
    cmdCancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
    connect(cmdOk_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOk_);
    buttons->addWidget(cmdCancel_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fraEditDoc_);
    layout->addLayout(buttons);
    // Wide enough for the three columns plus 1200 twips, i.e. 6700 twips, by 5000 twips high.
    resize(Twips::ToPixelsX(kColumnTwips[0] + kColumnTwips[1] + kColumnTwips[2] + 1200), Twips::ToPixelsY(5000));
}

void frmEditDoc::InitializeVar(const QString& TavlinFilePath)
{
    mNamFile = TavlinFilePath + QStringLiteral(".nam");
    mDocFile = TavlinFilePath + QStringLiteral(".doc");
    // Cleared so that the next show reads the new files.
    loaded_ = false;
}

void frmEditDoc::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Later shows, e.g. after the window was hidden, keep the grid as it was filled.
    if (loaded_)
        return;
    loaded_ = true;
    Form_Load();
    Form_Activate();
}

void frmEditDoc::Form_Load()
{
    Utilities::CenterForm(this);
}

void frmEditDoc::Form_Activate()
{
    // clear also removes the header labels, so they are set again below.
    fgEditDoc_->clear();
    fgEditDoc_->setColumnCount(3);
    fgEditDoc_->setRowCount(0);
    fgEditDoc_->setHorizontalHeaderLabels({QStringLiteral("Variable"), QStringLiteral("NicName"), QStringLiteral("Description")});
    for (int c = 0; c < 3; ++c)
        fgEditDoc_->setColumnWidth(c, Twips::ToPixelsX(kColumnTwips[c]));
    DisplayData();
}

void frmEditDoc::DisplayData()
{
    DocListing listing;
    const QString files[2] = {mNamFile, mDocFile};
    // Kind 0 reads the .nam file into the NicName texts, kind 1 reads the .doc file into the
    // descriptions.
    for (int kind = 0; kind < 2; ++kind) {
        // The files are found without regard to case; an empty base path means the current folder.
        const QFileInfo asked(files[kind]);
        const QString path = InstallFolder::Resolve(asked.path(), asked.fileName());
        if (!QFileInfo(path).isFile())
            continue;
        QByteArray bytes;
        const FileResult read = TextFile::ReadBytes(path, &bytes);
        if (!read.ok) {
            ErrorBox::Show(boxes_, kErrorTitle, read.errorNumber, read.description, BoxIcon::Information);
            // Returns before any rows are added, so the grid keeps only the headers that
            // Form_Activate set.
            return;
        }
        if (const auto error = listing.Read(bytes, kind)) {
            ErrorBox::Show(boxes_, kErrorTitle, error->number, error->description, BoxIcon::Information);
            return;
        }
    }

    const QList<DocListing::Row> rows = listing.Rows();
    fgEditDoc_->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const QString cells[3] = {rows[r].variable, rows[r].nicName, rows[r].description};
        for (int c = 0; c < 3; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // The variable column is centred; the two texts are left aligned.
            item->setTextAlignment((c == 0 ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
            fgEditDoc_->setItem(r, c, item);
        }
    }
    // Starts on the first row's NicName cell; skipped for an empty list because row 0 does not
    // exist.
    if (!rows.isEmpty())
        fgEditDoc_->setCurrentCell(0, 1);
}
