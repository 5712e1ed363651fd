#include "pls/plsrecall.h"

#include "pls/plsfiletext.h"
#include "link/rscomm.h"
#include "platform/messageboxes.h"

#include <QCoreApplication>
#include <QLabel>

#include <utility>

namespace {

constexpr int kStateOff = 0;
constexpr int kStateOn = 1;

void ShowPair(QLabel* Status, int Chan, qsizetype n)
{
    if (!Status)
        return;
    Status->setText(QStringLiteral("Recalling ") + PLSFileText::ChannelName(Chan) + QStringLiteral(" Setpoint: ")
                    + QString::number(n));
    QCoreApplication::processEvents();
}

// The exchange sort of the system: pairs with equal ON positions keep no particular order.
void SortByOn(PLSRecord::SetpointList& list)
{
    for (qsizetype i = 0; i + 1 < list.size(); ++i) {
        for (qsizetype j = i + 1; j < list.size(); ++j) {
            if (list[j][PLSRecord::kOn] < list[i][PLSRecord::kOn])
                std::swap(list[i], list[j]);
        }
    }
}

}  // namespace

bool PLSRecall::RecallPLSChannel(RSComm& link, MessageBoxes& boxes, PLSRecord& record, int Chan, QLabel* Status)
{
    if (Chan < 0 || Chan >= PLSRecord::kChannels)
        return false;
    auto& channel = record.Channel[static_cast<std::size_t>(Chan)];
    PLSRecord::SetpointList list;
    PLSRecord::Setpoint pair{0, 0};
    int referenceOn = record.ScaleFactor;
    bool synchronised = false;
    bool lastPass = false;
    while (!lastPass) {
        for (int i = 0; i == 0 || i == 1; ++i) {
            if (!link.RecallChannel(Chan)) {
                if (link.CommError)
                    return false;
                boxes.Show(QStringLiteral("Channel Recall"),
                           QStringLiteral("Unable to Recall Channel ") + PLSFileText::ChannelName(Chan),
                           BoxIcon::Information, BoxButtons::Ok);
                ShowPair(Status, Chan, 0);
                channel = PLSRecord::EmptyChannel();
                return false;
            }
            const int state = link.ChannelRecallState();
            const auto position = static_cast<qint16>(link.ChannelRecallPos());
            if (state == kStateOff) {
                if (synchronised)
                    pair[PLSRecord::kOff] = position;
            } else if (state == kStateOn) {
                if (!synchronised) {
                    synchronised = true;
                    i = 0;
                }
                pair[PLSRecord::kOn] = position;
            } else {
                pair = {0, 0};
                lastPass = true;
                break;
            }
        }
        // The first ON point has come round again (the first pass compares with the scale
        // factor, which no point reaches): every pair is in.
        if (pair[PLSRecord::kOn] == referenceOn)
            break;
        if (list.isEmpty())
            referenceOn = pair[PLSRecord::kOn];
        list.append(pair);
        ShowPair(Status, Chan, list.size() - 1);
        if (list.size() >= kMaxPairs)
            break;
    }
    // A recall that stored no pair (a scale factor of 0, or a point at the scale factor) still
    // leaves a channel list, the empty one.
    if (list.isEmpty()) {
        list = PLSRecord::EmptyChannel();
        ShowPair(Status, Chan, 0);
    }
    SortByOn(list);
    channel = list;
    return true;
}
