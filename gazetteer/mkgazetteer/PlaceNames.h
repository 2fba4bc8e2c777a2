// Names of places as people write them. ANPR's archive writes every name in
// capitals ("SANT'ANGELO DI BROLO"); ISTAT writes them in the case the comune
// uses ("Sant'Angelo di Brolo"). Former names are stored ISTAT's way where an
// ISTAT file gives the name, and in careful Italian title case otherwise.
#pragma once

#include <QString>

#include <map>

namespace mkgazetteer {

// The form two spellings of one name share: lower case, one kind of apostrophe.
QString nameKey(const QString& name);

// "CASTEL SANT'ANGELO SUL NERA" -> "Castel Sant'Angelo sul Nera",
// "PONT-SAINT-MARTIN" -> "Pont-Saint-Martin", "CORTE DE' CORTESI" -> "Corte de' Cortesi":
// articles, prepositions and conjunctions in lower case but at the start.
QString titleCase(const QString& name);

// Whether two names share a word that says something of descent ("Castegnero
// Nanto" and "Nanto"): words of four letters or more, but for those that many
// names share ("Monte", "Santa", "Terme").
bool shareAWord(const QString& a, const QString& b);

class NameSpeller {
public:
    // A name as an ISTAT file writes it; each side of "Bolzano/Bozen" too.
    // The first spelling learnt for a name is kept.
    void learn(const QString& istatName);

    // ISTAT's spelling of an ANPR name, or its title case.
    QString spell(const QString& anprName) const;
    bool knows(const QString& name) const { return m_spellings.contains(nameKey(name)); }

private:
    std::map<QString, QString> m_spellings; // by nameKey
};

} // namespace mkgazetteer
