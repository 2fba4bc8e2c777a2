#include "ui/FixedTexts.h"

#include "tarvosil_version.h"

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
    return QStringLiteral("---[ Tarvosil2 ]---") + blanks(99) + QStringLiteral("e-mail: ") + contactEmail() + blanks(71)
           + QStringLiteral("WEB: ") + webAddress() + blanks(20)
           + QStringLiteral("tarvosil 2 versione " TARVOSIL_VERSION
                            ": ricerca di comuni italiani e stati esteri per nome, CAP e prefisso.")
           + blanks(12)
           + QStringLiteral(
               "Dati: ISTAT (CC BY 4.0), Ministero della Salute (IODL 2.0), elenchi CAP di Poste Italiane.")
           + blanks(2) + QStringLiteral("Programma senza garanzie.");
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
