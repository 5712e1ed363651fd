#pragma once

#include <QString>

#include <functional>

// Cuts file work short as a kill or a power loss would: the work runs in a child process that
// ends at once, without any clean-up, before its Nth call that creates, renames or removes a file
// (FileSteps::SetFileCallHook).
class KilledAtFileCall {
public:
    // Runs `work` in a child process ended before file call `call` (counted from 1). False when
    // the work made fewer calls and ended by itself.
    static bool Run(int call, const std::function<void()>& work);
};

// File calls that fail with EIO ("Input/output error") while the scope lasts, as on a disk that
// has gone bad: the call that makes or removes the file named `fileName` and, when `onward`,
// every call after it.
class FailingFileCalls {
public:
    FailingFileCalls(QString fileName, bool onward);
    ~FailingFileCalls();
    FailingFileCalls(const FailingFileCalls&) = delete;
    FailingFileCalls& operator=(const FailingFileCalls&) = delete;
};
