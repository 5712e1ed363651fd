#include "tests/support/smalldisk.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kChildFailed = 3;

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

QByteArray SmallDisk::Run(const std::function<QByteArray()>& work) const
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
    if (child == 0) {
        ::close(channel[0]);
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = static_cast<rlim_t>(maxFileBytes_);
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            ::_exit(kChildFailed);
        const bool sent = WriteAll(channel[1], work());
        ::_exit(sent ? 0 : kChildFailed);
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
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        ADD_FAILURE() << "the child process on the small disk did not end normally (status " << status << ")";
        return {};
    }
    return result;
}

FileResult SmallDisk::Write(const std::function<FileResult()>& write) const
{
    const QByteArray reply = Run([&write] {
        const FileResult result = write();
        return QByteArray::number(result.ok ? 1 : 0) + '\n' + QByteArray::number(result.errorNumber) + '\n'
            + QByteArray::number(result.oldKept ? 1 : 0) + '\n' + result.description.toUtf8();
    });
    const QList<QByteArray> parts = reply.split('\n');
    FileResult result;
    if (parts.size() < 4) {
        ADD_FAILURE() << "no result from the small disk";
        result.ok = false;
        return result;
    }
    result.ok = parts[0] == "1";
    result.errorNumber = parts[1].toInt();
    result.oldKept = parts[2] == "1";
    // The description is the rest, line breaks and all.
    result.description = QString::fromUtf8(reply.mid(parts[0].size() + parts[1].size() + parts[2].size() + 3));
    return result;
}

SmallDisk::Scope::Scope(qint64 maxFileBytes)
{
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    oldLimit_ = limit.rlim_cur;
    limit.rlim_cur = static_cast<rlim_t>(maxFileBytes);
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
        ADD_FAILURE() << "no file size limit";
}

SmallDisk::Scope::~Scope()
{
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = static_cast<rlim_t>(oldLimit_);
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, oldHandler_);
}
