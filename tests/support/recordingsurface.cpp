/*
 * Keeps each DrawText and DrawLine as an Item stamped by Start with the current pen and font
 * settings; Texts, Lines and TextStrings filter that record in drawing order.
 */
#include "tests/support/recordingsurface.h"

void RecordingSurface::Cls()
{
    // With AutoRedraw on everything is cleared, background included; with it off, only items drawn
    // while it was on remain.
    if (autoRedraw_) {
        items_.clear();
        return;
    }
    items_.removeIf([](const Item& item) { return !item.background; });
}

QList<RecordingSurface::Item> RecordingSurface::Texts() const
{
    QList<Item> texts;
    for (const Item& item : items_) {
        if (item.isText)
            texts << item;
    }
    return texts;
}

QList<RecordingSurface::Item> RecordingSurface::Lines() const
{
    QList<Item> lines;
    for (const Item& item : items_) {
        if (!item.isText)
            lines << item;
    }
    return lines;
}

QStringList RecordingSurface::TextStrings() const
{
    QStringList texts;
    for (const Item& item : Texts())
        texts << item.text.trimmed();
    return texts;
}

QSizeF RecordingSurface::MeasureText(const QString& text) const
{
    // "ABC" measures 300 wide and 200 high in any font, so positions laid out in tests come out
    // exact.
    return QSizeF(kCharWidth * text.size(), kLineHeight);
}

RecordingSurface::Item RecordingSurface::Start() const
{
    Item item;
    item.color = ForeColor;
    item.width = DrawWidth;
    item.style = DrawStyle;
    item.font = FontName;
    item.size = FontSize;
    item.bold = FontBold;
    item.underline = FontUnderline;
    // This flag is what lets Cls keep the item.
    item.background = autoRedraw_;
    return item;
}

void RecordingSurface::DrawText(double x, double y, const QString& text)
{
    Item item = Start();
    item.isText = true;
    item.text = text;
    item.x1 = x;
    item.y1 = y;
    items_ << item;
}

void RecordingSurface::DrawLine(double x1, double y1, double x2, double y2)
{
    Item item = Start();
    item.x1 = x1;
    item.y1 = y1;
    item.x2 = x2;
    item.y2 = y2;
    items_ << item;
}
