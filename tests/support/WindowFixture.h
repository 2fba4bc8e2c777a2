// The main window as the tests, the benchmarks and the fuzz targets drive it:
// a gazetteer opened into the shared state, the window shown as the program
// shows it, the user's keys and clicks, and what the window then shows. Every
// test starts from resetShared(), so none depends on the order of the others.
//
// kFixtureRows is a small gazetteer: a few named comuni and states, a row
// without a name, and 301 numbered "Borgo" rows for the limit of the list.
#pragma once

#include "tests/support/WindowState.h"
#include "ui/frmCAP_PREF.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QTemporaryDir;
class QWidget;

namespace testsupport {

// Rows named by the tests. Every "Borgo NNN" row has CAP 70000 except the
// last, which has 70001.
inline constexpr const char* kFixtureRows
    = "INSERT INTO tab_regioni VALUES (12, 'Lazio'), (8, 'Emilia-Romagna'), (3, 'Lombardia'), (9, 'Toscana'),"
      " (16, 'Puglia');"
      "INSERT INTO tab_comuni VALUES (1, 'Roma', 'Roma', 'RM', '00100', '06', '120201', 1, 12, NULL);"
      "INSERT INTO tab_comuni VALUES (7, 'Forlì', 'Forlì-Cesena', 'FC', '47121', '0543', '080102', 1, 8, NULL);"
      "INSERT INTO tab_comuni VALUES (12, 'Pomarance', 'Pisa', 'PI', '56045', '0588', '090501', 0, 9, NULL);"
      "INSERT INTO tab_comuni VALUES (13, 'Pomaretto', 'Torino', 'TO', '10063', '0121', '010301', NULL, NULL, NULL);"
      "INSERT INTO tab_comuni VALUES (14, 'Pombia', 'Novara', 'NO', '28050', '0321', '010213', 0, 1, NULL);"
      "INSERT INTO tab_comuni VALUES (15, 'Sant''Angelo Lodigiano', 'Lodi', 'LO', '26866', '0371', '030321', 0, 3,"
      " NULL);"
      "INSERT INTO tab_comuni VALUES (16, 'Campione d''Italia', 'Como', 'CO', '22061', '004191', '030318', 0, 3, NULL);"
      "INSERT INTO tab_comuni VALUES (20, 'Milano', 'Milano', 'MI', '20100', '02', '030201', 1, 3, NULL);"
      "INSERT INTO tab_comuni VALUES (99, NULL, 'Ignota', 'XX', '99999', '0999', NULL, 0, NULL, NULL);"
      "INSERT INTO tab_comuni VALUES (9033, 'Francia', 'Europa', NULL, NULL, '0033', 'Z110', 2, NULL, 'FRA');"
      "INSERT INTO tab_comuni VALUES (9034, 'Svizzera', 'Europa', NULL, NULL, '0041', 'Z133', 2, NULL, 'CHE');"
      "INSERT INTO tab_comuni VALUES (9035, 'Polonia', 'Europa', NULL, NULL, '0048', 'Z127', 2, NULL, 'POL');"
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 301)"
      " INSERT INTO tab_comuni SELECT 999 + i, printf('Borgo %03d', i), 'Bari', 'BA',"
      " CASE WHEN i <= 300 THEN '70000' ELSE '70001' END, '080', '160101', 0, 16, NULL FROM n;";

// Rows with a name: what "*" finds.
inline constexpr int kNamedRows = 8 + 3 + 301;

// Milano's postal zones, for a gazetteer that keeps every CAP of a city.
inline constexpr const char* kCapTableRows
    = "CREATE TABLE tab_cap (idComuni INTEGER, codicecap TEXT);"
      "INSERT INTO tab_cap VALUES (20, '20100'), (20, '20121'), (20, '20123'), (20, '20161'), (1, '00118');";

// Comuni of today that took over former ones, the rows of the two optional
// tables (their schemas are in FixtureDatabase.h), and the three together.
// The codes of Roma, Francia and Valdilana; a merger, a rename, an
// absorption, a name two former comuni shared, a merger without its date, a
// former comune whose successor is unknown, and a former Roma that today's
// Roma must hide.
inline constexpr const char* kSuccessorRows
    = "INSERT INTO tab_regioni VALUES (1, 'Piemonte'), (5, 'Veneto'), (11, 'Marche');"
      "INSERT INTO tab_comuni VALUES (30, 'Valdilana', 'Biella', 'BI', '13835', '015', '010212', 0, 1, NULL);"
      "INSERT INTO tab_comuni VALUES (31, 'Acqui Terme', 'Alessandria', 'AL', '15011', '0144', '010213', 0, 1, NULL);"
      "INSERT INTO tab_comuni VALUES (32, 'Sovizzo', 'Vicenza', 'VI', '36050', '0444', '050108', 0, 5, NULL);"
      "INSERT INTO tab_comuni VALUES (33, 'Pesaro', 'Pesaro e Urbino', 'PU', '61121', '0721', '110101', 0, 11, NULL);";
inline constexpr const char* kCodesRows
    = "INSERT INTO tab_codici VALUES (1, 'H501'), (1, '058091'), (9033, 'Z110'), (9033, '215'), (30, 'M417'),"
      " (30, '096088');";
inline constexpr const char* kFormerRows
    = "INSERT INTO tab_cessati VALUES ('Trivero', 'BI', '096072', 'L436', '2019-01-01', 30, 0),"
      " ('Mosso', 'BI', '096037', 'F776', '2019-01-01', 30, 0),"
      " ('Acqui', 'AL', '006001', 'A052', '1956-05-24', 31, 1),"
      " ('Monteciccardo', 'PU', '041031', 'F589', '2020-01-01', 33, 0),"
      " ('San Lorenzo', 'VI', NULL, NULL, '1928-03-01', 32, 0),"
      " ('San Lorenzo', 'PI', NULL, NULL, '1929-01-01', 12, 0),"
      " ('Gambugliano', 'VI', '024045', 'D881', NULL, 32, 0),"
      " ('Castelvecchio', 'SV', '009020', 'C276', '1929-06-27', NULL, 0),"
      " ('Roma', 'RM', NULL, NULL, '1871-02-03', 20, 0);";

// What to run after the fixture rows for a gazetteer with the comuni of
// today above and either optional table, or both.
QString furtherTablesSql(bool codes, bool former);

// Puts every shared variable back as the program starts with it: no
// recordset, no database, no window, every count 0.
void resetShared();
// Creates the gazetteer at `path` from the plain schema and `sql`, resets the
// shared variables and opens it into `Module1::db_comuni`.
bool openGazetteer(const QString& path, const QString& sql, QString* error);
// The same with an existing file.
void openExistingGazetteer(const QString& path);

// The window as it stood while `action` ran, when the action waited in the
// timed reset (it is then seen half a second into the wait), else as the
// action left it; and the window after the action.
struct Outcome {
    bool waited = false;
    WindowState shown;
    WindowState after;
};
Outcome watch(frmCAP_PREF& window, const std::function<void()>& action);

// The window created and shown as the program shows it (it is the program's
// window in `Module1::frm_principale`), active, with the focus in the comune field.
std::unique_ptr<frmCAP_PREF> showWindow();
// The fixture rows made into `dir`/comuni1.MDB and opened, then the window
// shown on them; null, with the reason in `error`, when the file could not
// be made.
std::unique_ptr<frmCAP_PREF> showWindowOnFixture(const QTemporaryDir& dir, QString* error);
// The same with `moreSql` run after the fixture rows.
std::unique_ptr<frmCAP_PREF> showWindowOnFixture(const QTemporaryDir& dir, const QString& moreSql, QString* error);

// The control, by the name the layout gives it, e.g. "txtfields(2)".
QWidget* control(const frmCAP_PREF& window, const QString& name);

// The name of the control holding the keyboard focus (the combo box for its
// own text field), or "" when none of the window's controls has it.
QString focusedControl(const frmCAP_PREF& window);

// Types into an input field as the user does: a click into it, the text one
// character at a time (a character beyond the BMP as one key), then Enter.
void clickInto(QWidget* field);
void typeText(QWidget* widget, const QString& text);
void pressEnter(QWidget* widget);

// A search as the user starts one afresh: the focus elsewhere, a click into
// field 1, 2 or 3 (whose first visit clears the window), the text, Enter.
void searchAfresh(frmCAP_PREF& window, int field, const QString& text);

// Everything the display procedures and handlers change: what the window
// shows, the three input fields, and whether the window is still there.
struct Display : WindowState {
    QStringList fields;
    bool windowShown = false;

    bool operator==(const Display&) const = default;
};

Display displayOf(const frmCAP_PREF& window);
char* toString(const Display& display);

// The display after "pic_off" then "pulisci": nothing to see.
Display emptyDisplay();

// Fills every part of the display with something, so that a test sees what a
// command changes and what it leaves.
void fillDisplay(frmCAP_PREF& window);

} // namespace testsupport
