// Text input and file dialogs: the Qt dialogs driven as a user would, and the scripted fakes.
#include "platform/qtfiledialogs.h"
#include "platform/qtmessageboxes.h"
#include "platform/qttextinput.h"
#include "tests/support/nextmodal.h"
#include "tests/support/scriptedfiledialogs.h"
#include "tests/support/scriptedtextinput.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

// Each case opens a real QInputDialog. Pressing OK gives the text the dialog holds, either the
// default left as it is or the text typed over it. Cancel gives nullopt. An emptied field accepted
// with OK still gives an answer, an empty QString, so callers can tell it apart from a cancel.
TEST(QtTextInput, OkGivesTheTextAndCancelGivesNothing)
{
    const struct {
        const char* typed;  // nullptr: leave the default text as it is
        bool ok;
        std::optional<QString> answer;
    } cases[] = {
        {nullptr, true, QStringLiteral("Line 2 pump")},
        {"Mixer", true, QStringLiteral("Mixer")},
        {"", true, QString()},
        {"Mixer", false, std::nullopt},
    };
    for (const auto& c : cases) {
        QString title;
        QString prompt;
        QString shownDefault;
        // The handler is armed before Ask opens the dialog, and it acts on the next QInputDialog
        // that appears. It records the title, prompt and default before it changes the text. Its
        // accept or reject then closes the dialog, so Ask can return.
        NextModal<QInputDialog>::Act([&](QInputDialog* dialog) {
            title = dialog->windowTitle();
            // The first QLabel child of the dialog is taken to be the prompt.
            prompt = dialog->findChild<QLabel*>()->text();
            shownDefault = dialog->textValue();
            if (c.typed)
                dialog->setTextValue(QString::fromLatin1(c.typed));
            // Both branches are void calls, so the conditional expression works here as an
            // if/else.
            c.ok ? dialog->accept() : dialog->reject();
        });
        QtTextInput input;
        const std::optional<QString> answer =
            input.Ask(QStringLiteral("PUMP.LTL"), QStringLiteral("Enter Program Title."), QStringLiteral("Line 2 pump"));
        // The streamed text names the failing case: the typed text, or "(default)", and the ok
        // flag.
        EXPECT_EQ(answer, c.answer) << (c.typed ? c.typed : "(default)") << " ok=" << c.ok;
        EXPECT_EQ(title, QStringLiteral("PUMP.LTL"));
        EXPECT_EQ(prompt, QStringLiteral("Enter Program Title."));
        EXPECT_EQ(shownDefault, QStringLiteral("Line 2 pump"));
    }
}

// Texts read from files must not be taken as markup or control characters. The prompt is shown as
// plain text, so "<b>" is not rendered. The default "Line\r\n2\x01" is shown as "Line2", with the
// CR, the LF and the \x01 all removed.
TEST(QtTextInput, ShowsTextsFromFilesPlain)
{
    // AutoText is only the starting value: if the handler never ran, the PlainText check fails.
    Qt::TextFormat format = Qt::AutoText;
    QString shownDefault;
    NextModal<QInputDialog>::Act([&](QInputDialog* dialog) {
        format = dialog->findChild<QLabel*>()->textFormat();
        shownDefault = dialog->textValue();
        dialog->reject();
    });
    QtTextInput input;
    input.Ask(QStringLiteral("PUMP.LTL"), QStringLiteral("<b>Enter</b>"), QStringLiteral("Line\r\n2\x01"));
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(shownDefault, QStringLiteral("Line2"));
}

// Answer and Cancel queue replies that Ask uses up in order: "Mixer", then nullopt. A third Ask
// with nothing queued fails with "unexpected input box", yet the box is still recorded, which is
// why Boxes() holds three entries.
TEST(ScriptedTextInput, AnswersInOrderAndFailsAnUnscriptedBox)
{
    ScriptedTextInput input;
    input.Answer(QStringLiteral("Mixer"));
    input.Cancel();
    EXPECT_EQ(input.Ask(QStringLiteral("A.LTL"), QStringLiteral("Enter Program Title."), QStringLiteral("old")),
              QStringLiteral("Mixer"));
    EXPECT_EQ(input.Ask(QStringLiteral("B.LTL"), QStringLiteral("Enter Program Title."), QString()), std::nullopt);
    // EXPECT_NONFATAL_FAILURE, from gtest-spi, catches the failure the fake reports, so that
    // expected failure does not fail this test.
    EXPECT_NONFATAL_FAILURE(input.Ask(QStringLiteral("C.LTL"), QStringLiteral("p"), QString()), "unexpected input box");
    ASSERT_EQ(input.Boxes().size(), 3u);
    EXPECT_EQ(input.Boxes()[0].defaultText, QStringLiteral("old"));
    EXPECT_EQ(input.Last().title, QStringLiteral("C.LTL"));
}

// Each test gets a fresh temporary folder. Make creates an empty file in it and returns the file's
// full path. If the file cannot be opened, the test gets a non-fatal failure and the path is still
// returned.
class QtFileDialogsTest : public ::testing::Test {
protected:
    QString Make(const QString& name) const
    {
        const QString path = dir.filePath(name);
        // The QFile closes when it leaves scope, and the empty file stays on disk.
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    }

    QTemporaryDir dir;
    QtFileDialogs dialogs;
};

// Only the starting file is given, with no folder. The dialog must open in that file's folder with
// the file selected, and show the given title and the filter as its only name filter.
TEST_F(QtFileDialogsTest, OpenStartsOnTheGivenFileAndFolder)
{
    const QString pump = Make(QStringLiteral("PUMP.kpf"));
    // This file does not match the *.kpf filter, so the folder holds more than the one file the
    // dialog starts on.
    Make(QStringLiteral("notes.txt"));
    QString title;
    QStringList filters;
    QString folder;
    QStringList selected;
    NextModal<QFileDialog>::Act([&](QFileDialog* dialog) {
        title = dialog->windowTitle();
        filters = dialog->nameFilters();
        folder = dialog->directory().absolutePath();
        selected = dialog->selectedFiles();
        // accept is called through QDialog*, where it is public. The call still dispatches to
        // QFileDialog's override, which takes the selected file.
        static_cast<QDialog*>(dialog)->accept();
    });
    const QString chosen = dialogs.Open({.title = QStringLiteral("Open Tavlin File"),
                                         .filter = QStringLiteral("Tavlin Files(*.kpf)"), .fileName = pump});
    EXPECT_EQ(chosen, pump);
    EXPECT_EQ(title, QStringLiteral("Open Tavlin File"));
    EXPECT_EQ(filters, QStringList{QStringLiteral("Tavlin Files(*.kpf)")});
    // Both paths are made absolute so that differences in how the folder path is written do not
    // matter.
    EXPECT_EQ(folder, QDir(dir.path()).absolutePath());
    EXPECT_EQ(selected, QStringList{pump});
}

// Cancelling either Open or Save returns an empty QString, which is how a caller sees that the
// user cancelled.
TEST_F(QtFileDialogsTest, CancelGivesAnEmptyPath)
{
    const QString pump = Make(QStringLiteral("PUMP.kpf"));
    NextModal<QFileDialog>::Act([](QFileDialog* dialog) { dialog->reject(); });
    EXPECT_EQ(dialogs.Open({QStringLiteral("Open"), QStringLiteral("Tavlin Files(*.kpf)"), pump}), QString());
    NextModal<QFileDialog>::Act([](QFileDialog* dialog) { dialog->reject(); });
    EXPECT_EQ(dialogs.Save({QStringLiteral("Save"), QStringLiteral("Tavlin Files(*.kpf)"), pump}), QString());
}

// A name typed without a suffix gets the default suffix and the starting folder: "mixer" becomes
// <dir>/mixer.tbl.
TEST_F(QtFileDialogsTest, SaveAddsTheDefaultSuffixToATypedName)
{
    NextModal<QFileDialog>::Act([](QFileDialog* dialog) {
        // "fileNameEdit" is the object name of the name field in Qt's widget-based file dialog.
        // The test relies on that dialog, not a native one, being the one shown.
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("mixer"));
        static_cast<QDialog*>(dialog)->accept();
    });
    const QString chosen = dialogs.Save({.title = QStringLiteral("Save Status Table"),
                                         .filter = QStringLiteral("Status Table Files(*.tbl)"),
                                         .folder = dir.path(),
                                         .defaultSuffix = QStringLiteral("tbl")});
    EXPECT_EQ(chosen, dir.filePath(QStringLiteral("mixer.tbl")));
}

// The file already exists. With confirmOverwrite off, no question is asked. With it on, a
// QMessageBox appears, and answering Yes still returns the path.
TEST_F(QtFileDialogsTest, SaveOverAnExistingFileAsksOnlyWhenTold)
{
    const QString table = Make(QStringLiteral("LINE.tbl"));
    for (const bool confirm : {false, true}) {
        bool asked = false;
        NextModal<QFileDialog>::Act([&](QFileDialog* dialog) {
            if (confirm) {
                // This handler is armed from inside the file dialog's handler and before its
                // accept. The overwrite box opens modally during accept, so it must already be
                // armed when accept runs.
                NextModal<QMessageBox>::Act([&](QMessageBox* box) {
                    asked = true;
                    box->button(QMessageBox::Yes)->click();
                });
            }
            static_cast<QDialog*>(dialog)->accept();
        });
        FileDialogRequest request{QStringLiteral("Save"), QStringLiteral("Status Table Files(*.tbl)"), table};
        request.confirmOverwrite = confirm;
        EXPECT_EQ(dialogs.Save(request), table) << "confirm=" << confirm;
        // asked stays false when no box appeared, so the check shows whether a box was shown.
        EXPECT_EQ(asked, confirm);
    }
}

// Choose and Cancel fill one queue that serves both Open and Save in order: the Save gets the
// queued Cancel. A third call with nothing queued fails with "unexpected open dialog". All three
// calls are recorded with their kind and request.
TEST(ScriptedFileDialogs, AnswersInOrderAndFailsAnUnscriptedDialog)
{
    ScriptedFileDialogs dialogs;
    dialogs.Choose(QStringLiteral("/data/PUMP.kpf"));
    dialogs.Cancel();
    const FileDialogRequest request{QStringLiteral("Open"), QStringLiteral("Tavlin Files(*.kpf)")};
    EXPECT_EQ(dialogs.Open(request), QStringLiteral("/data/PUMP.kpf"));
    EXPECT_EQ(dialogs.Save(request), QString());
    EXPECT_NONFATAL_FAILURE(dialogs.Open(request), "unexpected open dialog");
    ASSERT_EQ(dialogs.Dialogs().size(), 3u);
    EXPECT_EQ(dialogs.Dialogs()[1].kind, ScriptedFileDialogs::Kind::Save);
    EXPECT_EQ(dialogs.Last().request.filter, QStringLiteral("Tavlin Files(*.kpf)"));
}

// Clicking the box's default button does what Enter would. The cases check which button BoxDefault
// makes the default: First or Second of two buttons. A lone Ok stays the default even when Second
// is asked for.
TEST(QtMessageBoxesTest, EnterAnswersTheDefaultButton)
{
    const struct {
        BoxButtons buttons;
        BoxDefault defaultButton;
        BoxAnswer enter;
    } cases[] = {
        {BoxButtons::YesNo, BoxDefault::First, BoxAnswer::Yes},
        {BoxButtons::YesNo, BoxDefault::Second, BoxAnswer::No},
        {BoxButtons::RetryCancel, BoxDefault::Second, BoxAnswer::Cancel},
        {BoxButtons::Ok, BoxDefault::Second, BoxAnswer::Ok},  // a lone button stays the default
    };
    QtMessageBoxes boxes;
    for (const auto& c : cases) {
        NextModal<QMessageBox>::Act([](QMessageBox* box) { box->defaultButton()->click(); });
        EXPECT_EQ(boxes.Show(QStringLiteral("t"), QStringLiteral("x"), BoxIcon::Warning, c.buttons, c.defaultButton), c.enter);
    }
}

}  // namespace
