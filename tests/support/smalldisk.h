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

private:
    qint64 maxFileBytes_;
};
