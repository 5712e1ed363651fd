#pragma once

#include <QImage>
#include <QList>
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

    // Every word with its box in points from the page's top left (pdftotext -bbox).
    struct Word {
        int page = 0;  // from 1
        QString text;
        double xMin = 0;
        double yMin = 0;
        double xMax = 0;
        double yMax = 0;
    };
    QList<Word> Words() const;

    // One page rendered at `dpi` without smoothing, so lines keep their exact colour (pdftoppm).
    QImage PageImage(int page, int dpi) const;

private:
    QString Info(const QString& field) const;
    QString path_;
};
