// Starts the program as it starts for the user (with the gazetteer beside this
// executable), optionally runs one comune search, and saves a picture of the
// window as the screen shows it.
// Usage: tarvosil_screenshot <output.png> [comune]
#include "app/Module1Main.h"
#include "state/Module1.h"
#include "ui/frmCAP_PREF.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>

#include <cstdio>

namespace {

constexpr int kSettleMs = 800;

void typeInto(QWidget* field, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(field, &press);
    }
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(field, &enter);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s <output.png> [comune]\n", argv[0]);
        return 2;
    }
    const QString output = QString::fromLocal8Bit(argv[1]);
    const QString comune = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();

    Module1::Main();

    int status = 0;
    QTimer::singleShot(kSettleMs, &application, [&] {
        frmCAP_PREF* window = Module1::frm_principale;
        if (!window)
            return;
        if (!comune.isEmpty())
            typeInto(window->txtfields[1], comune);
        // Once the search has painted, take what the screen shows.
        QTimer::singleShot(kSettleMs, &application, [&, window] {
            const QRect area(window->mapToGlobal(QPoint(0, 0)), window->size());
            const QPixmap shot = window->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
            if (!shot.save(output)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(output));
                status = 1;
            }
            window->close();
        });
    });
    const int result = QApplication::exec();
    return status != 0 ? status : result;
}
