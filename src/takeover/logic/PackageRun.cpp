/*
 * Writes a package of header rows and position rows into two tables, one transaction per document.
 * Header rows are first gathered into documents by key, positions are attached to them, and line
 * values are tested, all before the first write. Then each document is inserted with its lines, or
 * refused as a whole with a reason, and the next one follows. The gathering steps leave their
 * results in shared members that the writing step reads, so they must run in the order run() gives
 * them. Counts, failures and log lines reach the caller through the counts object.
 */
#include "takeover/logic/PackageRun.h"

#include "takeover/logic/TakeOverModelCheck.h"
#include "takeover/logic/TakeOverRules.h"
#include "takeover/logic/TakeOverShared.h"

#include "core/Decimal.h"
#include "core/DisplayFormat.h"
#include "core/KillPoint.h"
#include "database/DbError.h"
#include "database/DbValue.h"
#include "database/EngineDialect.h"
#include "database/TransactionGuard.h"

#include <vector>

namespace tarvix::takeover::package {

namespace {

const QString errorMark = QStringLiteral(" >>>>>>>>>>>> EROARE <<<<<<<<<<<<");
const QString codeField = QStringLiteral("Cod_MA_PF");

// n of total as a whole percentage, a half going to the even neighbour.
QString percent(int n, int total)
{
    // An empty total counts as finished and avoids a division by zero. 1 of 8 is 12.5 and gives
    // 12, while 3 of 8 is 37.5 and gives 38.
    if (total <= 0)
        return QStringLiteral("100");
    return Decimal(qint64(n) * 100).divide(Decimal(total), 0, Decimal::Rounding::HalfEven).toString();
}

// A key's values as the file wrote them, for a key that does not read as a document's (a date
// that is none): its texts trimmed, compared without regard to case.
QString rawKeyText(const db::ResultSet& rows, int row, const QStringList& keyColumns, const QVariantList& fitted)
{
    QStringList parts;
    for (int k = 0; k < keyColumns.size(); ++k) {
        // A key column the rows do not carry falls back to the fitted value, so a defaulted key
        // part still takes part in the comparison.
        const int field = rows.indexOf(keyColumns.at(k));
        const QVariant v = field >= 0 ? rows.value(row, field) : fitted.value(k);
        parts << (v.typeId() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate) : v.toString().trimmed().toLower());
    }
    return parts.join(QChar(0x1f));
}

// A document number as every editor stores it: without the blanks around it.
QVariant trimmedText(const QVariant& value)
{
    return value.typeId() == QMetaType::QString ? QVariant(value.toString().trimmed()) : value;
}

// The key as the database compares it: texts without regard to case, the date as a date.
QString matchText(const QVariantList& key)
{
    // The separator between the parts keeps ("1", "23") apart from ("12", "3"); "Ab1" and "AB1"
    // give the same text.
    QStringList parts;
    for (const QVariant& v : key)
        parts << (v.typeId() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate) : v.toString().toLower());
    return parts.join(QChar(0x1f));
}

bool completeKey(const QVariantList& key)
{
    for (const QVariant& v : key) {
        if (isBlank(v))
            return false;
    }
    // The second key column must hold a real date, so a key needs at least two columns.
    return key.at(1).typeId() == QMetaType::QDate && key.at(1).toDate().isValid();
}

QString dateText(const QVariantList& key)
{
    const QVariant date = key.value(1);
    return date.typeId() == QMetaType::QDate ? DisplayFormat::shortDate(date.toDate()) : date.toString();
}

QString documentName(const QVariantList& key)
{
    return key.value(0).toString() + QStringLiteral(" din : ") + dateText(key);
}

// The field index of each row field in the table, checked to exist beforehand.
QVector<int> fieldColumnsOf(const db::ResultSet& rows, const TableColumns& table)
{
    QVector<int> columns;
    for (const QString& field : rows.fields())
        columns << table.indexOf(field);
    return columns;
}

// The work for one header key. A refusal that is not empty keeps the document from being written;
// the header row is optional because it is put in place only after the key has been examined.
struct Document {
    QVector<int> headerRows; // from 0
    QVariantList key;
    QString name;
    QString refusal;
    QVector<int> positions; // from 0
    std::optional<RowBuilder> header;
};

// One pass over one package. The row builders point to the column lists held here, and the rows,
// kind, counts and progress are held by reference, so the object has to stay in place and its
// sources alive until run() returns.
class Run {
public:
    Run(const db::Database& firm, const db::ResultSet& headerRows, const db::ResultSet& positionRows,
        const PackageKind& kind, PackageTakeOverCounts& counts, const PackageProgress& progress)
        : m_firm(firm),
          m_headerRows(headerRows),
          m_positionRows(positionRows),
          m_kind(kind),
          m_counts(counts),
          m_progress(progress),
          m_header(TableColumns::of(firm, kind.headerTable)),
          m_line(TableColumns::of(firm, kind.lineTable)),
          m_articles(firm, kind.articleRules)
    {
    }

    void run()
    {
        m_counts.log << QStringLiteral(" **************** PRELUARE ANTET ********************");
        // A refused field ends the run before any document is gathered; the later steps use the
        // column indexes without testing them for -1.
        if (!checkFields())
            return;
        // Positions are matched against the keys that the headers leave behind, and the line
        // fields have to be mapped before the line values can be fitted.
        gatherDocuments();
        gatherPositions();
        mapLineFields();
        checkLineValues();
        // For key columns A, B and C the condition reads A = ? AND B = ? AND C = ?, filled by the
        // document's key in the same order.
        db::PreparedStatement exists = m_firm.prepare(
            QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?")
                .arg(m_kind.headerTable, m_kind.keyColumns.join(QStringLiteral(" = ? AND "))));
        Inserts headers(m_firm, m_kind.headerTable, m_kind.savedHeaders);
        Inserts lines(m_firm, m_kind.lineTable);
        // A refused document is recorded and the loop goes on, so one refusal does not hold back
        // the others; it counts towards the progress like a written one.
        for (Document& document : m_documents) {
            writeDocument(document, exists, headers, lines);
            ++m_documentsDone;
            say(QStringLiteral("ANTET . . . . . ") + percent(m_documentsDone, int(m_documents.size())) + QStringLiteral(" % "));
        }
        m_counts.newArticles = m_articles.created();
        m_counts.log << QStringLiteral(" * * * * * ANTET - INREGISTRARI PRELUATE: %1").arg(m_counts.documentsWritten);
        m_counts.log << QStringLiteral(" **************** PRELUARE CONTINUT ********************");
        // These are the positions that found no document; lines lost with a refused document are
        // counted but not listed one by one.
        for (const PackageFailure& f : std::as_const(m_counts.failedPositions))
            m_counts.log << QStringLiteral("Pozitia %1 (%2) : %3").arg(f.row).arg(f.document, f.reason) + errorMark;
        m_counts.log << QStringLiteral(" * * * * * CONTINUT - INREGISTRARI PRELUATE: %1").arg(m_counts.linesWritten);
        if (m_counts.documentsFailed > 0 || m_counts.linesFailed > 0)
            m_counts.log << QStringLiteral(" * * * * * RESPINSE: %1 documente, %2 pozitii")
                                .arg(m_counts.documentsFailed)
                                .arg(m_counts.linesFailed);
    }

private:
    void say(const QString& text) const
    {
        if (m_progress)
            m_progress(text);
    }

    // Every field names a column the file may set, and the positions name their article.
    bool checkFields()
    {
        QString refusal = packageFieldsRefusal(m_headerRows.fields(), m_header.names, m_kind.headerRefused);
        if (refusal.isEmpty())
            refusal = packageFieldsRefusal(m_positionRows.fields(), m_line.names, m_kind.lineRefused);
        if (refusal.isEmpty() && !m_positionRows.hasField(codeField))
            refusal = QStringLiteral("Nu se poate identifica coloana corespunzatoare COD_MA_PF");
        if (refusal.isEmpty())
            return true;
        m_counts.refusal = refusal;
        m_counts.log << refusal + errorMark;
        return false;
    }

    QVariantList keyOf(const RowBuilder& row) const
    {
        QVariantList key;
        // The order of keyColumns fixes the meaning of each place: the number first, the date
        // second, then the warehouse and the goods kind where the key has them.
        for (const QString& column : m_kind.keyColumns)
            key << row.value(column);
        return key;
    }

    // One document per header key, in the order of the header rows; two rows of one key refuse it.
    void gatherDocuments()
    {
        const QVector<int> columns = fieldColumnsOf(m_headerRows, m_header);
        QHash<QString, int> byKey;
        for (int h = 0; h < m_headerRows.rowCount(); ++h) {
            if (m_kind.skipBlankFirstField && isBlank(m_headerRows.value(h, 0)))
                continue;
            RowBuilder row(m_header);
            // Blank fields are skipped so that the defaults set next can fill them. The key is
            // read only afterwards, with defaulted parts included and the number trimmed: " 12 "
            // and "12" are one document.
            row.takeFields(m_headerRows, h, columns, true, false);
            m_kind.headerDefaults(row);
            row.always(m_kind.keyColumns.first(), trimmedText(row.value(m_kind.keyColumns.first())));
            const QVariantList key = keyOf(row);
            if (completeKey(key)) {
                const QString text = matchText(key);
                // A repeated key adds only its row number to the first document; the values of the
                // second row are not kept, and the document is refused after the loop.
                if (const auto same = byKey.constFind(text); same != byKey.constEnd()) {
                    m_documents[std::size_t(*same)].headerRows << h;
                    continue;
                }
                // The current size is the index the new document gets when it is pushed at the end
                // of this pass.
                byKey.insert(text, int(m_documents.size()));
            }
            Document d;
            d.headerRows << h;
            d.key = key;
            d.name = documentName(key);
            // A value that does not fit its column is named with its header row; a key left
            // incomplete by it (a date that is none) names the document as the file wrote it.
            if (!row.refusal().isEmpty())
                d.refusal = QStringLiteral("randul de antet %1: %2").arg(h + 1).arg(row.refusal());
            else if (!completeKey(key))
                d.refusal = QStringLiteral("Antetul nu are cheia completa: %1").arg(m_kind.keyColumns.join(QStringLiteral(", ")));
            if (!completeKey(key)) {
                // A date that could not be read has become Null in the fitted row, so the name
                // takes the file's own text for it.
                const int dateField = m_headerRows.indexOf(m_kind.keyColumns.at(1));
                const QString dateAsWritten =
                    dateField >= 0 ? m_headerRows.value(h, dateField).toString().trimmed() : dateText(key);
                d.name = key.value(0).toString() + QStringLiteral(" din : ") + dateAsWritten;
                // Such a document is not in byKey; the raw texts are the only way its positions
                // can find it and fail along with it.
                m_byRawKey.insert(rawKeyText(m_headerRows, h, m_kind.keyColumns, key), int(m_documents.size()));
            }
            d.header.emplace(std::move(row));
            m_documents.push_back(std::move(d));
        }
        m_byKey = byKey;
        for (Document& d : m_documents) {
            if (d.headerRows.size() < 2)
                continue;
            QStringList rows;
            for (int h : std::as_const(d.headerRows))
                rows << QString::number(h + 1);
            // Rows 2 and 5 with one key give "2, 5" here, and this reason replaces an earlier one
            // about a value.
            d.refusal = QStringLiteral("Randurile de antet %1 au aceeasi cheie").arg(rows.join(QStringLiteral(", ")));
        }
    }

    // Each position to the document of its key; one that matches none is listed as failed.
    void gatherPositions()
    {
        for (int p = 0; p < m_positionRows.rowCount(); ++p) {
            if (m_kind.skipBlankFirstField && isBlank(m_positionRows.value(p, 0)))
                continue;
            ++m_positionsTotal;
            QVariantList key;
            for (int k = 0; k < m_kind.keyColumns.size(); ++k) {
                const QString& column = m_kind.keyColumns.at(k);
                const int c = m_line.indexOf(column);
                QVariant value;
                if (m_positionRows.hasField(column))
                    value = fitValue(m_positionRows.value(p, column), m_line.kinds.at(c), column).value;
                // The defaults go in before matching, so a position without a warehouse can find
                // the header that holds the default one. Only the third and fourth key places are
                // filled this way; number and date have no substitute.
                if (isBlank(value) && k == 2)
                    value = m_kind.defaultWarehouse;
                if (isBlank(value) && k == 3)
                    value = m_kind.defaultGoodsKind;
                key << (k == 0 ? trimmedText(value) : value);
            }
            // The lines of a document refused for its header's values go down with it.
            if (!completeKey(key)) {
                const auto refused = m_byRawKey.constFind(rawKeyText(m_positionRows, p, m_kind.keyColumns, key));
                if (refused != m_byRawKey.constEnd()) {
                    m_documents[std::size_t(*refused)].positions << p;
                    continue;
                }
            }
            // Only complete keys are in this map. The first position row is reported as 1, and an
            // incomplete key leaves the document name empty.
            const auto document = m_byKey.constFind(matchText(key));
            if (!completeKey(key) || document == m_byKey.constEnd()) {
                m_counts.failedPositions.append({p + 1, completeKey(key) ? documentName(key) : QString(),
                                                 QStringLiteral("nu are antet in pachet")});
                ++m_counts.linesFailed;
                continue;
            }
            m_documents[std::size_t(*document)].positions << p;
        }
    }

    void fail(Document& document, const QString& reason)
    {
        m_counts.failedDocuments.append({document.headerRows.first() + 1, document.name, reason});
        m_counts.log << document.name + QStringLiteral(" : ") + reason + errorMark;
        ++m_counts.documentsFailed;
        // All positions of the document count as failed, including those that had been inserted
        // without error before the refusal.
        m_counts.linesFailed += int(document.positions.size());
    }

    void lineDone()
    {
        ++m_linesDone;
        say(QStringLiteral("CONTINUT . . . . . ") + percent(m_linesDone, m_positionsTotal) + QStringLiteral(" % "));
    }

    // The document's header, new articles and lines in one transaction.
    void writeDocument(Document& document, db::PreparedStatement& exists, Inserts& headers, Inserts& lines)
    {
        if (!document.refusal.isEmpty()) {
            fail(document, document.refusal);
            m_linesDone += int(document.positions.size());
            return;
        }
        const int numberBefore = m_lineNumber;
        const int doneBefore = m_linesDone;
        QString reason;
        db::ResultSet saved;
        {
            // Each path with a reason leaves this block without commit(), and only after the guard
            // has gone are the counters set back and the failure noted.
            db::TransactionGuard transaction(m_firm);
            if (exists.scalar(document.key).toInt() > 0) {
                reason = documentExistsText(document.key.at(0).toString(), dateText(document.key));
            } else {
                try {
                    saved = headers.insert(*document.header);
                } catch (const db::DbError& e) {
                    // Another workstation may have made the document since the check.
                    reason = m_firm.engineDialect().isDuplicateKey(e)
                                 ? documentExistsText(document.key.at(0).toString(), dateText(document.key))
                                 : QStringLiteral("EROARE : ") + shared::failureText(e);
                }
            }
            if (reason.isEmpty())
                reason = writeLines(document, lines);
            if (reason.isEmpty()) {
                // The counts and the kind's callback follow the commit, so neither reports a
                // document whose commit threw.
                transaction.commit();
                ++m_counts.documentsWritten;
                m_counts.linesWritten += int(document.positions.size());
                if (m_kind.committed)
                    m_kind.committed(document.key, saved);
                return;
            }
        }
        // Its lines give their numbers back; the progress moves past them.
        m_lineNumber = numberBefore;
        // With 10 lines done, a document of 5 that fails at its second has reached 12; this sets
        // 15, as if all had been handled. The line number goes back instead, so the next document
        // continues without a gap.
        m_linesDone = doneBefore + int(document.positions.size());
        fail(document, reason);
    }

    // Where the lines' fields go, found once for the run.
    void mapLineFields()
    {
        m_lineColumns = fieldColumnsOf(m_positionRows, m_line);
        m_keyColumns.fill(false, m_line.names.size());
        for (const QString& key : m_kind.keyColumns)
            m_keyColumns[m_line.indexOf(key)] = true;
        // The code field was required by checkFields(); the other fields may be absent, and -1
        // then stands for no field.
        m_codeField = m_positionRows.indexOf(codeField);
        m_nameField = m_positionRows.indexOf(QStringLiteral("Denumire"));
        m_englishNameField = m_positionRows.indexOf(m_kind.articleEnglishNameField);
        m_unitField = m_positionRows.indexOf(QStringLiteral("UM"));
    }

    // Before anything is written: a line value that does not fit its column, or a negative
    // quantity, refuses its document, naming the line and the field.
    void checkLineValues()
    {
        const int quantityField = m_positionRows.indexOf(QStringLiteral("Cantitate"));
        for (Document& document : m_documents) {
            if (!document.refusal.isEmpty())
                continue;
            for (int p : std::as_const(document.positions)) {
                // This row is built only for the test and thrown away; writeLines() fits the same
                // values again when it writes.
                RowBuilder line(m_line);
                line.takeFields(m_positionRows, p, m_lineColumns, false, m_kind.emptyLineTextAsBlank, m_keyColumns);
                if (!line.refusal().isEmpty()) {
                    document.refusal = QStringLiteral("pozitia %1: %2").arg(p + 1).arg(line.refusal());
                    break;
                }
                if (quantityField < 0)
                    continue;
                const QVariant quantity = line.value(QStringLiteral("Cantitate"));
                // The rule sees the fitted number, while the message quotes the file's own text.
                if (!TakeOverRules::packageQuantityAccepted(Decimal::fromVariant(quantity))) {
                    document.refusal = QStringLiteral("pozitia %1, campul Cantitate: cantitatea \"%2\" nu poate fi "
                                                      "negativa")
                                           .arg(p + 1)
                                           .arg(m_positionRows.value(p, quantityField).toString());
                    break;
                }
            }
        }
    }

    // Returns an empty text when every line is stored, otherwise the reason of the first failure,
    // at which the remaining lines are left untried. It does not commit; the caller decides by the
    // returned text.
    QString writeLines(const Document& document, Inserts& lines)
    {
        // An absent field gives nullopt, whereas an empty cell gives its value, so the article
        // lookup can tell the two apart.
        auto raw = [&](int p, int field) -> std::optional<QVariant> {
            if (field < 0)
                return std::nullopt;
            return m_positionRows.value(p, field);
        };
        for (int p : document.positions) {
            const QString code = m_positionRows.value(p, m_codeField).toString();
            try {
                RowBuilder line(m_line);
                line.takeFields(m_positionRows, p, m_lineColumns, false, m_kind.emptyLineTextAsBlank, m_keyColumns);
                if (!line.refusal().isEmpty())
                    throw db::DbError(line.refusal());
                // The document's key replaces the line's own, so defaulted parts and the header's
                // spelling are stored: a line with "ab1" under header "AB1" gets "AB1".
                for (int k = 0; k < m_kind.keyColumns.size(); ++k)
                    line.always(m_kind.keyColumns.at(k), document.key.at(k));
                // A new article takes its values from the position as the reader gave them.
                ArticleFileValues file;
                file.name = raw(p, m_nameField);
                file.englishName = raw(p, m_englishNameField);
                file.unit = raw(p, m_unitField);
                const ArticleRow article = m_articles.lookUpOrCreate(code, file);
                if (article.known)
                    m_kind.articleFillIns(line, article);
                else // a new article's line has its customs code, the frame's or eleven zeros
                    line.whenBlank(QStringLiteral("Cod_Vamal"), article.Cod_Vamal);
                // The number runs on through the package: written documents of 3 and 2 lines get 1
                // to 3 and 4 to 5.
                m_kind.lineDefaults(line, ++m_lineNumber);
                lines.insert(line);
            } catch (const std::exception& e) {
                lineDone();
                return QStringLiteral("EROARE : pozitia %1 (%2) - %3").arg(p + 1).arg(code, shared::failureText(e));
            }
            lineDone();
            // A test stops the process here, inside the document's transaction.
            KillPoint::reach(QByteArray("package-line-" + QByteArray::number(m_linesDone)).constData());
        }
        return {};
    }

    db::Database m_firm;
    const db::ResultSet& m_headerRows;
    const db::ResultSet& m_positionRows;
    const PackageKind& m_kind;
    PackageTakeOverCounts& m_counts;
    const PackageProgress& m_progress;
    TableColumns m_header, m_line;
    ArticleLookup m_articles;
    // The two maps below hold indexes into this list, so documents are only appended, never
    // reordered or removed.
    std::vector<Document> m_documents;
    QHash<QString, int> m_byKey;
    QHash<QString, int> m_byRawKey; // documents whose key does not read, by the file's texts
    QVector<int> m_lineColumns;
    QVector<bool> m_keyColumns;
    int m_codeField = -1, m_nameField = -1, m_englishNameField = -1, m_unitField = -1;
    int m_positionsTotal = 0;
    int m_documentsDone = 0;
    int m_linesDone = 0;
    int m_lineNumber = 0;
};

} // namespace

// Reading the two tables' columns can throw DbError before any row is looked at; a failed insert
// ends up in counts instead.
void runPackage(const db::Database& firm, const db::ResultSet& headerRows, const db::ResultSet& positionRows,
                const PackageKind& kind, PackageTakeOverCounts& counts, const PackageProgress& progress)
{
    Run(firm, headerRows, positionRows, kind, counts, progress).run();
}

} // namespace tarvix::takeover::package
