#include "tests/lookup/WindowFixture.h"

#include "app/Module1.h"
#include "tests/support/FixtureDatabase.h"

#include <QTest>
#include <QTimer>

#include <optional>

namespace lookuptest {

bool openGazetteer(const QString& path, const QString& sql, QString* error)
{
    resetShared();
    if (!testsupport::createDatabase(path, QString::fromLatin1(testsupport::kPlainSchema) + sql, error))
        return false;
    openExistingGazetteer(path);
    return true;
}

void openExistingGazetteer(const QString& path)
{
    resetShared();
    Module1::db_comuni = dao::DBEngine().OpenDatabase(path);
}

void resetShared()
{
    Module1::rs_regione.reset();
    Module1::rs_dettaglio.reset();
    Module1::rs_ricerca.reset();
    Module1::db_comuni.reset();
    Module1::num_risultati = 0;
    Module1::num_stati = 0;
    Module1::num_comuni = 0;
    Module1::pos_car = 0;
}

Outcome watch(frmCAP_PREF& window, const std::function<void()>& action)
{
    std::optional<WindowState> duringWait;
    QTimer probe;
    probe.setSingleShot(true);
    // The probe can only fire while the action yields to the event loop, that
    // is inside the two-second wait of the timed reset.
    QObject::connect(&probe, &QTimer::timeout, &window, [&] { duringWait = stateOf(window); });
    probe.start(500);
    action();
    probe.stop();

    Outcome outcome;
    outcome.waited = duringWait.has_value();
    outcome.after = stateOf(window);
    outcome.shown = duringWait.value_or(outcome.after);
    return outcome;
}

std::unique_ptr<frmCAP_PREF> showWindow()
{
    auto window = std::make_unique<frmCAP_PREF>();
    Module1::frm_principale = window.get();
    window->show();
    if (!QTest::qWaitForWindowActive(window.get()))
        qWarning("the window did not become active");
    return window;
}

void clickInto(QWidget* field)
{
    QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, QPoint(4, field->height() / 2));
}

void typeText(QWidget* widget, const QString& text)
{
    const QList<uint> codePoints = text.toUcs4();
    for (const uint codePoint : codePoints) {
        const char32_t c = codePoint;
        const QString character = QString::fromUcs4(&c, 1);
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, character, Qt::NoModifier);
    }
}

void pressEnter(QWidget* widget)
{
    QTest::keyClick(widget, Qt::Key_Return);
}

} // namespace lookuptest
