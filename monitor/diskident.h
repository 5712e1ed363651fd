#pragma once

#include "platform/textfile.h"

#include <QDateTime>
#include <QString>
#include <QtGlobal>

// The identity of a program on disk as the target-board window shows it beside the one in the
// board: board code and model from the project file, name, revision and checksum from the
// revision file, and the date of the compiled code.
struct DiskIdent {
    static inline const QString kNone = QStringLiteral("-");

    bool projectFound = false;
    qint16 boardType = 0;
    QString name = kNone;  // as read: a short name keeps the zero bytes that fill it
    qint16 revision = 0;
    qint16 checksum = 0;
    QString model = kNone;
    QString codeFile;  // named only by a revision file that holds an identity
    QString date = kNone;

    // Reads what there is for the project file `TavlinFile`, found whatever the case of its name.
    // Fails with the error's number and text when the revision file cannot be read or is too short
    // to hold a checksum and a revision.
    static FileResult Read(const QString& TavlinFile, DiskIdent* ident);

    // The system's general date-and-time text.
    static QString GeneralDate(const QDateTime& when);

    static constexpr int kInvalidArgument = 5;
    static inline const QString kInvalidArgumentText = QStringLiteral("Invalid procedure call or argument");
};
