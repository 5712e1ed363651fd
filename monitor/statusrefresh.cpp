#include "monitor/statusrefresh.h"

#include "link/rscomm.h"
#include "monitor/statusaddress.h"
#include "monitor/statusofflineimage.h"
#include "monitor/statustableflags.h"
#include "monitor/statustablegrid.h"
#include "monitor/statusvalue.h"
#include "platform/gridmodel.h"

namespace {

constexpr int kAddressCol = 1;

}  // namespace

StatusRefresh::StatusRefresh(GridModel& grid, StatusTableFlags& flags, RSComm& link, StatusOfflineImage& image)
    : grid_(grid), flags_(flags), link_(link), image_(image)
{
}

PollingLoop::Next StatusRefresh::Step()
{
    using Next = PollingLoop::Next;
    if (!flags_.mActive) {
        EndPass();
        return Next::Wait;
    }
    if (!passing_) {
        if (link_.CommError) {
            link_.OnlineMode = false;
            if (UpdateCommMode)
                UpdateCommMode();
        }
        if (!link_.OnlineMode) {
            RefreshOffline();
            return Next::Wait;
        }
        passing_ = true;
        row_ = grid_.TopRow();
        last_ = grid_.Rows() - 1;
        readAny_ = false;
    }

    // Whatever happened since the last step (typing, rows moved, the window closed, the link
    // switched) is seen here, before the next row is read.
    for (; row_ <= last_; ++row_) {
        if (!flags_.mActive || !link_.OnlineMode || !grid_.RowIsVisible(row_))
            break;
        if (flags_.mAbortPass) {
            flags_.mAbortPass = false;
            break;
        }
        const QString text = grid_.TextMatrix(row_, kAddressCol);
        if (row_ == flags_.mEditRow || text.size() < 2)
            continue;
        const StatusAddress address = StatusAddress::Of(text, flags_.mBoardCode);
        if (!address.onBoard) {
            // Not read: the board has no such bytes, or the link would read others.
            StatusValue::Show(grid_, row_, StatusValue::NotAvailable());
            continue;
        }
        const std::optional<QString> value = link_.RSRead(address.linkText);
        if (link_.CommError)
            break;  // the row keeps its old values; the next pass takes the link off-line
        // A read that failed otherwise (a wrong echo) leaves the row as it was until the next pass.
        if (value) {
            mLastValue = *value;
            const qint64 v = value->toLongLong();
            StatusValue::Show(grid_, row_, StatusValue::Format(address.width, address.bit, v, v));
        }
        readAny_ = true;
        ++row_;
        return Next::Now;
    }
    EndPass();
    return readAny_ || link_.CommError ? Next::Now : Next::Wait;
}

void StatusRefresh::RefreshOffline()
{
    const int first = grid_.TopRow();
    const int last = grid_.Rows() - 1;
    for (int r = first; r <= last; ++r) {
        if (!flags_.mActive)
            return;
        if (flags_.mAbortPass) {
            flags_.mAbortPass = false;
            return;
        }
        if (link_.OnlineMode || !image_.Viewing() || !grid_.RowIsVisible(r))
            return;
        const QString text = grid_.TextMatrix(r, kAddressCol);
        if (r == flags_.mEditRow || text.size() < 2)
            continue;
        // The image holds bytes the table's board may not have.
        const bool onBoard = StatusAddress::Of(text, flags_.mBoardCode).onBoard;
        StatusValue::Show(grid_, r, onBoard ? image_.Columns(text) : StatusValue::NotAvailable());
    }
}

void StatusRefresh::ShowRowsOffBoard()
{
    for (int r = StatusTableGrid::kHeaderRows; r < grid_.Rows(); ++r) {
        const QString text = grid_.TextMatrix(r, kAddressCol);
        if (r == flags_.mEditRow || text.size() < 2)
            continue;
        if (!StatusAddress::Of(text, flags_.mBoardCode).onBoard)
            StatusValue::Show(grid_, r, StatusValue::NotAvailable());
    }
}
