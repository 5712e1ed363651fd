/*
 * Builds the title and body of the confirmation the shell shows before a transfer. Title picks a
 * fixed prefix for the kind and closes it around the base name in brackets. Text splices the model
 * name into a fixed sentence for each kind, with CR LF breaks, and always ends with the same
 * closing question. Both functions are static and share only the constants below.
 */
#include "shell/transferquestion.h"

namespace {

// Breaks in the text are CR LF pairs; two of them leave an empty line between paragraphs.
const QString kBreak = QStringLiteral("\r\n");
const QString kTwoBreaks = QStringLiteral("\r\n\r\n");
const QString kContinue = QStringLiteral("Do you wish to continue?");

}  // namespace

QString TransferQuestion::Title(Kind kind, const QString& baseName)
{
    QString title;
    switch (kind) {
    // Each prefix already holds the opening bracket, so Title(Kind::PLSUpload, "press") gives "PLS
    // Upload [press]".
    case Kind::ProgramUpload: title = QStringLiteral("Program Upload ["); break;
    case Kind::DataDownload: title = QStringLiteral("Data Download ["); break;
    case Kind::DataUpload: title = QStringLiteral("Data Upload ["); break;
    case Kind::PLSDownload: title = QStringLiteral("PLS Download ["); break;
    case Kind::PLSUpload: title = QStringLiteral("PLS Upload ["); break;
    }
    // A kind that matches no case leaves title empty, so the result is just "[baseName]".
    return title + baseName + QLatin1Char(']');
}

QString TransferQuestion::Text(Kind kind, const QString& model)
{
    switch (kind) {
    case Kind::ProgramUpload:
        // The run of spaces before the break is part of the returned string. ProgramUpload with
        // model "M" ends "…from the M.\r\n\r\nDo you wish to continue?".
        return QStringLiteral("You are about to upload the PLC Program           ") + kBreak + QStringLiteral("from the ")
            + model + QLatin1Char('.') + kTwoBreaks + kContinue;
    case Kind::DataDownload:
        return QStringLiteral("You are about to download data to the ") + model + QStringLiteral(".      ") + kTwoBreaks
            + QStringLiteral("File data will be written to memory.") + kTwoBreaks + kContinue;
    case Kind::DataUpload:
        return QStringLiteral("You are about to upload data from the ") + model + QStringLiteral(".      ") + kTwoBreaks
            + QStringLiteral("File data will be saved from memory.") + kTwoBreaks + kContinue;
    case Kind::PLSDownload:
        return QStringLiteral("You are about to download the PLS configuration           ") + kBreak
            + QStringLiteral("and timing channel setpoints to the ") + model + QLatin1Char('.') + kTwoBreaks + kContinue;
    case Kind::PLSUpload:
        return QStringLiteral("You are about to upload the PLS configuration           ") + kBreak
            + QStringLiteral("and timing channel setpoints from the ") + model + QLatin1Char('.') + kTwoBreaks
            + QStringLiteral("All data will be saved to file.") + kTwoBreaks + kContinue;
    }
    // Reached only for a value outside the enum's cases; the caller then gets an empty string.
    return {};
}
