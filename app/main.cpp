#include "app/Module1Main.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // The program reads no command line: the toolkit gets the program's name
    // alone, so that none of its options (-reverse, -style, ...) changes the window.
    char fallbackName[] = "tarvosil2";
    char* toolkitArguments[] = {argc > 0 && argv[0] ? argv[0] : fallbackName, nullptr};
    int toolkitArgumentCount = 1;
    QApplication application(toolkitArgumentCount, toolkitArguments);
    Module1::Main();
    return QApplication::exec();
}
