#pragma once

#include "platform/textfile.h"

#include <QByteArray>

#include <functional>

// A disk on which no file grows beyond a given size, so that writes fail part-way as on a full
// disk, without root: the work runs in a child process whose file size limit is that size, with
// SIGXFSZ ignored, so that a write past it fails with EFBIG ("File too large"). The test process
// keeps its own limits; what the work returns comes back through a pipe.
class SmallDisk {
public:
    explicit SmallDisk(qint64 maxFileBytes) : maxFileBytes_(maxFileBytes) {}

    // A child that does not end normally is a test failure, and gives an empty result.
    QByteArray Run(const std::function<QByteArray()>& work) const;
    FileResult Write(const std::function<FileResult()>& write) const;

    // The same limit on this process while the scope lasts, for work that cannot move into a
    // child (a simulated board answering from a thread of this process). The limit and the
    // handling of SIGXFSZ come back when the scope ends.
    class Scope {
    public:
        explicit Scope(qint64 maxFileBytes);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        unsigned long long oldLimit_ = 0;
        void (*oldHandler_)(int) = nullptr;
    };

private:
    qint64 maxFileBytes_;
};
