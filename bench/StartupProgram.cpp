// The program's start-up exactly as its main() runs it, with the end of the
// first paint reported.
#include "app/Module1Main.h"
#include "bench/FirstPaint.h"
#include "state/Module1.h"

int main(int argc, char* argv[])
{
    bench::FirstPaintApplication::markMain();
    bench::FirstPaintApplication application(argc, argv);
    Module1::Main();
    bench::FirstPaintApplication::markShown();
    return QApplication::exec();
}
