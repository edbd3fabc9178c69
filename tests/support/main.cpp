// Shared entry point of every test program: a real QApplication (offscreen under
// CTest) so that window tests drive real widgets, then GoogleTest.
#include "platform/Regional.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // As the program starts: the system's time format is read in the program's language.
    Regional::PrepararFechasDelSistema();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
