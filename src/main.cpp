// ORMELA: the program's entry point. The start-up sequence itself lives in the shell.
#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    return 0;
}
