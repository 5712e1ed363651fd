#pragma once

#include <QString>

#include <array>
#include <initializer_list>
#include <optional>

class InstallFolder;
class MessageBoxes;
class RSComm;
struct TargetBoardView;

// The read of the board's status once per on-line period: fault and communication-error codes
// with their texts, the CO-CPU slot, the corrective action and the program identity held in the
// board. It runs in steps of at most one board read, so that the window stays live between them.
class TargetBoardFirstPass {
public:
    TargetBoardFirstPass(RSComm& link, MessageBoxes& boxes, const InstallFolder& folder, TargetBoardView& view);

    // Starts a pass (again, when one is running): the controls go back to the on-line display.
    void Begin(int boardType);
    bool Running() const { return phase_ != Phase::Idle; }
    // One step. With `formActive` clear the remaining reads are dropped and the remaining steps
    // run at once. True when the pass has ended.
    bool Step(bool formActive);

    // The next text-file failure shows its box again.
    void NewOnlinePeriod();

    // The code text of status read `index` ("1A"; "42" when the link failed).
    QString CodeText(int index) const { return codes_.at(index); }
    // The program name in the board as read, zero bytes included.
    QString IdentName() const { return identName_; }

    static QString CodeText(const std::optional<QString>& value);

    static inline const QString kFaultFile = QStringLiteral("support/FaultErrCodes.txt");
    static inline const QString kCommErrorFile = QStringLiteral("support/CommErrCodes.txt");
    static inline const QString kErrorTitle = QStringLiteral("TargetBoard FirstPass");

private:
    enum class Phase { Idle, Status, Texts, Ident };

    std::optional<QString> Read(int address);
    void ReadStatus(int index);
    void ShowTexts();
    void Describe(const QString& file, std::initializer_list<int> boxes, bool* errorShown);
    void ReadIdent(int index);
    void Finish();

    RSComm& link_;
    MessageBoxes& boxes_;
    const InstallFolder& folder_;
    TargetBoardView& view_;
    Phase phase_ = Phase::Idle;
    int index_ = 0;
    int boardType_ = 0;
    std::array<QString, 6> codes_;
    QString identName_;
    bool faultFileErrorShown_ = false;
    bool commFileErrorShown_ = false;
};
