#include "gazetteer/mkgazetteer/SourceData.h"

#include "gazetteer/mkgazetteer/CsvTable.h"
#include "gazetteer/mkgazetteer/GazetteerFiles.h"
#include "gazetteer/mkgazetteer/GeneratorError.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>
#include <utility>

namespace mkgazetteer {

namespace {

struct Format {
    QRegularExpression expression;
    const char* description;

    Format(const char* pattern, const char* what)
        : expression(QRegularExpression::anchoredPattern(QString::fromLatin1(pattern)))
        , description(what)
    {
    }
};

// The list entry holds the identifier in four characters.
const Format kIdentifier("[0-9]{1,4}", "1 to 4 decimal digits");
const Format kRegionCode("[0-9]{1,2}", "1 or 2 decimal digits");
const Format kCap("[0-9]{5}", "exactly 5 digits");
const Format kPrefisso("0[0-9]+", "digits beginning with 0");
const Format kAslCode("[0-9]{6}", "6 digits");
const Format kZeroOrOne("[01]", "0 or 1");
const Format kSigla("[A-Z]{2}", "two capital letters");
const Format kIso2("[A-Z]{2}", "two capital letters");
const Format kIso3("[A-Z]{3}", "three capital letters");
const Format kStateCadastralCode("Z[0-9]{3}", "Z and three digits");
const Format kCadastralCode("[A-Z][0-9]{3}", "a capital letter and three digits");
const Format kComuneIstat("[0-9]{6}", "6 digits");
const Format kStateIstat("[0-9]{3}", "3 digits");
const Format kDate("[0-9]{4}-[0-9]{2}-[0-9]{2}", "a date yyyy-mm-dd");

// One record of a table, read with the checks that every value gets.
class Row {
public:
    Row(const CsvTable& table, const CsvRecord& record)
        : m_table(table)
        , m_record(record)
    {
    }

    // No value may hold a control character (every display shows it on one
    // line) or start or end with blanks (an exact search would never find it).
    QString text(const QString& column) const
    {
        const QString& value = m_record.fields[m_table.column(column)];
        for (const QChar c : value) {
            if (c.category() == QChar::Other_Control)
                fail(QStringLiteral("column \"%1\" holds a control character").arg(column));
        }
        if (!value.isEmpty() && (value.front().isSpace() || value.back().isSpace()))
            fail(QStringLiteral("column \"%1\" has blanks at its start or end").arg(column));
        return value;
    }

    QString required(const QString& column) const
    {
        QString value = text(column);
        if (value.isEmpty())
            fail(QStringLiteral("missing value in column \"%1\"").arg(column));
        return value;
    }

    QString formatted(const QString& column, const Format& format) const
    {
        QString value = required(column);
        check(column, value, format);
        return value;
    }

    // Empty, or of the format.
    QString optional(const QString& column, const Format& format) const
    {
        QString value = text(column);
        if (!value.isEmpty())
            check(column, value, format);
        return value;
    }

    void check(const QString& column, const QString& value, const Format& format) const
    {
        if (!format.expression.match(value).hasMatch())
            fail(QStringLiteral("%1 \"%2\" is not %3").arg(column, value, QString::fromLatin1(format.description)));
    }

    void checkCap(const QString& column, const QString& cap) const
    {
        if (!kCap.expression.match(cap).hasMatch())
            fail(QStringLiteral("malformed CAP \"%1\" in %2: not %3")
                     .arg(cap, column, QString::fromLatin1(kCap.description)));
    }

    std::int64_t number(const QString& column, const Format& format) const
    {
        return formatted(column, format).toLongLong();
    }

    QString where() const { return QStringLiteral("%1:%2").arg(m_table.fileName()).arg(m_record.line); }
    const QString& file() const { return m_table.fileName(); }
    int line() const { return m_record.line; }

    [[noreturn]] void fail(const QString& problem) const
    {
        throw GeneratorError(m_table.fileName(), m_record.line, problem);
    }

private:
    const CsvTable& m_table;
    const CsvRecord& m_record;
};

// A missing column is reported even when the table has no records.
CsvTable readTable(const QString& directory, const QString& name, const QStringList& columns)
{
    CsvTable table = CsvTable::read(QDir(directory).filePath(name));
    for (const QString& column : columns)
        table.column(column);
    return table;
}

// Comuni and states share one identifier space: the list entry and the
// details query know nothing else.
class Identifiers {
public:
    std::int64_t take(const Row& row)
    {
        const std::int64_t id = row.number(QStringLiteral("id"), kIdentifier);
        const auto [it, inserted] = m_seen.try_emplace(id, row.where());
        if (!inserted)
            row.fail(QStringLiteral("duplicate identifier %1 (already used at %2)").arg(id).arg(it->second));
        return id;
    }

private:
    std::map<std::int64_t, QString> m_seen;
};

// A code names one place: tab_codici finds it by the code alone.
class UniqueCodes {
public:
    void take(const Row& row, const QString& column, const QString& code)
    {
        // Where a code was first seen is written out only when it comes again.
        const auto [it, inserted] = m_seen.try_emplace(code, row.file(), row.line());
        if (!inserted)
            row.fail(QStringLiteral("%1 %2 is used twice (already at %3:%4)")
                         .arg(column, code, it->second.first)
                         .arg(it->second.second));
    }

private:
    std::unordered_map<QString, std::pair<QString, int>> m_seen;
};

std::vector<Regione> readRegioni(const QString& directory)
{
    const CsvTable table
        = readTable(directory, kRegioniFileName, {QStringLiteral("codice_regione"), QStringLiteral("nome")});
    std::vector<Regione> regioni;
    std::set<std::int64_t> seen;
    for (const CsvRecord& record : table.records()) {
        const Row row(table, record);
        Regione regione;
        regione.codice = row.number(QStringLiteral("codice_regione"), kRegionCode);
        regione.nome = row.required(QStringLiteral("nome"));
        if (!seen.insert(regione.codice).second)
            row.fail(QStringLiteral("duplicate region code %1").arg(regione.codice));
        regioni.push_back(std::move(regione));
    }
    return regioni;
}

std::set<QString> readAslCodes(const QString& directory)
{
    const CsvTable table = readTable(directory, kAslFileName, {QStringLiteral("codice_asl")});
    std::set<QString> codes;
    for (const CsvRecord& record : table.records()) {
        const Row row(table, record);
        const QString code = row.formatted(QStringLiteral("codice_asl"), kAslCode);
        if (!codes.insert(code).second)
            row.fail(QStringLiteral("duplicate ASL code %1").arg(code));
    }
    return codes;
}

QStringList readCapTutti(const Row& row)
{
    QStringList caps;
    for (const QString& cap : row.required(comuniColumn::kCapTutti).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        row.checkCap(comuniColumn::kCapTutti, cap);
        if (!caps.contains(cap))
            caps.append(cap);
    }
    return caps;
}

std::vector<Comune> readComuni(const QString& directory, Identifiers& identifiers, UniqueCodes& codes,
                               const std::vector<Regione>& regioni, const std::set<QString>& aslCodes)
{
    const CsvTable table = readTable(directory, kComuniFileName, kComuniColumns);
    std::set<std::int64_t> regionCodes;
    for (const Regione& regione : regioni)
        regionCodes.insert(regione.codice);

    std::vector<Comune> comuni;
    comuni.reserve(table.records().size());
    for (const CsvRecord& record : table.records()) {
        const Row row(table, record);
        Comune comune;
        comune.id = identifiers.take(row);
        comune.istat = row.formatted(comuniColumn::kIstat, kComuneIstat);
        codes.take(row, comuniColumn::kIstat, comune.istat);
        comune.codiceCatastale = row.formatted(comuniColumn::kCodiceCatastale, kCadastralCode);
        codes.take(row, comuniColumn::kCodiceCatastale, comune.codiceCatastale);
        comune.nome = row.required(comuniColumn::kNome);
        comune.provincia = row.required(comuniColumn::kProvincia);
        comune.sigla = row.formatted(comuniColumn::kSigla, kSigla);

        const QString regionText = row.formatted(comuniColumn::kCodiceRegione, kRegionCode);
        comune.codiceRegione = regionText.toLongLong();
        if (!regionCodes.contains(comune.codiceRegione))
            row.fail(QStringLiteral("unknown region code \"%1\" (not in %2)").arg(regionText, kRegioniFileName));

        comune.cap = row.required(comuniColumn::kCap);
        row.checkCap(comuniColumn::kCap, comune.cap);
        comune.capTutti = readCapTutti(row);

        comune.prefisso = row.formatted(comuniColumn::kPrefisso, kPrefisso);
        comune.codiceAsl = row.formatted(comuniColumn::kCodiceAsl, kAslCode);
        if (!aslCodes.contains(comune.codiceAsl))
            row.fail(QStringLiteral("unknown ASL code \"%1\" (not in %2)").arg(comune.codiceAsl, kAslFileName));
        comune.capoluogo = row.formatted(comuniColumn::kCapoluogo, kZeroOrOne).toInt();
        comuni.push_back(std::move(comune));
    }
    return comuni;
}

std::vector<Stato> readStati(const QString& directory, Identifiers& identifiers, UniqueCodes& codes)
{
    const CsvTable table
        = readTable(directory, kStatiFileName,
                    {QStringLiteral("id"), QStringLiteral("nome"), QStringLiteral("area"), QStringLiteral("iso2"),
                     QStringLiteral("iso3"), QStringLiteral("codice_catastale"), QStringLiteral("istat"),
                     QStringLiteral("prefisso")});
    std::vector<Stato> stati;
    stati.reserve(table.records().size());
    for (const CsvRecord& record : table.records()) {
        const Row row(table, record);
        Stato stato;
        stato.id = identifiers.take(row);
        stato.nome = row.required(QStringLiteral("nome"));
        stato.area = row.required(QStringLiteral("area"));
        stato.iso2 = row.formatted(QStringLiteral("iso2"), kIso2);
        stato.iso3 = row.formatted(QStringLiteral("iso3"), kIso3);
        stato.codiceCatastale = row.formatted(QStringLiteral("codice_catastale"), kStateCadastralCode);
        codes.take(row, QStringLiteral("codice_catastale"), stato.codiceCatastale);
        stato.istat = row.formatted(QStringLiteral("istat"), kStateIstat);
        codes.take(row, QStringLiteral("istat"), stato.istat);
        stato.prefisso = row.formatted(QStringLiteral("prefisso"), kPrefisso);
        stati.push_back(std::move(stato));
    }
    return stati;
}

std::vector<std::int64_t> readSuccessori(const Row& row, const std::set<std::int64_t>& comuni)
{
    std::vector<std::int64_t> ids;
    for (const QString& text : row.text(cessatiColumn::kSuccessori).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        row.check(cessatiColumn::kSuccessori, text, kIdentifier);
        const std::int64_t id = text.toLongLong();
        if (!comuni.contains(id))
            row.fail(QStringLiteral("successor %1 is no comune of %2").arg(text, kComuniFileName));
        if (std::find(ids.begin(), ids.end(), id) != ids.end())
            row.fail(QStringLiteral("successor %1 is named twice").arg(text));
        ids.push_back(id);
    }
    return ids;
}

std::vector<Cessato> readCessati(const QString& directory, const std::vector<Comune>& comuni)
{
    const CsvTable table = readTable(directory, kCessatiFileName, kCessatiColumns);
    std::set<std::int64_t> ids;
    for (const Comune& comune : comuni)
        ids.insert(comune.id);
    std::vector<Cessato> cessati;
    cessati.reserve(table.records().size());
    for (const CsvRecord& record : table.records()) {
        const Row row(table, record);
        Cessato cessato;
        cessato.nome = row.required(cessatiColumn::kNome);
        cessato.sigla = row.optional(cessatiColumn::kSigla, kSigla);
        cessato.istat = row.optional(cessatiColumn::kIstat, kComuneIstat);
        cessato.codiceCatastale = row.optional(cessatiColumn::kCodiceCatastale, kCadastralCode);
        cessato.dal = row.optional(cessatiColumn::kDal, kDate);
        if (!cessato.dal.isEmpty() && !QDate::fromString(cessato.dal, Qt::ISODate).isValid())
            row.fail(QStringLiteral("dal \"%1\" is no day of the calendar").arg(cessato.dal));
        cessato.successori = readSuccessori(row, ids);
        cessato.rinominato = row.formatted(cessatiColumn::kRinominato, kZeroOrOne) == QLatin1String("1");
        if (cessato.rinominato && cessato.successori.size() != 1)
            row.fail(QStringLiteral("rinominato 1 needs one successor, the comune renamed, not %1")
                         .arg(cessato.successori.size()));
        cessati.push_back(std::move(cessato));
    }
    return cessati;
}

} // namespace

SourceData readSourceData(const QString& directory)
{
    SourceData data;
    data.regioni = readRegioni(directory);
    const std::set<QString> aslCodes = readAslCodes(directory);
    Identifiers identifiers;
    UniqueCodes codes;
    data.comuni = readComuni(directory, identifiers, codes, data.regioni, aslCodes);
    data.stati = readStati(directory, identifiers, codes);
    if (QFile::exists(QDir(directory).filePath(kCessatiFileName)))
        data.cessati = readCessati(directory, data.comuni);
    return data;
}

} // namespace mkgazetteer
