#include "ui/FixedTexts.h"

#include "tarvosil_version.h"

#include <QStringList>

#include <array>

#ifndef TARVOSIL_CONTACT_EMAIL
#error "TARVOSIL_CONTACT_EMAIL must be defined by the build"
#endif
#ifndef TARVOSIL_WEB_ADDRESS
#error "TARVOSIL_WEB_ADDRESS must be defined by the build"
#endif

namespace ui {

namespace {

QString blanks(int count)
{
    return QString(count, QLatin1Char(' '));
}

// One piece of the About text: as the screen shows it, as speech says it, and
// the blanks that follow it on the screen.
struct AboutPiece {
    QString shown;
    QString spoken;
    int blanksAfter;
};

std::array<AboutPiece, 6> aboutPieces()
{
    const auto plain = [](const QString& text, int blanksAfter) { return AboutPiece{text, text, blanksAfter}; };
    return {
        AboutPiece{QStringLiteral("---[ Tarvosil2 ]---"), QStringLiteral("Tarvosil2"), 99},
        plain(QStringLiteral("e-mail: ") + contactEmail(), 71),
        plain(QStringLiteral("WEB: ") + webAddress(), 20),
        plain(QStringLiteral("tarvosil 2 versione " TARVOSIL_VERSION
                             ": ricerca di comuni italiani e stati esteri per nome, CAP e prefisso."),
              12),
        plain(QStringLiteral(
                  "Dati: ISTAT (CC BY 4.0), Ministero della Salute (IODL 2.0), elenchi CAP di Poste Italiane."),
              2),
        plain(QStringLiteral("Programma senza garanzie."), 0),
    };
}

} // namespace

QString helpText()
{
    return QStringLiteral("Inserire il Comune o il C.a.p. o il prefisso telefonico e premere il pulsante di ricerca "
                          "corrispondente , i comuni trovati verranno inseriti nel campo 'Risultati'. E' attivo il "
                          "metacarattere di ricerca * : ad esempio inserendo *pom* nel campo 'Comune', e premendo il "
                          "pulsante, nei 'Risultati' avremo 20 comuni, invece pom* dar\u00E0 13 comuni IMPORTANTE non "
                          "usare l'accento, per comuni con accento usare * .");
}

QString aboutText()
{
    // The runs of blanks place each piece on a line of its own in the message
    // area; the word wrap of Text1 does the rest.
    QString result;
    for (const AboutPiece& piece : aboutPieces())
        result += piece.shown + blanks(piece.blanksAfter);
    return result;
}

QString aboutSpokenText()
{
    // A sentence per piece: speech pauses where the screen starts a line.
    QStringList sentences;
    for (const AboutPiece& piece : aboutPieces())
        sentences.append(piece.spoken.endsWith(QLatin1Char('.')) ? piece.spoken : piece.spoken + QLatin1Char('.'));
    return sentences.join(QLatin1Char(' '));
}

QString contactEmail()
{
    return QStringLiteral(TARVOSIL_CONTACT_EMAIL);
}

QString webAddress()
{
    return QStringLiteral(TARVOSIL_WEB_ADDRESS);
}

} // namespace ui
