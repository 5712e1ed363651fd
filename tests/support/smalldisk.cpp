/*
 * Runs file work under a file size limit, either in a child process through Run and Write, or in
 * this process for the lifetime of a Scope. Write turns the child's FileResult into
 * newline-separated text and parses it back in the parent. Scope saves the old limit and the
 * SIGXFSZ handler when it is built and restores both when it ends.
 */
#include "tests/support/smalldisk.h"

#include "tests/support/childprocess.h"

#include <gtest/gtest.h>

#include <csignal>

#include <sys/resource.h>

namespace {

// Sets this process's file size limit, giving back the one it replaced.
bool LimitFileSize(unsigned long long maxFileBytes, unsigned long long* before = nullptr)
{
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    if (before)
        *before = limit.rlim_cur;
    // Only the soft limit changes and the hard limit stays, so the soft limit can later be raised
    // back up to the hard one.
    limit.rlim_cur = static_cast<rlim_t>(maxFileBytes);
    return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

}  // namespace

QByteArray SmallDisk::Run(const std::function<QByteArray()>& work) const
{
    // The limit is copied into a local so the child's lambda captures the value rather than this.
    const qint64 maxFileBytes = maxFileBytes_;
    return ChildProcess::Run(
        [maxFileBytes] {
            // Ignoring the signal makes a write past the limit fail instead of ending the child.
            // The lambda returns whether the limit was set.
            std::signal(SIGXFSZ, SIG_IGN);
            return LimitFileSize(static_cast<unsigned long long>(maxFileBytes));
        },
        work);
}

FileResult SmallDisk::Write(const std::function<FileResult()>& write) const
{
    const QByteArray reply = Run([&write] {
        const FileResult result = write();
        // The reply has four fields: ok, the error number, oldKept, and the description, which may
        // itself contain newlines.
        return QByteArray::number(result.ok ? 1 : 0) + '\n' + QByteArray::number(result.errorNumber) + '\n'
            + QByteArray::number(result.oldKept ? 1 : 0) + '\n' + result.description.toUtf8();
    });
    const QList<QByteArray> parts = reply.split('\n');
    FileResult result;
    // Fewer than four parts means the child sent no full reply, as when Run gives an empty result.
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
    // The handler is swapped before the limit is set, so no write in between can end the process
    // on the signal.
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    if (!LimitFileSize(static_cast<unsigned long long>(maxFileBytes), &oldLimit_))
        ADD_FAILURE() << "no file size limit";
}

SmallDisk::Scope::~Scope()
{
    // The limit is restored first and then the handler, the reverse of the order in which they
    // were set.
    LimitFileSize(oldLimit_);
    std::signal(SIGXFSZ, oldHandler_);
}
