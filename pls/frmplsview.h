#pragma once

#include "pls/plsrecord.h"
#include "pls/plsviewcontent.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <array>

class AppContext;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableWidget;

// The PLS file view: a modal, read-only window showing a program's PLS configuration file as
// captioned values, or its channel file as a grid of ON and OFF positions. It reads the files
// into a record of its own, so the PLS program being edited never changes.
class frmPLSView : public QDialog {
    Q_OBJECT

public:
    static constexpr int kFrames = 3;
    static constexpr int kValueLabels = 22;

    explicit frmPLSView(AppContext& context, QWidget* parent = nullptr);

    // Shows the file (a full path) of the current program modally; returns when the window closed.
    void ShowMe(const QString& OpenFile);

    QGroupBox* fraPLS(int i) const { return fraPLS_[static_cast<std::size_t>(i)]; }
    QLabel* lblPCFValue(int i) const { return lblPCFValue_[static_cast<std::size_t>(i)]; }
    // The caption labels of frame 0 (4096 family) or frame 1 (512 family), in order.
    const QList<QLabel*>& lblPCFText(int frame) const { return frame == 0 ? captions4096_ : captions512_; }
    QTableWidget* fgPLSChannels() const { return fgPLSChannels_; }
    QPushButton* cmdOk() const { return cmdOk_; }
    // The frame shown, -1 for none.
    int ShownFrame() const;
    const PLSRecord& Record() const { return mRecord; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Form_Load();
    void Form_Activate();
    void ResizeView();
    // The window's title bar and borders, in pixels.
    QSize Chrome() const;
    void DisplayChannels();
    void cmdOk_Click();

    AppContext& ctx_;
    QString mFileExt;
    int mBoardType = 0;
    PLSRecord mRecord;
    PLSViewContent::View view_ = PLSViewContent::View::None;
    int valueLeft_ = 0;    // twips
    int windowWidth_ = 0;  // twips
    int lineHeight_ = 0;   // twips, of a configuration line
    int linesHeight_ = 0;  // twips, of a configuration frame that holds all its lines

    std::array<QGroupBox*, kFrames> fraPLS_{};
    std::array<QLabel*, kValueLabels> lblPCFValue_{};
    QList<QLabel*> captions4096_;
    QList<QLabel*> captions512_;
    QTableWidget* fgPLSChannels_ = nullptr;
    QPushButton* cmdOk_ = nullptr;
};
