// Programs whose names differ only in letter case: on this file system P.KPF and p.kpf are two
// programs, and a command on one leaves the other's files as they were; a program alone in its
// name is every file of that name in any case, as before.
#include "shell/frmcopyfile.h"
#include "shell/frmnewfile.h"
#include "shell/programfileset.h"
#include "tests/support/qtprinters.h"
#include "tests/support/routesfixture.h"

#include <QLineEdit>
#include <QTreeWidget>

#include <memory>

namespace {

// Each file holds its own name before the command.
const QStringList kUpper{"P.HEX", "P.KPF", "P.LTL", "P.REV"};
const QStringList kLower{"p.hex", "p.kpf", "p.lin", "p.ltl"};
const QStringList kAlone{"P.KPF", "P.REV", "p.hex", "p.ltl"};
// The program Save As copies onto the acted one.
const QStringList kSource{"S.HEX", "S.KPF", "S.LIN", "S.REV"};

enum class Command { New, Delete, Rename, SaveAsOnto, SaveAsOf, Upload, EditTitle };

struct Case {
    const char* name;
    bool besideOther;   // P and p, else P alone
    const char* acted;  // the project file of the program acted on
    Command command;
    // The folder afterwards as "name=content", less the files that must stay as they were: the
    // other program's and the copied one's.
    QStringList made;
    const char* current;  // the current program afterwards; null: not checked
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

const Case kCases[] = {
    // P beside p.
    {"NewOverUpper", true, "P.KPF", Command::New, {"P.KPF=D"}, "P.KPF"},
    {"DeleteUpper", true, "P.KPF", Command::Delete, {}, nullptr},
    {"RenameUpper", true, "P.KPF", Command::Rename,
     {"R.HEX=P.HEX", "R.KPF=P.KPF", "R.LTL=P.LTL", "R.REV=P.REV"}, "R.KPF"},
    // P gets no .LIN of p's: the copy of S.LIN is a file of its own.
    {"SaveAsOntoUpper", true, "P.KPF", Command::SaveAsOnto,
     {"P.HEX=S.HEX", "P.KPF=S.KPF", "P.LIN=S.LIN", "P.LTL=P.LTL", "P.REV=S.REV"}, "P.KPF"},
    {"SaveAsOfUpper", true, "P.KPF", Command::SaveAsOf,
     {"C.HEX=P.HEX", "C.KPF=P.KPF", "C.LTL=P.LTL", "C.REV=P.REV", "P.HEX=P.HEX", "P.KPF=P.KPF", "P.LTL=P.LTL",
      "P.REV=P.REV"},
     "C.KPF"},
    {"UploadIntoUpper", true, "P.KPF", Command::Upload, {"P.HEX=new code", "P.KPF=D", "P.REV=new rev"}, "P.KPF"},
    {"EditTitleOfUpper", true, "P.KPF", Command::EditTitle,
     {"P.HEX=P.HEX", "P.KPF=P.KPF", "P.LTL=new title", "P.REV=P.REV"}, "P.KPF"},
    // p beside P: Save As names its copies in upper case, yet P.REV and P.KPF are P's.
    {"NewOverLower", true, "p.kpf", Command::New, {"p.KPF=D"}, "p.KPF"},
    {"DeleteLower", true, "p.kpf", Command::Delete, {}, nullptr},
    {"RenameLower", true, "p.kpf", Command::Rename,
     {"R.hex=p.hex", "R.kpf=p.kpf", "R.lin=p.lin", "R.ltl=p.ltl"}, "R.kpf"},
    {"SaveAsOntoLower", true, "p.kpf", Command::SaveAsOnto,
     {"p.REV=S.REV", "p.hex=S.HEX", "p.kpf=S.KPF", "p.lin=S.LIN", "p.ltl=p.ltl"}, "p.kpf"},
    {"SaveAsOfLower", true, "p.kpf", Command::SaveAsOf,
     {"C.HEX=p.hex", "C.KPF=p.kpf", "C.LIN=p.lin", "C.LTL=p.ltl", "p.hex=p.hex", "p.kpf=p.kpf", "p.lin=p.lin",
      "p.ltl=p.ltl"},
     "C.KPF"},
    {"UploadIntoLower", true, "p.kpf", Command::Upload, {"p.hex=new code", "p.kpf=D", "p.rev=new rev"}, "p.kpf"},
    {"EditTitleOfLower", true, "p.kpf", Command::EditTitle,
     {"p.hex=p.hex", "p.kpf=p.kpf", "p.lin=p.lin", "p.ltl=new title"}, "p.kpf"},
    // P alone: p.hex and p.ltl are files of it.
    {"NewOverAlone", false, "P.KPF", Command::New, {"P.KPF=D"}, "P.KPF"},
    {"DeleteAlone", false, "P.KPF", Command::Delete, {}, nullptr},
    {"RenameAlone", false, "P.KPF", Command::Rename,
     {"R.KPF=P.KPF", "R.REV=P.REV", "R.hex=p.hex", "R.ltl=p.ltl"}, "R.KPF"},
    {"SaveAsOntoAlone", false, "P.KPF", Command::SaveAsOnto,
     {"P.KPF=S.KPF", "P.LIN=S.LIN", "P.REV=S.REV", "p.hex=S.HEX", "p.ltl=p.ltl"}, "P.KPF"},
    {"SaveAsOfAlone", false, "P.KPF", Command::SaveAsOf,
     {"C.HEX=p.hex", "C.KPF=P.KPF", "C.LTL=p.ltl", "C.REV=P.REV", "P.KPF=P.KPF", "P.REV=P.REV", "p.hex=p.hex",
      "p.ltl=p.ltl"},
     "C.KPF"},
    {"UploadIntoAlone", false, "P.KPF", Command::Upload, {"P.KPF=D", "P.REV=new rev", "p.hex=new code"}, "P.KPF"},
    {"EditTitleOfAlone", false, "P.KPF", Command::EditTitle,
     {"P.KPF=P.KPF", "P.REV=P.REV", "p.hex=p.hex", "p.ltl=new title"}, "P.KPF"},
};

class CaseNamedProgramsTest : public ProgramRoutesTest, public ::testing::WithParamInterface<Case> {
protected:
    CaseNamedProgramsTest()
    {
        for (const char* tool : {"KAPA/vunta1.exe", "LUMO/vunta.exe", "ZEFI/torvik.exe", "ZEFI/torvik45.exe"})
            install.Write(QLatin1String(tool), "#!/bin/sh\n");
    }

    QString Folder() const { return Path(QStringLiteral("p")); }

    // The program `projectFile` selected in the browser.
    void Select(const QString& projectFile)
    {
        context.gCurrentKpfFile = Path(QStringLiteral("p/") + projectFile);
        ASSERT_NE(Browser(), nullptr);
        ASSERT_EQ(routes.BrowserSelectedFileName(), projectFile);
    }

    // The new-program dialog on the folder, `typed` entered and the replace question answered Yes.
    std::unique_ptr<StagedProgram> NewFile(int mode, const QString& typed)
    {
        frmNewFile dialog(context);
        dialog.SetNewFileMode(mode);
        dialog.show();
        dialog.SetFolder(Folder());
        dialog.txtNew()->setText(typed);
        boxes.Answer(BoxAnswer::Yes);
        dialog.cmdOk_Click();
        EXPECT_EQ(boxes.Last().title, QStringLiteral("Create Tavlin File"));
        return dialog.TakeStagedProgram();
    }

    // Save As of the selected program under `typed`; `replaced`: the project file the replace
    // question names, none when it is not asked.
    void SaveAs(const QString& typed, const QString& replaced)
    {
        frmCopyFile dialog(context, &main);
        dialog.show();
        QCoreApplication::processEvents();
        dialog.txtDestination()->setText(typed);
        if (!replaced.isEmpty())
            boxes.Answer(BoxAnswer::Yes);
        dialog.cmdCopy_Click();
        if (!replaced.isEmpty()) {
            EXPECT_EQ(boxes.Last().text, QStringLiteral("The Tavlin program ") + replaced
                                             + QStringLiteral(" already exists. Do you want to replace the "
                                                              "existing program?"));
        }
    }

    void Run(Command command, const QString& acted)
    {
        const QString base = ProgramFileSet::BaseNameOf(acted);
        switch (command) {
        case Command::New:
            services.processStarter.Starts();
            NewFile(0, base);
            break;
        case Command::Delete:
            Select(acted);
            boxes.Answer(BoxAnswer::Yes);
            routes.DeleteProgram(false);
            break;
        case Command::Rename:
            Select(acted);
            services.textInput.Answer(QStringLiteral("R"));
            routes.RenameProgram(false);
            break;
        case Command::SaveAsOnto:
            Select(QStringLiteral("S.KPF"));
            SaveAs(base, acted);
            break;
        case Command::SaveAsOf:
            Select(acted);
            SaveAs(QStringLiteral("C"), QString());
            break;
        case Command::Upload: {
            std::unique_ptr<StagedProgram> staged = NewFile(1, base);
            ASSERT_TRUE(staged);
            // The link names the upload's files after the project file it was given.
            const QFileInfo project(staged->StagedProjectFile());
            const QString stagedBase = ProgramFileSet::BaseNameOf(project.fileName());
            ASSERT_TRUE(staged->Place({{project.dir().filePath(stagedBase + QStringLiteral(".hex")), "new code"},
                                       {project.dir().filePath(stagedBase + QStringLiteral(".rev")), "new rev"}})
                            .ok);
            EXPECT_TRUE(staged->StayedText().isEmpty());
            context.gCurrentKpfFile = staged->CurrentProjectFile();
            break;
        }
        case Command::EditTitle: {
            Select(acted);
            // The browser's tree of the program, its title node double-clicked.
            QTreeWidgetItem* title = nullptr;
            const QTreeWidgetItem* root = Browser()->trvKPFList()->topLevelItem(0);
            for (int i = 0; root && i < root->childCount(); ++i) {
                if (root->child(i)->text(0) == QLatin1String("TITLE (.LTL)"))
                    title = root->child(i);
            }
            ASSERT_NE(title, nullptr);
            Browser()->trvKPFList_NodeClick(title);
            services.textInput.Answer(QStringLiteral("new title"));
            Browser()->trvKPFList_DblClick();
            break;
        }
        }
    }

    // Every entry of the folder, hidden ones too, as "name=content" without the line end.
    QStringList State() const
    {
        QStringList state;
        for (const QString& name : install.Names(QStringLiteral("p"))) {
            QByteArray bytes = install.Read(QStringLiteral("p/") + name);
            if (bytes.endsWith("\r\n"))
                bytes.chop(2);
            state << name + QLatin1Char('=') + QString::fromLatin1(bytes);
        }
        return state;
    }
};

TEST_P(CaseNamedProgramsTest, ACommandOnOneProgramLeavesTheOtherWhole)
{
    const Case& c = GetParam();
    const QStringList acted = !c.besideOther ? kAlone : QLatin1String(c.acted) == QLatin1String("P.KPF") ? kUpper : kLower;
    QStringList kept = kSource;
    if (c.besideOther)
        kept += acted == kUpper ? kLower : kUpper;
    for (const QString& name : acted + kept)
        install.Write(QStringLiteral("p/") + name, name.toLatin1());

    Run(c.command, QLatin1String(c.acted));

    QStringList rest = State();
    for (const QString& name : kept)
        EXPECT_TRUE(rest.removeOne(name + QLatin1Char('=') + name)) << name.toStdString() << " changed or gone";
    rest.sort();
    QStringList made = c.made;
    made.sort();
    EXPECT_EQ(rest, made);
    if (c.current) {
        EXPECT_EQ(context.gCurrentKpfFile, Path(QStringLiteral("p/") + QLatin1String(c.current)));
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, CaseNamedProgramsTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
