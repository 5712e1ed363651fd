/*
 * Turns a program's companion files into the program browser's tree nodes and double-click
 * actions, using one table of extensions. Extensions whose last two characters are digits are user
 * functions; they are checked before the table and always get Action::None. Children labels each
 * own file of a set, keeps the first file for each upper-case extension, drops files with no
 * label, and sorts what remains by label text.
 */
#include "shell/programtree.h"

#include "link/boardtable.h"
#include "shell/programfileset.h"

#include <algorithm>

namespace {

// One table row: the upper-case extension, the word that starts the node's text, and what a
// double-click on that node does.
struct Companion {
    const char* extension;
    const char* word;
    ProgramTree::Action action;
};

// Label and ActionOf search this table by exact upper-case extension, so an extension not listed
// gets no node and Action::None. CHL and PCF share PLSView.
constexpr Companion kCompanions[] = {
    {"LIN", "INIT", ProgramTree::Action::None},
    {"LMN", "MAIN", ProgramTree::Action::None},
    {"LTD", "TIMED", ProgramTree::Action::None},
    {"LCM", "CO-CPU", ProgramTree::Action::None},
    {"LCF", "CONFIG", ProgramTree::Action::Configure},
    {"ERR", "ERROR", ProgramTree::Action::Results},
    {"LTL", "TITLE", ProgramTree::Action::Title},
    {"REV", "REVISION", ProgramTree::Action::Revision},
    {"HEX", "HEX", ProgramTree::Action::Hex},
    {"CHL", "CHANNEL", ProgramTree::Action::PLSView},
    {"PCF", "PLS Config", ProgramTree::Action::PLSView},
    {"LDT", "DATA", ProgramTree::Action::None},
};

// How many trailing characters must be digits to mark a user function.
constexpr int kUserFunctionDigits = 2;

}  // namespace

bool ProgramTree::IsUserFunction(const QString& extension)
{
    // right(2) returns the whole string when it is shorter. "U07" gives "07", which counts; "7"
    // counts; "L5" does not. An empty extension gives an empty tail, which never counts.
    const QString tail = extension.right(kUserFunctionDigits);
    return !tail.isEmpty() && std::all_of(tail.begin(), tail.end(), [](QChar c) {
        return c.unicode() >= '0' && c.unicode() <= '9';
    });
}

QString ProgramTree::RootText(const QString& programName, int boardCode)
{
    return programName + QStringLiteral(" [") + BoardTable::TargetboardName(boardCode) + QLatin1Char(']');
}

QString ProgramTree::Label(const QString& extension)
{
    const QString upper = extension.toUpper();
    // For example, "lcf" becomes "CONFIG (.LCF)".
    const QString suffix = QStringLiteral(" (.") + upper + QLatin1Char(')');
    // This is checked before the table, so "U07" becomes "Ufunc07 (.U07)" even if a table
    // extension ever ended in two digits.
    if (IsUserFunction(upper))
        return QStringLiteral("Ufunc") + upper.right(kUserFunctionDigits) + suffix;
    for (const Companion& c : kCompanions) {
        if (upper == QLatin1String(c.extension))
            return QLatin1String(c.word) + suffix;
    }
    return {};
}

QList<ProgramTree::Node> ProgramTree::Children(const ProgramFileSet& set)
{
    QList<Node> nodes;
    for (const QString& name : set.OwnFileNames()) {
        // Keys are upper-cased so that the duplicate check and ActionOf are case-blind.
        const QString key = ProgramFileSet::ExtensionOf(name).toUpper();
        const QString text = Label(key);
        // pump.lin and PUMP.LIN on a case-sensitive disk are one companion of the program.
        const bool known = std::any_of(nodes.begin(), nodes.end(), [&](const Node& n) { return n.key == key; });
        // Files whose extension has no label add no node.
        if (!text.isEmpty() && !known)
            nodes.append({key, text});
    }
    // Nodes are sorted by their shown text, not by extension: "CONFIG (.LCF)" comes before "ERROR
    // (.ERR)", and user functions sort among the rest by "Ufunc".
    std::sort(nodes.begin(), nodes.end(), [](const Node& a, const Node& b) {
        return a.text.compare(b.text, Qt::CaseInsensitive) < 0;
    });
    return nodes;
}

ProgramTree::Action ProgramTree::ActionOf(const QString& key)
{
    const QString upper = key.toUpper();
    if (IsUserFunction(upper))
        return Action::None;
    for (const Companion& c : kCompanions) {
        if (upper == QLatin1String(c.extension))
            return c.action;
    }
    return Action::None;
}
