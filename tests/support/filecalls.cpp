/*
 * Runs file work under a hook that FileSteps calls with each path. The hook lives either in a
 * forked child, which exits with kKilled at the chosen call, or in the test process for the
 * lifetime of a FailingFileCalls. Result counts calls and RunUntil matches a file name. Both go
 * through ResultUntil, which tells a kill from a normal end by the child's exit code.
 */
#include "tests/support/filecalls.h"

#include "platform/filesteps.h"
#include "tests/support/childprocess.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>

#include <unistd.h>

namespace {

// The exit code that marks a kill. Work that exits with this code by itself is read as killed.
constexpr int kKilled = 77;

}  // namespace

bool KilledAtFileCall::Run(int call, const std::function<void()>& work)
{
    return !Result(call, [&work] {
                work();
                return QByteArray();
            }).has_value();
}

std::optional<QByteArray> KilledAtFileCall::Result(int call, const std::function<QByteArray()>& work,
                                                   const FailingCall& failing)
{
    int made = 0;
    // `made` is counted in the lambda's own copy, which becomes the child's hook. With call 3, the
    // first two calls go ahead and the child exits before the third.
    return ResultUntil([call, made](const QString&) mutable { return ++made == call; }, work, failing);
}

bool KilledAtFileCall::RunUntil(const QString& fileName, const std::function<void()>& work)
{
    const auto named = [fileName](const QString& path) { return QFileInfo(path).fileName() == fileName; };
    return !ResultUntil(
                named,
                [&work] {
                    work();
                    return QByteArray();
                },
                nullptr)
                .has_value();
}

std::optional<QByteArray> KilledAtFileCall::ResultUntil(const FailingCall& killed,
                                                        const std::function<QByteArray()>& work,
                                                        const FailingCall& failing)
{
    const ChildProcess::Ended ended = ChildProcess::Fork(
        [&killed, &failing] {
            // `killed` is copied into the hook and `failing` is captured by reference. The
            // reference is only used in the child while ResultUntil is still running.
            FileSteps::SetFileCallHook([killed, &failing](const QString& path) {
                if (killed(path))
                    ::_exit(kKilled);
                // Zero lets the call go ahead. EIO is returned for the calls `failing` names, and
                // only when `failing` is set.
                return failing && failing(path) ? EIO : 0;
            });
            return true;
        },
        work);
    // A killed child gives nullopt without a failure. Any other nonzero code gives nullopt and a
    // test failure.
    if (ended.exitCode == kKilled)
        return std::nullopt;
    if (ended.exitCode != 0) {
        ADD_FAILURE() << "the child process did not end as expected (exit code " << ended.exitCode << ")";
        return std::nullopt;
    }
    return ended.result;
}

FailingFileCalls::FailingFileCalls(QString fileName, bool onward)
    : FailingFileCalls([fileName = std::move(fileName), onward, failing = false](const QString& path) mutable {
          // `failing` is kept across calls. With `onward`, every call after the call on `fileName`
          // fails too. Without it, only calls on that name fail.
          failing = QFileInfo(path).fileName() == fileName || (onward && failing);
          return failing;
      })
{
}

FailingFileCalls::FailingFileCalls(FailingCall failing)
{
    FileSteps::SetFileCallHook([failing = std::move(failing)](const QString& path) { return failing(path) ? EIO : 0; });
}

FailingFileCalls::~FailingFileCalls()
{
    // Removes the hook, so file calls after the scope are no longer made to fail.
    FileSteps::SetFileCallHook(nullptr);
}
