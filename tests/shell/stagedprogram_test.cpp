// An upload's program made under the name of a program on disk: the old program stays as it was
// until the upload's files are there, then they replace it whole, or not at all.
#include "platform/errorbox.h"
#include "shell/stagedprogram.h"
#include "tests/support/smalldisk.h"
#include "tests/support/tempinstall.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <utility>
#include <vector>

namespace {

class StagedProgramTest : public ::testing::Test {
protected:
    // The old program, its files in mixed letter case, beside another program.
    StagedProgramTest()
    {
        for (const auto& [name, bytes] : old)
            install.Write(QStringLiteral("p/") + name, bytes);
        install.Write(QStringLiteral("p/PUMPX.HEX"), "other");
    }

    QString Path(const QString& name) const { return install.PathOf(QStringLiteral("p/") + name); }

    // Staged under `typed`, with the files an upload writes beside the project file.
    StagedProgram& Stage(const QString& typed, const std::vector<std::pair<QString, QByteArray>>& uploaded)
    {
        staged = std::make_unique<StagedProgram>(Path(typed), Path(QStringLiteral("pump.kpf")));
        EXPECT_TRUE(staged->WriteProject("8\r\n").ok);
        const QString folder = QFileInfo(staged->StagedProjectFile()).absolutePath();
        for (const auto& [name, bytes] : uploaded) {
            QFile file(QDir(folder).filePath(name));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        return *staged;
    }

    void ExpectOldProgram() const
    {
        QStringList names;
        for (const auto& [name, bytes] : old) {
            names << name;
            EXPECT_EQ(install.Read(QStringLiteral("p/") + name), bytes) << name.toStdString();
        }
        names << QStringLiteral("PUMPX.HEX");
        names.sort();
        EXPECT_EQ(install.Names(QStringLiteral("p")), names);
    }

    const std::vector<std::pair<QString, QByteArray>> old = {
        {"PUMP.HEX", "old code"}, {"Pump.nam", "names"}, {"pump.kpf", "D\r\n"}, {"pump.lin", "init"}};
    const std::vector<std::pair<QString, QByteArray>> upload = {{"PUMP.hex", "new code"}, {"PUMP.rev", "rev"}};
    TempInstall install;
    std::unique_ptr<StagedProgram> staged;
};

TEST_F(StagedProgramTest, TheUploadsFilesTakeTheOldProgramsPlaceAndItsOtherFilesGo)
{
    StagedProgram& program = Stage(QStringLiteral("PUMP.KPF"), upload);
    EXPECT_EQ(QFileInfo(program.StagedProjectFile()).fileName(), QStringLiteral("PUMP.KPF"));
    EXPECT_NE(QFileInfo(program.StagedProjectFile()).absolutePath(), Path(QString()).chopped(1));
    ExpectOldProgram();
    ASSERT_TRUE(program.Filled());
    EXPECT_EQ(program.CurrentProjectFile(), Path(QStringLiteral("pump.kpf")));

    ASSERT_TRUE(program.PutInPlace().ok);
    // A file of the old program in another letter case is the one replaced.
    EXPECT_EQ(install.Names(QStringLiteral("p")), (QStringList{"PUMP.HEX", "PUMP.rev", "PUMPX.HEX", "pump.kpf"}));
    EXPECT_EQ(install.Read(QStringLiteral("p/pump.kpf")), "8\r\n");
    EXPECT_EQ(install.Read(QStringLiteral("p/PUMP.HEX")), "new code");
    EXPECT_EQ(install.Read(QStringLiteral("p/PUMP.rev")), "rev");
    EXPECT_EQ(program.CurrentProjectFile(), Path(QStringLiteral("pump.kpf")));
}

TEST_F(StagedProgramTest, WithoutTheUploadsFilesOrRoomForThemTheOldProgramStays)
{
    // The upload wrote nothing: the program is not put in place, and nothing was touched.
    StagedProgram& empty = Stage(QStringLiteral("PUMP.KPF"), {});
    EXPECT_FALSE(empty.Filled());
    ExpectOldProgram();
    const QString scratch = QFileInfo(empty.StagedProjectFile()).absolutePath();
    staged.reset();
    EXPECT_FALSE(QFileInfo::exists(scratch));

    // A disk too small for the new code file: every old file stays, and no new one comes.
    StagedProgram& full = Stage(QStringLiteral("PUMP.KPF"), {{"PUMP.hex", QByteArray(64, 'c')}, {"PUMP.rev", "rev"}});
    const FileResult put = SmallDisk(32).Write([&full] { return full.PutInPlace(); });
    EXPECT_FALSE(put.ok);
    EXPECT_EQ(ErrorBox::Text(put.errorNumber, put.description),
              ErrorBox::Text(EFBIG, QStringLiteral("File too large")));
    ExpectOldProgram();
}

}  // namespace
