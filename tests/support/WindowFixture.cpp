#include "tests/support/WindowFixture.h"

#include "data/Database.h"
#include "state/Module1.h"
#include "tests/support/FixtureDatabase.h"
#include "ui/CommandButton.h"
#include "ui/PictureBox.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <optional>

namespace testsupport {

void resetShared()
{
    Module1::rs_regione.reset();
    Module1::rs_dettaglio.reset();
    Module1::rs_ricerca.reset();
    Module1::db_comuni.reset();
    Module1::percorso_db.clear();
    Module1::num_risultati = 0;
    Module1::num_stati = 0;
    Module1::num_comuni = 0;
    Module1::pos_car = 0;
    Module1::id_scelto = QString();
    Module1::frm_principale = nullptr;
}

QString furtherTablesSql(bool codes, bool former)
{
    QString sql = QString::fromUtf8(kSuccessorRows);
    if (codes)
        sql += QString::fromUtf8(kCodesSchema) + QString::fromUtf8(kCodesRows);
    if (former)
        sql += QString::fromUtf8(kFormerSchema) + QString::fromUtf8(kFormerRows);
    return sql;
}

bool openGazetteer(const QString& path, const QString& sql, QString* error)
{
    resetShared();
    if (!createDatabase(path, QString::fromLatin1(kPlainSchema) + sql, error))
        return false;
    openExistingGazetteer(path);
    return true;
}

void openExistingGazetteer(const QString& path)
{
    resetShared();
    Module1::percorso_db = path;
    Module1::db_comuni = dao::DBEngine().OpenDatabase(path);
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
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window.get()))
        qWarning("the window did not become active");
    const QWidget* first = window->txtfields[1];
    if (!QTest::qWaitFor([first] { return QApplication::focusWidget() == first; }))
        qWarning("the comune field did not take the focus");
    return window;
}

std::unique_ptr<frmCAP_PREF> showWindowOnFixture(const QTemporaryDir& dir, QString* error)
{
    return showWindowOnFixture(dir, QString(), error);
}

std::unique_ptr<frmCAP_PREF> showWindowOnFixture(const QTemporaryDir& dir, const QString& moreSql, QString* error)
{
    if (!dir.isValid()) {
        *error = QStringLiteral("no temporary folder: %1").arg(dir.errorString());
        return nullptr;
    }
    if (!openGazetteer(dir.filePath(QStringLiteral("comuni1.MDB")), QString::fromUtf8(kFixtureRows) + moreSql, error))
        return nullptr;
    return showWindow();
}

QWidget* control(const frmCAP_PREF& window, const QString& name)
{
    const auto children = window.findChildren<QWidget*>(name, Qt::FindDirectChildrenOnly);
    return children.size() == 1 ? children.front() : nullptr;
}

QString focusedControl(const frmCAP_PREF& window)
{
    for (QWidget* widget = QApplication::focusWidget(); widget; widget = widget->parentWidget()) {
        if (widget->parentWidget() == &window)
            return widget->objectName();
    }
    return QString();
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

void searchAfresh(frmCAP_PREF& window, int field, const QString& text)
{
    QLineEdit* input = window.txtfields[static_cast<std::size_t>(field)];
    window.Combo1->setFocus(Qt::OtherFocusReason);
    clickInto(input);
    typeText(input, text);
    pressEnter(input);
}

Display displayOf(const frmCAP_PREF& window)
{
    Display display;
    static_cast<WindowState&>(display) = stateOf(window);
    for (int index = 1; index <= 3; ++index)
        display.fields.append(window.txtfields[index]->text());
    display.windowShown = window.isVisible();
    return display;
}

char* toString(const Display& display)
{
    const auto flag = [](bool on) { return on ? "yes" : "no"; };
    const QString text
        = QStringLiteral("Text1 %1 \"%2\"; Label3 %3 \"%4\"; red %5; green %6; list [%7] \"%8\"; "
                         "fields [%9]; DETTAGLI %10; window %11")
              .arg(QLatin1String(flag(display.text1Shown)), display.text1.left(40),
                   QLatin1String(flag(display.label3Shown)), display.label3, QLatin1String(flag(display.red)),
                   QLatin1String(flag(display.green)), display.entries.join(QLatin1String(", ")), display.comboText,
                   display.fields.join(QLatin1String(", ")))
              .arg(QLatin1String(flag(display.dettagliEnabled)), QLatin1String(flag(display.windowShown)));
    return qstrdup(text.toUtf8().constData());
}

Display emptyDisplay()
{
    Display display;
    display.label3Shown = true;
    display.fields = QStringList{QString(), QString(), QString()};
    display.windowShown = true;
    return display;
}

void fillDisplay(frmCAP_PREF& window)
{
    window.txtfields[1]->setText(QStringLiteral("Roma"));
    window.txtfields[2]->setText(QStringLiteral("00100"));
    window.txtfields[3]->setText(QStringLiteral("06"));
    window.Text1->setPlainText(QStringLiteral("un messaggio"));
    window.Text1->show();
    window.Label3->setText(QStringLiteral("una riga di dettaglio"));
    window.Label3->show();
    window.Picture2->show();
    window.Combo1->addItem(QStringLiteral("1    - Roma"));
    window.Combo1->addItem(QStringLiteral("20   - Milano"));
    window.Combo1->setCurrentIndex(0);
    window.Command6->setEnabled(true);
}

} // namespace testsupport
