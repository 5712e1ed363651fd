#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// Which file calls fail, by the path each makes or removes; it may keep state of its own.
using FailingCall = std::function<bool(const QString& path)>;

// Cuts file work short as a kill or a power loss would: the work runs in a child process that
// ends at once, without any clean-up, before its Nth call that creates, renames or removes a file
// (FileSteps::SetFileCallHook). A repair cut short the same way runs in a second child after
// the first.
class KilledAtFileCall {
public:
    // Runs `work` in a child process ended before file call `call` (counted from 1). False when
    // the work made fewer calls and ended by itself.
    static bool Run(int call, const std::function<void()>& work);
    // The same, with what the work returned when it ended by itself; nullopt when it was ended.
    // Calls that `failing` names fail with EIO (and count) as on a disk gone bad.
    static std::optional<QByteArray> Result(int call, const std::function<QByteArray()>& work,
                                            const FailingCall& failing = nullptr);
    // Run's work ended before the first call that makes or removes the file named `fileName`.
    static bool RunUntil(const QString& fileName, const std::function<void()>& work);

private:
    // The work in a child ended before the first call that `killed` names.
    static std::optional<QByteArray> ResultUntil(const FailingCall& killed, const std::function<QByteArray()>& work,
                                                 const FailingCall& failing);
};

// File calls that fail with EIO ("Input/output error") while the scope lasts, as on a disk that
// has gone bad: the call that makes or removes the file named `fileName` and, when `onward`,
// every call after it; or each call that `failing` names.
class FailingFileCalls {
public:
    FailingFileCalls(QString fileName, bool onward);
    explicit FailingFileCalls(FailingCall failing);
    ~FailingFileCalls();
    FailingFileCalls(const FailingFileCalls&) = delete;
    FailingFileCalls& operator=(const FailingFileCalls&) = delete;
};
