-- The guard of an import entry's lines (Magazie_Continut_Validat, as step 0013 left it) asks for
-- the entry of a line once where a change keeps the line in its entry: every consumption row
-- written or removed updates a stock line's remaining quantity, and the guard asked the same
-- entry twice for it (one header lookup and one comparison of the line as text each time). The
-- key columns compare as the header's do (citext), so the entry found under the new key is the
-- one found under the old. The refusals, their texts and their order are those of 0013: a line
-- of a validated entry is not removed; none is added to one; a line of one, or moved into one,
-- changes in its remaining quantity only; that quantity is never missing nor above the line's.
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
