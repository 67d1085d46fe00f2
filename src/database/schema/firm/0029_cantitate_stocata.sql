-- An import entry line's base quantity is its stored Cantitate: every writer keeps it by the one
-- rule (Raport x Cantitate_Supl to 6 decimals, the program's baseQuantity), and the views and
-- guards below read it as it stands, with no arithmetic. Lines stored before the take-overs kept
-- it get it from the program (SQLite would multiply reals), with the guard of validated lines
-- held back meanwhile: only Cantitate changes, and only where it was missing.
-- Differences and sums of quantities are worked out in EXACT_QUANTITY units (whole millionths on
-- SQLite, the NUMERIC itself on PostgreSQL) and shown back as quantities by QUANTITY_FIGURE, so
-- that both engines give the same figures and the same rows.
DROP TRIGGER Magazie_Continut_Validat_Modifica; -- @sqlite
ALTER TABLE Magazie_Continut DISABLE TRIGGER Magazie_Continut_Validat; -- @postgres
-- @program Cantitate_Baza_Linii
CREATE TRIGGER Magazie_Continut_Validat_Modifica BEFORE UPDATE ON Magazie_Continut -- @sqlite
WHEN (EXISTS (SELECT 1 FROM Magazie_Antet a WHERE a.Document_Numar = OLD.Document_Numar AND a.Document_Data = OLD.Document_Data AND a.Cod_Magazie = OLD.Cod_Magazie AND a.Cod_Intrare = OLD.Cod_Intrare AND a.Validat <> 0) OR EXISTS (SELECT 1 FROM Magazie_Antet a WHERE a.Document_Numar = NEW.Document_Numar AND a.Document_Data = NEW.Document_Data AND a.Cod_Magazie = NEW.Cod_Magazie AND a.Cod_Intrare = NEW.Cod_Intrare AND a.Validat <> 0)) -- @sqlite
 AND (OLD.Document_Numar COLLATE BINARY IS NOT NEW.Document_Numar OR OLD.Document_Data COLLATE BINARY IS NOT NEW.Document_Data -- @sqlite
   OR OLD.Cod_Magazie COLLATE BINARY IS NOT NEW.Cod_Magazie OR OLD.Cod_Intrare COLLATE BINARY IS NOT NEW.Cod_Intrare -- @sqlite
   OR OLD.Document_Pozitia COLLATE BINARY IS NOT NEW.Document_Pozitia OR OLD.Art_DV COLLATE BINARY IS NOT NEW.Art_DV -- @sqlite
   OR OLD.Preferinte COLLATE BINARY IS NOT NEW.Preferinte OR OLD.Tara_Origine COLLATE BINARY IS NOT NEW.Tara_Origine -- @sqlite
   OR OLD.Cod_MA_PF COLLATE BINARY IS NOT NEW.Cod_MA_PF OR OLD.Cod_Vamal COLLATE BINARY IS NOT NEW.Cod_Vamal -- @sqlite
   OR OLD.Denumire COLLATE BINARY IS NOT NEW.Denumire OR OLD.UM_Supl COLLATE BINARY IS NOT NEW.UM_Supl -- @sqlite
   OR OLD.Cantitate_Supl COLLATE BINARY IS NOT NEW.Cantitate_Supl OR OLD.Valoare_Valuta COLLATE BINARY IS NOT NEW.Valoare_Valuta -- @sqlite
   OR OLD.Colete COLLATE BINARY IS NOT NEW.Colete -- @sqlite
   OR OLD.Net COLLATE BINARY IS NOT NEW.Net OR OLD.Scutire COLLATE BINARY IS NOT NEW.Scutire -- @sqlite
   OR OLD.Scutire_Numar COLLATE BINARY IS NOT NEW.Scutire_Numar OR OLD.Scutire_Data COLLATE BINARY IS NOT NEW.Scutire_Data -- @sqlite
   OR OLD.Proc_Taxe COLLATE BINARY IS NOT NEW.Proc_Taxe OR OLD.Proc_Comision COLLATE BINARY IS NOT NEW.Proc_Comision -- @sqlite
   OR OLD.Proc_TVA COLLATE BINARY IS NOT NEW.Proc_TVA OR OLD.Proc_Altele COLLATE BINARY IS NOT NEW.Proc_Altele -- @sqlite
   OR OLD.Valoare_Accize COLLATE BINARY IS NOT NEW.Valoare_Accize OR OLD.Raport COLLATE BINARY IS NOT NEW.Raport -- @sqlite
   OR OLD.Cantitate COLLATE BINARY IS NOT NEW.Cantitate OR OLD.UM COLLATE BINARY IS NOT NEW.UM -- @sqlite
   OR OLD.ASY_Aditional COLLATE BINARY IS NOT NEW.ASY_Aditional OR OLD.Net_Unitar COLLATE BINARY IS NOT NEW.Net_Unitar -- @sqlite
   OR OLD.PretUnitar_Valuta COLLATE BINARY IS NOT NEW.PretUnitar_Valuta OR OLD.Denumire_EN COLLATE BINARY IS NOT NEW.Denumire_EN -- @sqlite
   OR OLD.Valoare_Lei COLLATE BINARY IS NOT NEW.Valoare_Lei OR OLD.Nr_LUGO COLLATE BINARY IS NOT NEW.Nr_LUGO) -- @sqlite
BEGIN -- @sqlite
    SELECT RAISE(ABORT, 'Documentul este VALIDAT: pozitiile lui nu se pot modifica.'); -- @sqlite
END; -- @sqlite
ALTER TABLE Magazie_Continut ENABLE TRIGGER Magazie_Continut_Validat; -- @postgres

-- The views that sum or subtract quantities, in the order they depend on each other.
DROP VIEW DiferenteConsum;
DROP VIEW DiferenteUMSupl;
DROP VIEW Consum_Linii_Intrare;
DROP VIEW Intrari_Linii_Consumate;

-- The lines from which goods were consumed, with the quantity consumed in the base unit.
CREATE VIEW Intrari_Linii_Consumate AS
SELECT Document_Numar, Document_Data, Cod_Magazie, Cod_Intrare, Document_Pozitia,
       QUANTITY_FIGURE(EXACT_QUANTITY(Cantitate) - EXACT_QUANTITY(Cantitate_ramasa)) AS Cantitate_Consumata
FROM Magazie_Continut
WHERE Cantitate_ramasa < Cantitate;

-- What the consumption rows took from each import entry line (net and waste together), by the
-- line's whole key.
CREATE VIEW Consum_Linii_Intrare AS
SELECT Consum_Document_Numar, Consum_Document_Data, Consum_Cod_Magazie, Consum_Cod_Intrare,
       Consum_Document_Pozitia,
       QUANTITY_FIGURE(SUM(COALESCE(EXACT_QUANTITY(Consum_Cantitate), 0)
                           + COALESCE(EXACT_QUANTITY(Consum_Cantitate_Rebuturi), 0))) AS Consumat
FROM Iesiri_Consum
GROUP BY Consum_Document_Numar, Consum_Document_Data, Consum_Cod_Magazie, Consum_Cod_Intrare,
         Consum_Document_Pozitia;

-- DiferenteConsum: one row per import entry line whose base quantity differs from its remaining
-- quantity plus what the consumption rows took from it.
CREATE VIEW DiferenteConsum AS
SELECT m.Document_Numar AS Doc_Nr, m.Document_Data AS Doc_Data, m.Document_Pozitia AS Poz_Doc, m.Cod_MA_PF,
       m.Cantitate AS Cantitate_Initiala,
       m.Cantitate_ramasa AS Cantitate_Ramasa,
       COALESCE(s.Consumat, 0) AS Cantitate_Consumata
FROM Magazie_Continut m
LEFT JOIN Consum_Linii_Intrare s
    ON s.Consum_Document_Numar = m.Document_Numar AND s.Consum_Document_Data = m.Document_Data
   AND s.Consum_Cod_Magazie = m.Cod_Magazie AND s.Consum_Cod_Intrare = m.Cod_Intrare
   AND s.Consum_Document_Pozitia = m.Document_Pozitia
WHERE EXACT_QUANTITY(m.Cantitate) - COALESCE(EXACT_QUANTITY(m.Cantitate_ramasa), 0)
      - COALESCE(EXACT_QUANTITY(s.Consumat), 0) <> 0;

-- DiferenteUMSupl: one row per import entry line kept in a supplementary unit (Cantitate_Supl
-- given) whose base quantity by the rule, Raport x Cantitate_Supl to 6 decimals half away from
-- zero (a missing Raport counting as 1), differs from its remaining quantity plus what the
-- consumption rows took from it. The remaining and consumed quantities are shown in the
-- supplementary unit too, divided by Raport to 6 decimals half away from zero (Null for a Raport
-- of 0). On SQLite both are worked in whole millionths without a real (r, q, tr and tc: the
-- millionths of Raport, Cantitate_Supl, the remaining and the consumed quantity), split so that
-- no partial product leaves 64 bits for quantities of up to 15 digits: r x q has 12 decimals,
-- (r / 10^6) x q + (r % 10^6) x (q / 10^6) + ((r % 10^6) x (q % 10^6)) / 10^6 millionths plus
-- 1 when the last remainder is half a millionth or more; t / r is (t / r) x 10^6 +
-- ((t % r) x 10^6) / r millionths plus 1 when twice the remainder reaches r.
CREATE VIEW DiferenteUMSupl AS
SELECT Doc_Nr, Doc_Data, Poz_Doc, Cod_MA_PF, UM_Supl, Raport, UM_Supl_Initiala,
       QUANTITY_FIGURE((tr / r) * 1000000 + ((tr % r) * 1000000) / r -- @sqlite
                       + CASE WHEN 2 * (((tr % r) * 1000000) % r) >= r THEN 1 ELSE 0 END) AS UM_Supl_Ramasa, -- @sqlite
       QUANTITY_FIGURE((tc / r) * 1000000 + ((tc % r) * 1000000) / r -- @sqlite
                       + CASE WHEN 2 * (((tc % r) * 1000000) % r) >= r THEN 1 ELSE 0 END) AS UM_Supl_Consumata -- @sqlite
       ROUND(tr / NULLIF(r, 0), 6) AS UM_Supl_Ramasa, -- @postgres
       ROUND(tc / NULLIF(r, 0), 6) AS UM_Supl_Consumata -- @postgres
FROM (SELECT m.Document_Numar AS Doc_Nr, m.Document_Data AS Doc_Data, m.Document_Pozitia AS Poz_Doc, m.Cod_MA_PF,
             m.UM_Supl, COALESCE(m.Raport, 1) AS Raport,
             m.Cantitate_Supl AS UM_Supl_Initiala,
             EXACT_QUANTITY(COALESCE(m.Raport, 1)) AS r, EXACT_QUANTITY(m.Cantitate_Supl) AS q,
             COALESCE(EXACT_QUANTITY(m.Cantitate_ramasa), 0) AS tr, COALESCE(EXACT_QUANTITY(s.Consumat), 0) AS tc
      FROM Magazie_Continut m
      LEFT JOIN Consum_Linii_Intrare s
          ON s.Consum_Document_Numar = m.Document_Numar AND s.Consum_Document_Data = m.Document_Data
         AND s.Consum_Cod_Magazie = m.Cod_Magazie AND s.Consum_Cod_Intrare = m.Cod_Intrare
         AND s.Consum_Document_Pozitia = m.Document_Pozitia
      WHERE m.Cantitate_Supl IS NOT NULL) d
WHERE tr + tc <> (r / 1000000) * q + (r % 1000000) * (q / 1000000) + ((r % 1000000) * (q % 1000000)) / 1000000 -- @sqlite
                 + CASE WHEN ((r % 1000000) * (q % 1000000)) % 1000000 >= 500000 THEN 1 ELSE 0 END; -- @sqlite
WHERE tr + tc <> ROUND(r * q, 6); -- @postgres

-- The stock that deliveries can consume, per article and customs regime, and a numbered import
-- declaration's value in lei: the same views, summed exactly.
DROP VIEW MA_PF_Stoc;
CREATE VIEW MA_PF_Stoc AS
SELECT m.Cod_MA_PF, m.Denumire_RO, m.UM, m.Cod_Vamal, m.Denumire_EN,
       QUANTITY_FIGURE(SUM(EXACT_QUANTITY(c.Cantitate_ramasa))) AS Stoc_Disponibil, a.Regim
FROM Magazie_Continut c
JOIN Magazie_Antet a ON a.Document_Numar = c.Document_Numar AND a.Document_Data = c.Document_Data
    AND a.Cod_Magazie = c.Cod_Magazie AND a.Cod_Intrare = c.Cod_Intrare
JOIN MA_PF m ON m.Cod_MA_PF = c.Cod_MA_PF
WHERE c.Cantitate_ramasa > 0
GROUP BY m.Cod_MA_PF, m.Denumire_RO, m.UM, m.Cod_Vamal, m.Denumire_EN, a.Regim;

DROP VIEW Intrari_Suma_Lei;
CREATE VIEW Intrari_Suma_Lei AS
SELECT a.DV_Numar, a.DV_Data, a.Cod_Vama, QUANTITY_FIGURE(SUM(EXACT_QUANTITY(c.Valoare_Lei))) AS Total_LEI,
       MAX(a.Autorizatie_Nr) AS Aut_PAS
FROM Magazie_Antet a
JOIN Magazie_Continut c
    ON c.Document_Numar = a.Document_Numar AND c.Document_Data = a.Document_Data
   AND c.Cod_Magazie = a.Cod_Magazie AND c.Cod_Intrare = a.Cod_Intrare
WHERE a.DV_Numar IS NOT NULL
GROUP BY a.DV_Numar, a.DV_Data, a.Cod_Vama;

-- The guards of validated lines compare the remaining quantity with Cantitate itself.
DROP TRIGGER Magazie_Continut_Validat_Ramasa; -- @sqlite
CREATE TRIGGER Magazie_Continut_Validat_Ramasa BEFORE UPDATE OF Cantitate_ramasa ON Magazie_Continut -- @sqlite
WHEN OLD.Cantitate_ramasa IS NOT NEW.Cantitate_ramasa -- @sqlite
 AND (NEW.Cantitate_ramasa IS NULL OR NEW.Cantitate_ramasa > NEW.Cantitate) -- @sqlite
 AND EXISTS (SELECT 1 FROM Magazie_Antet a WHERE a.Document_Numar = OLD.Document_Numar AND a.Document_Data = OLD.Document_Data AND a.Cod_Magazie = OLD.Cod_Magazie AND a.Cod_Intrare = OLD.Cod_Intrare AND a.Validat <> 0) -- @sqlite
BEGIN -- @sqlite
    SELECT RAISE(ABORT, 'Documentul este VALIDAT: cantitatea ramasa a unei pozitii nu poate lipsi si nu poate depasi cantitatea pozitiei.'); -- @sqlite
END; -- @sqlite

CREATE OR REPLACE FUNCTION Magazie_Continut_Validat() RETURNS trigger AS $$ -- @postgres
DECLARE -- @postgres
    kept Magazie_Continut; -- @postgres
    old_validated BOOLEAN := false; -- @postgres
    new_validated BOOLEAN := false; -- @postgres
BEGIN -- @postgres
    IF TG_OP <> 'INSERT' THEN -- @postgres
        old_validated := EXISTS (SELECT 1 FROM Magazie_Antet a WHERE a.Document_Numar = OLD.Document_Numar AND a.Document_Data = OLD.Document_Data AND a.Cod_Magazie = OLD.Cod_Magazie AND a.Cod_Intrare = OLD.Cod_Intrare AND a.Validat <> 0); -- @postgres
        IF old_validated AND TG_OP = 'DELETE' THEN -- @postgres
            RAISE EXCEPTION 'Documentul este VALIDAT: pozitiile lui nu se pot sterge.' USING ERRCODE = '23514'; -- @postgres
        END IF; -- @postgres
    END IF; -- @postgres
    IF TG_OP = 'UPDATE' AND NEW.Document_Numar IS NOT DISTINCT FROM OLD.Document_Numar -- @postgres
       AND NEW.Document_Data IS NOT DISTINCT FROM OLD.Document_Data -- @postgres
       AND NEW.Cod_Magazie IS NOT DISTINCT FROM OLD.Cod_Magazie -- @postgres
       AND NEW.Cod_Intrare IS NOT DISTINCT FROM OLD.Cod_Intrare THEN -- @postgres
        new_validated := old_validated; -- @postgres
    ELSIF TG_OP <> 'DELETE' THEN -- @postgres
        new_validated := EXISTS (SELECT 1 FROM Magazie_Antet a WHERE a.Document_Numar = NEW.Document_Numar AND a.Document_Data = NEW.Document_Data AND a.Cod_Magazie = NEW.Cod_Magazie AND a.Cod_Intrare = NEW.Cod_Intrare AND a.Validat <> 0); -- @postgres
        IF new_validated AND TG_OP = 'INSERT' THEN -- @postgres
            RAISE EXCEPTION 'Documentul este VALIDAT: nu i se pot adauga pozitii.' USING ERRCODE = '23514'; -- @postgres
        END IF; -- @postgres
    END IF; -- @postgres
    IF old_validated OR new_validated THEN -- @postgres
        kept := NEW; -- @postgres
        kept.Cantitate_ramasa := OLD.Cantitate_ramasa; -- @postgres
        kept.Brut := OLD.Brut; -- @postgres
        IF kept::text IS DISTINCT FROM OLD::text THEN -- @postgres
            RAISE EXCEPTION 'Documentul este VALIDAT: pozitiile lui nu se pot modifica.' USING ERRCODE = '23514'; -- @postgres
        END IF; -- @postgres
    END IF; -- @postgres
    IF old_validated AND NEW.Cantitate_ramasa IS DISTINCT FROM OLD.Cantitate_ramasa -- @postgres
       AND (NEW.Cantitate_ramasa IS NULL -- @postgres
            OR NEW.Cantitate_ramasa > NEW.Cantitate) THEN -- @postgres
        RAISE EXCEPTION 'Documentul este VALIDAT: cantitatea ramasa a unei pozitii nu poate lipsi si nu poate depasi cantitatea pozitiei.' -- @postgres
            USING ERRCODE = '23514'; -- @postgres
    END IF; -- @postgres
    IF TG_OP = 'DELETE' THEN -- @postgres
        RETURN OLD; -- @postgres
    END IF; -- @postgres
    RETURN NEW; -- @postgres
END $$ LANGUAGE plpgsql; -- @postgres
