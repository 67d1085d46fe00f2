-- The flat views of the entry and delivery searches ("Cautare Intrari", "Cautare Iesiri"), which
-- the query builder lists and queries: one row per line with its document's header beside it,
-- and one row for a document that has no lines yet (its line columns Null). The columns are
-- named as in the tables; a line column whose name the header also has takes the suffix
-- _Pozitie. A column added to these tables later joins its view by a step that replaces the
-- view (DROP VIEW, CREATE VIEW).

CREATE VIEW Intrari_Toate AS
SELECT a.Document_Numar, a.Document_Data, a.Cod_Magazie, a.Cod_Intrare, a.Provenienta, a.Cod_Vama,
       a.Cod_Furnizor, a.Proprietate, a.Fel_Import, a.DV_Numar, a.DV_Data, a.Fel_Op, a.Regim, a.Termen,
       a.Autorizatie_Nr, a.Autorizatie_Data, a.SG_Numar, a.SG_Data, a.Moneda, a.Curs_Schimb, a.EUR1_Nr,
       a.Doc_Transport, a.Auto_Nr, a.Observatii, a.Validat, a.Livrare_Gratuita, a.CostSuplimentar,
       a.OP_SUSPENSIVA, a.Incoterms_COD, a.Incoterms_Loc, a.CF_Garant, a.RESTITUIRE_TOTALA, a.CumulPeDoc,
       c.Document_Pozitia, c.Art_DV, c.Preferinte, c.Tara_Origine, c.Cod_MA_PF, c.Cod_Vamal, c.Denumire,
       c.Denumire_EN, c.UM_Supl, c.Cantitate_Supl, c.Raport, c.Cantitate, c.UM, c.Cantitate_ramasa,
       c.Valoare_Valuta, c.PretUnitar_Valuta, c.Valoare_Lei, c.Colete, c.Brut, c.Net, c.Net_Unitar,
       c.Scutire, c.Scutire_Numar, c.Scutire_Data, c.Proc_Taxe, c.Proc_Comision, c.Proc_TVA,
       c.Proc_Altele, c.Valoare_Accize, c.ASY_Aditional, c.Nr_LUGO
FROM Magazie_Antet a
LEFT JOIN Magazie_Continut c ON c.Document_Numar = a.Document_Numar AND c.Document_Data = a.Document_Data
    AND c.Cod_Magazie = a.Cod_Magazie AND c.Cod_Intrare = a.Cod_Intrare;

CREATE VIEW Iesiri_Toate AS
SELECT a.Document_Numar, a.Document_Data, a.Cod_Magazie_Sursa, a.Cod_Intrare_Sursa, a.Op_Vamala,
       a.Obtinere_PF, a.Transf_Alt_Regim, a.Obtinere_Deseuri, a.Operatiune_cu_Incasare,
       a.Consum_Marfuri_Interne, a.Consuma_Op_Suspensiva, a.Cod_Magazie_destinatie, a.Cod_Intrare_Destinatie,
       a.Cod_Destinatar, a.Moneda, a.Curs_Schimb, a.DV_Numar, a.DV_Data, a.Cod_vama, a.Fel_Import, a.Fel_Op,
       a.Regim, a.Autorizatie_Nr, a.Autorizatie_Data, a.SG_Numar, a.SG_Data, a.Termen, a.CF_Garant,
       a.Numar_Doc_Transport, a.AutoNumar, a.Nume_Delegat, a.Document_Delegat, a.Alte_Comentarii,
       a.Filtru_Consum, a.Deseuri_Din_Numar, a.Deseuri_Din_Data, a.Validat,
       c.Pozitia, c.Comanda, c.Cod_MA_PF, c.Denumire, c.Denumire_1, c.Tara_Origine, c.Preferinte,
       c.Cod_Vamal, c.UM_Supl, c.Cantitate_Supl, c.Raport, c.Cantitate, c.UM, c.Pret_unitar,
       c.Valoare_Valuta, c.Filtru_Consum AS Filtru_Consum_Pozitie
FROM Iesiri_Antet a
LEFT JOIN Iesiri_Continut c ON c.Document_Numar = a.Document_Numar AND c.Document_Data = a.Document_Data
    AND c.Cod_Magazie_Sursa = a.Cod_Magazie_Sursa AND c.Cod_Intrare_Sursa = a.Cod_Intrare_Sursa;
