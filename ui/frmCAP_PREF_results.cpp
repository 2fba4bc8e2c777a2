// The result list and what it shows: the summary of several rows or the
// detail line of one.
#include "ui/frmCAP_PREF.h"

#include "data/GazetteerQueries.h"
#include "lookup/DetailLine.h"
#include "lookup/FormerPlaces.h"
#include "lookup/ListEntry.h"
#include "lookup/Summary.h"
#include "state/Module1.h"
#include "ui/CommandButton.h"
#include "ui/PictureBox.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStringList>

namespace {

// More rows than the list takes: the refusal stays, with the red lamp, until
// the next command, and the rows are given up.
void refuseTooMany(frmCAP_PREF& window)
{
    using namespace Module1;
    window.Text1->setPlainText(
        QStringLiteral("Non è permesso avere più di 300 risultati, la tua ricerca ne ha trovati ")
        + QString::number(num_risultati) + QStringLiteral(", ritenta restringendo la ricerca inserendo più lettere! "));
    window.Text1->setVisible(true);
    window.Picture1->setVisible(true);
    rs_ricerca->Close();
    num_risultati = 0;
}

// Lists every row with the green lamp, counting comuni and states, and
// selects the first entry.
void fillList(frmCAP_PREF& window)
{
    using namespace Module1;
    // Entries of an earlier search would otherwise stay at the top, and the
    // details of a single result would read the first of them.
    window.Combo1->clear();
    window.Combo1->clearEditText();

    window.Picture2->setVisible(true);
    // The entries reach the list in one call, with entry 0 selected once:
    // adding and selecting them one at a time costs most of the fill of a long
    // list. No event is handled in between, so the list ends the same; an
    // error leaves the rows read until then listed, as one by one it would.
    QStringList entries;
    const auto list = [&] {
        if (entries.isEmpty())
            return;
        window.Combo1->addItems(entries);
        window.Combo1->setCurrentIndex(0);
    };
    try {
        while (!rs_ricerca->Eof()) {
            id_scelto = rs_ricerca->Fields(u"idComuni").Value.toText();
            entries.append(lookup::listEntry(id_scelto, rs_ricerca->Fields(u"ComuneoStato").Value));
            if (rs_ricerca->Fields(u"capoluogo").Value.equals(2))
                increment(num_stati);
            else
                increment(num_comuni);
            rs_ricerca->MoveNext();
        }
    } catch (...) {
        list();
        throw;
    }
    list();
}

} // namespace

void frmCAP_PREF::popola_combo()
{
    using namespace Module1;
    num_risultati = 0;
    num_stati = 0;
    num_comuni = 0;
    pic_off();

    // Counted first, so that a set above the limit is refused before anything is listed.
    while (!rs_ricerca->Eof()) {
        increment(num_risultati);
        rs_ricerca->MoveNext();
    }
    rs_ricerca->MoveFirst();

    if (static_cast<std::size_t>(num_risultati) > lookup::kResultLimit) {
        // The list keeps the entries of an earlier search, which the note is not about.
        m_note.clear();
        refuseTooMany(*this);
        return;
    }
    fillList(*this);
    dettagli();
}

void frmCAP_PREF::dettagli()
{
    using namespace Module1;
    if (num_risultati != 1) {
        Text1->setPlainText(lookup::withNote(m_note, lookup::summaryText(num_risultati, num_comuni, num_stati)));
        Label3->setVisible(false);
        Text1->setVisible(true);
        pic_off();
        Picture2->setVisible(true);
        Command6->setEnabled(true);
        return;
    }

    const std::optional<std::int64_t> identifier = lookup::identifierFromEntry(Combo1->currentText());
    if (!identifier)
        return;
    rs_dettaglio = db_comuni->OpenRecordset(dao::queries::dettaglio(*identifier));
    const bool atEnd = rs_dettaglio->Eof();
    const bool atStart = rs_dettaglio->Bof();
    if (atEnd || atStart)
        return;

    QString regionName = lookup::kNoRegion;
    const dao::FieldValue codiceregione = rs_dettaglio->Fields(u"codiceregione").Value;
    if (!codiceregione.isNull()) {
        rs_regione = db_comuni->OpenRecordset(dao::queries::regione(codiceregione));
        const bool regionAtEnd = rs_regione->Eof();
        const bool regionAtStart = rs_regione->Bof();
        if (!regionAtEnd && !regionAtStart)
            regionName = rs_regione->Fields(u"nomeregione").Value.concatText();
    }

    pic_off();
    Picture2->setVisible(true);
    // The note is about the entries of the list; a number typed into the
    // list's text field may name any row.
    const QString note = Combo1->findText(Combo1->currentText(), Qt::MatchExactly) >= 0 ? m_note : QString();
    showDetailLine(note, lookup::detailLine(lookup::DetailRow::fromRecordset(*rs_dettaglio), regionName));
}

void frmCAP_PREF::showDetailLine(const QString& note, const QString& line)
{
    const QString shown = lookup::withNote(note, line);
    Label3->setText(shown);
    // The label neither scrolls nor grows: with a long name a note and a
    // detail line can take more lines than it shows, and then both go to the
    // text face, which scrolls. The label keeps the line alone, which
    // Ctrl+C copies. Its own measure, the one it draws by.
    if (shown != line && Label3->heightForWidth(Label3->width()) > Label3->height()) {
        Label3->setText(line);
        Label3->setVisible(false);
        Text1->setPlainText(shown);
        Text1->setVisible(true);
        return;
    }
    Text1->setVisible(false);
    Label3->setVisible(true);
}
