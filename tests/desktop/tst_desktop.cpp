// The window on a real X server, as a desktop treats it: on a bare server
// that activates nothing, and under a window manager that frames, places and
// focuses it; the real program under a held key and closed by its close box.
#include "tests/support/FixtureDatabase.h"
#include "tests/support/WindowState.h"
#include "ui/CommandButton.h"
#include "ui/frmCAP_PREF.h"

#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QScreen>
#include <QTest>

namespace {

// Runs xdotool with `arguments`: whether it succeeded, and what it printed.
bool xdotool(const QStringList& arguments, QString* output = nullptr, int timeoutMs = 60000)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    const bool done
        = tool.waitForFinished(timeoutMs) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
    if (output)
        *output = QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
    return done;
}

} // namespace

class tst_Desktop final : public QObject {
    Q_OBJECT

private slots:
    void firstViewOnABareServer();
    void centredWithItsFrame();
    void realProgramSurvivesAHeldEnter();
};

void tst_Desktop::firstViewOnABareServer()
{
    frmCAP_PREF window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Nothing activates a new window here.
    QTest::qWait(300);
    QVERIFY(!window.isActiveWindow());

    QCOMPARE(window.focusWidget(), window.txtfields[1]);
    const testsupport::WindowState state = testsupport::stateOf(window);
    QVERIFY(!state.dettagliEnabled);
    QVERIFY(!state.text1Shown && state.label3Shown && !state.red && !state.green);

    // Activated later, the window gives the comune field the keyboard.
    window.txtfields[1]->setText(QStringLiteral("Roma"));
    window.activateWindow();
    QTRY_VERIFY(window.txtfields[1]->hasFocus());
    QCOMPARE(window.txtfields[1]->text(), QStringLiteral("Roma"));
}

void tst_Desktop::centredWithItsFrame()
{
    frmCAP_PREF window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY2(window.frameGeometry().size() != window.size(), "the window manager put no frame round the window");
    const QPoint screenCentre = window.screen()->availableGeometry().center();
    QTRY_VERIFY2((window.frameGeometry().center() - screenCentre).manhattanLength() <= 4,
                 qPrintable(QStringLiteral("frame %1,%2 %3x%4")
                                .arg(window.frameGeometry().x())
                                .arg(window.frameGeometry().y())
                                .arg(window.frameGeometry().width())
                                .arg(window.frameGeometry().height())));
    QTRY_VERIFY(window.isActiveWindow());
    QVERIFY(window.txtfields[1]->hasFocus());
}

void tst_Desktop::realProgramSurvivesAHeldEnter()
{
    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(testsupport::executableFile(), {});
    QVERIFY(program.waitForStarted());
    QString window;
    QVERIFY2(xdotool({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                      QStringLiteral("--pid"), QString::number(program.processId())},
                     &window),
             "the program's window did not appear");
    QVERIFY(xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window}));

    // A search that finds nothing, then Enter held down: thousands of
    // repeats arrive while the first message waits.
    QVERIFY(xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), QStringLiteral("qqqq")}));
    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("1"), QStringLiteral("--repeat"),
                     QStringLiteral("6000"), QStringLiteral("Return")},
                    nullptr, 300000));
    QVERIFY2(!program.waitForFinished(3000), "the program ended under the held key");

    // The close box (the window manager's Alt+F4) ends it normally.
    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("alt+F4")}));
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

QTEST_MAIN(tst_Desktop)
#include "tst_desktop.moc"
