#pragma once

// Board registers that the program download and upload read and write (byte addresses).
struct ProgramRegisters {
    static constexpr int kFaultCode = 8176;      // cleared before a program load
    static constexpr int kLoadRequest = 8181;    // takes kLoadRequestValue before a program load
    static constexpr int kLoadRequestValue = 86;
    static constexpr int kConfigC = 8188;
    static constexpr int kConfigB = 8189;
    static constexpr int kConfigA = 8190;
    static constexpr int kIdent = 61424;         // eight identity characters
    static constexpr int kIdentLength = 8;
    static constexpr int kChecksum = 61432;
    static constexpr int kRevision = 61433;
};
