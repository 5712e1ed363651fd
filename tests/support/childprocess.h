#pragma once

#include <QByteArray>

#include <functional>

// Work run in a forked child process, for conditions the test process must not take on itself (a
// file size limit, another user's permissions); what the work returns comes back through a pipe.
class ChildProcess {
public:
    // `prepare` runs first in the child; false there is a test failure. A child that does not end
    // normally is a test failure too, and gives an empty result.
    static QByteArray Run(const std::function<bool()>& prepare, const std::function<QByteArray()>& work);

    // The same without judging how the child ended: its exit code (-1 when it did not exit) and
    // what the work returned; a child that `prepare` or `work` ends itself gives nothing.
    struct Ended {
        int exitCode = -1;
        QByteArray result;
    };
    static Ended Fork(const std::function<bool()>& prepare, const std::function<QByteArray()>& work);

    // The work as a user without root's right to read and write any file, so that permission
    // bits hold: "nobody" when the tests run as root, else the user as it is.
    static QByteArray RunWithPermissions(const std::function<QByteArray()>& work);
};
