#pragma once

#include <QString>
#include <QtGlobal>

class QComboBox;
class QLineEdit;
class QWidget;
class RSComm;
class SerialPort;
class ShellHooks;

// Small procedures shared by every part of the program, and the one place where the link's
// on-line flag becomes an open or closed port and is shown to the user.
class Utilities {
public:
    static constexpr int kMaxProjectHead = 4096;  // a project file's board code is at its start

    // Centres the window on its screen.
    static void CenterForm(QWidget* form);
    // The width a window needs for its title bar to show its whole caption beside the bar's icon
    // and buttons.
    static int CaptionWidth(const QWidget* window);
    // Selects the whole text of a text box (or of an editable list box).
    static void SelectAllText(QLineEdit* box);
    static void SelectAllText(QComboBox* box);

    // The board code of the program that `path` (any file of it) belongs to: the character code
    // that begins the first field of its project file, found whatever the case of its extension.
    // A missing or empty project file, or one whose first field is empty, gives 68.
    static qint16 GetBoardCode(const QString& path);
    // The same file with another extension (only the last one is replaced).
    static QString ChangeFileExt(const QString& path, const QString& extension);
    // The folder of the program browser joined with the name of the file selected in it; the folder
    // with a trailing separator when no file is selected; empty without a shell.
    static QString GetSelectedFile(const ShellHooks* hooks);

    // Sign first, then the magnitude padded with zeros to `width` characters: -5 to 3 is "-05".
    static QString ZeroPad(qint16 value, qint16 width);
    // The low byte in binary (mode below 1) or the high and the low byte (otherwise), bit 7 first;
    // a byte part that is 0 or negative is written "00000000".
    static QString ToBinaryString(qint32 value, qint16 mode);

    // Brings the port and the display in line with the link's OnlineMode. With CommError set the
    // link goes off-line and the port is left alone; otherwise the port is opened (and the board
    // pinged) or closed. The mode panel and the View menu then show what OnlineMode is.
    static void UpdateCommMode(RSComm& link, SerialPort& port, ShellHooks* hooks);
};
