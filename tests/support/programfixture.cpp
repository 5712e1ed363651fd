/*
 * Sets up the transfer fixture: the port's responder passes each host byte through two optional
 * test hooks around the memory board, and WriteProgram lays out a program's files under the
 * install folder's prog subfolder.
 */
#include "tests/support/programfixture.h"

ProgramTest::ProgramTest()
{
    port.SetResponder([this](int byte) {
        // A byte that lose claims never reaches the board, so the board's byte count skips it and
        // no reply comes.
        if (lose && lose(byte))
            return std::vector<int>{};
        std::vector<int> reply = board.OnByte(byte);
        // Without tamper the board's reply goes out unchanged.
        return tamper ? tamper(byte, std::move(reply)) : reply;
    });
}

QString ProgramTest::WriteProgram(const QString& name, char board, std::optional<QByteArray> rev,
                                  std::optional<QByteArray> hex, std::optional<QByteArray> lcf)
{
    const QString base = QStringLiteral("prog/") + name;
    install.Write(base + QStringLiteral(".kpf"), QByteArray(1, board) + ",Press program\r\n");
    if (rev)
        install.Write(base + QStringLiteral(".rev"), *rev);
    if (hex)
        install.Write(base + QStringLiteral(".hex"), *hex);
    if (lcf)
        install.Write(base + QStringLiteral(".lcf"), *lcf);
    return install.PathOf(base + QStringLiteral(".kpf"));
}

std::vector<std::pair<QString, QString>> ProgramTest::Boxes() const
{
    std::vector<std::pair<QString, QString>> shown;
    for (const auto& box : boxes.Boxes())
        shown.emplace_back(box.title, box.text);
    return shown;
}
