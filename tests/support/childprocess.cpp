/*
 * Runs test work in a forked child and brings its returned bytes back through a pipe. Fork makes
 * the pipe and forks; the child runs `prepare`, then `work`, and writes the result, while the
 * parent reads to end of file and then reaps the child for its exit code. Run and
 * RunWithPermissions build on Fork, and Run turns any nonzero exit into a test failure.
 */
#include "tests/support/childprocess.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// The child exits with this code when `prepare` returns false or the result cannot be written
// whole, so the parent sees a nonzero code.
constexpr int kChildFailed = 3;
constexpr uid_t kNobody = 65534;

bool WriteAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    // Loops because a write may send fewer bytes than asked. EINTR retries, and a zero or failed
    // write gives false.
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

ChildProcess::Ended ChildProcess::Fork(const std::function<bool()>& prepare, const std::function<QByteArray()>& work)
{
    int channel[2];
    if (::pipe(channel) != 0) {
        ADD_FAILURE() << "no pipe";
        return {};
    }
    std::fflush(nullptr);  // nothing buffered is written twice
    const pid_t child = ::fork();
    if (child < 0) {
        ADD_FAILURE() << "no child process";
        ::close(channel[0]);
        ::close(channel[1]);
        return {};
    }
    // The child always leaves by _exit, which skips atexit handlers and stdio flushing, so the
    // test framework's copied state is not torn down or written twice.
    if (child == 0) {
        ::close(channel[0]);
        if (!prepare())
            ::_exit(kChildFailed);
        const bool sent = WriteAll(channel[1], work());
        ::_exit(sent ? 0 : kChildFailed);
    }
    ::close(channel[1]);
    Ended ended;
    char buffer[4096];
    // Reads until end of file, which comes only when every write end is closed. The parent closed
    // its own write end above, else this loop would never end.
    for (;;) {
        const ssize_t n = ::read(channel[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        ended.result.append(buffer, n);
    }
    ::close(channel[0]);
    int status = 0;
    // Reaps only after the pipe is drained, so a child blocked on a full pipe cannot deadlock the
    // parent. EINTR retries.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A child ended by a signal gives -1.
    ended.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return ended;
}

QByteArray ChildProcess::Run(const std::function<bool()>& prepare, const std::function<QByteArray()>& work)
{
    const Ended ended = Fork(prepare, work);
    if (ended.exitCode != 0) {
        ADD_FAILURE() << "the child process did not end normally (exit code " << ended.exitCode << ")";
        return {};
    }
    return ended.result;
}

QByteArray ChildProcess::RunWithPermissions(const std::function<QByteArray()>& work)
{
    // The group is changed before the user, because once the user is no longer root setgid is no
    // longer allowed. A process that is not root is left as it is.
    return Run([] { return ::geteuid() != 0 || (::setgid(kNobody) == 0 && ::setuid(kNobody) == 0); }, work);
}
