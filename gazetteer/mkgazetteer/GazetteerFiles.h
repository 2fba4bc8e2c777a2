// The CSV files of gazetteer/ and their columns, named once for the generator
// (SourceData), the ISTAT import (EditableGazetteer) and the former comuni.
#pragma once

#include <QString>
#include <QStringList>

namespace mkgazetteer {

inline const QString kComuniFileName = QStringLiteral("comuni.csv");
inline const QString kSoppressiFileName = QStringLiteral("comuni_soppressi.csv");
inline const QString kRegioniFileName = QStringLiteral("regioni.csv");
inline const QString kStatiFileName = QStringLiteral("stati.csv");
inline const QString kAslFileName = QStringLiteral("aziende_sanitarie.csv");
// Optional: former names and codes, derived from the two sources below.
inline const QString kCessatiFileName = QStringLiteral("comuni_cessati.csv");
inline const QString kAnprArchivePath = QStringLiteral("anpr/ANPR_archivio_comuni.csv");
inline const QString kSoppressiListPath = QStringLiteral("istat/Elenco-comuni-soppressi.csv");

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

// The columns of comuni_cessati.csv, in the order they are written.
namespace cessatiColumn {
inline const QString kNome = QStringLiteral("nome");
inline const QString kSigla = QStringLiteral("sigla");
inline const QString kIstat = QStringLiteral("istat");
inline const QString kCodiceCatastale = QStringLiteral("codice_catastale");
inline const QString kDal = QStringLiteral("dal");
inline const QString kSuccessori = QStringLiteral("successori");
inline const QString kRinominato = QStringLiteral("rinominato");
} // namespace cessatiColumn

inline const QStringList kCessatiColumns
    = {cessatiColumn::kNome, cessatiColumn::kSigla,      cessatiColumn::kIstat,     cessatiColumn::kCodiceCatastale,
       cessatiColumn::kDal,  cessatiColumn::kSuccessori, cessatiColumn::kRinominato};

} // namespace mkgazetteer
