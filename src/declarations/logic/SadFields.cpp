/*
 * Lays out the general and article segments of an import and an export declaration as tables of
 * rows, and writes a segment by walking its table. A row stands for empty fields, a fixed text or
 * a named value, and names are looked up in the hashes that sadHeaderValues and sadArticleValues
 * fill and the caller completes with totals, weights and the like. A field's place in the file
 * comes from the order and counts of the rows, not from their labels, so a row added, dropped or
 * miscounted shifts what follows.
 */
#include "SadFields.h"

#include "SadText.h"

#include <stdexcept>

namespace tarvix::declarations {

namespace {

using N = SadNotation;

// Four blocks of "0.00", empty, empty, "1", "0" (A65 to A84 of an import article).
const QList<SadFieldSpec> kZeroBlock = {
    {"", "=0.00"}, {"", "", N::Text, 2}, {"", "=1"}, {"", "=0"},
};

// Works on its own copy of the list and returns it with the block appended `blocks` times. One
// block is four rows but five fields (1 + 2 + 1 + 1), so four blocks add 16 rows and 20 fields,
// exactly A65 to A84.
QList<SadFieldSpec> withZeroBlocks(QList<SadFieldSpec> fields, const char* first, int blocks)
{
    for (int b = 0; b < blocks; ++b)
        for (SadFieldSpec f : kZeroBlock) {
            // `f` is a copy, so kZeroBlock keeps its empty label. The row stores the pointer
            // alone, so `first` must live as long as the table, as a string literal does.
            f.number = first;
            fields << f;
        }
    return fields;
}

// Runs of fields that both declarations write alike.
const QList<SadFieldSpec> kTransportAndTerms = { // G27-G45
    {"G27", "AUTO0"},
    {"G28", "Tara_Auto"},
    {"G29", "=0"},
    {"G30", "Cond_Livrare"},
    {"G31", "Loc_Livrare"},
    {"G32", ""},
    {"G33", "AUTO1"},
    {"G34", "Tara_Auto"},
    {"G35", "Moneda"},
    {"G36", "total_valuta", N::DotAmount},
    {"G37", "Natura_Tranz_1"},
    {"G38", "Natura_Tranz_2"},
    {"G39", "=03"},
    {"G40-G41", "", N::Text, 2},
    {"G42", "ModPlata"},
    {"G43", "Vama_intrare"},
    {"G44", "=AUTO"},
    {"G45", "=BRD"},
};
// This run can be shared because both declarations have written exactly 67 fields before it: 26 of
// their own, the 19 of kTransportAndTerms and 22 more of their own. Keep that sum when changing
// either table.
const QList<SadFieldSpec> kDeclaredValues = { // G68-G72
    {"G68", "total_valuta", N::DotAmount},
    {"G69", "Moneda"},
    {"G70", "unu", N::SystemAmount},
    {"G71", "=1.00000"},
    {"G72", "total_lei", N::Whole},
};
// Eleven rows give 15 fields. A9-A11 is a single row with `wrapped` set, so one value is split
// over three fields; without the flag the whole text would be repeated in each of them.
const QList<SadFieldSpec> kArticleHead = { // A1-A15
    {"A1", "articol", N::PlainInteger},
    {"A2", "marci_1"},
    {"A3", "marci_2"},
    {"A4", "Cod_vamal_8"},
    {"A5", "Cod_vamal_ext"},
    {"A6-A8", "", N::Text, 3},
    {"A9-A11", "descriere", N::Text, 3, false, true},
    {"A12", "colete_1"},
    {"A13", "colete_2"},
    {"A14", "Tara_origine"},
    {"A15", ""},
};
// A46 is the one row marked for the first article only. In later articles it is left out
// altogether, not written empty, so what is labelled A47 here becomes the 46th field there.
const QList<SadFieldSpec> kArticleDocumentsAndConstants = { // A38-A54
    {"A38", "Doc_Anexat0"},
    {"A39", "Doc_Anexat1"},
    {"A40", "Valoare_Lei", N::Whole},
    {"A41", "=41773"},
    {"A42", "=1"},
    {"A43", "=380"},
    {"A44-A45", "", N::Text, 2},
    {"A46", "=0", N::Text, 1, true},
    {"A47", "=1"},
    {"A48", "=030"},
    {"A49", ""},
    {"A50", "=219860"},
    {"A51", "=19.00"},
    {"A52", "=41773"},
    {"A53", "=1"},
    {"A54", "articol", N::PlainInteger},
};

// The name of a value a table names, made once for each table entry: the tables are built once
// and live as long as the program, so the entry's text stands for its name.
const QString& sourceName(const char* source)
{
    // The key is the address of the text, not its characters, which spares building a QString for
    // each field written. This holds only while a table's texts stay in place: a reused buffer
    // would bring back the name it held before. One hash per thread needs no lock.
    thread_local QHash<const char*, QString> names;
    auto it = names.constFind(source);
    if (it == names.constEnd())
        it = names.insert(source, QString::fromLatin1(source));
    // The reference points into the hash, and a later insert may move its entries, so a caller
    // should be done with one name before asking for the next.
    return *it;
}

QString textOf(const QVariant& value, N notation, const SadSeparators& separators)
{
    // Tested before the notation, so a missing number gives an empty field instead of reaching the
    // throw below. That is how cantitate_supl stays blank for an article without a supplementary
    // quantity.
    if (!value.isValid() || value.isNull())
        return {};
    if (notation == N::Text)
        return value.toString();
    const auto number = Decimal::fromVariant(value);
    // A value that is present but can't be read as a number is a programming error in the caller's
    // hash, so it stops the writing instead of leaving a blank that looks intended.
    if (!number)
        throw std::logic_error("declaration field: not a number");
    return formatSadNumber(*number, notation, separators);
}

} // namespace

// The list is joined on the first call and kept, so the returned reference stays valid for the
// rest of the program. The runs it joins are file-level constants: a call from another file's
// static initializer could come before they are filled.
const QList<SadFieldSpec>& importGeneralFields()
{
    static const QList<SadFieldSpec> fields = QList<SadFieldSpec>({
        {"G1", "an"},
        {"G2", "Cod_Vama"},
        {"G3", "Cod_declarant"},
        {"G4", "Nr_Referinta"},
        {"G5", "=1"},
        {"G6", "Fel_OP_litere"},
        {"G7", "Fel_OP_cifra"},
        {"G8-G14", "", N::Text, 7},
        {"G15", "articole", N::PlainInteger},
        {"G16", "colete_total", N::PlainInteger},
        {"G17", "CF"},
        {"G18-G19", "", N::Text, 2},
        {"G20", "Tara_Tranzactie"},
        {"G21", "=0"},
        {"G22", ""},
        {"G23", "Tara_Export"},
        {"G24", ""},
        {"G25", "=RO"},
        {"G26", "Cod_Judet"},
    }) + kTransportAndTerms + QList<SadFieldSpec>({
        {"G46-G49", "", N::Text, 4},
        {"G50", "termen_zile"},
        {"G51-G61", "", N::Text, 11},
        {"G62", "=0"},
        {"G63-G66", "", N::Text, 4},
        {"G67", "=0"},
    }) + kDeclaredValues + QList<SadFieldSpec>({
        {"G73", "transport_suma", N::DotAmount},
        {"G74", "transport_moneda"},
        {"G75", "transport_unu", N::SystemAmount},
        {"G76", "=1.00000"},
        {"G77", "transport_total", N::Plain},
        {"G78-G80", "", N::Text, 3},
        {"G81", "=1.00000"},
        {"G82", "=0"},
        {"G83-G85", "", N::Text, 3},
        {"G86", "=1.00000"},
        {"G87", "=0"},
        {"G88-G90", "", N::Text, 3},
        {"G91", "=1.00000"},
        {"G92", "=0"},
        {"G93-G95", "", N::Text, 3},
        {"G96", "=1.00000"},
        {"G97", "=0"},
        {"G98", "=0"},
        {"G99", "total_lei", N::Whole},
        {"G100-G101", "", N::Text, 2},
        {"G102", "Exportator0"},
        {"G103", "Exportator1"},
        {"G104", "Exportator2"},
        {"G105", "Exportator3"},
        {"G106", "Exportator4"},
        {"G107", "Financiar0"},
        {"G108", "Financiar1"},
        {"G109", "Financiar2"},
    });
    return fields;
}

// Several names here, such as Moneda, Regim, Doc_Precedent and Doc_Anexat0, are set by
// sadHeaderValues and not by sadArticleValues. They reach an article through the `general`
// argument of writeSadFields, unless the caller copies them into the article's own values.
const QList<SadFieldSpec>& importArticleFields()
{
    static const QList<SadFieldSpec> fields = withZeroBlocks(
        kArticleHead + QList<SadFieldSpec>({
            {"A16", "Brut", N::DotAmount},
            {"A17", "Preferinte"},
            {"A18-A21", "", N::Text, 4},
            {"A22", "Regim"},
            {"A23", "ASY_Aditional"},
            {"A24", "Net", N::DotAmount},
            {"A25", ""},
            {"A26", "Doc_Precedent"},
            {"A27", "cantitate_supl", N::PlainDot},
            {"A28", "Valoare_Valuta", N::DotAmount},
            {"A29", "=1"},
            {"A30-A32", "", N::Text, 3},
            {"A33", "=0 + 0 + 0 + 0 - 0"},
            {"A34", ""},
            {"A35", "=1.000"},
            {"A36-A37", "", N::Text, 2},
        }) + kArticleDocumentsAndConstants + QList<SadFieldSpec>({
            {"A55", "Valoare_Valuta", N::DotAmount},
            {"A56", "Moneda"},
            {"A57", "Curs_Schimb", N::SystemAmount},
            {"A58", "=1"},
            {"A59", "Valoare_Lei", N::Whole},
            {"A60", "transport_suma", N::DotAmount},
            {"A61", "transport_moneda"},
            {"A62", "transport_curs", N::SystemAmount},
            {"A63", "=1"},
            {"A64", "transport_suma", N::Whole},
        }),
        "A65-A84", 4);
    // The closing rows have to come after the zero blocks, which withZeroBlocks puts at the end of
    // what it is given. So A1 to A84 are finished first and these 11 fields make the 95.
    static const QList<SadFieldSpec> all = fields + QList<SadFieldSpec>{
        {"A85", "=0"},
        {"A86", "total_valuta", N::Whole},
        {"A87-A95", "", N::Text, 9},
    };
    return all;
}

// The same value can stand at another number than in the import: CF is G9 here and G17 there,
// Tara_Export G25 against G23, Cod_Judet G24 against G26. Rows can't be carried from one table to
// the other by their label.
const QList<SadFieldSpec>& exportGeneralFields()
{
    static const QList<SadFieldSpec> fields = QList<SadFieldSpec>({
        {"G1", "an"},
        {"G2", "Cod_Vama"},
        {"G3", "Cod_declarant"},
        {"G4", "Nr_Referinta"},
        {"G5", "=0"},
        {"G6", "Fel_OP_litere"},
        {"G7", "Fel_OP_cifra"},
        {"G8", ""},
        {"G9", "CF"},
        {"G10-G14", "", N::Text, 5},
        {"G15", "articole", N::PlainInteger},
        {"G16", "=0"},
        {"G17-G19", "", N::Text, 3},
        {"G20", "Tara_Tranzactie"},
        {"G21", "=0"},
        {"G22", "=0"},
        {"G23", "=RO"},
        {"G24", "Cod_Judet"},
        {"G25", "Tara_Export"},
        {"G26", ""},
    }) + kTransportAndTerms + QList<SadFieldSpec>({
        {"G46-G57", "", N::Text, 12},
        {"G58", "=0"},
        {"G59", ""},
        {"G60-G62", "=0", N::Text, 3},
        {"G63-G66", "", N::Text, 4},
        {"G67", "valoare_2_semn"},
    }) + kDeclaredValues + QList<SadFieldSpec>({
        {"G73-G75", "", N::Text, 3},
        {"G76", "=1.00000"},
        {"G77", "=0"},
        {"G78-G80", "", N::Text, 3},
        {"G81", "=1.00000"},
        {"G82", "=0"},
        {"G83", "=0"},
        {"G84", ""},
        {"G85", "total_valuta", N::Plain},
        {"G86", "Destinatar0"},
        {"G87", "Destinatar1"},
        {"G88", "Destinatar2"},
        {"G89", "Destinatar3"},
        {"G90", "Destinatar4"},
        {"G91", "Financiar0"},
        {"G92", "Financiar1"},
        {"G93", "Financiar2"},
    });
    return fields;
}

// A16 and A24 ask for Brutto and Netto, where the import table asks for Brut and Net, so the
// caller must fill the names of the table it writes. A65 to A69 are one block like those of
// kZeroBlock, written out because only one is needed.
const QList<SadFieldSpec>& exportArticleFields()
{
    static const QList<SadFieldSpec> fields = kArticleHead + QList<SadFieldSpec>({
        {"A16", "Brutto", N::Plain},
        {"A17-A21", "", N::Text, 5},
        {"A22", "Regim"},
        {"A23", "=000"},
        {"A24", "Netto", N::Plain},
        {"A25", ""},
        {"A26", "Doc_Precedent"},
        {"A27", "cantitate_supl", N::PlainDot},
        {"A28-A32", "", N::Text, 5},
        {"A33", "=0 - 0"},
        {"A34-A37", "", N::Text, 4},
    }) + kArticleDocumentsAndConstants + QList<SadFieldSpec>({
        {"A55", "valoare_1", N::DotAmount},
        {"A56", "Moneda"},
        {"A57", "Curs_Schimb", N::SystemAmount},
        {"A58", "=1"},
        {"A59", "Valoare_Lei", N::Whole},
        {"A60", "valoare_2", N::DotAmount},
        {"A61", "valoare_2_moneda"},
        {"A62", "valoare_2_curs", N::SystemAmount},
        {"A63", "=1"},
        {"A64", "valoare_2_lei", N::Whole},
        {"A65", "=0.00"},
        {"A66-A67", "", N::Text, 2},
        {"A68", "=1"},
        {"A69", "=0"},
        {"A70", "total_valuta", N::Whole},
        {"A71-A79", "", N::Text, 9},
    });
    return fields;
}

// Adds up fields, not rows, and must skip the same rows as writeSadFields, or the count would
// disagree with what is written. For the import article it gives 95, and 94 when `firstArticle` is
// false.
int sadFieldCount(const QList<SadFieldSpec>& fields, bool firstArticle)
{
    int count = 0;
    for (const SadFieldSpec& f : fields)
        if (firstArticle || !f.firstArticleOnly)
            count += f.count;
    return count;
}

// Each row takes one of three ways, chosen by the first character of its source: none for empty
// fields, "=" for a fixed text, anything else for a lookup. A throw partway leaves the fields
// already appended in `body`, so the caller has to discard it.
void writeSadFields(SadBody& body, const QList<SadFieldSpec>& fields, const SadValues& values,
                    const SadSeparators& separators, bool firstArticle, const SadValues* general)
{
    for (const SadFieldSpec& f : fields) {
        if (f.firstArticleOnly && !firstArticle)
            continue;
        const QLatin1StringView number(f.number);
        const char* source = f.source;
        if (source[0] == '\0') {
            body.emptyFields(f.count);
        } else if (source[0] == '=') {
            // The tables' fixed texts are ASCII, the same bytes in every code page.
            for (int i = 0; i < f.count; ++i)
                body.encodedField(QByteArrayView(source + 1));
        } else {
            const QString& name = sourceName(source);
            // A pointer keeps "no such name" apart from "name present but value invalid": the
            // first throws below, the second is written as an empty field. It stays valid because
            // neither hash is changed here.
            const QVariant* value = nullptr;
            if (const auto own = values.constFind(name); own != values.constEnd())
                value = &*own;
            else if (general)
                if (const auto shared = general->constFind(name); shared != general->constEnd())
                    value = &*shared;
            if (!value)
                throw std::logic_error(std::string("declaration field without a value: ") + source);
            const QString text = textOf(*value, f.notation, separators);
            if (f.wrapped) {
                // The width counts the bytes of the encoded text: one per character.
                const QStringList lines = sadDescriptionLines(QString::fromLatin1(body.encode(number, text)));
                // A short description still fills its run, since value(i) gives an empty string
                // past the last line; lines beyond the run are not written. The text was encoded
                // once before wrapping, and Latin-1 carries each byte there and back unchanged, so
                // encodedField must not encode it again.
                for (int i = 0; i < f.count; ++i)
                    body.encodedField(lines.value(i).toLatin1());
            } else {
                for (int i = 0; i < f.count; ++i)
                    body.field(number, text);
            }
        }
    }
}

// Collects what an article needs under the names used in the tables. `number` counts from 1, and
// number 1 is also what tells sadMarksFields that this is the first article.
SadValues sadArticleValues(const SadArticleGoods& a, int number, SadMarks marks, const QString& packagesTotal,
                           const QString& packagesKind, const SadSeparators& sep)
{
    SadValues v;
    // Made once and used twice, for the marks and at the head of the description, so the two show
    // the same text.
    const QString quantity = quantityWithUnit(a.cantitate, a.UM, sep);
    v[QStringLiteral("articol")] = number;
    setMarks(v, sadMarksFields(marks, a.Colete, quantity, number == 1, packagesTotal, packagesKind));
    v[QStringLiteral("Cod_vamal_8")] = tariffNumber(a.Cod_vamal);
    v[QStringLiteral("Cod_vamal_ext")] = tariffExtension(a.Cod_vamal);
    v[QStringLiteral("descriere")] = quantity + QStringLiteral(" - ") + sadUpper(a.Denumire);
    v[QStringLiteral("Tara_origine")] = sadUpper(a.Tara_origine);
    // The key is set even when the unit calls for no supplementary quantity, with an invalid
    // QVariant. Leaving the key out would make writeSadFields throw at A27.
    v[QStringLiteral("cantitate_supl")] = writesSupplementaryQuantity(a.UM_SUPL) ? a.cantitate.toVariant() : QVariant();
    v[QStringLiteral("Valoare_Lei")] = a.Valoare_Lei.toVariant();
    v[QStringLiteral("Curs_Schimb")] = a.Curs_Schimb.toVariant();
    return v;
}

void setMarks(SadValues& values, const SadMarksFields& marks)
{
    values[QStringLiteral("marci_1")] = marks.marks1;
    values[QStringLiteral("marci_2")] = marks.marks2;
    values[QStringLiteral("colete_1")] = marks.packages1;
    values[QStringLiteral("colete_2")] = marks.packages2;
}

// Fills one hash for either declaration, including names that only one of them uses: the
// Exportator lines serve the import, the Destinatar lines the export. The extra entries do no
// harm, as writeSadFields looks up only what its table names.
SadValues sadHeaderValues(const SadHeader& h)
{
    SadValues v;
    v[QStringLiteral("Cod_declarant")] = h.Cod_declarant;
    v[QStringLiteral("Nr_Referinta")] = h.Nr_Referinta;
    // left() and right() accept a shorter text: an empty code gives two empty fields, and a single
    // character appears in both.
    v[QStringLiteral("Fel_OP_litere")] = h.Fel_OP.left(2);
    v[QStringLiteral("Fel_OP_cifra")] = h.Fel_OP.right(1);
    v[QStringLiteral("CF")] = h.CF;
    v[QStringLiteral("Tara_Tranzactie")] = h.Tara_Tranzactie;
    v[QStringLiteral("Tara_Export")] = h.Tara_Export;
    v[QStringLiteral("Cod_Judet")] = h.Cod_Judet;
    v[QStringLiteral("AUTO0")] = h.AUTO[0];
    v[QStringLiteral("AUTO1")] = secondVehicle(h);
    v[QStringLiteral("Tara_Auto")] = h.Tara_Auto;
    v[QStringLiteral("Cond_Livrare")] = h.Cond_Livrare;
    v[QStringLiteral("Loc_Livrare")] = h.Loc_Livrare;
    v[QStringLiteral("Moneda")] = h.Moneda;
    v[QStringLiteral("Natura_Tranz_1")] = h.Natura_Tranz.left(1);
    v[QStringLiteral("Natura_Tranz_2")] = h.Natura_Tranz.right(1);
    v[QStringLiteral("ModPlata")] = h.ModPlata;
    v[QStringLiteral("Vama_intrare")] = h.Vama_intrare;
    v[QStringLiteral("Regim")] = h.Regim;
    v[QStringLiteral("Doc_Precedent")] = h.Doc_Precedent;
    // A number and not a fixed "=1", so that G70 goes through formatSadNumber with the caller's
    // separators like the other amounts.
    v[QStringLiteral("unu")] = Decimal(1).toVariant();
    // The index becomes part of the key, Exportator0 to Exportator4, and has to match the spelling
    // in the tables; a renamed key shows only when a segment is written and throws.
    for (int i = 0; i < 5; ++i) {
        v[QStringLiteral("Exportator%1").arg(i)] = h.Exportator[size_t(i)];
        v[QStringLiteral("Destinatar%1").arg(i)] = h.Destinatar[size_t(i)];
    }
    for (int i = 0; i < 3; ++i)
        v[QStringLiteral("Financiar%1").arg(i)] = h.Financiar[size_t(i)];
    for (int i = 0; i < 2; ++i)
        v[QStringLiteral("Doc_Anexat%1").arg(i)] = h.Doc_Anexat[size_t(i)];
    return v;
}

} // namespace tarvix::declarations
