#include "tests/support/WindowState.h"

#include "ui/CommandButton.h"
#include "ui/PictureBox.h"
#include "ui/frmCAP_PREF.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QtGlobal>

namespace testsupport {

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
    const QString text
        = QStringLiteral("{Text1 %1 \"%2\", Label3 %3 \"%4\", lamp %5, list [%6] text \"%7\", DETTAGLI %8}")
              .arg(QLatin1String(s.text1Shown ? "shown" : "hidden"), s.text1,
                   QLatin1String(s.label3Shown ? "shown" : "hidden"), s.label3,
                   QLatin1String(s.red ? (s.green ? "both" : "red") : (s.green ? "green" : "none")),
                   s.entries.size() > 4 ? QString::number(s.entries.size()) + QLatin1String(" entries")
                                        : s.entries.join(QLatin1Char('|')),
                   s.comboText, QLatin1String(s.dettagliEnabled ? "enabled" : "disabled"));
    return qstrdup(text.toUtf8().constData());
}

} // namespace testsupport
