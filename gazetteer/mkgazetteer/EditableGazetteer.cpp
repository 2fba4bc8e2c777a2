#include "gazetteer/mkgazetteer/EditableGazetteer.h"

#include "gazetteer/mkgazetteer/CsvTable.h"
#include "gazetteer/mkgazetteer/GazetteerFiles.h"
#include "gazetteer/mkgazetteer/GeneratorError.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace mkgazetteer {

namespace {

class IdentifierRegister {
public:
    std::int64_t take(const CsvTable& table, const CsvRecord& record)
    {
        static const QRegularExpression kFourDigits(QStringLiteral("^[0-9]{1,4}$"));
        const QString text = record.fields[table.column(comuniColumn::kId)];
        if (!kFourDigits.match(text).hasMatch())
            throw GeneratorError(table.fileName(), record.line,
                                 QStringLiteral("id \"%1\" is not 1 to 4 decimal digits").arg(text));
        const std::int64_t id = text.toLongLong();
        const QString where = QStringLiteral("%1:%2").arg(table.fileName()).arg(record.line);
        const auto [it, inserted] = m_seen.try_emplace(id, where);
        if (!inserted)
            throw GeneratorError(
                table.fileName(), record.line,
                QStringLiteral("duplicate identifier %1 (already used at %2)").arg(id).arg(it->second));
        return id;
    }

private:
    std::map<std::int64_t, QString> m_seen;
};

std::vector<ComuneRow> readComuneRows(const QString& path, IdentifierRegister& identifiers)
{
    const CsvTable table = CsvTable::read(path);
    // Every column is looked up before the first record, so a missing one is
    // reported even when the file has no records.
    for (const QString& column : kComuniColumns)
        table.column(column);
    std::vector<ComuneRow> rows;
    rows.reserve(table.records().size());
    for (const CsvRecord& record : table.records()) {
        const auto field = [&](const QString& column) { return record.fields[table.column(column)]; };
        ComuneRow row;
        row.line = record.line;
        row.id = identifiers.take(table, record);
        row.istat = field(comuniColumn::kIstat);
        row.nome = field(comuniColumn::kNome);
        row.provincia = field(comuniColumn::kProvincia);
        row.sigla = field(comuniColumn::kSigla);
        row.codiceRegione = field(comuniColumn::kCodiceRegione);
        row.cap = field(comuniColumn::kCap);
        row.capTutti = field(comuniColumn::kCapTutti);
        row.prefisso = field(comuniColumn::kPrefisso);
        row.codiceAsl = field(comuniColumn::kCodiceAsl);
        row.capoluogo = field(comuniColumn::kCapoluogo);
        row.codiceCatastale = field(comuniColumn::kCodiceCatastale);
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace

EditableGazetteer readEditableGazetteer(const QString& directory)
{
    const QDir dir(directory);
    EditableGazetteer gazetteer;
    IdentifierRegister identifiers;
    gazetteer.comuni = readComuneRows(dir.filePath(kComuniFileName), identifiers);
    if (QFile::exists(dir.filePath(kSoppressiFileName)))
        gazetteer.soppressi = readComuneRows(dir.filePath(kSoppressiFileName), identifiers);

    const CsvTable regioni = CsvTable::read(dir.filePath(kRegioniFileName));
    const qsizetype code = regioni.column(QStringLiteral("codice_regione"));
    const qsizetype name = regioni.column(QStringLiteral("nome"));
    for (const CsvRecord& record : regioni.records())
        gazetteer.regioni.emplace(record.fields[code], record.fields[name]);

    const CsvTable stati = CsvTable::read(dir.filePath(kStatiFileName));
    for (const CsvRecord& record : stati.records()) {
        const std::int64_t id = identifiers.take(stati, record);
        if (gazetteer.firstStateId == 0 || id < gazetteer.firstStateId)
            gazetteer.firstStateId = id;
    }
    if (gazetteer.firstStateId == 0)
        throw GeneratorError(stati.fileName(), 1, QStringLiteral("no states: the comuni's numbers have no ceiling"));
    return gazetteer;
}

QByteArray formatComuni(const std::vector<ComuneRow>& rows)
{
    QByteArray out;
    CsvTable::appendRecord(out, kComuniColumns);
    for (const ComuneRow& r : rows) {
        CsvTable::appendRecord(out, {QString::number(r.id), r.istat, r.nome, r.provincia, r.sigla, r.codiceRegione,
                                     r.cap, r.capTutti, r.prefisso, r.codiceAsl, r.capoluogo, r.codiceCatastale});
    }
    return out;
}

QByteArray formatRegioni(const std::map<QString, QString>& regioni)
{
    QByteArray out;
    CsvTable::appendRecord(out, {QStringLiteral("codice_regione"), QStringLiteral("nome")});
    for (const auto& [code, name] : regioni)
        CsvTable::appendRecord(out, {code, name});
    return out;
}

} // namespace mkgazetteer
