-- The gross mass of an import entry's line (Brut) is the one column besides the remaining
-- quantity that a validated entry still takes: it enters no value, duty, weight share or stock,
-- only the declaration file (A16) and the footers' totals, and the clerk often learns it after
-- the entry was validated. Every other column of a validated line stays as the guard of 0013 and
-- 0025 keeps it, with the same refusals in the same order; a statement that changes the gross
-- mass together with another column is refused as before.
DROP TRIGGER Magazie_Continut_Validat_Modifica; -- @sqlite
-- Every column but Cantitate_ramasa and Brut; a column added to the lines joins this list. -- @sqlite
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
