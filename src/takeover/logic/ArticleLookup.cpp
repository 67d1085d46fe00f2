#include "takeover/logic/ArticleLookup.h"

#include "database/DbError.h"
#include "database/DbValue.h"
#include "database/ResultSet.h"
#include "reference/logic/ReferenceTableRules.h"

namespace tarvix::takeover {

namespace {

// Null, Empty or the empty text (a single blank is a value).
bool empty(const QVariant& value)
{
    return db::DbValue::isNull(value) || value.toString().isEmpty();
}

QVariant orDefault(const QVariant& value, const QString& fallback)
{
    return empty(value) ? QVariant(fallback) : value;
}

} // namespace

ArticleLookup::ArticleLookup(db::Database firm, NewArticleRules rules)
    : m_firm(std::move(firm)),
      m_rules(std::move(rules))
{
}

std::optional<ArticleRow> ArticleLookup::find(const QString& code)
{
    if (const auto seen = m_state->seen.constFind(code); seen != m_state->seen.constEnd())
        return *seen;
    if (!m_select)
        m_select = m_firm.prepare(
            QStringLiteral("SELECT Denumire_RO, Denumire_EN, UM, Cod_Vamal, Tara_Orig, Greutate_Neta, Pret_Unitar "
                           "FROM MA_PF WHERE Cod_MA_PF = ?"));
    const db::ResultSet rows = m_select->query({code});
    if (rows.isEmpty())
        return std::nullopt;
    ArticleRow a;
    a.known = true;
    a.Denumire_RO = rows.value(0, 0);
    a.Denumire_EN = rows.value(0, 1);
    a.UM = rows.value(0, 2);
    a.Cod_Vamal = rows.value(0, 3);
    a.Tara_Orig = rows.value(0, 4);
    a.Greutate_Neta = rows.value(0, 5);
    a.Pret_Unitar = rows.value(0, 6);
    m_state->seen.insert(code, a);
    return a;
}

// A new article: the file's name ("PRELUAT" without one), its second name (the run's unnamed
// second name without a column), unit and customs code (else the run's defaults), country; the
// file's code through NormalizeTariffCode as the article editor stores it.
ArticleRow ArticleLookup::lookUpOrCreate(const QString& code, const ArticleFileValues& file)
{
    if (code.trimmed().isEmpty())
        throw db::DbError(QStringLiteral("Codul articolului lipseste"));
    if (auto known = find(code))
        return *known;
    ArticleRow a;
    const QString unnamed = QStringLiteral("PRELUAT");
    if (!file.name)
        a.Denumire_RO = unnamed;
    else
        a.Denumire_RO = m_rules.blankNameIsDefault ? orDefault(*file.name, unnamed) : *file.name;
    if (!file.englishName)
        a.Denumire_EN = m_rules.unnamedEnglish;
    else
        a.Denumire_EN =
            m_rules.blankEnglishNameIsDefault ? orDefault(*file.englishName, m_rules.unnamedEnglish) : *file.englishName;
    const QVariant defaultUnit = orDefault(m_rules.defaultUnit, QStringLiteral("BUC"));
    if (!file.unit)
        a.UM = defaultUnit;
    else
        a.UM = m_rules.blankUnitIsDefault && empty(*file.unit) ? defaultUnit : *file.unit;
    const QVariant defaultCode = orDefault(m_rules.defaultTariffCode, QStringLiteral("00000000000"));
    if (!m_rules.tariffCodeFromFile)
        a.Cod_Vamal = defaultCode;
    else
        a.Cod_Vamal = ReferenceTableRules::NormalizeTariffCode(file.tariffCode ? *file.tariffCode : defaultCode);
    if (file.country)
        a.Tara_Orig = *file.country;
    if (!m_insert)
        m_insert = m_firm.prepare(
            QStringLiteral("INSERT INTO MA_PF (Cod_MA_PF, Denumire_RO, Denumire_EN, UM, Cod_Vamal, Tara_Orig, Grupa) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?)"));
    m_insert->exec({code, a.Denumire_RO, a.Denumire_EN, a.UM, a.Cod_Vamal, a.Tara_Orig,
                    m_rules.group.isEmpty() ? QVariant() : QVariant(m_rules.group)});
    // A later row finds it as an article that exists.
    ArticleRow stored = a;
    stored.known = true;
    m_state->seen.insert(code, stored);
    ++m_state->created;
    // Rolled back, the article is gone again: forget it (the lookup may be gone by then).
    if (m_firm.transactionDepth() > 0)
        m_firm.onRollback([state = std::weak_ptr<State>(m_state), code] {
            if (const auto s = state.lock()) {
                s->seen.remove(code);
                --s->created;
            }
        });
    return a;
}

} // namespace tarvix::takeover
