#include "tests/support/nextmodal.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

// What a test armed and did not use ends with it.
class EndOfTest : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { NextModalHelpers::DropAll(); }
};

}  // namespace

// Widget and serial-port tests need an application object; the platform is offscreen.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                     : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new EndOfTest);
    return RUN_ALL_TESTS();
}
