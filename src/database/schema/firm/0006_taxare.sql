-- The tax rows of the import entry lines: one row per line and tax kind (Cod_Taxa, a Taxe_Cod of
-- the common database: "01" duty, "09" customs commission, "03" VAT, "04" other taxes). The duty
-- procedures delete and write them; the tax lines window corrects payment modes and amounts and
-- deletes single rows. Cod_MA_PF repeats the line's article ('' for a line without one), so that
-- a row written for another article than the line holds now is told apart. The rows go with
-- their line: deleted with it, re-keyed with it.
CREATE TABLE Magazie_Taxare (
    Document_Numar     CI_TEXT NOT NULL,
    Document_Data      DATE NOT NULL,
    Cod_Magazie        CI_TEXT NOT NULL,
    Cod_Intrare        CI_TEXT NOT NULL,
    Document_Pozitia   INTEGER NOT NULL,
    Cod_MA_PF          CI_TEXT NOT NULL DEFAULT '',
    Cod_Taxa           CI_TEXT NOT NULL,
    Baza_Impozitare    NUMERIC(19,6),
    Procent_Taxa       NUMERIC(19,6),
    Valoare_Taxa       NUMERIC(19,6),
    Modalitate_Plata   CI_TEXT,
    PRIMARY KEY (Document_Numar, Document_Data, Cod_Magazie, Cod_Intrare, Document_Pozitia, Cod_MA_PF, Cod_Taxa),
    FOREIGN KEY (Document_Numar, Document_Data, Cod_Magazie, Cod_Intrare, Document_Pozitia)
        REFERENCES Magazie_Continut (Document_Numar, Document_Data, Cod_Magazie, Cod_Intrare, Document_Pozitia)
        ON UPDATE CASCADE ON DELETE CASCADE
);

-- The entries of one declaration group, as every reader of a group selects them
-- (DvGroupKey::condition): by the declaration date, then the customs office and the supplier
-- without the blanks around them, compared without regard to case.
CREATE INDEX Magazie_Antet_Grup ON Magazie_Antet (DV_Data, trim(Cod_Vama) COLLATE NOCASE, trim(Cod_Furnizor) COLLATE NOCASE); -- @sqlite
CREATE INDEX Magazie_Antet_Grup ON Magazie_Antet (DV_Data, (CAST(trim(Cod_Vama) AS citext)), (CAST(trim(Cod_Furnizor) AS citext))); -- @postgres

-- A validated entry is read-only: its header, its lines and their tax rows are neither changed
-- nor deleted, and it gets no new line or tax row. Validation itself (Validat from 0 to another
-- value) is the one change of the header allowed, and the consumption of goods (the remaining
-- quantity of a line) the one change of a line. Each refusal is an integrity violation.
CREATE TRIGGER Magazie_Antet_Validat_Sterge BEFORE DELETE ON Magazie_Antet -- @sqlite
WHEN OLD.Validat <> 0 -- @sqlite
BEGIN -- @sqlite
    SELECT RAISE(ABORT, 'Documentul este VALIDAT: nu se poate sterge.'); -- @sqlite
END; -- @sqlite
CREATE TRIGGER Magazie_Antet_Validat_Modifica BEFORE UPDATE ON Magazie_Antet -- @sqlite
WHEN OLD.Validat <> 0 -- @sqlite
BEGIN -- @sqlite
    SELECT RAISE(ABORT, 'Documentul este VALIDAT: nu se poate modifica.'); -- @sqlite
END; -- @sqlite
CREATE TRIGGER Magazie_Continut_Validat_Adauga BEFORE INSERT ON Magazie_Continut -- @sqlite
WHEN EXISTS (SELECT 1 FROM Magazie_Antet a WHERE a.Document_Numar = NEW.Document_Numar AND a.Document_Data = NEW.Document_Data AND a.Cod_Magazie = NEW.Cod_Magazie AND a.Cod_Intrare = NEW.Cod_Intrare AND a.Validat <> 0) -- @sqlite
BEGIN -- @sqlite
    SELECT RAISE(ABORT, 'Documentul este VALIDAT: nu i se pot adauga pozitii.'); -- @sqlite
END; -- @sqlite
CREATE TRIGGER Magazie_Continut_Validat_Sterge BEFORE DELETE ON Magazie_Continut -- @sqlite
WHEN EXISTS (SELECT 1 FROM Magazie_Antet a WHERE a.Document_Numar = OLD.Document_Numar AND a.Document_Data = OLD.Document_Data AND a.Cod_Magazie = OLD.Cod_Magazie AND a.Cod_Intrare = OLD.Cod_Intrare AND a.Validat <> 0) -- @sqlite
BEGIN -- @sqlite
    SELECT RAISE(ABORT, 'Documentul este VALIDAT: pozitiile lui nu se pot sterge.'); -- @sqlite
END; -- @sqlite
-- Every column but Cantitate_ramasa; a column added to the lines joins this list. -- @sqlite
CREATE TRIGGER Magazie_Continut_Validat_Modifica BEFORE UPDATE ON Magazie_Continut -- @sqlite
WHEN (EXISTS (SELECT 1 FROM Magazie_Antet a WHERE a.Document_Numar = OLD.Document_Numar AND a.Document_Data = OLD.Document_Data AND a.Cod_Magazie = OLD.Cod_Magazie AND a.Cod_Intrare = OLD.Cod_Intrare AND a.Validat <> 0) OR EXISTS (SELECT 1 FROM Magazie_Antet a WHERE a.Document_Numar = NEW.Document_Numar AND a.Document_Data = NEW.Document_Data AND a.Cod_Magazie = NEW.Cod_Magazie AND a.Cod_Intrare = NEW.Cod_Intrare AND a.Validat <> 0)) -- @sqlite
 AND (OLD.Document_Numar IS NOT NEW.Document_Numar OR OLD.Document_Data IS NOT NEW.Document_Data OR OLD.Cod_Magazie IS NOT NEW.Cod_Magazie OR OLD.Cod_Intrare IS NOT NEW.Cod_Intrare -- @sqlite
   OR OLD.Document_Pozitia IS NOT NEW.Document_Pozitia OR OLD.Art_DV IS NOT NEW.Art_DV OR OLD.Preferinte IS NOT NEW.Preferinte OR OLD.Tara_Origine IS NOT NEW.Tara_Origine -- @sqlite
   OR OLD.Cod_MA_PF IS NOT NEW.Cod_MA_PF OR OLD.Cod_Vamal IS NOT NEW.Cod_Vamal OR OLD.Denumire IS NOT NEW.Denumire OR OLD.UM_Supl IS NOT NEW.UM_Supl -- @sqlite
   OR OLD.Cantitate_Supl IS NOT NEW.Cantitate_Supl OR OLD.Valoare_Valuta IS NOT NEW.Valoare_Valuta OR OLD.Colete IS NOT NEW.Colete OR OLD.Brut IS NOT NEW.Brut -- @sqlite
   OR OLD.Net IS NOT NEW.Net OR OLD.Scutire IS NOT NEW.Scutire OR OLD.Scutire_Numar IS NOT NEW.Scutire_Numar OR OLD.Scutire_Data IS NOT NEW.Scutire_Data -- @sqlite
   OR OLD.Proc_Taxe IS NOT NEW.Proc_Taxe OR OLD.Proc_Comision IS NOT NEW.Proc_Comision OR OLD.Proc_TVA IS NOT NEW.Proc_TVA OR OLD.Proc_Altele IS NOT NEW.Proc_Altele -- @sqlite
   OR OLD.Valoare_Accize IS NOT NEW.Valoare_Accize OR OLD.Raport IS NOT NEW.Raport OR OLD.Cantitate IS NOT NEW.Cantitate OR OLD.UM IS NOT NEW.UM -- @sqlite
   OR OLD.ASY_Aditional IS NOT NEW.ASY_Aditional OR OLD.Net_Unitar IS NOT NEW.Net_Unitar OR OLD.PretUnitar_Valuta IS NOT NEW.PretUnitar_Valuta OR OLD.Denumire_EN IS NOT NEW.Denumire_EN -- @sqlite
   OR OLD.Valoare_Lei IS NOT NEW.Valoare_Lei) -- @sqlite
BEGIN -- @sqlite
    SELECT RAISE(ABORT, 'Documentul este VALIDAT: pozitiile lui nu se pot modifica.'); -- @sqlite
END; -- @sqlite
CREATE TRIGGER Magazie_Taxare_Validat_Adauga BEFORE INSERT ON Magazie_Taxare -- @sqlite
WHEN EXISTS (SELECT 1 FROM Magazie_Antet a WHERE a.Document_Numar = NEW.Document_Numar AND a.Document_Data = NEW.Document_Data AND a.Cod_Magazie = NEW.Cod_Magazie AND a.Cod_Intrare = NEW.Cod_Intrare AND a.Validat <> 0) -- @sqlite
BEGIN -- @sqlite
    SELECT RAISE(ABORT, 'Documentul este VALIDAT: taxele lui nu se pot adauga.'); -- @sqlite
END; -- @sqlite
CREATE TRIGGER Magazie_Taxare_Validat_Sterge BEFORE DELETE ON Magazie_Taxare -- @sqlite
WHEN EXISTS (SELECT 1 FROM Magazie_Antet a WHERE a.Document_Numar = OLD.Document_Numar AND a.Document_Data = OLD.Document_Data AND a.Cod_Magazie = OLD.Cod_Magazie AND a.Cod_Intrare = OLD.Cod_Intrare AND a.Validat <> 0) -- @sqlite
BEGIN -- @sqlite
    SELECT RAISE(ABORT, 'Documentul este VALIDAT: taxele lui nu se pot sterge.'); -- @sqlite
END; -- @sqlite
CREATE TRIGGER Magazie_Taxare_Validat_Modifica BEFORE UPDATE ON Magazie_Taxare -- @sqlite
WHEN EXISTS (SELECT 1 FROM Magazie_Antet a WHERE a.Document_Numar = OLD.Document_Numar AND a.Document_Data = OLD.Document_Data AND a.Cod_Magazie = OLD.Cod_Magazie AND a.Cod_Intrare = OLD.Cod_Intrare AND a.Validat <> 0) OR EXISTS (SELECT 1 FROM Magazie_Antet a WHERE a.Document_Numar = NEW.Document_Numar AND a.Document_Data = NEW.Document_Data AND a.Cod_Magazie = NEW.Cod_Magazie AND a.Cod_Intrare = NEW.Cod_Intrare AND a.Validat <> 0) -- @sqlite
BEGIN -- @sqlite
    SELECT RAISE(ABORT, 'Documentul este VALIDAT: taxele lui nu se pot modifica.'); -- @sqlite
END; -- @sqlite
CREATE FUNCTION Magazie_Antet_Validat() RETURNS trigger AS $$ -- @postgres
BEGIN -- @postgres
    IF OLD.Validat IS NOT NULL AND OLD.Validat <> 0 THEN -- @postgres
        IF TG_OP = 'DELETE' THEN -- @postgres
            RAISE EXCEPTION 'Documentul este VALIDAT: nu se poate sterge.' USING ERRCODE = '23514'; -- @postgres
        END IF; -- @postgres
        RAISE EXCEPTION 'Documentul este VALIDAT: nu se poate modifica.' USING ERRCODE = '23514'; -- @postgres
    END IF; -- @postgres
    IF TG_OP = 'DELETE' THEN -- @postgres
        RETURN OLD; -- @postgres
    END IF; -- @postgres
    RETURN NEW; -- @postgres
END $$ LANGUAGE plpgsql; -- @postgres
CREATE TRIGGER Magazie_Antet_Validat BEFORE DELETE OR UPDATE ON Magazie_Antet -- @postgres
    FOR EACH ROW EXECUTE FUNCTION Magazie_Antet_Validat(); -- @postgres
CREATE FUNCTION Magazie_Continut_Validat() RETURNS trigger AS $$ -- @postgres
DECLARE -- @postgres
    kept Magazie_Continut; -- @postgres
BEGIN -- @postgres
    IF TG_OP <> 'INSERT' AND EXISTS (SELECT 1 FROM Magazie_Antet a WHERE a.Document_Numar = OLD.Document_Numar AND a.Document_Data = OLD.Document_Data AND a.Cod_Magazie = OLD.Cod_Magazie AND a.Cod_Intrare = OLD.Cod_Intrare AND a.Validat <> 0) THEN -- @postgres
        IF TG_OP = 'DELETE' THEN -- @postgres
            RAISE EXCEPTION 'Documentul este VALIDAT: pozitiile lui nu se pot sterge.' USING ERRCODE = '23514'; -- @postgres
        END IF; -- @postgres
        kept := NEW; -- @postgres
        kept.Cantitate_ramasa := OLD.Cantitate_ramasa; -- @postgres
        IF kept IS DISTINCT FROM OLD THEN -- @postgres
            RAISE EXCEPTION 'Documentul este VALIDAT: pozitiile lui nu se pot modifica.' USING ERRCODE = '23514'; -- @postgres
        END IF; -- @postgres
    END IF; -- @postgres
    IF TG_OP <> 'DELETE' AND EXISTS (SELECT 1 FROM Magazie_Antet a WHERE a.Document_Numar = NEW.Document_Numar AND a.Document_Data = NEW.Document_Data AND a.Cod_Magazie = NEW.Cod_Magazie AND a.Cod_Intrare = NEW.Cod_Intrare AND a.Validat <> 0) THEN -- @postgres
        IF TG_OP = 'INSERT' THEN -- @postgres
            RAISE EXCEPTION 'Documentul este VALIDAT: nu i se pot adauga pozitii.' USING ERRCODE = '23514'; -- @postgres
        END IF; -- @postgres
        kept := NEW; -- @postgres
        kept.Cantitate_ramasa := OLD.Cantitate_ramasa; -- @postgres
        IF kept IS DISTINCT FROM OLD THEN -- @postgres
            RAISE EXCEPTION 'Documentul este VALIDAT: pozitiile lui nu se pot modifica.' USING ERRCODE = '23514'; -- @postgres
        END IF; -- @postgres
    END IF; -- @postgres
    IF TG_OP = 'DELETE' THEN -- @postgres
        RETURN OLD; -- @postgres
    END IF; -- @postgres
    RETURN NEW; -- @postgres
END $$ LANGUAGE plpgsql; -- @postgres
CREATE TRIGGER Magazie_Continut_Validat BEFORE INSERT OR DELETE OR UPDATE ON Magazie_Continut -- @postgres
    FOR EACH ROW EXECUTE FUNCTION Magazie_Continut_Validat(); -- @postgres
CREATE FUNCTION Magazie_Taxare_Validat() RETURNS trigger AS $$ -- @postgres
BEGIN -- @postgres
    IF (TG_OP <> 'INSERT' AND EXISTS (SELECT 1 FROM Magazie_Antet a WHERE a.Document_Numar = OLD.Document_Numar AND a.Document_Data = OLD.Document_Data AND a.Cod_Magazie = OLD.Cod_Magazie AND a.Cod_Intrare = OLD.Cod_Intrare AND a.Validat <> 0)) -- @postgres
       OR (TG_OP <> 'DELETE' AND EXISTS (SELECT 1 FROM Magazie_Antet a WHERE a.Document_Numar = NEW.Document_Numar AND a.Document_Data = NEW.Document_Data AND a.Cod_Magazie = NEW.Cod_Magazie AND a.Cod_Intrare = NEW.Cod_Intrare AND a.Validat <> 0)) THEN -- @postgres
        RAISE EXCEPTION 'Documentul este VALIDAT: taxele lui nu se pot modifica.' USING ERRCODE = '23514'; -- @postgres
    END IF; -- @postgres
    IF TG_OP = 'DELETE' THEN -- @postgres
        RETURN OLD; -- @postgres
    END IF; -- @postgres
    RETURN NEW; -- @postgres
END $$ LANGUAGE plpgsql; -- @postgres
CREATE TRIGGER Magazie_Taxare_Validat BEFORE INSERT OR DELETE OR UPDATE ON Magazie_Taxare -- @postgres
    FOR EACH ROW EXECUTE FUNCTION Magazie_Taxare_Validat(); -- @postgres
