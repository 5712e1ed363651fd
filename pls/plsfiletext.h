#pragma once

#include "pls/plserror.h"
#include "pls/plsrecord.h"

#include <QString>

#include <optional>

// The layouts of the PLS configuration line (PCF) and the channel file text (CHL), read at and
// written to their fixed positions.
class PLSFileText {
public:
    enum class Layout { k512, k4096 };

    static constexpr int kLabelWidth = 21;
    static const QString kLineBreak;
    static const QString kEnd;  // closes both files

    // Boards of the 512 family; the other PLS codes belong to the 4096 family.
    static bool Is512Code(int boardCode);
    // The layout the upload decodes, writes the configuration line and the channel headers in.
    static Layout UploadLayout(int boardCode);
    // Digits of the upload's setpoint lines; 0: the code writes none.
    static int SetpointWidth(int boardCode);
    static int PositionWidth(Layout layout) { return layout == Layout::k512 ? 3 : 4; }
    static int Slots(Layout layout) { return layout == Layout::k512 ? 32 : 64; }

    // The configuration fields of the line into the record (a short line reads as zeros).
    // An error when a field holds a number outside 16 bits; the fields before it are read.
    static std::optional<PLSError> ReadPcfLine(const QString& line, Layout layout, PLSRecord& record);
    // nullopt when a value is negative or wider than its field, so that no field shifts.
    static std::optional<QString> PcfLine(const PLSRecord& record, Layout layout);

    // The channel that a header line names, and the pair of a setpoint line; an error when a
    // number lies outside 16 bits.
    static std::optional<PLSError> ReadHeaderChannel(const QString& field, int* channel);
    static std::optional<PLSError> ReadSetpoint(const QString& field, Layout layout, PLSRecord::Setpoint* pair);

    // Scale factor and offset lines, each ended by a line break; nullopt when one does not fit.
    static std::optional<QString> ChlOpening(const PLSRecord& record, Layout layout);
    // The slot's header line with the label kept from the old one; no line break.
    static QString ChlHeaderLine(int slot, const QString& oldChanLine, Layout layout);
    // One line per pair whose ON differs from its OFF, each ended by a line break; nullopt when a
    // position does not fit `width`. Width 0 writes nothing.
    static std::optional<QString> ChlSetpointLines(const PLSRecord::SetpointList& pairs, int width);
    // The whole channel file text as the upload builds it for the board code, ended by "%".
    static std::optional<QString> ChlText(const PLSRecord& record, int boardCode);

    // "CH" and the octal channel number without leading zeros, as messages write it.
    static QString ChannelName(int channel);
};
