#pragma once

#include <QList>
#include <QString>

class ProgramFileSet;

// What the program browser's tree shows of a program: the root with the board's model name, and
// one child per companion file that has a label; and what a double-click on a child's key does.
class ProgramTree {
public:
    struct Node {
        QString key;   // the upper-case extension
        QString text;  // "HEX (.HEX)"
    };
    enum class Action { None, Configure, Results, Title, Revision, Hex, PLSView };

    // "PUMP [R6933(PLC)]"
    static QString RootText(const QString& programName, int boardCode);
    // The child's text for a file extension; empty when such a file gets no node.
    static QString Label(const QString& extension);
    // The program's own labelled files (ProgramFileSet::OwnFileNames), one node per upper-case
    // extension, sorted by their text.
    static QList<Node> Children(const ProgramFileSet& set);
    static Action ActionOf(const QString& key);

private:
    // The last two characters (the whole extension when shorter) are digits.
    static bool IsUserFunction(const QString& extension);
};
