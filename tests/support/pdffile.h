#pragma once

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

private:
    QString Info(const QString& field) const;
    QString path_;
};
