#pragma once

#include <QString>
#include <QStringList>

class QHeaderView;
class QLineEdit;
class QTableView;
class QWidget;

// Layout checks by number: where a window's controls stand, and the room a box gives its text.
namespace LayoutChecks {

// The controls under `window` that stand outside the widget holding them, or over a sibling, each
// as its name and rectangle. Frames (group boxes) and plain container widgets are looked into;
// controls without size are left out, and overlaps count only among controls that show.
QStringList Misplaced(const QWidget* window);
// A window that its frame can neither show whole nor scroll to.
bool OutOfReach(const QWidget* window);
// The width a box has for its text at its present size, and the width a text needs there (the
// caret after it included), in pixels.
int TextRoom(const QLineEdit* box);
int TextNeed(const QLineEdit* box, const QString& text);
// The width a table's cell of a column, or a header's section, has for its text, as they draw it;
// and the width a text needs in the table's or the header's font.
int CellTextRoom(const QTableView* table, int column);
int HeaderTextRoom(const QHeaderView* header, int width);
int CellTextNeed(const QTableView* table, const QString& text);
int HeaderTextNeed(const QHeaderView* header, const QString& text);
// The width a window's title bar, as wide as the window, leaves its caption beside the bar's icon
// and buttons as the style lays them out; and the width the caption needs in a bold title font.
int CaptionRoom(const QWidget* window);
int CaptionNeed(const QWidget* window);

}  // namespace LayoutChecks
