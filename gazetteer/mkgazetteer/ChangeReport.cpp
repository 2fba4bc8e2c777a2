#include "gazetteer/mkgazetteer/ChangeReport.h"

#include <QTextStream>

namespace mkgazetteer {

namespace {

bool renamed(const ChangedComune& c)
{
    return c.before.nome != c.after.nome;
}
bool renumbered(const ChangedComune& c)
{
    return c.before.istat != c.after.istat;
}
bool moved(const ChangedComune& c)
{
    return c.before.provincia != c.after.provincia || c.before.sigla != c.after.sigla
           || c.before.codiceRegione != c.after.codiceRegione;
}
bool capitalFlagChanged(const ChangedComune& c)
{
    return c.before.capoluogo != c.after.capoluogo;
}
bool cadastralCodeChanged(const ChangedComune& c)
{
    return c.before.codiceCatastale != c.after.codiceCatastale;
}

// "Castegnero and Nanto", "A, B and C".
QString namesInProse(const QStringList& names)
{
    if (names.size() < 2)
        return names.join(QString());
    return names.first(names.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + names.last();
}

QString where(const ComuneRow& row)
{
    return QStringLiteral("%1 (%2), region %3").arg(row.provincia, row.sigla, row.codiceRegione);
}

QString codes(const ComuneRow& row)
{
    return QStringLiteral("[ISTAT %1, cadastral %2]").arg(row.istat, row.codiceCatastale);
}

class Writer {
public:
    explicit Writer(QString& text)
        : m_out(&text)
    {
    }

    template <typename Items, typename Line> void section(const QString& title, const Items& items, Line line)
    {
        if (items.empty())
            return;
        m_out << '\n' << title << '\n';
        for (const auto& item : items)
            m_out << "  " << line(item) << '\n';
    }

    template <typename Line>
    void changes(const QString& title, const std::vector<ChangedComune>& changed, bool (*applies)(const ChangedComune&),
                 Line line)
    {
        std::vector<ChangedComune> selected;
        for (const ChangedComune& c : changed) {
            if (applies(c))
                selected.push_back(c);
        }
        section(title, selected, line);
    }

    QTextStream& stream() { return m_out; }

private:
    QTextStream m_out;
};

} // namespace

ChangeCounts countChanges(const ImportPlan& plan)
{
    ChangeCounts counts;
    counts.added = plan.added.size();
    counts.removed = plan.removed.size();
    for (const ChangedComune& c : plan.changed) {
        counts.renamed += renamed(c);
        counts.renumbered += renumbered(c);
        counts.moved += moved(c);
        counts.capitalFlag += capitalFlagChanged(c);
        counts.cadastralCode += cadastralCodeChanged(c);
    }
    counts.namesKept = plan.keptNames.size();
    counts.regions = plan.regions.size();
    for (const NewComune& n : plan.added)
        counts.toReview += !n.review.isEmpty() || !n.replaced.empty();
    return counts;
}

QString changeReport(const ImportPlan& plan)
{
    const ChangeCounts counts = countChanges(plan);
    QString text;
    Writer out(text);
    out.stream() << "ISTAT list " << plan.istatFile << " (" << encodingName(plan.encoding) << "): " << plan.rowsRead
                 << " comuni read\n"
                 << "Gazetteer: " << plan.comuniBefore << " comuni before, " << plan.comuni.size() << " after\n"
                 << "Summary: " << counts.added << " added, " << counts.removed << " removed, " << counts.renamed
                 << " renamed, " << counts.renumbered << " renumbered, " << counts.moved
                 << " moved to another province or region, " << counts.capitalFlag << " capital flags changed, "
                 << counts.cadastralCode << " cadastral codes changed, " << counts.namesKept << " names kept, "
                 << counts.regions << " regions changed, " << counts.toReview << " new comuni to review\n";

    out.section(QStringLiteral("Mergers and splits:"), plan.replacements, [](const Replacement& r) {
        return QStringLiteral("%1 in place of %2").arg(namesInProse(r.added), namesInProse(r.removed));
    });
    out.section(
        QStringLiteral("Added (a new number each; CAP, prefix and ASL code to review):"), plan.added,
        [](const NewComune& n) {
            QString line = QStringLiteral("%1 %2 %3 %4").arg(n.row.id).arg(n.row.nome, codes(n.row), where(n.row));
            if (n.restored)
                line += QStringLiteral(": abolished before, takes back its number and its CAP, prefix and ASL code");
            if (!n.replaced.empty()) {
                QStringList names;
                for (const ComuneRow& r : n.replaced)
                    names.append(QStringLiteral("%1 (id %2)").arg(r.nome).arg(r.id));
                line += QStringLiteral(": proposed CAP %1, all CAPs %2, prefix %3, ASL %4, from %5%6")
                            .arg(n.row.cap, n.row.capTutti, n.row.prefisso, n.row.codiceAsl, namesInProse(names),
                                 n.namedByMaintainer ? QStringLiteral(" (as named)") : QString());
            }
            for (const QString& doubt : n.review)
                line += QStringLiteral("; REVIEW: %1").arg(doubt);
            return line;
        });
    out.section(
        QStringLiteral("Removed (their numbers stay retired in comuni_soppressi.csv):"), plan.removed,
        [](const ComuneRow& r) { return QStringLiteral("%1 %2 %3 %4").arg(r.id).arg(r.nome, codes(r), where(r)); });
    out.changes(QStringLiteral("Renamed:"), plan.changed, renamed, [](const ChangedComune& c) {
        return QStringLiteral("%1 %2 -> %3").arg(c.before.id).arg(c.before.nome, c.after.nome);
    });
    out.changes(QStringLiteral("Renumbered (matched by cadastral code):"), plan.changed, renumbered,
                [](const ChangedComune& c) {
                    return QStringLiteral("%1 %2 [cadastral %3]: ISTAT %4 -> %5")
                        .arg(c.before.id)
                        .arg(c.after.nome, c.after.codiceCatastale, c.before.istat, c.after.istat);
                });
    out.changes(QStringLiteral("Moved to another province or region:"), plan.changed, moved,
                [](const ChangedComune& c) {
                    return QStringLiteral("%1 %2: %3 -> %4")
                        .arg(c.before.id)
                        .arg(c.after.nome, where(c.before), where(c.after));
                });
    out.changes(QStringLiteral("Capital flag changed:"), plan.changed, capitalFlagChanged, [](const ChangedComune& c) {
        return QStringLiteral("%1 %2: %3 -> %4")
            .arg(c.before.id)
            .arg(c.after.nome, c.before.capoluogo, c.after.capoluogo);
    });
    out.changes(QStringLiteral("Cadastral code changed (matched by ISTAT code):"), plan.changed, cadastralCodeChanged,
                [](const ChangedComune& c) {
                    return QStringLiteral("%1 %2: %3 -> %4")
                        .arg(c.before.id)
                        .arg(c.after.nome, c.before.codiceCatastale, c.after.codiceCatastale);
                });
    out.section(QStringLiteral("Names kept (the file's encoding could not write them):"), plan.keptNames,
                [](const KeptName& k) {
                    return QStringLiteral("%1 %2: the file writes \"%3\"%4")
                        .arg(k.ours.id)
                        .arg(k.ours.nome, k.theirs,
                             k.onlyLettersLost ? QString()
                                               : QStringLiteral("; REVIEW: the names differ elsewhere too"));
                });
    out.section(QStringLiteral("Regions:"), plan.regions, [](const RegionChange& r) {
        return r.before.isEmpty() ? QStringLiteral("%1 added: %2").arg(r.code, r.after)
                                  : QStringLiteral("%1 %2 -> %3").arg(r.code, r.before, r.after);
    });
    out.stream().flush();
    return text;
}

} // namespace mkgazetteer
