// A program's file set on disk, and the browser's tree of it.
#include "shell/programfileset.h"
#include "shell/programtree.h"
#include "tests/support/tempinstall.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// The name is split at its last dot. A trailing dot gives an empty extension and is dropped from
// the base, and a leading dot gives an empty base.
TEST(ProgramFileSetTest, BaseNameAndExtensionOfAName)
{
    const struct {
        const char* name;
        const char* base;
        const char* extension;
    } cases[] = {
        {"PUMP.kpf", "PUMP", "kpf"},
        {"pump.tar.lin", "pump.tar", "lin"},
        {"PUMP", "PUMP", ""},
        {"PUMP.", "PUMP", ""},
        {".kpf", "", "kpf"},
        {"newpump.txt.kpf", "newpump.txt", "kpf"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ProgramFileSet::BaseNameOf(QString::fromLatin1(c.name)), QString::fromLatin1(c.base)) << c.name;
        EXPECT_EQ(ProgramFileSet::ExtensionOf(QString::fromLatin1(c.name)), QString::fromLatin1(c.extension)) << c.name;
    }
}

// The set holds files directly in the folder whose base name equals the given one in any case. It
// leaves out a name with no extension or an empty one, a folder such as PUMP.dir, and files in
// subfolders. Names are ordered by extension without regard to case: HEX, kpf, L07, lin, nam.
TEST(ProgramFileSetTest, TheSetIsEveryFileWithTheBaseNameInAnyCase)
{
    TempInstall install;
    for (const char* name : {"PUMP.kpf", "pump.lin", "PUMP.HEX", "Pump.L07", "PUMP.nam", "pump2.kpf", "pump2.lin",
                             "PUMP.tar.lin", "PUMP", "PUMP.", "P*MP.kpf", "P?MP.lin", "XPUMP.kpf", "other/PUMP.rev"})
        install.Write(QString::fromLatin1(name), "x");
    ASSERT_TRUE(QDir(install.Root()).mkdir(QStringLiteral("PUMP.dir")));
    const struct {
        const char* base;
        QStringList files;
    } cases[] = {
        {"PUMP", {"PUMP.HEX", "PUMP.kpf", "Pump.L07", "pump.lin", "PUMP.nam"}},
        {"pump", {"PUMP.HEX", "PUMP.kpf", "Pump.L07", "pump.lin", "PUMP.nam"}},
        {"pump2", {"pump2.kpf", "pump2.lin"}},
        // Taken literally: no pattern matches another program.
        {"P*MP", {"P*MP.kpf"}},
        {"P?MP", {"P?MP.lin"}},
        {"P.MP", {}},
        {"PUMP.tar", {"PUMP.tar.lin"}},
        {"", {}},
        {"NONE", {}},
    };
    for (const auto& c : cases) {
        const ProgramFileSet set(install.Root(), QString::fromLatin1(c.base));
        EXPECT_EQ(set.FileNames(), c.files) << c.base;
        QStringList paths;
        for (const QString& name : c.files)
            paths << install.Root() + QLatin1Char('/') + name;
        EXPECT_EQ(set.Paths(), paths) << c.base;
    }
    // Of takes the base name from the file's name, keeping its spelling "Pump", and finds the same
    // five files. A folder that does not exist gives an empty set.
    const ProgramFileSet of = ProgramFileSet::Of(install.PathOf(QStringLiteral("Pump.L07")));
    EXPECT_EQ(of.BaseName(), QStringLiteral("Pump"));
    EXPECT_EQ(of.FileNames().size(), 5);
    EXPECT_TRUE(ProgramFileSet(install.PathOf(QStringLiteral("missing")), QStringLiteral("PUMP")).FileNames().isEmpty());
}

// When base names that differ only in case each have a project file, a file belongs to the program
// whose base name it spells exactly. A file that neither spells, or that both do, is owned by
// none. OwnSpelling gives the name a replace writes to. It is the own file's spelling when one
// matches in any case, otherwise the requested extension under the project's base name. For
// example, P.REV asked of p.kpf becomes p.REV.
TEST(ProgramFileSetTest, AReplaceTouchesNoFileThatAnotherProjectFileAlsoNames)
{
    const struct {
        const char* name;
        QStringList files;
        const char* project;
        QStringList own;
        const char* spelled;  // what "<base>.hex" finds for the replace
        const char* as;
    } cases[] = {
        {"one program in mixed case", {"Pump.kpf", "PUMP.HEX", "pump.lin"}, "Pump.kpf",
         {"PUMP.HEX", "Pump.kpf", "pump.lin"}, "Pump.hex", "PUMP.HEX"},
        {"P beside p", {"P.KPF", "P.HEX", "P.LIN", "p.kpf", "p.hex", "p.rev"}, "P.KPF", {"P.HEX", "P.KPF", "P.LIN"},
         "P.hex", "P.HEX"},
        {"p beside P", {"P.KPF", "P.HEX", "P.LIN", "p.kpf", "p.hex", "p.rev"}, "p.kpf", {"p.hex", "p.kpf", "p.rev"},
         "p.HEX", "p.hex"},
        {"P without code beside p", {"P.KPF", "p.kpf", "p.hex"}, "P.KPF", {"P.KPF"}, "P.hex", "P.hex"},
        // Neither base name is the file's exactly: both programs name it, so it is neither's alone,
        // and the step writes a file of its own.
        {"a file both name", {"Pump.kpf", "PUMP.kpf", "pump.lin", "Pump.HEX"}, "Pump.kpf", {"Pump.HEX", "Pump.kpf"},
         "pump.lin", "Pump.lin"},
        // Save As spells its copies in upper case; P.REV is P's, so p's copy gets p's base name.
        {"a name of the other program's", {"P.KPF", "P.REV", "p.kpf"}, "p.kpf", {"p.kpf"}, "P.REV", "p.REV"},
        // Two project files of one base name: every other file is named by both.
        {"two project files", {"P.KPF", "P.kpf", "P.HEX"}, "P.KPF", {"P.KPF"}, "P.hex", "P.hex"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempInstall install;
        for (const QString& name : c.files)
            install.Write(name, "x");
        const QString project = QLatin1String(c.project);
        const ProgramFileSet set = ProgramFileSet::Of(install.PathOf(project));
        // The two-argument calls name the project file explicitly; the calls below must agree when
        // the set was taken of that same file.
        EXPECT_EQ(set.OwnFileNames(project), c.own);
        EXPECT_EQ(set.OwnSpelling(QLatin1String(c.spelled), project), QLatin1String(c.as));
        // The set of that project file knows it.
        EXPECT_EQ(set.OwnFileNames(), c.own);
        EXPECT_EQ(set.OwnSpelling(QLatin1String(c.spelled)), QLatin1String(c.as));
    }
}

// A set taken of a project file uses that file. Otherwise it uses the project file whose base name
// is spelled exactly as the file's, or the only one present in any case. With none present it is
// the base name plus ".kpf", as {"p.hex"} giving "p.kpf" shows.
TEST(ProgramFileSetTest, AProgramsProjectFileIsTheOneNamedElseTheOneItsBaseNameFinds)
{
    const struct {
        QStringList files;
        const char* of;  // the file the set is taken of
        const char* project;
    } cases[] = {
        {{"P.KPF", "P.HEX", "p.kpf", "p.hex"}, "P.HEX", "P.KPF"},
        {{"P.KPF", "P.HEX", "p.kpf", "p.hex"}, "p.hex", "p.kpf"},
        {{"P.KPF", "P.HEX", "p.kpf", "p.hex"}, "p.kpf", "p.kpf"},
        {{"P.KPF", "P.kpf"}, "P.KPF", "P.KPF"},
        {{"P.KPF", "P.kpf"}, "P.kpf", "P.kpf"},
        // One program: found without regard to case.
        {{"P.KPF", "p.hex"}, "p.hex", "P.KPF"},
        {{"p.hex"}, "p.hex", "p.kpf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.of);
        TempInstall install;
        for (const QString& name : c.files)
            install.Write(name, "x");
        EXPECT_EQ(ProgramFileSet::Of(install.PathOf(QLatin1String(c.of))).ProjectFileName(), QLatin1String(c.project))
            << c.files.join(QLatin1Char(' ')).toStdString();
    }
}

// An extension of digits, or L or X followed by digits, is labelled "Ufunc" plus the digits as
// written, so L07 keeps its zero and LIN12 gives Ufunc12. Named extensions map to fixed words, and
// the extension in brackets is upper-cased. Unknown or malformed extensions give an empty label.
TEST(ProgramTreeTest, LabelsOfTheCompanionExtensions)
{
    const struct {
        const char* extension;
        const char* label;
    } cases[] = {
        {"L07", "Ufunc07 (.L07)"},  {"X12", "Ufunc12 (.X12)"},   {"l01", "Ufunc01 (.L01)"},
        {"LIN12", "Ufunc12 (.LIN12)"}, {"7", "Ufunc7 (.7)"},     {"12", "Ufunc12 (.12)"},
        {"lin", "INIT (.LIN)"},     {"LMN", "MAIN (.LMN)"},      {"LTD", "TIMED (.LTD)"},
        {"LCM", "CO-CPU (.LCM)"},   {"lcf", "CONFIG (.LCF)"},    {"ERR", "ERROR (.ERR)"},
        {"LTL", "TITLE (.LTL)"},    {"Rev", "REVISION (.REV)"},  {"HEX", "HEX (.HEX)"},
        {"CHL", "CHANNEL (.CHL)"},  {"pcf", "PLS Config (.PCF)"}, {"ldt", "DATA (.LDT)"},
        {"NAM", ""},                {"KPF", ""},                 {"gbl", ""},
        {"", ""},                   {"L1A", ""},                 {"L 1", ""},
        {"L-1", ""},                {"L1.", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProgramTree::Label(QString::fromLatin1(c.extension)), QString::fromLatin1(c.label)) << c.extension;
    // Digits of other scripts are no user function.
    EXPECT_EQ(ProgramTree::Label(QStringLiteral("L\u0663\u0664")), QString());
}

// Only files of the set with a non-empty label become children, ordered by label text. NAM and gbl
// have no label, pump2 and PUMP.tar.REV are outside the set, and pump.lin and pump.LIN yield a
// single INIT node. Each key is the upper-cased extension.
TEST(ProgramTreeTest, ChildrenAreTheLabelledFilesSortedByText)
{
    TempInstall install;
    for (const char* name : {"PUMP.kpf", "pump.lin", "PUMP.HEX", "PUMP.LCF", "PUMP.L01", "PUMP.L07", "PUMP.X12",
                             "PUMP.NAM", "PUMP.gbl", "pump2.lin", "pump2.HEX", "PUMP.tar.REV", "pump.LIN"})
        install.Write(QString::fromLatin1(name), "x");
    const QList<ProgramTree::Node> nodes = ProgramTree::Children(ProgramFileSet(install.Root(), QStringLiteral("PUMP")));
    QStringList keys, texts;
    for (const ProgramTree::Node& node : nodes) {
        keys << node.key;
        texts << node.text;
    }
    EXPECT_EQ(texts, (QStringList{"CONFIG (.LCF)", "HEX (.HEX)", "INIT (.LIN)", "Ufunc01 (.L01)", "Ufunc07 (.L07)",
                                  "Ufunc12 (.X12)"}));
    EXPECT_EQ(keys, (QStringList{"LCF", "HEX", "LIN", "L01", "L07", "X12"}));
}

// P.KPF and p.kpf are two programs here: each tree shows its own files, and the other's stay out.
TEST(ProgramTreeTest, ChildrenAreTheProgramsOwnFiles)
{
    // In the third case only one program exists, so p.lin and p.ltl belong to P despite their
    // case.
    const struct {
        QStringList files;
        const char* of;
        QStringList texts;
    } cases[] = {
        {{"P.KPF", "P.HEX", "p.kpf", "p.lin", "p.ltl"}, "P.KPF", {"HEX (.HEX)"}},
        {{"P.KPF", "P.HEX", "p.kpf", "p.lin", "p.ltl"}, "p.kpf", {"INIT (.LIN)", "TITLE (.LTL)"}},
        {{"P.KPF", "P.HEX", "p.lin", "p.ltl"}, "P.KPF", {"HEX (.HEX)", "INIT (.LIN)", "TITLE (.LTL)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.files.join(QLatin1Char(' ')).toStdString() + " of " + c.of);
        TempInstall install;
        for (const QString& name : c.files)
            install.Write(name, "x");
        QStringList texts;
        for (const ProgramTree::Node& node : ProgramTree::Children(ProgramFileSet::Of(install.PathOf(QLatin1String(c.of)))))
            texts << node.text;
        EXPECT_EQ(texts, c.texts);
    }
}

TEST(ProgramTreeTest, RootTextNamesTheBoard)
{
    // The name keeps its case and is followed by the board's text in brackets. For 40 the bracket
    // holds the not-defined text instead of a board name.
    EXPECT_EQ(ProgramTree::RootText(QStringLiteral("PUMP"), 68), QStringLiteral("PUMP [R6933(PLC)]"));
    EXPECT_EQ(ProgramTree::RootText(QStringLiteral("pump"), 49), QStringLiteral("pump [K7363]"));
    EXPECT_EQ(ProgramTree::RootText(QStringLiteral("PUMP"), 40), QStringLiteral("PUMP [( Is Not Defined.]"));
}

// Keys match in any case, as "hex" shows. CHL and PCF both open the PLS view, while user-function
// and code-section keys, an unknown key, the empty key and REV with digits do nothing.
TEST(ProgramTreeTest, WhatADoubleClickOnAKeyDoes)
{
    using A = ProgramTree::Action;
    const struct {
        const char* key;
        A action;
    } cases[] = {
        {"L01", A::None},     {"LIN", A::None},     {"LMN", A::None},       {"LTD", A::None},
        {"LCM", A::None},     {"LDT", A::None},     {"LCF", A::Configure},  {"ERR", A::Results},
        {"LTL", A::Title},    {"REV", A::Revision}, {"hex", A::Hex},        {"CHL", A::PLSView},
        {"PCF", A::PLSView},  {"PUMP", A::None},    {"", A::None},          {"REV12", A::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProgramTree::ActionOf(QString::fromLatin1(c.key)), c.action) << c.key;
}

}  // namespace
