#pragma once

#include "monitor/targetboardmonitor.h"
#include "tests/monitor/boardoperations.h"
#include "tests/support/linkfixture.h"

#include <functional>

// The target-board window's work over the scripted port with the simulated board's memory, and
// programs on disk to open it for.
class TargetBoardTest : public LinkTest {
protected:
    // A program "p/Press" of the board code, with a revision file and a compiled-code file when given.
    QString Program(char boardCode, const QByteArray& revision = {}, bool code = false)
    {
        install.Write(QStringLiteral("p/Press.kpf"), QByteArray(1, boardCode) + ",x\r\n");
        if (!revision.isNull())
            install.Write(QStringLiteral("p/Press.rev"), revision);
        if (code)
            install.Write(QStringLiteral("p/Press.hex"), ":00000001FF\r\n");
        return install.PathOf(QStringLiteral("p/Press.kpf"));
    }

    void OpenFor(const QString& project)
    {
        const FileResult opened = monitor.Open(project);
        ASSERT_TRUE(opened.ok) << opened.description.toStdString();
    }

    // The loop started on the program, with the wire log cleared after the port's opening.
    void Start(const QString& project)
    {
        OpenFor(project);
        monitor.Start();
        ClearOperations();
    }

    // Later operations only; the bytes before still tell the link's mode.
    void ClearOperations() { operationsSeen_ = BoardOperations::From(port.Written()).size(); }

    // Steps until `done` holds; false when it never did.
    bool StepUntil(const std::function<bool()>& done, int maxSteps = 400)
    {
        for (int i = 0; i < maxSteps && !done(); ++i)
            monitor.Step();
        return done();
    }
    bool StepUntilOperations(int count)
    {
        return StepUntil([&] { return Operations().size() >= count; });
    }

    QStringList Operations() const { return BoardOperations::From(port.Written()).mid(operationsSeen_); }
    const TargetBoardView& View() const { return monitor.View(); }

    TargetBoardMonitor monitor{{link, port, nullptr, nullptr, clock, boxes, install.Folder()}};

private:
    qsizetype operationsSeen_ = 0;
};
