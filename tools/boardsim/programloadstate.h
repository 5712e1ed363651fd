#pragma once

#include <mutex>

namespace boardsim {

// How program loads went, as tests look at them.
struct ProgramLoadStatus {
    bool loading = false;  // the board is in program-load mode now
    long loads = 0;        // times program-load mode was entered
    long ended = 0;        // times it was left
    long records = 0;      // records taken in the current or last load
    long bytes = 0;        // data bytes stored by the current or last load
};

// What program loads do wrong, for tests and trials. Records count from 0 in each load.
struct ProgramLoadFaults {
    long wrongChecksumAtRecord = -1;  // this record is answered with a wrong checksum
    long silenceFromRecord = -1;      // from the first byte of this record on, no reply to anything
};

// The account of program loads and the faults to play in them. The loaded bytes themselves go to
// the board's memory, where reads find them. Safe to use from any thread.
class ProgramLoadState {
public:
    void Begin();
    void RecordTaken(long dataBytes);
    void End();
    ProgramLoadStatus Status() const;

    ProgramLoadFaults Faults() const;
    void SetFaults(const ProgramLoadFaults& faults);

private:
    mutable std::mutex mutex_;
    ProgramLoadStatus status_;
    ProgramLoadFaults faults_;
};

}  // namespace boardsim
