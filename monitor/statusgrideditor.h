#pragma once

#include <QChar>
#include <QString>

class GridModel;
class MessageBoxes;
class RSComm;
class StatusEditHost;
class StatusTableState;
struct StatusTableFlags;

// Typing into the status table: the grid has no editor of its own, so the window's key and cell
// handlers write the characters into the current cell themselves. Addresses go into column 1
// through a key filter of the chosen board and are checked when committed; values typed into
// column 2 (decimal) or 3 (hexadecimal) are written to the board when the link is on-line. Delete
// and Insert remove, empty and insert rows, and the marker row "*" at the bottom grows the table.
class StatusGridEditor {
public:
    static constexpr int kNameCol = 0;
    static constexpr int kAddressCol = 1;
    static constexpr int kDecimalCol = 2;
    static constexpr int kHexCol = 3;
    static constexpr int kRowLimit = 32767;
    static inline const QString kMarker = QStringLiteral("*");

    // Takes over the grid's cell events.
    StatusGridEditor(GridModel& grid, StatusTableFlags& flags, const StatusTableState& state, RSComm& link,
                     MessageBoxes& boxes, StatusEditHost& host);

    void fgStatus_EnterCell();
    void fgStatus_LeaveCell();
    void fgStatus_Click();
    // `key` a Qt key code; true when the stroke is to type nothing (Backspace taken as Delete).
    bool fgStatus_KeyDown(int key);
    void fgStatus_KeyPress(int KeyAscii);

    void CommitCell(bool AutoIncrement);
    // The address after `Address`, or an empty text when there is none to propose.
    static QString NextAddress(const QString& Address);
    // Whether column 1 takes the key for the board (before the length limit).
    static bool AcceptsAddressKey(QChar key, int boardCode);

    bool mEditing = false;
    bool mEscPending = false;
    bool mCommitted = false;
    QString mSavedText;

private:
    bool OnMarkerRow() const;
    void EmptyRow(int row);
    void WriteValue(const QString& address, const QString& value);

    bool converting_ = false;  // the marker row is being turned into a data row
    GridModel& grid_;
    StatusTableFlags& flags_;
    const StatusTableState& state_;
    RSComm& link_;
    MessageBoxes& boxes_;
    StatusEditHost& host_;
};
