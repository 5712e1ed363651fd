/*
 * Runs Qt's own file dialog rather than the platform's for open and save requests. Open and Save
 * both go through Run, which sets the mode, filter, default suffix, starting folder and file from
 * the request. It returns the first selected path, or an empty string when the user cancels or
 * picks nothing.
 */
#include "platform/qtfiledialogs.h"

#include <QFileDialog>
#include <QFileInfo>

QString QtFileDialogs::Open(const FileDialogRequest& request)
{
    return Run(request, false);
}

QString QtFileDialogs::Save(const FileDialogRequest& request)
{
    return Run(request, true);
}

QString QtFileDialogs::Run(const FileDialogRequest& request, bool save)
{
    QFileDialog dialog(parent_, request.title);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    if (!request.filter.isEmpty())
        dialog.setNameFilter(request.filter);
    dialog.setDefaultSuffix(request.defaultSuffix);
    const QFileInfo start(request.fileName);
    // A file name with a slash carries its own folder, which wins over request.folder; e.g.
    // "/data/run.log" opens in /data with run.log selected.
    if (!request.fileName.isEmpty() && request.fileName.contains(QLatin1Char('/'))) {
        dialog.setDirectory(start.absolutePath());
        dialog.selectFile(start.fileName());
    } else {
        if (!request.folder.isEmpty())
            dialog.setDirectory(request.folder);
        if (!request.fileName.isEmpty())
            dialog.selectFile(request.fileName);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}
