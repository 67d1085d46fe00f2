-- A validated import entry stays as it was validated whoever writes to the database, not only
-- through the program: the guards of 0006_taxare.sql (header, lines, tax rows) are completed
-- where a writer could still go round them.

-- SQLite: INSERT OR REPLACE (REPLACE INTO, UPDATE OR REPLACE) deletes the row in its way without
-- firing its delete triggers unless the connection has switched recursive_triggers on, and the
-- lines and tax rows then go with it by their foreign keys (their own guards no longer find a
-- validated header). recursive_triggers is a setting of each connection that no schema can
-- impose on another writer (a database browser, the sqlite3 shell), so the refusal lives here:
-- a header written under the key of a validated entry, by an insert or by re-keying another
-- header, is refused before any row is replaced. The lines and tax rows need nothing more: an
-- insert or a re-keying into a validated entry is refused by their guards already.
CREATE TRIGGER Magazie_Antet_Validat_Inlocuieste BEFORE INSERT ON Magazie_Antet -- @sqlite
WHEN EXISTS (SELECT 1 FROM Magazie_Antet a WHERE a.Document_Numar = NEW.Document_Numar AND a.Document_Data = NEW.Document_Data AND a.Cod_Magazie = NEW.Cod_Magazie AND a.Cod_Intrare = NEW.Cod_Intrare AND a.Validat <> 0) -- @sqlite
BEGIN -- @sqlite
    SELECT RAISE(ABORT, 'Documentul este VALIDAT: nu poate fi inlocuit.'); -- @sqlite
END; -- @sqlite
CREATE TRIGGER Magazie_Antet_Validat_Inlocuieste_Cheie -- @sqlite
BEFORE UPDATE OF Document_Numar, Document_Data, Cod_Magazie, Cod_Intrare ON Magazie_Antet -- @sqlite
WHEN EXISTS (SELECT 1 FROM Magazie_Antet a WHERE a.Document_Numar = NEW.Document_Numar AND a.Document_Data = NEW.Document_Data AND a.Cod_Magazie = NEW.Cod_Magazie AND a.Cod_Intrare = NEW.Cod_Intrare AND a.Validat <> 0) -- @sqlite
BEGIN -- @sqlite
    SELECT RAISE(ABORT, 'Documentul este VALIDAT: nu poate fi inlocuit.'); -- @sqlite
END; -- @sqlite

-- A validated line is compared exactly: the texts are case-insensitive columns (TEXT COLLATE
-- NOCASE, citext), whose own comparison would let "Otel" become "OTEL". On SQLite each column is
-- compared under the BINARY collation (an explicit collation on the left operand wins over the
-- column's); on PostgreSQL the rows are compared as their text, in which a citext keeps its case
-- and a number its column's scale.
DROP TRIGGER Magazie_Continut_Validat_Modifica; -- @sqlite
-- Every column but Cantitate_ramasa; a column added to the lines joins this list. -- @sqlite
CREATE TRIGGER Magazie_Continut_Validat_Modifica BEFORE UPDATE ON Magazie_Continut -- @sqlite
WHEN (EXISTS (SELECT 1 FROM Magazie_Antet a WHERE a.Document_Numar = OLD.Document_Numar AND a.Document_Data = OLD.Document_Data AND a.Cod_Magazie = OLD.Cod_Magazie AND a.Cod_Intrare = OLD.Cod_Intrare AND a.Validat <> 0) OR EXISTS (SELECT 1 FROM Magazie_Antet a WHERE a.Document_Numar = NEW.Document_Numar AND a.Document_Data = NEW.Document_Data AND a.Cod_Magazie = NEW.Cod_Magazie AND a.Cod_Intrare = NEW.Cod_Intrare AND a.Validat <> 0)) -- @sqlite
 AND (OLD.Document_Numar COLLATE BINARY IS NOT NEW.Document_Numar OR OLD.Document_Data COLLATE BINARY IS NOT NEW.Document_Data -- @sqlite
   OR OLD.Cod_Magazie COLLATE BINARY IS NOT NEW.Cod_Magazie OR OLD.Cod_Intrare COLLATE BINARY IS NOT NEW.Cod_Intrare -- @sqlite
   OR OLD.Document_Pozitia COLLATE BINARY IS NOT NEW.Document_Pozitia OR OLD.Art_DV COLLATE BINARY IS NOT NEW.Art_DV -- @sqlite
   OR OLD.Preferinte COLLATE BINARY IS NOT NEW.Preferinte OR OLD.Tara_Origine COLLATE BINARY IS NOT NEW.Tara_Origine -- @sqlite
   OR OLD.Cod_MA_PF COLLATE BINARY IS NOT NEW.Cod_MA_PF OR OLD.Cod_Vamal COLLATE BINARY IS NOT NEW.Cod_Vamal -- @sqlite
   OR OLD.Denumire COLLATE BINARY IS NOT NEW.Denumire OR OLD.UM_Supl COLLATE BINARY IS NOT NEW.UM_Supl -- @sqlite
   OR OLD.Cantitate_Supl COLLATE BINARY IS NOT NEW.Cantitate_Supl OR OLD.Valoare_Valuta COLLATE BINARY IS NOT NEW.Valoare_Valuta -- @sqlite
   OR OLD.Colete COLLATE BINARY IS NOT NEW.Colete OR OLD.Brut COLLATE BINARY IS NOT NEW.Brut -- @sqlite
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

-- The one change a validated line takes, its remaining quantity (consumption and what a closing
-- gives back), keeps it a quantity of the line: never Null, and not above the line's base
-- quantity (Cantitate, or Raport times Cantitate_Supl when it has none, a missing Raport counting
-- as 1; to the column's 6 decimals). Below 0 is refused for every line by the table's CHECK. A
-- line without any quantity has no upper bound to keep. A statement that leaves the remaining
-- quantity as it was is not refused here.
CREATE TRIGGER Magazie_Continut_Validat_Ramasa BEFORE UPDATE OF Cantitate_ramasa ON Magazie_Continut -- @sqlite
WHEN OLD.Cantitate_ramasa IS NOT NEW.Cantitate_ramasa -- @sqlite
 AND (NEW.Cantitate_ramasa IS NULL -- @sqlite
      OR NEW.Cantitate_ramasa > ROUND(COALESCE(NEW.Cantitate, COALESCE(NEW.Raport, 1) * NEW.Cantitate_Supl), 6)) -- @sqlite
 AND EXISTS (SELECT 1 FROM Magazie_Antet a WHERE a.Document_Numar = OLD.Document_Numar AND a.Document_Data = OLD.Document_Data AND a.Cod_Magazie = OLD.Cod_Magazie AND a.Cod_Intrare = OLD.Cod_Intrare AND a.Validat <> 0) -- @sqlite
BEGIN -- @sqlite
    SELECT RAISE(ABORT, 'Documentul este VALIDAT: cantitatea ramasa a unei pozitii nu poate lipsi si nu poate depasi cantitatea pozitiei.'); -- @sqlite
END; -- @sqlite

CREATE OR REPLACE FUNCTION Magazie_Continut_Validat() RETURNS trigger AS $$ -- @postgres
DECLARE -- @postgres
    kept Magazie_Continut; -- @postgres
BEGIN -- @postgres
    IF TG_OP <> 'INSERT' AND EXISTS (SELECT 1 FROM Magazie_Antet a WHERE a.Document_Numar = OLD.Document_Numar AND a.Document_Data = OLD.Document_Data AND a.Cod_Magazie = OLD.Cod_Magazie AND a.Cod_Intrare = OLD.Cod_Intrare AND a.Validat <> 0) THEN -- @postgres
        IF TG_OP = 'DELETE' THEN -- @postgres
            RAISE EXCEPTION 'Documentul este VALIDAT: pozitiile lui nu se pot sterge.' USING ERRCODE = '23514'; -- @postgres
        END IF; -- @postgres
        kept := NEW; -- @postgres
        kept.Cantitate_ramasa := OLD.Cantitate_ramasa; -- @postgres
        IF kept::text IS DISTINCT FROM OLD::text THEN -- @postgres
            RAISE EXCEPTION 'Documentul este VALIDAT: pozitiile lui nu se pot modifica.' USING ERRCODE = '23514'; -- @postgres
        END IF; -- @postgres
        IF NEW.Cantitate_ramasa IS DISTINCT FROM OLD.Cantitate_ramasa -- @postgres
           AND (NEW.Cantitate_ramasa IS NULL -- @postgres
                OR NEW.Cantitate_ramasa > ROUND(COALESCE(NEW.Cantitate, COALESCE(NEW.Raport, 1) * NEW.Cantitate_Supl), 6)) THEN -- @postgres
            RAISE EXCEPTION 'Documentul este VALIDAT: cantitatea ramasa a unei pozitii nu poate lipsi si nu poate depasi cantitatea pozitiei.' -- @postgres
                USING ERRCODE = '23514'; -- @postgres
        END IF; -- @postgres
    END IF; -- @postgres
    IF TG_OP <> 'DELETE' AND EXISTS (SELECT 1 FROM Magazie_Antet a WHERE a.Document_Numar = NEW.Document_Numar AND a.Document_Data = NEW.Document_Data AND a.Cod_Magazie = NEW.Cod_Magazie AND a.Cod_Intrare = NEW.Cod_Intrare AND a.Validat <> 0) THEN -- @postgres
        IF TG_OP = 'INSERT' THEN -- @postgres
            RAISE EXCEPTION 'Documentul este VALIDAT: nu i se pot adauga pozitii.' USING ERRCODE = '23514'; -- @postgres
        END IF; -- @postgres
        kept := NEW; -- @postgres
        kept.Cantitate_ramasa := OLD.Cantitate_ramasa; -- @postgres
        IF kept::text IS DISTINCT FROM OLD::text THEN -- @postgres
            RAISE EXCEPTION 'Documentul este VALIDAT: pozitiile lui nu se pot modifica.' USING ERRCODE = '23514'; -- @postgres
        END IF; -- @postgres
    END IF; -- @postgres
    IF TG_OP = 'DELETE' THEN -- @postgres
        RETURN OLD; -- @postgres
    END IF; -- @postgres
    RETURN NEW; -- @postgres
END $$ LANGUAGE plpgsql; -- @postgres

-- PostgreSQL: TRUNCATE empties a table without its row triggers. The logins are not granted it;
-- the schema's owner and a superuser are, and they too are refused while an entry is validated:
-- neither its headers, lines nor tax rows are emptied, alone or by a TRUNCATE ... CASCADE (the
-- triggers of every table a truncation reaches fire before any of them is emptied).
CREATE FUNCTION Magazie_Antet_Validat_Golire() RETURNS trigger AS $$ -- @postgres
BEGIN -- @postgres
    IF EXISTS (SELECT 1 FROM Magazie_Antet a WHERE a.Validat <> 0) THEN -- @postgres
        RAISE EXCEPTION 'Exista documente de intrare VALIDATE: tabelul % nu se poate goli.', TG_TABLE_NAME -- @postgres
            USING ERRCODE = '23514'; -- @postgres
    END IF; -- @postgres
    RETURN NULL; -- @postgres
END $$ LANGUAGE plpgsql; -- @postgres
CREATE TRIGGER Magazie_Antet_Validat_Golire BEFORE TRUNCATE ON Magazie_Antet -- @postgres
    FOR EACH STATEMENT EXECUTE FUNCTION Magazie_Antet_Validat_Golire(); -- @postgres
CREATE TRIGGER Magazie_Continut_Validat_Golire BEFORE TRUNCATE ON Magazie_Continut -- @postgres
    FOR EACH STATEMENT EXECUTE FUNCTION Magazie_Antet_Validat_Golire(); -- @postgres
CREATE TRIGGER Magazie_Taxare_Validat_Golire BEFORE TRUNCATE ON Magazie_Taxare -- @postgres
    FOR EACH STATEMENT EXECUTE FUNCTION Magazie_Antet_Validat_Golire(); -- @postgres

-- The consumption rows give their quantity back to the entry lines through their row trigger,
-- which a TRUNCATE skips: emptied that way, the stock would stay taken by rows that no longer
-- exist. Refused while there are rows; deleting them gives the stock back.
CREATE FUNCTION Iesiri_Consum_Golire() RETURNS trigger AS $$ -- @postgres
BEGIN -- @postgres
    IF EXISTS (SELECT 1 FROM Iesiri_Consum) THEN -- @postgres
        RAISE EXCEPTION 'Exista consumuri inregistrate: tabelul % nu se poate goli (stergeti randurile, ca stocul sa revina).', TG_TABLE_NAME -- @postgres
            USING ERRCODE = '23514'; -- @postgres
    END IF; -- @postgres
    RETURN NULL; -- @postgres
END $$ LANGUAGE plpgsql; -- @postgres
CREATE TRIGGER Iesiri_Consum_Golire BEFORE TRUNCATE ON Iesiri_Consum -- @postgres
    FOR EACH STATEMENT EXECUTE FUNCTION Iesiri_Consum_Golire(); -- @postgres
