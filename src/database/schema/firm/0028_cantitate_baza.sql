-- An import entry line's base quantity, one term: Cantitate, or Raport times Cantitate_Supl when
-- it has none (a missing Raport counting as 1), to the 6 decimals of the quantity columns. Every
-- view and guard that reads it takes that term; this step holds their definitions of the time.
-- (Step 0029 replaced the term by the stored Cantitate, which every writer now keeps.)

-- The lines from which goods were consumed, with the quantity consumed in the base unit.
DROP VIEW Intrari_Linii_Consumate;
CREATE VIEW Intrari_Linii_Consumate AS
SELECT Document_Numar, Document_Data, Cod_Magazie, Cod_Intrare, Document_Pozitia,
       ROUND(ROUND(COALESCE(Cantitate, COALESCE(Raport, 1) * Cantitate_Supl), 6) - Cantitate_ramasa, 6) AS Cantitate_Consumata
FROM Magazie_Continut
WHERE Cantitate_ramasa < ROUND(COALESCE(Cantitate, COALESCE(Raport, 1) * Cantitate_Supl), 6);

-- DiferenteConsum: one row per import entry line whose base quantity differs, to 6 decimals,
-- from its remaining quantity plus what the consumption rows took from it.
DROP VIEW DiferenteConsum;
CREATE VIEW DiferenteConsum AS
SELECT m.Document_Numar AS Doc_Nr, m.Document_Data AS Doc_Data, m.Document_Pozitia AS Poz_Doc, m.Cod_MA_PF,
       ROUND(COALESCE(m.Cantitate, COALESCE(m.Raport, 1) * m.Cantitate_Supl), 6) AS Cantitate_Initiala,
       m.Cantitate_ramasa AS Cantitate_Ramasa,
       COALESCE(s.Consumat, 0) AS Cantitate_Consumata
FROM Magazie_Continut m
LEFT JOIN Consum_Linii_Intrare s
    ON s.Consum_Document_Numar = m.Document_Numar AND s.Consum_Document_Data = m.Document_Data
   AND s.Consum_Cod_Magazie = m.Cod_Magazie AND s.Consum_Cod_Intrare = m.Cod_Intrare
   AND s.Consum_Document_Pozitia = m.Document_Pozitia
WHERE ROUND(ROUND(COALESCE(m.Cantitate, COALESCE(m.Raport, 1) * m.Cantitate_Supl), 6) - COALESCE(m.Cantitate_ramasa, 0) - COALESCE(s.Consumat, 0), 6) <> 0;

-- A validated line's remaining quantity is never Null and never above its base quantity.
DROP TRIGGER Magazie_Continut_Validat_Ramasa; -- @sqlite
CREATE TRIGGER Magazie_Continut_Validat_Ramasa BEFORE UPDATE OF Cantitate_ramasa ON Magazie_Continut -- @sqlite
WHEN OLD.Cantitate_ramasa IS NOT NEW.Cantitate_ramasa -- @sqlite
 AND (NEW.Cantitate_ramasa IS NULL OR NEW.Cantitate_ramasa > ROUND(COALESCE(NEW.Cantitate, COALESCE(NEW.Raport, 1) * NEW.Cantitate_Supl), 6)) -- @sqlite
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
            OR NEW.Cantitate_ramasa > ROUND(COALESCE(NEW.Cantitate, COALESCE(NEW.Raport, 1) * NEW.Cantitate_Supl), 6)) THEN -- @postgres
        RAISE EXCEPTION 'Documentul este VALIDAT: cantitatea ramasa a unei pozitii nu poate lipsi si nu poate depasi cantitatea pozitiei.' -- @postgres
            USING ERRCODE = '23514'; -- @postgres
    END IF; -- @postgres
    IF TG_OP = 'DELETE' THEN -- @postgres
        RETURN OLD; -- @postgres
    END IF; -- @postgres
    RETURN NEW; -- @postgres
END $$ LANGUAGE plpgsql; -- @postgres
