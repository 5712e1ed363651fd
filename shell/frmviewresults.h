#pragma once

#include <QStringList>
#include <QWidget>

class AppContext;
class QMdiSubWindow;
class QPlainTextEdit;
class QPushButton;

// "View Results": the compile errors or the search results of the current program, a child of the
// main window docked beside the program browser. Search results gather over the run, newest first.
class frmViewResults : public QWidget {
    Q_OBJECT
public:
    // Places itself in the main window's MDI area when there is one.
    explicit frmViewResults(AppContext& context, QWidget* parent = nullptr);

    // Fills the text box: 0 the compile errors, 1 a search just made, 2 the last search again.
    // Does not show the window.
    void DisplayResults(int Mode);
    // Prints the text after the printer set-up.
    void PrintResults();

    QPlainTextEdit* txtViewErrors() const { return txtViewErrors_; }
    QPushButton* cmdOk() const { return cmdOk_; }
    QPushButton* cmdClear() const { return cmdClear_; }
    // The frame the window has in the MDI area (itself without one).
    QWidget* Frame() const;

    void Form_Activate();
    void Form_Deactivate();
    void Form_Resize();
    void cmdOk_Click();
    void cmdClear_Click();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Show(const QString& text);
    void ShowPrintItem(bool show);
    void Form_Unload();

    AppContext& ctx_;
    QMdiSubWindow* frame_ = nullptr;
    QStringList mLines;
    QString mSelText;
    bool active_ = false;
    bool docking_ = false;

    QPlainTextEdit* txtViewErrors_ = nullptr;
    QPushButton* cmdOk_ = nullptr;
    QPushButton* cmdClear_ = nullptr;
};
