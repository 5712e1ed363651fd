#include "shell/programcopy.h"

#include "platform/drives.h"
#include "platform/fileset.h"
#include "platform/installfolder.h"
#include "platform/messageboxes.h"
#include "platform/shortnames.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr int kShortBaseLength = 8;
const QString kCopyTitle = QStringLiteral("Copy");
const QString kFullText = QStringLiteral("The disk in the destination drive is full.");

}  // namespace

ProgramCopy::ProgramCopy(MessageBoxes& boxes, const Drives* drives, Hooks hooks)
    : boxes_(boxes), drives_(drives), hooks_(std::move(hooks))
{
}

QString ProgramCopy::CopyName(const QString& destBase, const QString& fileName)
{
    const QString extension = ProgramFileSet::ExtensionOf(fileName);
    return (extension.isEmpty() ? destBase : destBase + QLatin1Char('.') + extension).toUpper();
}

ProgramCopy::End ProgramCopy::Run(const ProgramFileSet& source, const QString& destFolder, const QString& destBase,
                                  const QString& destDrive)
{
    copied_ = 0;
    lastWritten_.clear();
    failure_ = {};
    const QString drive = !destDrive.isEmpty() || !drives_ ? destDrive : drives_->DriveOf(destFolder);
    const QDir from(source.Folder());
    const QDir to(destFolder);
    ShortNames shortNames(destFolder);
    QList<ProgramFileSet::Move> moves;
    // The program replaced there: a file of that name in other letter case is the one replaced,
    // unless another program of the folder has a claim on it.
    const ProgramFileSet replaced(destFolder,
                                  destBase.size() > kShortBaseLength ? shortNames.Base(destBase) : destBase);
    for (const QString& fileName : source.OwnFileNames()) {
        QString name = CopyName(destBase, fileName);
        if (destBase.size() > kShortBaseLength)
            name = shortNames.FileName(name);
        moves.push_back({fileName, to.filePath(replaced.OwnSpelling(name))});
    }
    failure_ = ProgramFileSet::CheckMoves(moves);
    if (!failure_.ok)
        return End::Failed;

    QList<FileContent> contents;
    qint64 needed = 0;
    for (const auto& [fileName, target] : std::as_const(moves)) {
        if (hooks_.stopped && hooks_.stopped())
            return End::Stopped;
        const QString path = from.filePath(fileName);
        if (hooks_.copying)
            hooks_.copying(fileName);

        // Nothing is written before the last file: the room must hold every copy so far.
        needed += QFileInfo(path).size();
        switch (CheckRoom(drive, needed)) {
        case Room::Copy: break;
        case Room::Stop: return End::Stopped;
        case Room::EndLoop: return End::DiskFull;
        }

        QByteArray bytes;
        const FileResult read = TextFile::ReadBytes(path, &bytes);
        if (!read.ok) {
            failure_ = read.On(path);
            return End::Failed;
        }
        contents.push_back({target, bytes});
    }
    // The whole set is written at once: the destination holds its old files or the new ones,
    // never some of each. Its files of other extensions stay.
    QString failedOn;
    const FileResult written = FileSet::ReplaceAll(contents, &failedOn);
    if (!written.ok) {
        failure_ = written.On(failedOn);
        return End::Failed;
    }
    copied_ = static_cast<int>(contents.size());
    if (!contents.isEmpty())
        lastWritten_ = contents.back().path;
    return End::Completed;
}

bool ProgramCopy::InsertDisk(const QString& drive)
{
    return boxes_.Show(QStringLiteral("Insert Disk"), QStringLiteral("Please insert disk into drive ") + drive + QLatin1Char('.'),
                       BoxIcon::Information, BoxButtons::RetryCancel)
           == BoxAnswer::Retry;
}

ProgramCopy::Room ProgramCopy::CheckRoom(const QString& drive, qint64 size)
{
    if (!drives_)
        return Room::Copy;
    for (;;) {
        // A volume that is not mounted now is a drive without its disk.
        if (!drives_->IsReady(drive)) {
            if (!InsertDisk(drive))
                return Room::Stop;
            continue;
        }
        if (drives_->FreeBytes(drive) - size >= 0)
            return Room::Copy;
        if (drives_->KindOf(drive) == Drives::Kind::Fixed) {
            boxes_.Show(kCopyTitle, kFullText, BoxIcon::Critical, BoxButtons::Ok);
            return Room::EndLoop;
        }
        if (boxes_.Show(kCopyTitle, kFullText + QStringLiteral("\r\n\r\nInsert a new disk to continue."),
                        BoxIcon::Information, BoxButtons::RetryCancel)
            != BoxAnswer::Retry)
            return Room::Stop;
    }
}
