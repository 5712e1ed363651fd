#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>

// One PLS program: the configuration block and, per channel, its list of ON/OFF windows, with the
// texts and paths of the program's two PLS files. A plain value: a copy shares nothing.
struct PLSRecord {
    static constexpr int kChannels = 64;
    static constexpr int kSpeedComps = 8;
    // A setpoint pair: element kOff is the OFF position, element kOn the ON position.
    static constexpr int kOff = 0;
    static constexpr int kOn = 1;
    using Setpoint = std::array<qint16, 2>;
    using SetpointList = QList<Setpoint>;

    // The list of a channel without setpoints.
    static SetpointList EmptyChannel() { return {Setpoint{0, 0}}; }

    QString PcfText;
    QString ChlText;
    qint16 NumChannels = 0;
    qint16 ScaleFactor = 0;
    qint16 Offset = 0;
    qint16 PLSProgram = 0;
    std::array<qint16, kSpeedComps> SpeedComp{};
    std::array<std::optional<SetpointList>, kChannels> Channel{};  // absent: no list
    std::array<QString, kChannels> ChanLine{};
    qint16 CfgEnables = 0;
    qint16 StrobePreset = 0;
    qint16 StopLocation = 0;
    qint16 StopError = 0;
    qint16 SignalWidth = 0;
    qint16 CompWinOn = 0;
    qint16 CompWinOff = 0;
    qint16 LowSpeedThreshold = 0;
    qint16 HighSpeedThreshold = 0;
    QString ChlPath;
    QString PcfPath;

    bool operator==(const PLSRecord&) const = default;
};
