// 8.3 short names made for a folder.
#include "platform/shortnames.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void Touch(const QString& folder, const QString& name)
{
    QFile file(QDir(folder).filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
}

TEST(ShortNames, LongAndClashingNames)
{
    const struct {
        QStringList existing;
        const char* name;
        const char* shortName;
    } cases[] = {
        {{}, "LINE2PUMPNEW.kpf", "LINE2P~1.KPF"},
        {{}, "newpump.txt.kpf", "NEWPUM~1.KPF"},
        {{}, "my pump.kpf", "MYPUMP~1.KPF"},
        {{}, "pump.hexx", "PUMP~1.HEX"},
        {{}, "longer+name=x.doc", "LONGER~1.DOC"},
        {{}, "PUMP.kpf", "PUMP.kpf"},
        {{}, "PUMPPUMP.KPF", "PUMPPUMP.KPF"},
        {{}, "README", "README"},
        // A clash with any extension, in any case, moves to the lowest free number.
        {{"LINE2P~1.DOC"}, "LINE2PUMPNEW.kpf", "LINE2P~2.KPF"},
        {{"line2p~1"}, "LINE2PUMPNEW.kpf", "LINE2P~2.KPF"},
        {{"LINE2P~1.X", "LINE2P~3.Y"}, "LINE2PUMPNEW.kpf", "LINE2P~2.KPF"},
        {{"LINE2PUMPNEW.kpf"}, "LINE2PUMPNEW.kpf", "LINE2P~1.KPF"},
        {{"LINE2P~1", "LINE2P~2", "LINE2P~3", "LINE2P~4", "LINE2P~5", "LINE2P~6", "LINE2P~7", "LINE2P~8",
          "LINE2P~9"},
         "LINE2PUMPNEW.kpf", "LINE2~10.KPF"},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        for (const QString& name : c.existing)
            Touch(dir.path(), name);
        ShortNames names(dir.path());
        EXPECT_EQ(names.FileName(QString::fromLatin1(c.name)), QString::fromLatin1(c.shortName))
            << c.name << " beside " << c.existing.join(QLatin1Char(' ')).toStdString();
    }
}

TEST(ShortNames, OneProgramsFilesShareTheirShortBase)
{
    QTemporaryDir dir;
    ShortNames names(dir.path());
    // Files made one by one: each exists before the next one's short name is asked for.
    for (const char* extension : {"kpf", "HEX", "Ltl"}) {
        const QString shortName = names.FileName(QStringLiteral("LINE2PUMPNEW.") + QString::fromLatin1(extension));
        EXPECT_EQ(shortName, QStringLiteral("LINE2P~1.") + QString::fromLatin1(extension).toUpper());
        Touch(dir.path(), shortName);
    }
    // Another program with the same first six characters takes the next number.
    EXPECT_EQ(names.FileName(QStringLiteral("line2pumpold.kpf")), QStringLiteral("LINE2P~2.KPF"));
    EXPECT_EQ(names.Base(QStringLiteral("line2pumpnew")), QStringLiteral("LINE2P~1"));
    // A later operation sees the files on disk and no longer shares with them.
    EXPECT_EQ(ShortNames(dir.path()).FileName(QStringLiteral("LINE2PUMPNEW.kpf")), QStringLiteral("LINE2P~2.KPF"));
}

TEST(ShortNames, WhatIsAlreadyAShortName)
{
    const struct {
        const char* name;
        bool isShort;
    } cases[] = {
        {"PUMP.KPF", true}, {"pump.kpf", true}, {"PUMPPUMP.KPF", true}, {"PUMP", true}, {"A~1.X", true},
        {"PUMPPUMPX.KPF", false}, {"PUMP.KPFX", false}, {"MY PUMP.KPF", false}, {"A.B.KPF", false},
        {".KPF", false}, {"PUMP.", false}, {"P+MP.KPF", false}, {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShortNames::IsShortName(QString::fromLatin1(c.name)), c.isShort) << c.name;
}

}  // namespace
