#include "app/Module1.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    Module1::Main();
    return QApplication::exec();
}
