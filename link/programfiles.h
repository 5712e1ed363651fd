#pragma once

#include "platform/fieldreader.h"
#include "platform/textfile.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// A program's identity as its revision file holds it; revision and checksum are decimal texts
// with a leading blank (" 63").
struct ProgramIdent {
    QString FileIdent = QStringLiteral("Unknown");
    QString FileRevision = QStringLiteral("Unknown");
    QString FileChecksum = QStringLiteral("Unknown");
};

// The three values of a configuration file, and the register bytes they stand for on the board.
struct ProgramConfig {
    int a = 3;
    int b = 0;
    int c = 3;

    int RegisterA() const;  // B8190
    int RegisterC() const;  // B8188 (B8189 takes b as it is)
    // From the register values as the link reads them (decimal text).
    static ProgramConfig FromRegisters(const QString& registerA, int registerB, const QString& registerC);
};

// The files of one controller program, named after its project file, and the layouts of the
// revision and configuration files. Plain file work; the link shows the boxes.
class ProgramFiles {
public:
    ProgramFiles() = default;

    // The project file's path less its last three characters (the extension is taken to be three
    // long) with "kpf", "rev", "hex" and "lcf"; an existing file is found whatever its case.
    static ProgramFiles Beside(const QString& projectPath);

    bool IsEmpty() const { return project.isEmpty(); }
    // The project file's name without folder and extension ("Press").
    QString BaseName() const;

    QString project;
    QString revision;
    QString code;
    QString configuration;

    // The first field of the project file; empty for an empty file.
    static FileResult ReadProjectField(const QString& path, QString* field,
                                       FieldReader::TrailingBlanks trailing = FieldReader::TrailingBlanks::Drop);
    // The first line of a file with the blanks around it dropped; empty for an empty file. Taken
    // whole: a comma or a quote in a board's identity is part of it.
    static FileResult ReadFirstLine(const QString& path, QString* line);

    // Identity, then checksum and revision as two MarkHex digits each. nullopt: too short for them.
    static std::optional<ProgramIdent> ParseRevisionLine(const QString& line);
    // The line the upload writes: the identity bytes as they are, checksum and revision in MarkHex.
    static QByteArray RevisionLine(const QByteArray& ident, int checksum, int revision);

    // Values at characters 36, 39 and 40; a missing or non-digit character counts as 0.
    static ProgramConfig ParseConfigurationLine(const QString& line);
    // Index, 34 zeros, a, "00", b, c, "000%".
    static QByteArray ConfigurationLine(const QString& index, const ProgramConfig& config);

    // Replaces every file whole, or none (FileSet::ReplaceAll): no earlier file of the set is
    // changed when a later one fails.
    using Content = FileContent;
    static FileResult ReplaceAll(const QList<Content>& files);
};
