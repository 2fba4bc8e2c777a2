#include "tests/ui/UiFixture.h"

#include "app/Module1.h"
#include "data/Database.h"
#include "tests/support/FixtureDatabase.h"
#include "ui/CommandButton.h"
#include "ui/PictureBox.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

namespace uitest {

std::unique_ptr<frmCAP_PREF> showWindow()
{
    auto window = std::make_unique<frmCAP_PREF>();
    window->show();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window.get()))
        qWarning("the window did not become active");
    const QWidget* first = window->txtfields[1];
    if (!QTest::qWaitFor([first] { return QApplication::focusWidget() == first; }))
        qWarning("the comune field did not take the focus");
    return window;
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

Display displayOf(const frmCAP_PREF& window)
{
    Display display;
    static_cast<testsupport::WindowState&>(display) = testsupport::stateOf(window);
    for (int index = 1; index <= 3; ++index)
        display.fields.append(window.txtfields[index]->text());
    display.windowShown = window.isVisible();
    return display;
}

char* toString(const Display& display)
{
    const auto flag = [](bool on) { return on ? "yes" : "no"; };
    const QString text = QStringLiteral("Text1 %1 \"%2\"; Label3 %3 \"%4\"; red %5; green %6; list [%7] \"%8\"; "
                                        "fields [%9]; DETTAGLI %10; window %11")
                             .arg(QLatin1String(flag(display.text1Shown)), display.text1.left(40),
                                  QLatin1String(flag(display.label3Shown)), display.label3,
                                  QLatin1String(flag(display.red)), QLatin1String(flag(display.green)),
                                  display.entries.join(QLatin1String(", ")), display.comboText,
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

bool openGazetteer(const QString& path, const QString& rows, QString* error)
{
    resetShared();
    if (!testsupport::createDatabase(path, QString::fromLatin1(testsupport::kPlainSchema) + rows, error))
        return false;
    Module1::percorso_db = path;
    Module1::db_comuni = dao::DBEngine().OpenDatabase(path);
    return true;
}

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

} // namespace uitest
