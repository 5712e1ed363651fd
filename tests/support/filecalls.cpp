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
constexpr int kEnded = 0;
constexpr int kNoResult = 3;

bool WriteAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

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
    int channel[2];
    if (::pipe(channel) != 0) {
        ADD_FAILURE() << "no pipe";
        return std::nullopt;
    }
    std::fflush(nullptr);  // nothing buffered is written twice
    const pid_t child = ::fork();
    if (child < 0) {
        ADD_FAILURE() << "no child process";
        ::close(channel[0]);
        ::close(channel[1]);
        return std::nullopt;
    }
    if (child == 0) {
        ::close(channel[0]);
        int made = 0;
        FileSteps::SetFileCallHook([call, &made, &failing](const QString& path) {
            if (++made == call)
                ::_exit(kKilled);
            return failing && failing(path) ? EIO : 0;
        });
        const QByteArray result = work();
        ::_exit(WriteAll(channel[1], result) ? kEnded : kNoResult);
    }
    ::close(channel[1]);
    QByteArray result;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(channel[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        result.append(buffer, n);
    }
    ::close(channel[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || (WEXITSTATUS(status) != kEnded && WEXITSTATUS(status) != kKilled)) {
        ADD_FAILURE() << "the child process did not end as expected (status " << status << ")";
        return std::nullopt;
    }
    if (WEXITSTATUS(status) == kKilled)
        return std::nullopt;
    return result;
}

FailingFileCalls::FailingFileCalls(QString fileName, bool onward)
    : FailingFileCalls([fileName = std::move(fileName), onward, failing = false](const QString& path) mutable {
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
    FileSteps::SetFileCallHook(nullptr);
}
