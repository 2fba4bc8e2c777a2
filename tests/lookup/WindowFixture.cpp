#include "tests/lookup/WindowFixture.h"

#include "app/Module1.h"
#include "tests/support/FixtureDatabase.h"
#include "ui/CommandButton.h"
#include "ui/PictureBox.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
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

WindowState stateOf(const frmCAP_PREF& window)
{
    WindowState state;
    state.text1 = window.Text1->toPlainText();
    state.text1Shown = !window.Text1->isHidden();
    state.label3 = window.Label3->text();
    state.label3Shown = !window.Label3->isHidden();
    state.red = !window.Picture1->isHidden();
    state.green = !window.Picture2->isHidden();
    for (int i = 0; i < window.Combo1->count(); ++i)
        state.entries << window.Combo1->itemText(i);
    state.comboText = window.Combo1->currentText();
    state.dettagliEnabled = window.Command6->isEnabled();
    return state;
}

char* toString(const WindowState& s)
{
    const QString text =
        QStringLiteral("{Text1 %1 \"%2\", Label3 %3 \"%4\", lamp %5, list [%6] text \"%7\", DETTAGLI %8}")
            .arg(s.text1Shown ? "shown" : "hidden", s.text1, s.label3Shown ? "shown" : "hidden", s.label3,
                 s.red ? (s.green ? "both" : "red") : (s.green ? "green" : "none"),
                 s.entries.size() > 4 ? QString::number(s.entries.size()) + " entries" : s.entries.join('|'),
                 s.comboText, s.dettagliEnabled ? "enabled" : "disabled");
    return qstrdup(text.toUtf8().constData());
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
