/*
 * Holds small shared helpers for windows, text boxes, file paths and number text, plus the place
 * where RSComm's on-line flag is turned into an open or closed port. The window helpers use Qt's
 * screen and style metrics, and the path helpers read the project file beside a program's files.
 * UpdateCommMode settles the link first and then reports OnlineMode to the shell hooks, which may
 * be absent.
 */
#include "link/utilities.h"

#include "link/boardtable.h"
#include "link/rscomm.h"
#include "link/shellhooks.h"
#include "platform/fieldreader.h"
#include "platform/installfolder.h"
#include "platform/numerictext.h"
#include "platform/textfile.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QWidget>

namespace {

const QString kProjectExtension = QStringLiteral("KPF");
const QString kOnlineText = QStringLiteral("ONLINE");
const QString kOfflineText = QStringLiteral("OFFLINE");
constexpr int kBitsPerByte = 8;

// An empty folder gives the bare name, and a folder already ending in '/' gets no second
// separator.
QString JoinPath(const QString& folder, const QString& name)
{
    if (folder.isEmpty())
        return name;
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// Bit 7 comes first. A part of 0 or below gives eight zeros.
QString ByteBits(qint32 part)
{
    QString bits;
    for (int bit = kBitsPerByte - 1; bit >= 0; --bit)
        bits += part > 0 && (part & (1 << bit)) != 0 ? QLatin1Char('1') : QLatin1Char('0');
    return bits;
}

}  // namespace

void Utilities::CenterForm(QWidget* form)
{
    if (!form)
        return;
    // Falls back to the primary screen for a window not yet placed on any screen.
    QScreen* screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Uses the whole screen geometry, so the window is centred over the full screen rather than
    // its free area.
    const QRect area = screen->geometry();
    const QSize size = form->frameGeometry().size();
    form->move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
}

int Utilities::CaptionWidth(const QWidget* window)
{
    if (!window)
        return 0;
    // The style's title bar at some width gives the room its icon and buttons take from the label.
    constexpr int kProbeWidth = 1000;
    constexpr int kCaptionMargin = 8;
    QStyleOptionTitleBar bar;
    bar.initFrom(window);
    bar.titleBarFlags = window->windowFlags();
    bar.text = window->windowTitle();
    const QStyle* style = window->style();
    bar.rect = QRect(0, 0, kProbeWidth, style->pixelMetric(QStyle::PM_TitleBarHeight, &bar, window));
    const int label = style->subControlRect(QStyle::CC_TitleBar, &bar, QStyle::SC_TitleBarLabel, window).width();
    // Title bars commonly draw their caption in bold.
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    return kProbeWidth - label + QFontMetrics(font).horizontalAdvance(window->windowTitle()) + kCaptionMargin;
}

void Utilities::SelectAllText(QLineEdit* box)
{
    if (box)
        box->setSelection(0, static_cast<int>(box->text().size()));
}

void Utilities::SelectAllText(QComboBox* box)
{
    if (box && box->lineEdit())
        SelectAllText(box->lineEdit());
}

qint16 Utilities::GetBoardCode(const QString& path)
{
    const QFileInfo file(path);
    const QString project =
        InstallFolder::Resolve(file.absolutePath(), file.completeBaseName() + QLatin1Char('.') + kProjectExtension);
    const QFileInfo info(project);
    if (!info.isFile() || info.size() == 0)
        return BoardTable::kDefaultCode;
    // Only the first kMaxProjectHead bytes are read, as Latin-1, and the first field's first
    // character code is returned.
    QByteArray head;
    if (!TextFile::ReadHead(project, kMaxProjectHead, &head).ok)
        return BoardTable::kDefaultCode;
    FieldReader fields(QString::fromLatin1(head));
    const QString first = fields.Next();
    if (first.isEmpty())
        return BoardTable::kDefaultCode;
    return static_cast<qint16>(first.front().unicode());
}

QString Utilities::ChangeFileExt(const QString& path, const QString& extension)
{
    const QFileInfo file(path);
    return JoinPath(file.absolutePath(), file.completeBaseName() + QLatin1Char('.') + extension);
}

QString Utilities::GetSelectedFile(const ShellHooks* hooks)
{
    if (!hooks)
        return {};
    const QString folder = hooks->BrowserFolder();
    const QString name = hooks->BrowserSelectedFileName();
    if (name.isEmpty())
        return folder.isEmpty() || folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    return JoinPath(folder, name);
}

QString Utilities::ZeroPad(qint16 value, qint16 width)
{
    return NumericText::ZeroPad(value, width);
}

// Example: 300 gives low 44 and high 1, so mode 1 gives "0000000100101100". For -300 both parts
// are negative and both print as zeros.
QString Utilities::ToBinaryString(qint32 value, qint16 mode)
{
    // Both parts keep the sign of the value, as the remainder and the quotient do.
    const qint32 low = value % 256;
    const qint32 high = value / 256;
    if (mode < 1)
        return ByteBits(low);
    return ByteBits(high) + ByteBits(low);
}

void Utilities::UpdateCommMode(RSComm& link, SerialPort& port, ShellHooks* hooks)
{
    if (link.CommError)
        link.OnlineMode = false;
    else if (link.OnlineMode)
        link.OpenRSComm(port);
    else
        link.CloseRSComm();

    // Read after the open or close, so the display shows OnlineMode as it stands once those calls
    // have run.
    const bool online = link.OnlineMode;
    if (!hooks)
        return;
    hooks->SetModePanelText(online ? kOnlineText : kOfflineText);
    hooks->SetViewOnlineChecked(online);
    hooks->SetViewOfflineChecked(!online);
}
