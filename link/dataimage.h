#pragma once

#include "platform/textfile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The board data image file ("ldt"): one line of two-character MarkHex byte fields without
// separators, field k holding the byte at the data window's first address + k.
class DataImage {
public:
    DataImage() = default;
    // The image's line as read (MarkHex).
    explicit DataImage(QString markHexLine);

    // The first line's first field (up to a comma or the line end); an empty file gives an empty image.
    static FileResult Read(const QString& path, DataImage* image);

    enum class Status { Ok, Missing, Empty, ReadError };
    struct Result {
        Status status = Status::Ok;
        FileResult file;  // the file layer's number and text for ReadError
    };
    // The image's fields in plain hexadecimal, telling a missing file, a file of no bytes and an
    // unreadable one apart.
    static Result ReadPairs(const QString& path, QStringList* pairs);

    // Where field 0 lies: the first address of the board's data window.
    static int FirstAddress(int boardCode);

    bool IsEmpty() const { return markHex_.isEmpty(); }
    // Pairs from the start; a single last character counts as a field of its own.
    qsizetype FieldCount() const { return (markHex_.size() + 1) / 2; }
    // Field k converted to plain hexadecimal as it stands ("1F", or one character for an odd last
    // field); empty beyond the image.
    QString Field(qsizetype k) const;
    // The byte of field k when both its characters are MarkHex digits; nullopt otherwise.
    std::optional<int> Byte(qsizetype k) const;

    // A hexadecimal pair written into an image ("0A" for 10).
    static QString Pair(int byte);
    // The line of an image made of plain hexadecimal fields: converted to MarkHex, ended by CR LF.
    static QByteArray Line(const QStringList& hexFields);
    // Replaces the file whole with that line; a failure tells whether the old image was kept.
    static FileResult Write(const QString& path, const QStringList& hexFields);

private:
    QString markHex_;
};
