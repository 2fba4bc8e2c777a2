// The program's one window. Its controls keep the names and indexes of the
// layout, and its procedures and event handlers keep their own names. They are
// split by subject over the frmCAP_PREF_*.cpp files beside this one: display,
// search, results (the result list and the details) and handlers. The pure
// work that they call, with no window, is in lookup/.
#pragma once

#include <QDeadlineTimer>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class CommandButton;
class PictureBox;

namespace dao::queries {
struct FurtherStep;
}
namespace lookup {
struct ComuneSearchText;
struct FormerPlace;
} // namespace lookup

class frmCAP_PREF final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(frmCAP_PREF)

public:
    explicit frmCAP_PREF(QWidget* parent = nullptr);
    ~frmCAP_PREF() override;

    // Controls. Arrays are indexed as the layout indexes them; unused slots stay null.
    QPlainTextEdit* Text1 = nullptr;
    QComboBox* Combo1 = nullptr;
    CommandButton* Command1 = nullptr; // "About"
    CommandButton* Command2 = nullptr; // "Aiuto"
    CommandButton* Command3 = nullptr; // "RICERCA", comune row
    CommandButton* Command4 = nullptr; // "RICERCA", CAP row
    CommandButton* Command5 = nullptr; // "RICERCA", prefix row
    CommandButton* Command6 = nullptr; // "DETTAGLI"
    CommandButton* Command7 = nullptr; // "Azzera"
    CommandButton* Commandesci = nullptr; // "Esci"
    std::array<QLineEdit*, 4> txtfields{}; // 1 comune, 2 CAP, 3 prefix
    PictureBox* Picture1 = nullptr; // red lamp
    PictureBox* Picture2 = nullptr; // green lamp
    PictureBox* Picture5 = nullptr; // logo
    QLabel* Label3 = nullptr;
    std::array<QLabel*, 6> Label2{};
    std::array<QLabel*, 26> Labelpref{}; // 0, 1, 3, 4, 6, 20, 25

    // Display procedures.
    void pic_off();
    void pulisci();
    void non_trovato();
    void tempo();

    // Lookup procedures.
    void ceRca1();
    void cerCa2();
    void cercA3();
    void popola_combo();
    void dettagli();

    // Event handlers.
    void Form_Load();
    void txtFields_GotFocus(std::int16_t Index);
    void txtFields_KeyPress(std::int16_t Index, std::int16_t& KeyAscii);
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void Command7_Click();
    void Commandesci_Click();

    void setVisible(bool visible) override;

signals:
    // The program is about to clear the window by itself: a field's first
    // visit or the timed reset. The user's own "Azzera" is no such clearing.
    void aboutToClear();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void createControls();
    void createLabels();
    void createUpperLayer();
    void stackControls();
    void chainTabOrder();
    void bindEvents();
    void paintEvent(QPaintEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showFirstView();
    void centreOnScreen();

    // 1 to 3 for the input fields, 0 for anything else.
    std::int16_t fieldIndex(const QObject* object) const;
    // Down or Alt+Down in an input field while the result list holds entries:
    // the focus goes to the list, open, by a road that enters no field.
    bool goesToResultList(const QKeyEvent& key);
    // Ctrl+C in an input field with nothing selected in it, while a detail
    // line is shown: the clipboard takes what is selected in the line, or
    // the whole line.
    bool copiesDetails(const QKeyEvent& key, const QLineEdit& field);
    // Runs the focus handler of the field whose first visit is under way.
    void endFieldVisit();

    // What Ctrl+C takes of the detail line that the message area shows; none
    // when it shows no detail line.
    std::optional<QString> shownDetailLine() const;

    // The comune search's further steps, when today's comuni and states do
    // not hold the text: the codes of today's places, then the former
    // comuni's codes and names. Whether one of them answered, with a list or
    // with the facts of a former comune.
    bool searchFurther(const lookup::ComuneSearchText& scan);
    // One step: lists its rows with the note that `noteOf` makes of its
    // facts, or, for `former` comuni none of which lists a row, shows their
    // facts. Whether it showed anything.
    bool showFurther(const dao::queries::FurtherStep& step,
                     const std::function<QString(const std::vector<lookup::FormerPlace>&)>& noteOf, bool former);
    // The detail line in the label face, below the note where there is one;
    // in the text face, which scrolls, when the two do not fit the label.
    void showDetailLine(const QString& note, const QString& line);

    bool m_loaded = false;
    // Shown, but not yet centred with the frame the desktop puts round it.
    bool m_centring = false;
    QPixmap m_background;
    // The field that lost the focus when the window was deactivated: getting
    // it back on reactivation is no new visit and clears nothing.
    std::int16_t m_deactivatedField = 0;
    // The field that Tab or a click has just entered, whose focus handler
    // waits for the end of that key or click; 0 for none.
    std::int16_t m_visitedField = 0;
    // The timed reset: whether a wait is running, and when it clears the window.
    bool m_waiting = false;
    QDeadlineTimer m_resetDeadline;
    // What the last comune search found beyond today's names (a former
    // comune, a code), shown above its summary and every detail line of its
    // list; empty otherwise. The next search and every clearing drop it.
    QString m_note;
};

namespace Module1 {

// The one instance of the window, made and shown by Main and hidden by the
// error report before the program ends. The other shared variables of Module1
// are in state/, a layer below the window that cannot name it.
inline QPointer<frmCAP_PREF> frm_principale;

} // namespace Module1
