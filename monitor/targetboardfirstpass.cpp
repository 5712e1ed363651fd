/*
 * Runs the first status read of an on-line period as a state machine that Step moves on by one
 * unit at a time. In the Status phase each status register is read into codes_ and its caption.
 * The Texts phase looks up the codes' descriptions in the install folder's text files and sets the
 * CO-CPU slot and the corrective action. The Ident phase reads the program name characters and the
 * words after them. Begin resets the phase and the codes, and Finish hides the go-online button
 * when the link held and returns to Idle. The two error-shown flags limit each failing text file
 * to one box until NewOnlinePeriod clears them.
 */
#include "monitor/targetboardfirstpass.h"

#include "link/rscomm.h"
#include "monitor/codetextfile.h"
#include "monitor/correctiveaction.h"
#include "monitor/targetboardlayout.h"
#include "monitor/targetboardregisters.h"
#include "monitor/targetboardview.h"
#include "platform/errorbox.h"
#include "platform/installfolder.h"
#include "platform/numerictext.h"
#include "platform/plaintext.h"

#include <QFileInfo>

namespace {

using R = TargetBoardRegisters;

const QString kNoAnswerCode = QStringLiteral("42");  // 66, the cable fault
constexpr int kCodeDigits = 2;
// Index of the CO-CPU slot caption in lblTargetBoard.
constexpr int kCoCpuCaption = 2;

// Indexed by status read. An empty entry gets no code caption from ReadStatus.
const QString kCodeCaptions[] = {
    QStringLiteral("Current Fault: Code = "), QStringLiteral("Last Fault: Code = "), QString(), QString(),
    QStringLiteral("Current Comm Error: Code = "), QStringLiteral("Last Comm Error: Code = "),
};
const QString kCodeSuffix = QStringLiteral("H");
const QString kCoCpuSlot = QStringLiteral("CO-CPU Slot: ");

}  // namespace

TargetBoardFirstPass::TargetBoardFirstPass(RSComm& link, MessageBoxes& boxes, const InstallFolder& folder,
                                           TargetBoardView& view)
    : link_(link), boxes_(boxes), folder_(folder), view_(view)
{
}

QString TargetBoardFirstPass::CodeText(const std::optional<QString>& value)
{
    if (!value)
        return kNoAnswerCode;
    // A read of "26" gives 26, and two hex digits give "1A". Text that is not a number gives 0,
    // which shows as "00".
    return NumericText::Hex(value->toLongLong(), kCodeDigits);
}

void TargetBoardFirstPass::Begin(int boardType)
{
    boardType_ = boardType;
    view_.ShowOnline(TargetBoardLayout::ForBoard(boardType));
    phase_ = Phase::Status;
    index_ = 0;
    codes_.fill(QString());
}

void TargetBoardFirstPass::NewOnlinePeriod()
{
    faultFileErrorShown_ = false;
    commFileErrorShown_ = false;
}

std::optional<QString> TargetBoardFirstPass::Read(int address)
{
    // Once the link has failed, no further read is made in this pass.
    if (link_.CommError)
        return std::nullopt;
    const std::optional<QString> value = link_.RSRead(R::Address(address));
    // A value that arrives together with a comm error is dropped.
    if (link_.CommError)
        return std::nullopt;
    return value;
}

bool TargetBoardFirstPass::Step(bool formActive)
{
    switch (phase_) {
    case Phase::Idle:
        return true;
    case Phase::Status:
        // When the window is no longer active, the remaining status reads are skipped, but the
        // texts are still shown and the pass ends in this one step.
        if (formActive) {
            ReadStatus(index_);
            if (++index_ == R::kStatusReads)
                phase_ = Phase::Texts;
            // False keeps the caller stepping, and the Texts phase follows the last status read.
            return false;
        }
        ShowTexts();
        Finish();
        return true;
    case Phase::Texts:
        ShowTexts();
        phase_ = Phase::Ident;
        index_ = 0;
        return false;
    case Phase::Ident:
        if (formActive)
            ReadIdent(index_);
        // The pass ends after the last identity read, or at once when the window is inactive.
        if (!formActive || ++index_ == R::kIdentReads) {
            Finish();
            return true;
        }
        return false;
    }
    return true;
}

void TargetBoardFirstPass::ReadStatus(int index)
{
    const QString code = CodeText(Read(R::kStatusOrder[index]));
    codes_[index] = code;
    // The code's leading hex digits: "1A" gives 26.
    const qint64 value = NumericText::LeadingHex(code);
    // Any nonzero fault or error code enables the reset button. The slot read is left out because
    // its value is a slot number.
    if (index != R::kCoCpuSlotRead && !link_.CommError && value > 0)
        view_.cmdResetFaults.enabled = true;
    if (index == R::kCoCpuSlotRead) {
        // Written only when the board's layout shows the slot caption.
        if (view_.lblTargetBoard[kCoCpuCaption].visible)
            view_.lblTargetBoard[kCoCpuCaption].text = kCoCpuSlot + QString::number(value);
    } else if (!kCodeCaptions[index].isEmpty()) {
        view_.lblTargetBoard[index].text = kCodeCaptions[index] + code + kCodeSuffix;
    }
}

void TargetBoardFirstPass::Describe(const QString& file, std::initializer_list<int> indexes, bool* errorShown)
{
    // A code without a record shows nothing rather than an earlier code's text.
    for (int i : indexes)
        view_.txtTargetBoard[i].text.clear();
    const QString path = folder_.Path(file);
    // With no file, the descriptions stay empty and no box is shown.
    if (!QFileInfo::exists(path))
        return;
    for (int i : indexes) {
        CodeTextFile::Match match;
        const FileResult read = CodeTextFile::Find(path, codes_[i], &match);
        // One box per failing file while the flag stays set; the remaining codes are still looked
        // up.
        if (!read.ok) {
            if (!*errorShown)
                ErrorBox::Show(boxes_, kErrorTitle, read.errorNumber, read.description, BoxIcon::Information,
                               BoxButtons::Ok);
            *errorShown = true;
            continue;
        }
        if (match.found)
            view_.txtTargetBoard[i].text = PlainText::WithoutControls(match.description);
    }
}

void TargetBoardFirstPass::ShowTexts()
{
    Describe(kFaultFile, {R::kCurrentFaultRead, R::kLastFaultRead}, &faultFileErrorShown_);
    // The slot is read again and shown as the raw text, replacing the number that the Status phase
    // showed.
    if (view_.lblTargetBoard[kCoCpuCaption].visible && !link_.CommError) {
        if (const std::optional<QString> slot = Read(R::kCoCpuSlot))
            view_.lblTargetBoard[kCoCpuCaption].text = kCoCpuSlot + *slot;
    }
    view_.txtTargetBoard[R::kCorrectiveRead].text =
        CorrectiveAction::Text(NumericText::LeadingHex(codes_[R::kCorrectiveRead]));
    Describe(kCommErrorFile, {R::kCurrentCommRead, R::kLastCommRead}, &commFileErrorShown_);
}

void TargetBoardFirstPass::ReadIdent(int index)
{
    const std::optional<QString> value = Read(R::kIdentFirst + index);
    if (!value)
        return;
    if (index < R::kIdentLength) {
        // The low byte of each word becomes one character. Index 0 starts the name afresh, so a
        // new pass does not append to the old one.
        const QChar c(static_cast<char16_t>(value->toInt() & 0xFF));
        identName_ = index == 0 ? QString(c) : identName_ + c;
        view_.lblRevIdentInPLC[0].text = PlainText::WithoutControls(identName_);
    } else if (R::kIdentFirst + index == R::kIdentChecksum) {
        view_.lblRevIdentInPLC[2].text = *value;
    } else {
        view_.lblRevIdentInPLC[1].text = *value;
    }
}

void TargetBoardFirstPass::Finish()
{
    // When the link failed, the go-online button stays visible.
    if (!link_.CommError)
        view_.cmdGoOnline.visible = false;
    phase_ = Phase::Idle;
}
