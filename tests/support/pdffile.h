#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

// A printed PDF read back through poppler's pdftotext and pdfinfo.
class PdfFile {
public:
    explicit PdfFile(QString path) : path_(std::move(path)) {}

    // False when poppler's tools are not installed: the caller skips its test.
    static bool ToolsAvailable();

    // The text of every page in reading order, pages separated by form feeds (pdftotext -layout).
    QString Text() const;
    int Pages() const;
    // The first page's size in points as shown, i.e. wider than high in landscape.
    QSizeF PageSize() const;

    // One word as printed: its page (from 1) and its box in points from the page's top left.
    struct Word {
        int page = 0;
        QString text;
        QRectF box;
    };
    // Every word of every page in reading order (pdftotext -bbox).
    QList<Word> Words() const;

private:
    QString Info(const QString& field) const;
    QString path_;
};
