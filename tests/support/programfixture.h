#pragma once

#include "tests/support/linkfixture.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

// A program's files in the test's install folder and a board that can be made to misbehave at
// the point of a transfer a test cares about.
class ProgramTest : public LinkTest {
protected:
    // Sees every host byte and the board's reply to it, and may change the reply.
    using Tamper = std::function<std::vector<int>(int byte, std::vector<int> reply)>;
    // True: the byte is lost on the way to the board.
    using Lose = std::function<bool(int byte)>;

    ProgramTest();

    // Writes folder/name.kpf holding the board character, and the companions given.
    QString WriteProgram(const QString& name, char board, std::optional<QByteArray> rev,
                         std::optional<QByteArray> hex, std::optional<QByteArray> lcf = std::nullopt);
    QString PathOf(const QString& name) const { return install.PathOf(QStringLiteral("prog/") + name); }
    QByteArray FileOf(const QString& name) const { return install.Read(QStringLiteral("prog/") + name); }
    bool ExistsOf(const QString& name) const { return install.Exists(QStringLiteral("prog/") + name); }

    // The boxes shown, as title and text.
    std::vector<std::pair<QString, QString>> Boxes() const;

    bool BoardLoading() const { return board.model.ProgramLoad().Status().loading; }
    long BoardLoadsEnded() const { return board.model.ProgramLoad().Status().ended; }

    Tamper tamper;
    Lose lose;
};

// "PRESS001" with checksum 3? (63) and revision 01.
inline const QByteArray kPressRevision = "PRESS0013?01\r\n";
