#pragma once

#include "monitor/drawingsurface.h"

#include <QList>
#include <QString>

// A drawing surface that records what is drawn on it, with fixed text metrics: every character is
// kCharWidth wide and a line kLineHeight high. What is drawn while AutoRedraw is on counts as the
// background; Cls removes the rest (and the background too while AutoRedraw is on).
class RecordingSurface : public DrawingSurface {
public:
    static constexpr double kCharWidth = 100;
    static constexpr double kLineHeight = 200;

    struct Item {
        bool isText = false;
        QString text;
        double x1 = 0;  // a text's top left corner, or a line's ends
        double y1 = 0;
        double x2 = 0;
        double y2 = 0;
        int color = 0;
        int width = 1;
        PenStyle style = PenStyle::Solid;
        QString font;
        double size = 0;
        bool bold = false;
        bool underline = false;
        bool background = false;
    };

    RecordingSurface(double width, double height) : width_(width), height_(height) {}

    double ScaleWidth() const override { return width_; }
    double ScaleHeight() const override { return height_; }
    void SetAutoRedraw(bool on) override { autoRedraw_ = on; }
    void Cls() override;

    const QList<Item>& Items() const { return items_; }
    QList<Item> Texts() const;
    QList<Item> Lines() const;
    // The texts, trimmed, in the order drawn.
    QStringList TextStrings() const;

protected:
    QSizeF MeasureText(const QString& text) const override;
    void DrawText(double x, double y, const QString& text) override;
    void DrawLine(double x1, double y1, double x2, double y2) override;

private:
    Item Start() const;

    double width_;
    double height_;
    bool autoRedraw_ = false;
    QList<Item> items_;
};
