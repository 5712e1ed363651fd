#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The board registers the target-board window reads and writes, and the rules of its eight
// set-up fields. Addresses are byte addresses; the link takes them as "B" and the decimal number.
class TargetBoardRegisters {
public:
    static constexpr int kCurrentFault = 8176;
    static constexpr int kLastFault = 8177;
    static constexpr int kCoCpuSlot = 8175;
    static constexpr int kCurrentCommError = 8179;
    static constexpr int kLastCommError = 8178;

    // Program identity in the board: eight character codes, then checksum and revision.
    static constexpr int kIdentFirst = 61424;
    static constexpr int kIdentLength = 8;
    static constexpr int kIdentChecksum = 61432;
    static constexpr int kIdentRevision = 61433;
    static constexpr int kIdentReads = 10;

    // The status reads in their order; the last fault code is read twice, the second time for
    // the corrective action.
    static constexpr int kStatusReads = 6;
    static constexpr std::array<int, kStatusReads> kStatusOrder = {kCurrentFault, kLastFault, kCoCpuSlot,
                                                                   kLastFault, kCurrentCommError, kLastCommError};
    enum StatusIndex { kCurrentFaultRead, kLastFaultRead, kCoCpuSlotRead, kCorrectiveRead, kCurrentCommRead,
                       kLastCommRead };

    // The fault reset clears the communication-error codes first, the current fault code last.
    static constexpr std::array<int, 4> kFaultResetOrder = {kLastCommError, kCurrentCommError, kLastFault,
                                                            kCurrentFault};

    // Set-up fields, in field order (`mAddress`).
    static constexpr int kSetupFields = 8;
    enum Field { kNetworkAddress1, kNetworkAddress2, kHour, kMinute, kSecond, kMonth, kDay, kYear };
    struct SetupField {
        int address;
        int minimum;
        int maximum;
        const char* caption;  // the field's label
    };
    static constexpr std::array<SetupField, kSetupFields> kSetup = {{
        {8180, 1, 32, "Current Network Address 1:"},
        {8191, 1, 32, "Current Network Address 2:"},
        {43012, 0, 23, "Hr."},
        {43010, 0, 59, "Min."},
        {43008, 0, 59, "Sec."},
        {43016, 1, 12, "Mo."},
        {43015, 1, 31, "Day"},
        {43017, 0, 99, "Yr."},
    }};
    // The clock buttons write these fields in this order.
    static constexpr std::array<Field, 3> kTimeOrder = {kHour, kMinute, kSecond};
    static constexpr std::array<Field, 3> kDateOrder = {kMonth, kDay, kYear};

    // "B8176".
    static QString Address(int byteAddress);
    // `mAddress`: the eight set-up registers in field order.
    static QStringList SetupAddresses();
    static QString Caption(int field);
    // The title of a field's range box: "Set-up" and its caption, with nothing between.
    static QString RefusalTitle(int field);

    // A set-up entry the board may take: a whole number within the field's range.
    static std::optional<int> SetupValue(int field, const QString& text);
    // What a set-up field shows of a register's value: its last two characters after "00".
    static QString SetupText(const QString& value);
    static constexpr int kSetupDigits = 2;
};
