// The window as it is built: every control in its place with its caption,
// colours, font and start state, the layering, the window's own settings and
// the pictures.
#include "tests/support/WindowFixture.h"

#include "state/Module1.h"
#include "ui/CommandButton.h"
#include "ui/LayoutFonts.h"
#include "ui/PictureBox.h"

#include "resources/CompiledPictures.h"

#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QTest>

namespace {

// At 96 dots per inch a pixel is 15 twips.
QRect pixels(int left, int top, int width, int height)
{
    // Each value is rounded on its own; for example, Command6's top of 1720 twips is 114.67 pixels
    // and becomes 115, while Text1's 6015 twips give exactly 401.
    return QRect(qRound(left / 15.0), qRound(top / 15.0), qRound(width / 15.0), qRound(height / 15.0));
}

// font() must report exactly the first family of each list, while the family actually drawn may be
// any in the list, as controls() checks.
const QString kSans = ui::layoutFonts::sansSerif().constFirst();
const QString kSerif = ui::layoutFonts::serif().constFirst();

// Front to back: the upper layer, then the labels, each in the layout's order.
const QStringList kFrontToBack{
    QStringLiteral("Text1"),         QStringLiteral("Combo1"),       QStringLiteral("Command7"),
    QStringLiteral("Command3"),      QStringLiteral("txtfields(1)"), QStringLiteral("Command6"),
    QStringLiteral("txtfields(3)"),  QStringLiteral("Commandesci"),  QStringLiteral("Command5"),
    QStringLiteral("Command4"),      QStringLiteral("Command2"),     QStringLiteral("Command1"),
    QStringLiteral("Picture2"),      QStringLiteral("Picture1"),     QStringLiteral("txtfields(2)"),
    QStringLiteral("Picture5"),      QStringLiteral("Label3"),       QStringLiteral("Label2(0)"),
    QStringLiteral("Label2(4)"),     QStringLiteral("Labelpref(0)"), QStringLiteral("Labelpref(25)"),
    QStringLiteral("Labelpref(20)"), QStringLiteral("Labelpref(1)"), QStringLiteral("Labelpref(6)"),
    QStringLiteral("Labelpref(3)"),  QStringLiteral("Labelpref(4)"), QStringLiteral("Label2(3)"),
    QStringLiteral("Label2(1)"),     QStringLiteral("Label2(2)"),    QStringLiteral("Label2(5)")};

// Compares red, green and blue only, ignoring alpha; with a tolerance of 40, qRgb(0, 230, 10)
// counts as near pure green because 25 and 10 are both within 40.
bool near(QRgb actual, QRgb expected, int tolerance)
{
    return qAbs(qRed(actual) - qRed(expected)) <= tolerance && qAbs(qGreen(actual) - qGreen(expected)) <= tolerance
           && qAbs(qBlue(actual) - qBlue(expected)) <= tolerance;
}

} // namespace

class LayoutTest final : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void controls_data();
    void controls();
    void captionsFit_data();
    void captionsFit();
    void stacking();
    void messageAreaFaces();
    void windowSettings();
    void backgroundAtNaturalSize();
    void lampsHiddenBeforeFirstShow();
    void firstView();
    void inputFieldsRefuseA256thCharacter();
    void text1IsReadOnlyButSelectable();
    void label3ShowsMarkupAsWritten();
    void resultListKeepsOrderAndTypedText();
};

// Runs after every test function and data row, so that no test sees the shared state another left.
void LayoutTest::cleanup()
{
    testsupport::resetShared();
}

void LayoutTest::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QColor>("back"); // invalid: system colours, or transparent for Label3
    QTest::addColumn<QColor>("fore"); // invalid: system colours, or no text
    QTest::addColumn<QString>("family");
    QTest::addColumn<qreal>("points");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<bool>("shownWhenLoaded");
    QTest::addColumn<bool>("takesFocus");

    // An invalid QColor marks a colour that the control takes from the system rather than setting
    // itself.
    const QColor system;
    const QColor black(0x00, 0x00, 0x00);
    const QColor cyan(0x00, 0xFF, 0xFF);
    const QColor teal(0x00, 0x80, 0x80);
    const QColor darkBlue(0x00, 0x00, 0x40);
    // The lamps are expected to fill with the application palette's Base colour, which depends on
    // the platform, so it is read here rather than written out.
    const QColor windowColour = QApplication::palette().color(QPalette::Base);
    const QString none;

    // The row name doubles as the control's name, which testsupport::control looks up.
    const auto row
        = [](const char* name, const char* kind, QRect geometry, const QString& caption, QColor back, QColor fore,
             const QString& family, qreal points, bool bold, bool italic, bool shown, bool focus) {
              QTest::newRow(name) << QString::fromLatin1(name) << QByteArray(kind) << geometry << caption << back
                                  << fore << family << points << bold << italic << shown << focus;
          };
    // Text1 starts hidden, yet takes the focus once shown; its rectangle is the same as Label3's,
    // because the two share the message area.
    row("Text1", "QPlainTextEdit", pixels(360, 2160, 6015, 855), none, black, cyan, kSans, 9.75, false, false, false,
        true);
    // The kind is compared against the exact class name, so Combo1 must be a ResultList and not a
    // plain QComboBox.
    row("Combo1", "ResultList", pixels(1440, 1680, 3495, 315), none, teal, cyan, kSans, 8.25, false, false, true, true);
    row("Command7", "CommandButton", pixels(3360, 3120, 615, 255), "Azzera", system, system, kSans, 8.25, false, false,
        true, true);
    row("Command3", "CommandButton", pixels(5040, 360, 1215, 255), "RICERCA", system, system, kSans, 8.25, false, false,
        true, true);
    row("txtfields(1)", "QLineEdit", pixels(2640, 360, 2295, 315), none, QColor(0xC0, 0xFF, 0xFF),
        QColor(0x80, 0x00, 0x80), kSans, 8.25, false, false, true, true);
    row("Command6", "CommandButton", pixels(5040, 1720, 1215, 255), "DETTAGLI", system, system, kSans, 8.25, false,
        false, true, true);
    row("txtfields(3)", "QLineEdit", pixels(2640, 1080, 2295, 285), none, QColor(0xC0, 0xFF, 0xC0),
        QColor(0x00, 0x40, 0x00), kSans, 8.25, false, false, true, true);
    row("Commandesci", "CommandButton", pixels(5520, 3120, 615, 255), "Esci", system, system, kSans, 8.25, false, false,
        true, true);
    row("Command5", "CommandButton", pixels(5040, 1080, 1215, 255), "RICERCA", system, system, kSans, 8.25, false,
        false, true, true);
    row("Command4", "CommandButton", pixels(5040, 720, 1215, 255), "RICERCA", system, system, kSans, 8.25, false, false,
        true, true);
    row("Command2", "CommandButton", pixels(4800, 3120, 615, 255), "Aiuto", system, system, kSans, 8.25, false, false,
        true, true);
    row("Command1", "CommandButton", pixels(4080, 3120, 615, 255), "About", system, system, kSans, 8.25, false, false,
        true, true);
    // Both lamps lie in the same rectangle and start hidden, so at most one is seen at a time.
    row("Picture2", "PictureBox", pixels(720, 1080, 855, 375), none, windowColour, system, kSans, 8.25, false, false,
        false, true);
    row("Picture1", "PictureBox", pixels(720, 1080, 855, 375), none, windowColour, system, kSans, 8.25, false, false,
        false, true);
    row("txtfields(2)", "QLineEdit", pixels(2640, 720, 2295, 285), none, QColor(0xFF, 0xFF, 0xC0),
        QColor(0x80, 0x00, 0x80), kSans, 8.25, false, false, true, true);
    row("Picture5", "PictureBox", pixels(120, 240, 1365, 615), none, teal, system, kSans, 8.25, false, false, true,
        true);
    // The only serif control, and the only label without a background colour: it stays transparent
    // over the black Label2(0).
    row("Label3", "QLabel", pixels(360, 2160, 6015, 855), none, system, QColor(0x00, 0xFF, 0x00), kSerif, 9.75, false,
        false, true, false);
    row("Label2(0)", "QLabel", pixels(240, 1920, 6255, 1215), none, black, system, kSans, 8.25, false, false, true,
        false);
    row("Label2(4)", "QLabel", pixels(240, 3120, 3015, 135), none, teal, system, kSans, 8.25, false, false, true,
        false);
    row("Labelpref(0)", "QLabel", pixels(720, 120, 5775, 135), none, darkBlue, system, kSans, 8.25, false, false, true,
        false);
    row("Labelpref(25)", "QLabel", pixels(1800, 1080, 4575, 255), "Prefisso", QColor(0x00, 0xC0, 0x00), black, kSans,
        8.25, true, false, true, false);
    row("Labelpref(20)", "QLabel", pixels(1800, 720, 4575, 255), "CAP", QColor(0xC0, 0xC0, 0x00), black, kSans, 8.25,
        true, false, true, false);
    row("Labelpref(1)", "QLabel", pixels(1800, 360, 4575, 255), "Comune", QColor(0x00, 0xC0, 0xC0), black, kSans, 8.25,
        true, false, true, false);
    // The leading spaces are part of the expected caption and must be kept.
    row("Labelpref(6)", "QLabel", pixels(120, 1680, 6495, 315), "   Risultati", teal, cyan, kSans, 9.75, true, true,
        true, false);
    row("Labelpref(3)", "QLabel", pixels(720, 1440, 5775, 135), none, darkBlue, system, kSans, 8.25, false, false, true,
        false);
    row("Labelpref(4)", "QLabel", pixels(720, 240, 975, 1335), none, darkBlue, system, kSans, 8.25, false, false, true,
        false);
    row("Label2(3)", "QLabel", pixels(120, 720, 255, 2535), none, teal, system, kSans, 8.25, false, false, true, false);
    row("Label2(1)", "QLabel", pixels(5640, 240, 855, 1335), none, darkBlue, system, kSans, 8.25, false, false, true,
        false);
    row("Label2(2)", "QLabel", pixels(6240, 1800, 375, 1455), none, teal, system, kSans, 8.25, false, false, true,
        false);
    row("Label2(5)", "QLabel", pixels(3240, 3120, 3015, 255), none, black, system, kSans, 8.25, false, false, true,
        false);
}

void LayoutTest::controls()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, kind);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    QFETCH(QColor, back);
    QFETCH(QColor, fore);
    QFETCH(QString, family);
    QFETCH(qreal, points);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(bool, shownWhenLoaded);
    QFETCH(bool, takesFocus);

    // Most checks run on the window as built, before it is shown; visibility is read only after
    // show, because showing can change it.
    frmCAP_PREF window;
    QWidget* widget = testsupport::control(window, name);
    // Stops the row before a null widget would be used below.
    QVERIFY2(widget, "no control of that name");
    QCOMPARE(QByteArray(widget->metaObject()->className()), kind);
    QCOMPARE(widget->geometry(), geometry);
    // Every row expects the control to be enabled as built; DETTAGLI is disabled only once the
    // window is up, as firstView checks.
    QVERIFY(widget->isEnabled());

    const QPalette& palette = widget->palette();
    const QPalette& system = QApplication::palette();
    // Labels, push buttons and picture boxes keep their colours in different palette roles; the
    // line edits, Text1 and the result list fall to the last branch, which uses Base and Text.
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        QCOMPARE(label->text(), caption);
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QVERIFY(label->wordWrap());
        QCOMPARE(label->alignment(), Qt::AlignLeft | Qt::AlignTop);
        // A label fills its background exactly when a back colour is given, so Label3, which has
        // none, lets the black panel behind it show through.
        QCOMPARE(label->autoFillBackground(), back.isValid());
        if (back.isValid())
            QCOMPARE(palette.color(QPalette::Window), back);
        if (fore.isValid())
            QCOMPARE(palette.color(QPalette::WindowText), fore);
    } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
        QCOMPARE(button->text(), caption);
        // No button is marked default or autoDefault.
        QVERIFY(!button->isDefault());
        QVERIFY(!button->autoDefault());
        // Buttons keep the system's own button colours.
        QCOMPARE(palette.color(QPalette::Button), system.color(QPalette::Button));
        QCOMPARE(palette.color(QPalette::ButtonText), system.color(QPalette::ButtonText));
    } else if (auto* picture = qobject_cast<PictureBox*>(widget)) {
        QVERIFY(picture->autoFillBackground());
        QCOMPARE(palette.color(QPalette::Window), back);
    } else {
        QCOMPARE(palette.color(QPalette::Base), back);
        QCOMPARE(palette.color(QPalette::Text), fore);
    }

    const QFont font = widget->font();
    QCOMPARE(font.family(), family);
    QCOMPARE(font.pointSizeF(), points);
    QCOMPARE(font.bold(), bold);
    QCOMPARE(font.italic(), italic);
    // One of the layout's families is installed and draws the text, not
    // whatever the system has.
    const QStringList families = family == kSerif ? ui::layoutFonts::serif() : ui::layoutFonts::sansSerif();
    // QFontInfo names the family that was actually matched, which the failure message prints.
    QVERIFY2(families.contains(QFontInfo(font).family()), qPrintable(QFontInfo(font).family()));

    // A control that takes the focus must accept it from Tab; the labels take no focus at all.
    QCOMPARE(widget->focusPolicy() != Qt::NoFocus, takesFocus);
    if (takesFocus)
        QVERIFY(widget->focusPolicy() & Qt::TabFocus);

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(!widget->isHidden(), shownWhenLoaded);
}

// The eight buttons and the four labels that carry captions.
void LayoutTest::captionsFit_data()
{
    QTest::addColumn<QString>("name");
    for (const char* name : {"Command7", "Command3", "Command6", "Commandesci", "Command5", "Command4", "Command2",
                             "Command1", "Labelpref(25)", "Labelpref(20)", "Labelpref(1)", "Labelpref(6)"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

// The window is shown so that the style and fonts are resolved; for a button, the room is the
// style's contents rectangle inside its bevel, and for a label it is the whole rectangle.
void LayoutTest::captionsFit()
{
    QFETCH(QString, name);
    frmCAP_PREF window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QWidget* widget = testsupport::control(window, name);
    QVERIFY(widget);

    QRect room = widget->rect();
    QString caption;
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        caption = button->text();
    } else {
        // The cast is used unchecked, because the table holds only buttons and labels.
        caption = qobject_cast<QLabel*>(widget)->text();
    }
    const QFontMetrics metrics(widget->font());
    // The caption must fit on one line in width, and in height as ascent plus descent.
    QVERIFY2(
        metrics.horizontalAdvance(caption) <= room.width(),
        qPrintable(QStringLiteral("%1 px of text in %2 px").arg(metrics.horizontalAdvance(caption)).arg(room.width())));
    QVERIFY2(
        metrics.ascent() + metrics.descent() <= room.height(),
        qPrintable(
            QStringLiteral("%1 px of text in %2 px").arg(metrics.ascent() + metrics.descent()).arg(room.height())));
}

// Among sibling widgets, children() runs from back to front, since Qt moves a raised widget to the
// end; non-widget children are skipped.
void LayoutTest::stacking()
{
    frmCAP_PREF window;
    QStringList backToFront;
    for (const QObject* child : window.children()) {
        if (child->isWidgetType())
            backToFront.append(child->objectName());
    }
    QStringList frontToBack(backToFront.rbegin(), backToFront.rend());
    // Behind every control lies the screen readers' notification, which is
    // never seen.
    QCOMPARE(frontToBack, kFrontToBack + QStringList{QStringLiteral("messageNotification")});
    // The black block of the message area, opaque, covers all of it.
    const auto* notification = window.findChild<QWidget*>(QStringLiteral("messageNotification"));
    // An opaque Label2(0) whose rectangle contains the notification's keeps the notification out
    // of sight.
    QVERIFY(window.Label2[0]->autoFillBackground());
    QVERIFY(window.Label2[0]->geometry().contains(notification->geometry()));
}

// Text1 and Label3 share one rectangle; which one is seen depends on the stacking and on
// visibility.
void LayoutTest::messageAreaFaces()
{
    auto window = testsupport::showWindow();
    const QPoint middle = window->Text1->geometry().center();

    // Both set visible: Text1 is the one seen.
    window->Text1->show();
    window->Label3->show();
    QWidget* seen = window->childAt(middle);
    // childAt can return the plain text edit's viewport, so any descendant of Text1 also counts.
    QVERIFY(seen == window->Text1 || window->Text1->isAncestorOf(seen));

    // Text1 hidden: the green text on the black panel, through Label3's own
    // transparent background.
    window->Text1->hide();
    // A row of wide letters makes sure that green pixels fall into the box scanned below.
    window->Label3->setText(QStringLiteral("MMMMMMMMMM"));
    QCOMPARE(window->childAt(middle), static_cast<QWidget*>(window->Label3));
    const QImage image = window->grab().toImage();
    // Ten pixels in from the bottom-right corner lies below the first line of text, where only
    // Label2(0)'s black shows through the transparent Label3.
    const QPoint belowText = window->Label3->geometry().bottomRight() - QPoint(10, 10);
    QCOMPARE(QColor(image.pixel(belowText)), QColor(0x00, 0x00, 0x00));
    bool green = false;
    // Antialiasing leaves the edges of glyphs off the exact colour, so the scan over a 120 by 14
    // pixel box at Label3's top-left accepts any pixel within 40 of pure green and stops at the
    // first.
    const QRect firstLine(window->Label3->geometry().topLeft(), QSize(120, 14));
    for (int y = firstLine.top(); y <= firstLine.bottom() && !green; ++y) {
        for (int x = firstLine.left(); x <= firstLine.right() && !green; ++x)
            green = near(image.pixel(x, y), qRgb(0x00, 0xFF, 0x00), 40);
    }
    QVERIFY2(green, "the detail text is not drawn in green");
}

void LayoutTest::windowSettings()
{
    frmCAP_PREF window;
    QCOMPARE(window.objectName(), QStringLiteral("frmCAP_PREF"));
    QCOMPARE(window.windowTitle(), QStringLiteral("tarvosil 2"));
    QVERIFY(window.isWindow());
    QVERIFY(!window.inherits("QDialog"));
    // 6660 x 3435 twips, and no other size.
    QCOMPARE(window.size(), QSize(444, 229));
    QCOMPARE(window.minimumSize(), QSize(444, 229));
    QCOMPARE(window.maximumSize(), QSize(444, 229));
    const Qt::WindowFlags flags = window.windowFlags();
    QVERIFY(flags & Qt::WindowTitleHint);
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(window.windowIcon().availableSizes().contains(QSize(32, 32)));
    QCOMPARE(window.font().family(), kSans);
    QCOMPARE(window.font().pointSizeF(), 8.25);

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Compares the window's centre with the centre of the screen's available area.
    const QPoint screenCentre = window.screen()->availableGeometry().center();
    const QPoint offset = window.geometry().center() - screenCentre;
    // Window frames, where there are any, move the client area by a few pixels.
    QVERIFY2(qAbs(offset.x()) <= 16 && qAbs(offset.y()) <= 32,
             qPrintable(QStringLiteral("centre off by %1, %2").arg(offset.x()).arg(offset.y())));
}

void LayoutTest::backgroundAtNaturalSize()
{
    frmCAP_PREF window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QImage shown = window.grab().toImage();
    // The picture, 497 by 299, is larger than the 444 by 229 window, so drawn unscaled from the
    // top-left it fills the window, and each window pixel should match the picture pixel at the
    // same point.
    const QImage picture = pictures::background();
    QCOMPARE(picture.size(), QSize(497, 299));
    // Corners where no control lies: the picture's own pixels, unscaled.
    for (const QPoint point : {QPoint(2, 2), QPoint(440, 3), QPoint(2, 226), QPoint(300, 1)}) {
        // A tolerance of 6 allows for small colour changes when the window is grabbed.
        QVERIFY2(near(shown.pixel(point), picture.pixel(point), 6),
                 qPrintable(QStringLiteral("at %1, %2").arg(point.x()).arg(point.y())));
    }
}

// The filter samples only the first Show event, because shows++ == 0 holds only once; the lamps
// must already be hidden by then.
void LayoutTest::lampsHiddenBeforeFirstShow()
{
    frmCAP_PREF window;
    // What the window's first Show event finds.
    struct Watcher final : QObject {
        const frmCAP_PREF* window = nullptr;
        int shows = 0;
        bool lampsHidden = false;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Show && shows++ == 0)
                lampsHidden = window->Picture1->isHidden() && window->Picture2->isHidden();
            // Returning false lets the Show event through to the window unchanged.
            return false;
        }
    } watcher;
    watcher.window = &window;
    window.installEventFilter(&watcher);
    window.show();
    // Exactly one Show event must arrive during show(), so the sample above was taken.
    QCOMPARE(watcher.shows, 1);
    QVERIFY(watcher.lampsHidden);
}

// After the first show, the comune field has the focus, the display is empty, DETTAGLI is disabled
// and the logo's tooltip is the window title.
void LayoutTest::firstView()
{
    auto window = testsupport::showWindow();
    QCOMPARE(testsupport::focusedControl(*window), QStringLiteral("txtfields(1)"));
    QCOMPARE(testsupport::displayOf(*window), testsupport::emptyDisplay());
    QVERIFY(!window->Command6->isEnabled());
    QCOMPARE(window->Picture5->toolTip(), QStringLiteral("tarvosil 2"));
}

void LayoutTest::inputFieldsRefuseA256thCharacter()
{
    auto window = testsupport::showWindow();
    for (int index = 1; index <= 3; ++index) {
        QLineEdit* field = window->txtfields[index];
        QCOMPARE(field->maxLength(), 255);
        field->setFocus(Qt::MouseFocusReason);
        // One character more than the limit: the field must keep the first 255 and drop the last.
        QTest::keyClicks(field, QString(256, QLatin1Char('a')));
        QCOMPARE(field->text().size(), 255);
    }
}

void LayoutTest::text1IsReadOnlyButSelectable()
{
    auto window = testsupport::showWindow();
    // A click on Aiuto fills Text1 with the help text, which the rest of the test relies on.
    QTest::mouseClick(window->Command2, Qt::LeftButton);
    const QString help = window->Text1->toPlainText();
    QVERIFY(window->Text1->isReadOnly());
    // With tabChangesFocus, Tab moves the focus on instead of being typed into the text.
    QVERIFY(window->Text1->tabChangesFocus());
    QCOMPARE(window->Text1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(window->Text1->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(window->Text1->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
    QCOMPARE(window->Text1->frameShape(), QFrame::NoFrame);

    window->Text1->setFocus(Qt::MouseFocusReason);
    // Typing and Backspace must leave the read-only text as it was, while Ctrl+A must still select
    // all of it.
    QTest::keyClicks(window->Text1, QStringLiteral("xyz"));
    QTest::keyClick(window->Text1, Qt::Key_Backspace);
    QCOMPARE(window->Text1->toPlainText(), help);
    QTest::keyClick(window->Text1, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(window->Text1->textCursor().selectedText(), help);

    // The help text is longer than the box: it starts at the top and scrolls.
    QCOMPARE(window->Text1->verticalScrollBar()->value(), 0);
    QVERIFY(window->Text1->verticalScrollBar()->maximum() > 0);
}

void LayoutTest::label3ShowsMarkupAsWritten()
{
    auto window = testsupport::showWindow();
    QCOMPARE(window->Label3->textFormat(), Qt::PlainText);
    QVERIFY(!window->Label3->autoFillBackground());
    QVERIFY(window->Label3->wordWrap());
    // Read as markup, the bracketed word would be an unknown tag and draw nothing.
    const QImage empty = window->Label3->grab().toImage();
    window->Label3->setText(QStringLiteral(" <CAPOLUOGO> "));
    QCOMPARE(window->Label3->text(), QStringLiteral(" <CAPOLUOGO> "));
    QVERIFY(window->Label3->grab().toImage() != empty);
}

void LayoutTest::resultListKeepsOrderAndTypedText()
{
    auto window = testsupport::showWindow();
    QComboBox* list = window->Combo1;
    QVERIFY(list->isEditable());
    // NoInsert keeps Enter from adding the typed text to the list as a new entry.
    QCOMPARE(list->insertPolicy(), QComboBox::NoInsert);
    // Entries keep the order they were added in, with no sorting, so Milano stays before Roma.
    list->addItem(QStringLiteral("20   - Milano"));
    list->addItem(QStringLiteral("1    - Roma"));
    QCOMPARE(list->itemText(0), QStringLiteral("20   - Milano"));
    QCOMPARE(list->itemText(1), QStringLiteral("1    - Roma"));

    // The start of an entry typed into the list stays as typed, not completed
    // into the entry, and Enter adds nothing to the list.
    list->setFocus(Qt::MouseFocusReason);
    list->clearEditText();
    // Typed into the focus widget, which is the combo's line edit; "2" stays as typed even though
    // "20   - Milano" begins with it.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2"));
    QCOMPARE(list->currentText(), QStringLiteral("2"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->currentText(), QStringLiteral("2"));
}

// QTEST_MAIN supplies main with a QApplication; the moc include is needed because the Q_OBJECT
// class is declared in this .cpp.
QTEST_MAIN(LayoutTest)
#include "tst_layout.moc"
