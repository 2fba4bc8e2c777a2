// The yardsticks of start-up: a window of the program's size with the same 30
// controls of the same kinds in the same places, shown as they are shown at
// start-up, but with Qt's default look: no pictures, fonts, colours or
// gazetteer. Built with TARVOSIL_BARE_WITHOUT_CONTROLS, the same window is
// empty: the least a Qt Widgets program can show.
#include "bench/FirstPaint.h"
#include "ui/Twips.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

namespace {

using ui::twipsRect;

template <typename Control> Control* place(QWidget* window, const QRect& geometry, bool visible = true)
{
    auto* control = new Control(window);
    control->setGeometry(geometry);
    control->setVisible(visible);
    return control;
}

QLabel* label(QWidget* window, const QRect& geometry, const QString& text = {})
{
    auto* control = place<QLabel>(window, geometry);
    control->setText(text);
    return control;
}

QPushButton* button(QWidget* window, const QRect& geometry, const QString& text)
{
    auto* control = place<QPushButton>(window, geometry);
    control->setText(text);
    return control;
}

void build(QWidget& window)
{
    window.setFixedSize(ui::twipsToPixels(6660), ui::twipsToPixels(3435));
    window.setWindowTitle(QStringLiteral("bare"));
#ifdef TARVOSIL_BARE_WITHOUT_CONTROLS
    return;
#endif

    // 14 labels.
    label(&window, twipsRect(360, 2160, 6015, 855));
    label(&window, twipsRect(240, 1920, 6255, 1215));
    label(&window, twipsRect(240, 3120, 3015, 135));
    label(&window, twipsRect(720, 120, 5775, 135));
    label(&window, twipsRect(1800, 1080, 4575, 255), QStringLiteral("Prefisso"));
    label(&window, twipsRect(1800, 720, 4575, 255), QStringLiteral("CAP"));
    label(&window, twipsRect(1800, 360, 4575, 255), QStringLiteral("Comune"));
    label(&window, twipsRect(120, 1680, 6495, 315), QStringLiteral("   Risultati"));
    label(&window, twipsRect(720, 1440, 5775, 135));
    label(&window, twipsRect(720, 240, 975, 1335));
    label(&window, twipsRect(120, 720, 255, 2535));
    label(&window, twipsRect(5640, 240, 855, 1335));
    label(&window, twipsRect(6240, 1800, 375, 1455));
    label(&window, twipsRect(3240, 3120, 3015, 255));

    // The multi-line text box, hidden at start as the message area's is.
    place<QPlainTextEdit>(&window, twipsRect(360, 2160, 6015, 855), false);
    auto* combo = place<QComboBox>(&window, twipsRect(1440, 1680, 3495, 315));
    combo->setEditable(true);

    // 8 buttons.
    button(&window, twipsRect(3360, 3120, 615, 255), QStringLiteral("Azzera"));
    button(&window, twipsRect(5040, 360, 1215, 255), QStringLiteral("RICERCA"));
    button(&window, twipsRect(5040, 1720, 1215, 255), QStringLiteral("DETTAGLI"))->setEnabled(false);
    button(&window, twipsRect(5520, 3120, 615, 255), QStringLiteral("Esci"));
    button(&window, twipsRect(5040, 1080, 1215, 255), QStringLiteral("RICERCA"));
    button(&window, twipsRect(5040, 720, 1215, 255), QStringLiteral("RICERCA"));
    button(&window, twipsRect(4800, 3120, 615, 255), QStringLiteral("Aiuto"));
    button(&window, twipsRect(4080, 3120, 615, 255), QStringLiteral("About"));

    // 3 fields, the first with the focus.
    auto* first = place<QLineEdit>(&window, twipsRect(2640, 360, 2295, 315));
    place<QLineEdit>(&window, twipsRect(2640, 720, 2295, 285));
    place<QLineEdit>(&window, twipsRect(2640, 1080, 2295, 285));
    first->setFocus(Qt::OtherFocusReason);

    // 3 frames: two lamps, hidden at start, and the logo.
    place<QFrame>(&window, twipsRect(720, 1080, 855, 375), false)->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    place<QFrame>(&window, twipsRect(720, 1080, 855, 375), false)->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    place<QFrame>(&window, twipsRect(120, 240, 1365, 615));
}

} // namespace

int main(int argc, char* argv[])
{
    bench::FirstPaintApplication::markMain();
    bench::FirstPaintApplication application(argc, argv);
    QWidget window;
    build(window);
    window.show();
    bench::FirstPaintApplication::markShown();
    return QApplication::exec();
}
