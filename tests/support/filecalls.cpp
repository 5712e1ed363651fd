#include "tests/support/filecalls.h"

#include "platform/filesteps.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>

#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kKilled = 77;

}  // namespace

bool KilledAtFileCall::Run(int call, const std::function<void()>& work)
{
    std::fflush(nullptr);  // nothing buffered is written twice
    const pid_t child = ::fork();
    if (child < 0) {
        ADD_FAILURE() << "no child process";
        return false;
    }
    if (child == 0) {
        int made = 0;
        FileSteps::SetFileCallHook([call, &made](const QString&) {
            if (++made == call)
                ::_exit(kKilled);
            return 0;
        });
        work();
        ::_exit(0);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || (WEXITSTATUS(status) != 0 && WEXITSTATUS(status) != kKilled)) {
        ADD_FAILURE() << "the child process did not end as expected (status " << status << ")";
        return false;
    }
    return WEXITSTATUS(status) == kKilled;
}

FailingFileCalls::FailingFileCalls(QString fileName, bool onward)
{
    FileSteps::SetFileCallHook([fileName = std::move(fileName), onward, failing = false](const QString& path) mutable {
        const bool named = QFileInfo(path).fileName() == fileName;
        if (named || (onward && failing)) {
            failing = true;
            return EIO;
        }
        return 0;
    });
}

FailingFileCalls::~FailingFileCalls()
{
    FileSteps::SetFileCallHook(nullptr);
}
