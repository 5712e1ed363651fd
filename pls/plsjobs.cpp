/*
 * Runs the progress window's PLS upload, download and clear-all jobs against the board link. They
 * share gPLS, gPLSSaved and the completed flag through PLSJobState. Each job clears completed on
 * entry and sets it only at its end, and a CommError after any link call ends a job at once
 * without a box of its own. Upload reads the board's configuration, checks that the record will
 * fit the file layouts, recalls each channel and then builds both texts. Download reads the
 * program's files before sending the configuration and each channel's pairs, while clear all
 * clears and recalls each channel that gPLSSaved counts.
 */
#include "pls/plsjobs.h"

#include "pls/plsconfigarray.h"
#include "pls/plserror.h"
#include "pls/plsfilereader.h"
#include "pls/plsfiletext.h"
#include "pls/plsrecall.h"
#include "link/frmwaitdisplay.h"
#include "link/rscomm.h"
#include "link/utilities.h"
#include "platform/errorbox.h"
#include "platform/messageboxes.h"
#include "platform/numerictext.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>

#include <algorithm>
#include <memory>

namespace {

const QString kStandby = QStringLiteral(" Data, Please Standby ...");

void StartBar(frmWaitDisplay& window, int maximum)
{
    // The value is reset before the range changes, and a negative maximum becomes 0. With 16
    // channels the range is 0 to 16, and setValue(ch + 1) reaches 16 on the last channel.
    window.pbrWaitDisplay->setValue(0);
    window.pbrWaitDisplay->setRange(0, std::max(0, maximum));
}

// Not every list below NumChannels need exist: a channel file may leave a channel out.
const PLSRecord::SetpointList* ListOf(const PLSRecord& pls, int ch)
{
    // Returns null for an index outside the record or a channel without a list; download treats
    // either case as SubscriptOutOfRange.
    if (ch < 0 || ch >= PLSRecord::kChannels || !pls.Channel[static_cast<std::size_t>(ch)])
        return nullptr;
    return &*pls.Channel[static_cast<std::size_t>(ch)];
}

}  // namespace

void PLSJobs::UploadFailed(frmWaitDisplay& window, const PLSError& error)
{
    // CommError is set as it is for a link fault, and the text is kept in mMsg besides being
    // shown.
    s_.link.CommError = true;
    window.mMsg = QStringLiteral("Unable to Upload Configuration and       \r\nTiming Channel Setpoints from PLS.\r\n\r\n")
        + ErrorBox::Text(error.number, error.description);
    s_.boxes.Show(QStringLiteral("PLS Recall"), window.mMsg, BoxIcon::Warning, BoxButtons::Ok);
}

void PLSJobs::ChannelRefused(frmWaitDisplay& window, int ch)
{
    window.mMsg = QStringLiteral("Unable to Successfully Program Setpoint for Channel ") + PLSFileText::ChannelName(ch)
        + QLatin1Char('.');
    s_.boxes.Show(QStringLiteral("PLS Channel Download"), window.mMsg, BoxIcon::Warning, BoxButtons::Ok);
}

void PLSJobs::UploadPLSConfiguration(frmWaitDisplay& window)
{
    RSComm& link = s_.link;
    PLSRecord& pls = s_.gPLS;
    s_.completed = false;
    // gPLSSaved takes the record as it stands before the upload and is replaced only at the end. A
    // stopped upload therefore leaves gPLSSaved at the earlier state while gPLS may already be
    // partly changed.
    s_.gPLSSaved = pls;
    if (!link.OnlineMode)
        return;
    // The code comes from the project file in upload mode or when the timing window is unset or
    // hidden; otherwise it comes from gTargetboardIndex.
    const bool fromProgram = link.InUploadMode || !s_.timingVisible || !s_.timingVisible();
    const int code = fromProgram ? Utilities::GetBoardCode(s_.gCurrentKpfFile) : s_.gTargetboardIndex;

    const QList<int> config = link.PLSConfigUpload();
    if (link.CommError)
        return;
    const std::optional<qint16> scale = NumericText::WholeNumber16(link.PLSScaleFactor());
    if (link.CommError)
        return;
    // A scale-factor reply that is no 16-bit whole number ends the upload with Overflow.
    if (!scale)
        return UploadFailed(window, PLSError::Overflow());
    pls.ScaleFactor = *scale;
    const std::optional<qint16> offset = NumericText::WholeNumber16(link.PLSOffset());
    if (link.CommError)
        return;
    if (!offset)
        return UploadFailed(window, PLSError::Overflow());
    pls.Offset = *offset;

    if (const auto error = PLSConfigArray::Decode(config, code, pls))
        return UploadFailed(window, *error);
    const PLSFileText::Layout layout = PLSFileText::UploadLayout(code);
    // A channel the family does not have would be read, written and later sent back to the board.
    if (pls.NumChannels > PLSFileText::Slots(layout))
        return UploadFailed(window, PLSError::Overflow());
    // A value too wide for its field would shift the fields after it in the written files; the
    // scale factor and the offset are known before any channel is read.
    const std::optional<QString> pcf = PLSFileText::PcfLine(pls, layout);
    // The ChlOpening text is used here only to test that it fits; ChlText builds it again at the
    // end.
    if (!pcf || !PLSFileText::ChlOpening(pls, layout))
        return UploadFailed(window, PLSError::Overflow());
    pls.PcfText = *pcf;
    // Cleared so that an upload stopped during the channels leaves no text from before.
    pls.ChlText.clear();

    StartBar(window, pls.NumChannels);
    for (int ch = 0; ch < pls.NumChannels; ++ch) {
        window.lblWaitDisplay->setText(QStringLiteral("Uploading Channel ") + PLSFileText::ChannelName(ch) + kStandby);
        // Lets the label and the bar repaint while the loop holds the thread.
        QCoreApplication::processEvents();
        window.pbrWaitDisplay->setValue(ch + 1);
        // A channel the board would not give back is no channel to write: the files stay as they are.
        if (!PLSRecall::RecallPLSChannel(link, s_.boxes, pls, ch, window.lblSetpointRecall))
            return;
    }
    // The build can still fail when a recalled position is wider than the board code's setpoint
    // width.
    const std::optional<QString> chl = PLSFileText::ChlText(pls, code);
    if (!chl)
        return UploadFailed(window, PLSError::Overflow());
    pls.ChlText = *chl;
    s_.gPLSSaved = pls;
    s_.completed = true;
}

void PLSJobs::DownloadPLSConfiguration(frmWaitDisplay& window)
{
    RSComm& link = s_.link;
    PLSRecord& pls = s_.gPLS;
    s_.completed = false;
    // A blank or half-read record never reaches the board; the reader's box has said why.
    if (!PLSFileReader::ReadPLSFileData(s_.gCurrentKpfFile, pls, s_.boxes))
        return;
    // The code is read again from the project file, which the reader has already accepted as a PLS
    // board.
    const int code = Utilities::GetBoardCode(s_.gCurrentKpfFile);
    const bool accepted = link.PLSConfigDownload(PLSConfigArray::BuildPLSConfigArray(pls, code), pls.ScaleFactor);
    if (link.CommError)
        return;
    if (!accepted) {
        window.mMsg = QStringLiteral("Unable to Successfully Download the PLS Configuration");
        s_.boxes.Show(QStringLiteral("PLS Config Download"), window.mMsg, BoxIcon::Warning, BoxButtons::Ok);
        // The refused configuration still becomes gPLSSaved, while completed stays false and no
        // channel is sent.
        s_.gPLSSaved = pls;
        return;
    }

    StartBar(window, pls.NumChannels);
    for (int ch = 0; ch < pls.NumChannels; ++ch) {
        window.lblWaitDisplay->setText(QStringLiteral("Downloading Channel ") + PLSFileText::ChannelName(ch) + kStandby);
        window.pbrWaitDisplay->setValue(ch + 1);
        // Ends the job at the first channel below NumChannels that has no list, after the channels
        // before it have been sent.
        const PLSRecord::SetpointList* pairs = ListOf(pls, ch);
        if (!pairs) {
            const PLSError error = PLSError::SubscriptOutOfRange();
            ErrorBox::Show(s_.boxes, QStringLiteral("PLS Channel Write"), error.number, error.description,
                           BoxIcon::Information, BoxButtons::Ok);
            return;
        }
        // Until the board has taken one of the channel's pairs, each pair clears the channel
        // first, so that no old window stays beside the file's.
        bool taken = false;
        // sent records that a pair was offered to the board; a list whose first pair has ON equal
        // to OFF sends nothing through SingleSetpoint.
        bool sent = false;
        for (qsizetype k = 0; k < pairs->size(); ++k) {
            window.lblSetpointRecall->setText(QStringLiteral("Programming ") + PLSFileText::ChannelName(ch)
                                              + QStringLiteral(" Setpoint: ") + QString::number(k));
            QCoreApplication::processEvents();
            const PLSRecord::Setpoint pair = (*pairs)[k];
            // A pair with ON equal to OFF clears the channel and ends its list, so the pairs after
            // it are not sent.
            if (pair[PLSRecord::kOn] == pair[PLSRecord::kOff]) {
                const bool cleared = link.ClearPLSChan(ch);
                if (link.CommError)
                    return;
                // The board keeps its old windows: it no longer matches the file.
                if (!cleared)
                    return ChannelRefused(window, ch);
                taken = true;
                break;
            }
            sent = true;
            // The last argument stays true until a pair is taken. For pairs (10, 20) and (30, 40),
            // the first is sent with true and, once accepted, the second with false.
            const bool programmed = link.SingleSetpoint(ch, pair[PLSRecord::kOn], pair[PLSRecord::kOff], !taken);
            if (link.CommError)
                return;
            // A refused pair shows its box, but the loop goes on, and the next pair still asks for
            // the channel to be cleared first.
            if (programmed)
                taken = true;
            else
                ChannelRefused(window, ch);
        }
        // Every pair refused: the channel is cleared, so that it holds none of its old windows.
        if (sent && !taken) {
            // Reached only when at least one pair was sent and none was taken; an empty list skips
            // this step.
            const bool cleared = link.ClearPLSChan(ch);
            if (link.CommError)
                return;
            if (!cleared)
                return ChannelRefused(window, ch);
        }
    }
    s_.gPLSSaved = pls;
    s_.completed = true;
}

void PLSJobs::ClearPLSChannels(frmWaitDisplay& window)
{
    RSComm& link = s_.link;
    s_.completed = false;
    // The count comes from gPLSSaved, the last completed state, not from gPLS.
    const int channels = s_.gPLSSaved.NumChannels;
    StartBar(window, channels);
    for (int ch = 0; ch < channels; ++ch) {
        window.lblWaitDisplay->setText(QStringLiteral("Clearing Channel ") + PLSFileText::ChannelName(ch) + kStandby);
        window.pbrWaitDisplay->setValue(ch + 1);
        QCoreApplication::processEvents();
        const bool cleared = link.ClearPLSChan(ch);
        if (link.CommError)
            return;
        if (!cleared) {
            window.mMsg = QStringLiteral("Unable to Clear Channel");
            s_.boxes.Show(QStringLiteral("Clear Channel"), window.mMsg, BoxIcon::Information, BoxButtons::Ok);
            return;
        }
        // The recall's result is not checked; it shows its own box and leaves the empty list in
        // gPLS when the board refuses. Only a CommError stops the job.
        PLSRecall::RecallPLSChannel(link, s_.boxes, s_.gPLS, ch, nullptr);
        if (link.CommError)
            return;
    }
    s_.completed = true;
}

void RegisterPLSJobs(frmWaitDisplay& window, PLSJobState state)
{
    // One shared PLSJobs, together with its state, is captured by all three callbacks and lives as
    // long as any of them.
    const auto jobs = std::make_shared<PLSJobs>(std::move(state));
    window.RegisterJob(frmWaitDisplay::PLSUpload, {[jobs](frmWaitDisplay& w) { jobs->UploadPLSConfiguration(w); }, {}, {}});
    window.RegisterJob(frmWaitDisplay::PLSDownload, {[jobs](frmWaitDisplay& w) { jobs->DownloadPLSConfiguration(w); }, {}, {}});
    window.RegisterJob(frmWaitDisplay::PLSClearAll, {[jobs](frmWaitDisplay& w) { jobs->ClearPLSChannels(w); }, {}, {}});
}
