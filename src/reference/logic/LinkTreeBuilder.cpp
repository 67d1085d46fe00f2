#include "LinkTreeBuilder.h"

#include "LinkTreeRegimeRule.h"

namespace tarvix {

namespace {

const QString kNodeSeparator = QStringLiteral(" - ");

QString text(const db::ResultSet& rows, int row, int column)
{
    return rows.value(row, column).toString();
}

} // namespace

QString LinkTreeBuilder::caption(Mode mode)
{
    switch (mode) {
    case Mode::Agreements:
        return QStringLiteral("Acorduri si tari semnatare");
    case Mode::Operations:
        return QStringLiteral("Fel operatiuni si Regimuri vamale");
    case Mode::None:
        break;
    }
    return {};
}

LinkTreeBuilder::LinkTreeBuilder(db::Database database, Progress progress)
    : m_db(std::move(database)), m_progress(std::move(progress))
{
}

int LinkTreeBuilder::build(Mode mode, LinkTree& tree) const
{
    tree.clear();
    switch (mode) {
    case Mode::Agreements:
        return buildAgreements(tree);
    case Mode::Operations:
        return buildOperations(tree);
    case Mode::None:
        break;
    }
    return 0;
}

db::ResultSet LinkTreeBuilder::read(const QString& stage, const QString& sql) const
{
    db::ResultSet rows = m_db.query(sql);
    if (m_progress.stage)
        m_progress.stage(stage);
    if (m_progress.start)
        m_progress.start(rows.rowCount());
    return rows;
}

void LinkTreeBuilder::advance(int done) const
{
    if (m_progress.advance)
        m_progress.advance(done);
}

int LinkTreeBuilder::buildAgreements(LinkTree& tree) const
{
    int skipped = 0;
    const db::ResultSet agreements =
        read(QStringLiteral("ACORDURI INTERNATIONALE .............."),
             QStringLiteral("SELECT Pref_COD, Pref_DESC FROM Preferinte WHERE Include <> 0 ORDER BY Pref_COD"));
    for (int row = 0; row < agreements.rowCount(); ++row) {
        if (tree.addTop(text(agreements, row, 0) + QStringLiteral(" ID"), text(agreements, row, 1).toUpper())
            != LinkTree::AddResult::Added)
            ++skipped;
        advance(row + 1);
    }

    const db::ResultSet countries =
        read(QStringLiteral("TARI ..........."),
             QStringLiteral("SELECT Tari_Pref.Pref_COD, Tari_Pref.Tara_COD, Tari.Tara_DESC FROM Tari_Pref INNER JOIN "
                            "Tari ON Tari_Pref.Tara_COD = Tari.Tara_COD ORDER BY Tari_Pref.Tara_COD"));
    for (int row = 0; row < countries.rowCount(); ++row) {
        const QString agreement = text(countries, row, 0);
        const QString country = text(countries, row, 1);
        if (tree.addChild(agreement + QStringLiteral(" ID"), agreement + country + QStringLiteral(" ID_1"),
                          country + kNodeSeparator + text(countries, row, 2))
            != LinkTree::AddResult::Added)
            ++skipped;
        advance(row + 1);
    }
    return skipped;
}

int LinkTreeBuilder::buildOperations(LinkTree& tree) const
{
    int skipped = 0;
    const db::ResultSet operations =
        read(QStringLiteral("FEL OPERATIUNI .............."),
             QStringLiteral("SELECT Op_GRUPA, Op_COD, OP_DESC FROM Operatiuni ORDER BY Op_COD"));
    for (int row = 0; row < operations.rowCount(); ++row) {
        const QString code = text(operations, row, 1);
        if (tree.addTop(LinkTreeRegimeRule::operationKey(code), (code + kNodeSeparator + text(operations, row, 2)).toUpper())
            != LinkTree::AddResult::Added)
            ++skipped;
        advance(row + 1);
    }

    // The regimes come in the server's order.
    const db::ResultSet regimes = read(QStringLiteral("REGIMURI ..........."),
                                       QStringLiteral("SELECT Grupa_COD, Regim_COD, Regim_DESC FROM Regimuri"));
    for (int row = 0; row < regimes.rowCount(); ++row) {
        const QString regime = text(regimes, row, 1);
        const QString shown = regime + kNodeSeparator + text(regimes, row, 2);
        const QList<LinkTreeRegimeRule::Place> places = LinkTreeRegimeRule::places(text(regimes, row, 0), regime);
        // A code the rule places nowhere is no misfit; a missing parent or a repeated key is.
        bool fits = true;
        for (const LinkTreeRegimeRule::Place& place : places)
            fits = tree.addChild(place.parentKey, place.key, shown) == LinkTree::AddResult::Added && fits;
        if (!fits)
            ++skipped;
        advance(row + 1);
    }
    return skipped;
}

} // namespace tarvix
