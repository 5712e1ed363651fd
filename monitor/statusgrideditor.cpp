#include "monitor/statusgrideditor.h"

#include "link/rscomm.h"
#include "monitor/statusaddress.h"
#include "monitor/statusedithost.h"
#include "monitor/statustableflags.h"
#include "monitor/statustablestate.h"
#include "platform/gridmodel.h"
#include "platform/messageboxes.h"
#include "platform/numerictext.h"

#include <QScopedValueRollback>

#include <charconv>
#include <cmath>

namespace {

constexpr int kEnter = 13;
constexpr int kEscape = 27;
constexpr int kSpace = 32;
constexpr int kBackspace = 8;
constexpr int kMaxAddressKeys = 5;  // characters the filter takes; "." and a bit digit come on top
constexpr int kLastValueCol = 3;    // the binary columns cannot be typed into

const QString kAddressKeys = QStringLiteral("0123456789ABCDEFHWabcdefhw");
const QString kOutputKeys = QStringLiteral("XYxy");
const QString kInputKeys = QStringLiteral("Ii");
const QString kBitLetters = QStringLiteral("BIXY");

bool HasOutputs(int boardCode)
{
    switch (boardCode) {
    case 49:
    case 50:
    case 58:
    case 59:
    case 60:
    case 61:
    case 65:
    case 66: return true;
    default: return false;
    }
}

bool IsHexLetter(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('F')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'));
}

// Shortest decimal form of a single-precision number: 101, 100.4.
QString Shortest(float value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, result.ptr - buffer).toUpper();
}

qint64 Nearest(float value)
{
    return static_cast<qint64>(std::nearbyint(value));  // halves to even
}

}  // namespace

StatusGridEditor::StatusGridEditor(GridModel& grid, StatusTableFlags& flags, const StatusTableState& state,
                                   RSComm& link, MessageBoxes& boxes, StatusEditHost& host)
    : grid_(grid), flags_(flags), state_(state), link_(link), boxes_(boxes), host_(host)
{
    grid_.EnterCell = [this] { fgStatus_EnterCell(); };
    grid_.LeaveCell = [this] { fgStatus_LeaveCell(); };
}

bool StatusGridEditor::OnMarkerRow() const
{
    return grid_.Row() == grid_.Rows() - 1;
}

void StatusGridEditor::fgStatus_EnterCell()
{
    if (!flags_.mActive)
        return;
    mEscPending = false;
    mEditing = false;
    mSavedText.clear();
    flags_.mEditRow = 0;
    if (grid_.Col() > kLastValueCol) {
        grid_.SetCol(kAddressCol);
        host_.FocusGrid();
    }
    if (!grid_.RowIsVisible(grid_.Row()))
        grid_.SetTopRow(grid_.TopRow() + 2);
}

void StatusGridEditor::fgStatus_LeaveCell()
{
    if (!flags_.mActive)
        return;
    if (mCommitted) {
        mCommitted = false;
        return;
    }
    // The marker row's conversion moves off the row it turns into a data row: that is no entry
    // of the user's, and committing it would move on and convert the new marker row as well.
    if (converting_)
        return;
    if (grid_.Col() == kAddressCol && grid_.Text().size() >= 2)
        CommitCell(false);
}

void StatusGridEditor::fgStatus_Click()
{
    mEscPending = false;
    mEditing = false;
    if (OnMarkerRow()) {
        const QScopedValueRollback<bool> converting(converting_, true);
        if (grid_.Rows() <= kRowLimit) {
            grid_.SetTextMatrix(grid_.Row(), kNameCol, QString());
            grid_.AddItem();
            grid_.SetRow(grid_.Rows() - 1);
            grid_.SetTextMatrix(grid_.Rows() - 1, kNameCol, kMarker);
        } else {
            grid_.SetTextMatrix(grid_.Row(), kAddressCol, QString());
        }
        grid_.SetCurrent(grid_.Row() - 1, kAddressCol);
        host_.FocusGrid();
        if (!grid_.RowIsVisible(grid_.Row() + 1))
            grid_.SetTopRow(grid_.TopRow() + 2);
        flags_.mAbortPass = true;
        return;
    }
    if (grid_.Col() == kNameCol || grid_.Col() > kLastValueCol) {
        grid_.SetCol(kAddressCol);
        host_.FocusGrid();
        if (!grid_.RowIsVisible(grid_.Row()))
            grid_.SetTopRow(grid_.TopRow() + 2);
    }
}

bool StatusGridEditor::fgStatus_KeyDown(int key)
{
    bool typesNothing = false;
    if (key == Qt::Key_Backspace && !mEditing) {
        key = Qt::Key_Delete;
        typesNothing = true;
    }
    const int last = grid_.Rows() - 1;
    if (key == Qt::Key_Delete) {
        if (grid_.Row() < last) {
            int end = grid_.RowSel();
            if (end == last)
                --end;
            // A selection made upwards ends above the current row: the loops below do nothing.
            if (grid_.SelectionRight() == grid_.Cols() - 1) {
                for (int r = grid_.Row(); r <= end; ++r)
                    grid_.RemoveItem(grid_.Row());
                flags_.mAbortPass = true;
            } else {
                for (int r = grid_.Row(); r <= end; ++r)
                    EmptyRow(r);
            }
        }
        grid_.SetCol(kAddressCol);
        host_.FocusGrid();
    } else if (key == Qt::Key_Insert) {
        if (grid_.Rows() < kRowLimit) {
            for (int r = grid_.Row(); r <= grid_.RowSel(); ++r)
                grid_.AddItem(grid_.Row());
            flags_.mAbortPass = true;
        } else {
            boxes_.Show(QStringLiteral("Add Cell"), QStringLiteral("Maximum Row Limit Reached."), BoxIcon::Warning,
                        BoxButtons::Ok);
            host_.FocusGrid();
        }
    }
    return typesNothing;
}

void StatusGridEditor::EmptyRow(int row)
{
    for (int c = 0; c < grid_.Cols(); ++c)
        grid_.SetTextMatrix(row, c, QString());
}

void StatusGridEditor::fgStatus_KeyPress(int KeyAscii)
{
    int len = static_cast<int>(grid_.Text().size());
    int dot = static_cast<int>(grid_.Text().indexOf(QLatin1Char('.'))) + 1;

    if (KeyAscii == kEnter) {
        mEscPending = false;
        mCommitted = true;
        if (host_.AutoIncrement() && grid_.Col() == kAddressCol && len > 1) {
            CommitCell(true);
        } else {
            // The commit asks whether the cell was typed into; the edit ends with it.
            CommitCell(false);
            mEditing = false;
        }
        return;
    }
    if (KeyAscii == kEscape) {
        if (mEditing)
            grid_.SetText(mSavedText);
        mEditing = false;
        if (!mEscPending) {
            mEscPending = true;
        } else {
            mEscPending = false;
            flags_.mEditRow = 0;
            host_.FocusDefault();
        }
        return;
    }
    if (KeyAscii == kSpace)
        return;
    // At the row limit the marker row stays the marker row: nothing to type into.
    if (OnMarkerRow() && grid_.Rows() > kRowLimit)
        return;

    mEscPending = false;
    flags_.mEditRow = grid_.Row();
    if (!mEditing) {
        mEditing = true;
        mSavedText = grid_.Text();
        grid_.SetText(QString());
        len = 0;
        dot = 0;
        if (OnMarkerRow()) {
            // The new data row keeps the marker row's number, and this key goes into it.
            const QString saved = mSavedText;
            fgStatus_Click();
            mEditing = true;
            mSavedText = saved;
            flags_.mEditRow = grid_.Row();
        }
    }

    const QChar key(static_cast<char16_t>(KeyAscii));
    const int col = grid_.Col();
    const bool value = col == kDecimalCol || col == kHexCol;
    auto append = [this, key] { grid_.SetText(grid_.Text() + key); };

    if (KeyAscii == kBackspace) {
        if (len > 0)
            grid_.SetText(grid_.Text().left(len - 1));
    } else if (key == QLatin1Char('.')) {
        const QString text = grid_.Text();
        if (col == kAddressCol && len >= 2 && dot == 0 && kBitLetters.contains(text.front().toUpper()))
            append();
    } else if (key >= QLatin1Char('0') && key <= QLatin1Char('7')) {
        if (col == kAddressCol && len >= 1 && dot >= 1 && dot == len) {
            append();
            return;
        }
        if (value)
            append();
    } else if (key == QLatin1Char('8') || key == QLatin1Char('9')) {
        if (value)
            append();
    } else if (IsHexLetter(key)) {
        if (col == kHexCol)
            append();
    }
    if (col == kAddressCol && len < kMaxAddressKeys && AcceptsAddressKey(key, flags_.mBoardCode))
        append();
}

bool StatusGridEditor::AcceptsAddressKey(QChar key, int boardCode)
{
    if (kAddressKeys.contains(key))
        return true;
    if (HasOutputs(boardCode) && kOutputKeys.contains(key))
        return true;
    return boardCode == 50 && kInputKeys.contains(key);
}

void StatusGridEditor::CommitCell(bool AutoIncrement)
{
    const int row = grid_.Row();
    // A value is the user's only while typed into: the one the refresh showed, or that Esc put
    // back, may no longer be the board's, and writing it would set the board back.
    if ((grid_.Col() == kDecimalCol || grid_.Col() == kHexCol) && !mEditing) {
        host_.FocusGrid();
        flags_.mEditRow = 0;
        return;
    }
    QString addr;
    if (!grid_.Text().isEmpty()) {
        grid_.SetText(grid_.Text().toUpper());
        addr = StatusAddress::Normalized(grid_.TextMatrix(row, kAddressCol));
        if (addr.isEmpty()) {
            grid_.SetText(QString());
            return;
        }
    }

    switch (grid_.Col()) {
    case kAddressCol: {
        if (grid_.Text().size() < 2) {
            EmptyRow(row);
            if (row == grid_.Rows() - 1)
                grid_.SetTextMatrix(row, kNameCol, kMarker);
            return;
        }
        if (StatusAddress::IsHex(grid_.Text()))
            grid_.SetText(NumericText::Hex(StatusAddress::HexByte(grid_.Text())) + QLatin1Char('H'));
        if (!StatusAddress::BoardHas(grid_.Text(), flags_.mBoardCode)) {
            grid_.SetText(QString());
            return;
        }
        if (state_.ShowsNames())
            grid_.SetTextMatrix(row, kNameCol, host_.Nicname(addr));
        if (grid_.Row() < grid_.Rows() - 1) {
            mCommitted = true;
            grid_.SetRow(grid_.Row() + 1);
        }
        if (OnMarkerRow())
            fgStatus_Click();
        const QString above = grid_.TextMatrix(grid_.Row() - 1, kAddressCol);
        // Only an empty row takes the proposal: an address already there (one loaded from a
        // file) stays.
        const bool empty = grid_.TextMatrix(grid_.Row(), kAddressCol).isEmpty();
        const QString next = AutoIncrement && empty && above.size() >= 2 ? NextAddress(above) : QString();
        if (next.isEmpty()) {
            flags_.mEditRow = 0;
        } else {
            grid_.SetTextMatrix(grid_.Row(), kAddressCol, next);
            flags_.mEditRow = grid_.Row();
        }
        return;
    }
    case kDecimalCol:
    case kHexCol: {
        if (grid_.Text().isEmpty()) {
            host_.FocusGrid();
            flags_.mEditRow = 0;
            return;
        }
        const qint64 v = grid_.Col() == kDecimalCol ? NumericText::LeadingDigits(grid_.Text()).value_or(0)
                                                    : NumericText::LeadingHex(grid_.Text());
        const QString address = grid_.TextMatrix(row, kAddressCol).toUpper();
        if (address.size() < 2) {
            grid_.SetText(QString());
        } else if (!StatusAddress::BoardHas(address, flags_.mBoardCode)) {
            // An address loaded from a file, or kept when the board changed, is checked as a
            // typed one is: refused, it leaves the row, and every value shown for it goes too.
            EmptyRow(row);
        } else {
            WriteValue(addr, QString::number(v));
        }
        host_.FocusGrid();
        flags_.mEditRow = 0;
        return;
    }
    default: return;
    }
}

void StatusGridEditor::WriteValue(const QString& address, const QString& value)
{
    if (!link_.OnlineMode || link_.CommError || address.isEmpty())
        return;
    const QChar letter = address.front();
    // Inputs are read only, and an output is written only through the byte it is mapped to.
    if (letter == QLatin1Char('X') || letter == QLatin1Char('I'))
        return;
    const StatusAddress target = StatusAddress::Of(address, flags_.mBoardCode);
    if (target.onBoard)
        link_.RSWrite(target.linkText, value);
}

QString StatusGridEditor::NextAddress(const QString& Address)
{
    const QString u = Address.toUpper();
    if (u.isEmpty())
        return {};
    bool hex = false;
    QChar letter;
    float n = 0;
    if (u.back() == QLatin1Char('H')) {
        hex = true;
        letter = QLatin1Char('B');
        n = static_cast<float>(StatusAddress::HexByte(u));
    } else {
        letter = u.front();
        n = static_cast<float>(NumericText::LeadingNumber(Address.mid(1)));
    }
    const bool bit = Address.contains(QLatin1Char('.'));
    const QString L(letter);

    if (bit && kBitLetters.contains(letter)) {
        float m = n * 10;
        if (Nearest(m) % 10 >= 7) {
            // The last bit of the byte: on to bit 0 of the next byte, or of the next input group.
            if (letter == QLatin1Char('B'))
                m += 3;
            else
                m += Nearest(m) % 20 < 10 ? 3 : 83;
            return L + Shortest(m / 10) + QStringLiteral(".0");
        }
        return L + Shortest((m + 1) / 10);
    }
    switch (letter.unicode()) {
    case 'B': return hex ? NumericText::Hex(static_cast<qint64>(n + 1)) + QLatin1Char('H') : L + Shortest(n + 1);
    case 'I':
    case 'X':
    case 'Y': return L + Shortest(Nearest(n) % 2 != 0 ? n + 9 : n + 1);
    case 'D': return L + Shortest(n + 4);
    case 'F': return L + Shortest(n + 1);
    case 'W': return L + Shortest(n + 2);
    default: return {};
    }
}
