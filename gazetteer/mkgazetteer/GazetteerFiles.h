// The CSV files of gazetteer/ and the columns of comuni.csv, named once for
// the generator (SourceData) and the ISTAT import (EditableGazetteer).
#pragma once

#include <QString>
#include <QStringList>

namespace mkgazetteer {

inline const QString kComuniFileName = QStringLiteral("comuni.csv");
inline const QString kSoppressiFileName = QStringLiteral("comuni_soppressi.csv");
inline const QString kRegioniFileName = QStringLiteral("regioni.csv");
inline const QString kStatiFileName = QStringLiteral("stati.csv");
inline const QString kAslFileName = QStringLiteral("aziende_sanitarie.csv");

// The columns of comuni.csv, which comuni_soppressi.csv shares.
namespace comuniColumn {
inline const QString kId = QStringLiteral("id");
inline const QString kIstat = QStringLiteral("istat");
inline const QString kNome = QStringLiteral("nome");
inline const QString kProvincia = QStringLiteral("provincia");
inline const QString kSigla = QStringLiteral("sigla");
inline const QString kCodiceRegione = QStringLiteral("codice_regione");
inline const QString kCap = QStringLiteral("cap");
inline const QString kCapTutti = QStringLiteral("cap_tutti");
inline const QString kPrefisso = QStringLiteral("prefisso");
inline const QString kCodiceAsl = QStringLiteral("codice_asl");
inline const QString kCapoluogo = QStringLiteral("capoluogo");
inline const QString kCodiceCatastale = QStringLiteral("codice_catastale");
} // namespace comuniColumn

// In the order the import writes them.
inline const QStringList kComuniColumns
    = {comuniColumn::kId,       comuniColumn::kIstat,         comuniColumn::kNome,      comuniColumn::kProvincia,
       comuniColumn::kSigla,    comuniColumn::kCodiceRegione, comuniColumn::kCap,       comuniColumn::kCapTutti,
       comuniColumn::kPrefisso, comuniColumn::kCodiceAsl,     comuniColumn::kCapoluogo, comuniColumn::kCodiceCatastale};

} // namespace mkgazetteer
