#pragma once

#include "platform/textfile.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class MessageBoxes;

// The companion files of a program that the browser's tree opens itself: the title file, shown
// and changed through an input box, and the revision and code files, described in a box. Every
// unexpected failure is shown in the "File List" box.
class CompanionFiles {
public:
    static inline const QString kErrorTitle = QStringLiteral("File List");
    static inline const QString kTitlePrompt = QStringLiteral("Enter Program Title.");

    // The program's file with the node key as extension (found whatever its case, but never
    // another program's: ProgramFileSet::OwnSpelling), and the name
    // the boxes are titled with ("PUMP.REV").
    static QString PathOf(const QString& kpfFile, const QString& key);
    static QString NameOf(const QString& kpfFile, const QString& key);

    // The first field of the first line, however long; empty for an empty file.
    static FileResult ReadTitle(const QString& path, QString* title);
    // The title as a field (FieldReader::AsField), followed by CR LF, replacing the file: a comma,
    // blanks at either end or a leading quote come back as typed.
    static FileResult WriteTitle(const QString& path, const QString& title);
    // ReadTitle gives the title back whole once WriteTitle has written it; false for a title that
    // needs the field's quotes and holds a double quote itself.
    static bool TitleReadsBack(const QString& title);
    // The characters of a title, each once, that the title file cannot hold; empty when it can.
    static QStringList NotInTitleFile(const QString& title);
    // The box's text refusing a title the file cannot give back as typed, saying what it cannot
    // hold; empty for a title it takes.
    static QString Refusal(const QString& title);

    // The revision box's text for the file's first field; nullopt when it is too short to hold a
    // checksum and a revision.
    static std::optional<QString> RevisionText(const QString& field);
    // The code file box's text: created, last accessed, size in KB.
    static QString HexText(const QString& path, const QLocale& locale = QLocale::system());

    // The question of the title: the answer, or nullopt for Cancel.
    using AskTitle = std::function<std::optional<QString>(const QString& boxTitle, const QString& prompt,
                                                          const QString& current)>;
    // Each returns false after showing the failure box.
    static bool EditTitle(MessageBoxes& boxes, const QString& path, const QString& boxTitle, const AskTitle& ask);
    static bool ShowRevision(MessageBoxes& boxes, const QString& path, const QString& boxTitle);
    static bool ShowHex(MessageBoxes& boxes, const QString& path, const QString& boxTitle,
                        const QLocale& locale = QLocale::system());

private:
    static void ShowFailure(MessageBoxes& boxes, const FileResult& result);
};
