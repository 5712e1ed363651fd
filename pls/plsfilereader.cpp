/*
 * Loads a PLS record from the configuration and channel files that sit beside a project file.
 * ReadPLSFileData picks the layout from the board code, resets the target and stores the companion
 * paths. It then runs ReadConfiguration, which fills the configuration fields or their defaults,
 * and ReadChannels, which fills the channel lists, in that order: without a channel file,
 * ReadChannels sizes its empty lists by the NumChannels just set. The first error stops the read
 * and is shown in a box, and the target keeps what was read up to it.
 */
#include "pls/plsfilereader.h"

#include "pls/plserror.h"
#include "pls/plsfiletext.h"
#include "link/utilities.h"
#include "platform/errorbox.h"
#include "platform/fieldreader.h"
#include "platform/installfolder.h"
#include "platform/textfile.h"

#include <QFileInfo>
#include <QStringList>

namespace {

constexpr int kMissingProjectCode = 68;  // read as the 4096 family, without files
constexpr int k4096Code = 69;
constexpr int kOpeningFields = 2;  // scale factor and offset lines, never read back
const QChar kHeaderMark = QLatin1Char(':');
const QChar kSetpointMark = QLatin1Char('|');

// The file beside the project file with another extension, in whatever case it exists.
QString Companion(const QString& KpfFile, const QString& extension)
{
    const QFileInfo file(Utilities::ChangeFileExt(KpfFile, extension));
    return InstallFolder::Resolve(file.absolutePath(), file.fileName());
}

bool ValidChannel(int channel)
{
    return channel >= 0 && channel < PLSRecord::kChannels;
}

std::optional<PLSError> ReadFailure(const FileResult& result)
{
    return PLSError{result.errorNumber, result.description};
}

std::optional<PLSError> ReadConfiguration(PLSRecord& pls, PLSFileText::Layout layout)
{
    // A missing configuration file is no error: the defaults below take its place.
    if (!pls.PcfPath.isEmpty() && QFileInfo::exists(pls.PcfPath)) {
        QByteArray bytes;
        const FileResult read = TextFile::ReadBytes(pls.PcfPath, &bytes);
        if (!read.ok)
            return ReadFailure(read);
        // Only the first field of the file becomes the configuration line; an empty file leaves
        // PcfText as it was.
        if (!bytes.isEmpty())
            pls.PcfText = FieldReader(QString::fromLatin1(bytes)).Next();
        // Offset is not among the configuration line's fields, so this path always leaves it 0.
        pls.Offset = 0;
        return PLSFileText::ReadPcfLine(pls.PcfText, layout, pls);
    }
    pls.Offset = 0;
    // Defaults without a file: 8 channels for the 4096 layout and 16 for the 512 layout, a scale
    // factor of 360 for both, and a strobe preset of 1 only for the 512 layout.
    pls.NumChannels = layout == PLSFileText::Layout::k4096 ? 8 : 16;
    pls.ScaleFactor = 360;
    if (layout == PLSFileText::Layout::k512)
        pls.StrobePreset = 1;
    return std::nullopt;
}

// Every field of the file; a blank line is an empty field.
QStringList ChannelFileFields(const QByteArray& bytes)
{
    QStringList fields;
    // A line with several fields adds each of them in turn, so field indexes do not match line
    // numbers.
    for (const QString& line : TextFile::SplitLines(bytes)) {
        const QStringList parts = FieldReader::Split(line);
        if (parts.isEmpty())
            fields << QString();
        else
            fields << parts;
    }
    return fields;
}

std::optional<PLSError> ReadChannels(PLSRecord& pls, PLSFileText::Layout layout)
{
    // Without a channel file, each channel below NumChannels gets the empty list. A NumChannels of
    // 70 fills channels 0 to 63 and then stops with SubscriptOutOfRange at 64.
    if (pls.ChlPath.isEmpty() || !QFileInfo::exists(pls.ChlPath)) {
        for (int ch = 0; ch < pls.NumChannels; ++ch) {
            if (!ValidChannel(ch))
                return PLSError::SubscriptOutOfRange();
            pls.Channel[static_cast<std::size_t>(ch)] = PLSRecord::EmptyChannel();
        }
        return std::nullopt;
    }
    QByteArray bytes;
    const FileResult read = TextFile::ReadBytes(pls.ChlPath, &bytes);
    if (!read.ok)
        return ReadFailure(read);
    const QStringList fields = ChannelFileFields(bytes);

    // Setpoint lines that come before any header line go to channel 0.
    int channel = 0;
    PLSRecord::SetpointList list;
    qsizetype count = 0;  // pairs of the current list given by setpoint lines
    // The scale factor and offset lines are skipped because scale and offset come from the
    // configuration file.
    for (qsizetype f = kOpeningFields; f < fields.size(); ++f) {
        const QString& field = fields[f];
        // A blank line is refused. A field that starts with neither mark is passed over.
        if (field.isEmpty())
            return PLSError::InvalidArgument();
        if (field.front() == kHeaderMark) {
            int named = 0;
            if (const auto error = PLSFileText::ReadHeaderChannel(field, &named))
                return error;
            if (!ValidChannel(named))
                return PLSError::SubscriptOutOfRange();
            channel = named;
            pls.ChanLine[static_cast<std::size_t>(channel)] = field;
            // A header starts a fresh empty list and stores it at once, so a header with no
            // setpoint lines still leaves its channel the empty list. After a header and two
            // setpoint lines, the first pair replaces the empty pair (count 0) and the second is
            // appended, which gives a list of 2.
            list = PLSRecord::EmptyChannel();
            count = 0;
            pls.Channel[static_cast<std::size_t>(channel)] = list;
        } else if (field.front() == kSetpointMark) {
            PLSRecord::Setpoint pair{};
            if (const auto error = PLSFileText::ReadSetpoint(field, layout, &pair))
                return error;
            // The first pair after a header line takes the place of its empty pair.
            if (count < list.size())
                list[count] = pair;
            else
                list.append(pair);
            ++count;
            // The list is stored after each pair, so a later error leaves the pairs read so far in
            // the record.
            pls.Channel[static_cast<std::size_t>(channel)] = list;
        }
    }
    return std::nullopt;
}

}  // namespace

// The title of the box that shows a read error.
const QString PLSFileReader::kErrorTitle = QStringLiteral("ReadPLSFileData()");

bool PLSFileReader::ReadPLSFileData(const QString& KpfFile, PLSRecord& target, MessageBoxes& boxes)
{
    int code = Utilities::GetBoardCode(KpfFile);
    QString pcfPath;
    QString chlPath;
    // Only the 512 codes and k4096Code get companion paths. Code 68 becomes k4096Code with empty
    // paths, so both readers take their defaults. Any other code resets the target and returns
    // false without a box.
    if (PLSFileText::Is512Code(code) || code == k4096Code) {
        pcfPath = Companion(KpfFile, QStringLiteral("PCF"));
        chlPath = Companion(KpfFile, QStringLiteral("CHL"));
    } else if (code == kMissingProjectCode) {
        code = k4096Code;
    }
    // The reset comes first so that nothing from an earlier record survives beside the new paths.
    target = PLSRecord{};
    target.PcfPath = pcfPath;
    target.ChlPath = chlPath;
    if (!PLSFileText::Is512Code(code) && code != k4096Code)
        return false;

    const PLSFileText::Layout layout = code == k4096Code ? PLSFileText::Layout::k4096 : PLSFileText::Layout::k512;
    std::optional<PLSError> error = ReadConfiguration(target, layout);
    // Channels are read only after the configuration read succeeded.
    if (!error)
        error = ReadChannels(target, layout);
    if (error) {
        ErrorBox::Show(boxes, kErrorTitle, error->number, error->description, BoxIcon::Information, BoxButtons::Ok);
        return false;
    }
    return true;
}
