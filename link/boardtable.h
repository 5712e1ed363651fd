#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// The board codes and everything that hangs on them: model names, configuration indexes, the PLS
// codes, address rules and the input/output map, program and data transfer rules by code, and the
// small number conversions of the revision, data image and PLS channel texts. Every other part of
// the program asks here; none keeps a list of codes of its own.
//
// A board code is the character code of the first character of a program's project file. Any
// integer is accepted: a code outside the table, outside 0 to 255 or unprintable is simply
// "not defined".
class BoardTable {
public:
    static constexpr int kFirstCode = 49;        // "1"
    static constexpr int kLastCode = 69;         // "E"
    static constexpr int kDefaultCode = 68;      // "D": a program whose project file is missing or empty
    static constexpr int kNoBoard = 0;           // "(none)" in the monitor board lists

    // Which address rules a code follows.
    enum class AddressGroup { Small, Large, Other };
    // What a program download does with a program for the code.
    enum class DownloadRule {
        Revision,                // revision file only
        RevisionAndConfiguration,
        PLS,                     // refused: a PLS program
        Incompatible,            // refused: no program of this code can be downloaded
    };
    // Addresses held by the data image file, and the range a data transfer offers by default.
    struct DataWindow {
        int first;
        int last;
        int standardFirst;
        int standardLast;
        // Addresses an image download never writes; empty (last below first) for most boards.
        int downloadSkipFirst = 0;
        int downloadSkipLast = -1;
        bool DownloadSkips(int address) const { return address >= downloadSkipFirst && address <= downloadSkipLast; }
    };
    struct MonitorBoard {
        int code;
        QString text;
    };
    // A row of the new-program dialog's board list and the programming tool that a new program
    // for it starts: <install folder>/<toolFolder>/<toolProgram>, given the program's short path
    // and, where `toolTakesIndex`, "=" and the configuration index (even an empty one).
    struct NewProgramBoard {
        int code;
        QString text;
        QString toolFolder;  // one of CommSettings::ToolFolders()
        QString toolProgram;
        bool toolTakesIndex;
    };
    static constexpr int kNewProgramStartCode = 68;  // the row chosen when the dialog opens
    // The PLS board families as the PLS timing window tells them apart.
    enum class PLSFamily { Family512, Family4096 };
    struct TimingBoard {
        int code;
        QString text;
        PLSFamily family;
    };

    // Model name: "K7363", "R6383(PLC)", ...; other codes "<character> Is Not Defined.".
    static QString TargetboardName(int BoardType);
    // Configuration index of the configuration tool, "" for codes without one.
    static QString LCFBoardIndex(int BoardType);

    static bool IsDefined(int code);
    static bool IsPLS(int code);
    static AddressGroup GroupOf(int code);
    static DownloadRule DownloadRuleOf(int code);
    // The download sets the configuration registers for these codes.
    static bool SendsConfiguration(int code);
    static DataWindow DataWindowOf(int code);
    // The program memory the program upload reads; empty for codes without one.
    struct ProgramWindow {
        int first;
        int last;
        bool IsEmpty() const { return last < first; }
    };
    static ProgramWindow ProgramWindowOf(int code);
    // The board list of the status table and trending: "(none)" first, then bare model names.
    static const QList<MonitorBoard>& MonitorBoards();
    // The model name without the part in parentheses ("R6383" for "R6383(PLC)").
    static QString BareModelName(int code);

    // The new-program dialog's boards in row order: codes 50 to 69 without 52, 53 and 57.
    static const QList<NewProgramBoard>& NewProgramBoards();
    // The row of a code in that list; -1 for a code it does not offer.
    static int NewProgramRow(int code);

    // The PLS timing window's board list: five 512-family boards, then "R6933(PLS)", the only
    // 4096-family entry.
    static const QList<TimingBoard>& TimingBoards();
    // The entry a board code selects there: its own for the five 512-family boards, the
    // 4096-family entry (code 69) for any other code, PLC boards included.
    static int TimingBoardEntry(int code);

    // The address text exists on the board with this code: every byte it covers is the board's,
    // and an input or output name is one the board maps to a byte.
    static bool ValidAdd(const QString& Var, int TargetBoardIndex);
    // An input or output name turned into "B" and its byte (with "." and the bit for a bit);
    // any text the map does not hold comes back unchanged.
    static QString EquateAdd(const QString& Var, int TargetBoardIndex);

    // MarkHex writes the digits 10 to 15 as ":" ";" "<" "=" ">" "?". Given a variable, these
    // convert it in place as well as returning the result; given a value, they only return it.
    static QString MarkHex2HEX(QString& MarkHEX);
    static QString MarkHex2HEX(const QString& MarkHEX);
    // Only the upper-case letters "A" to "F" are replaced; lower case stays.
    static QString HEX2MarkHEX(QString& HexCode);
    static QString HEX2MarkHEX(const QString& HexCode);

    // PLS channel numbers: 10 is shown as 12. Meant for 0 to 63 and 0 to 77; any other number
    // still gives (n / 8) * 10 + n % 8, capped at the limits of int.
    static int Dec2Octal(int DecNum);
    static int Octal2Dec(int OctNum);

    // Conversions of the link's file readers.
    // Hexadecimal digits up to the first other character, empty = 0; up to four digits are a signed
    // 16-bit value ("FFFF" is -1), up to eight a signed 32-bit value; a larger value is capped.
    static qint32 HexToLong(const QString& text);
    // MarkHex to decimal text, with a leading blank for values that are not negative (" 255").
    static QString MarkHexToDec(const QString& markHex);

private:
    static QString GetBoardName(int BoardType);
    static QString GetLCFIndex(int BoardType);
};
