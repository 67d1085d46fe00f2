-- Import entries: one header per entry document, its lines, which are at the same time stock
-- rows (Cantitate_ramasa is what deliveries can still consume, in the article's base unit).

-- The header. An entry is keyed by number, date, warehouse and goods kind: the same number and
-- date may exist in another warehouse or for another goods kind. Flags are 0 for no and any
-- other value for yes; readers test them as non-zero.
CREATE TABLE Magazie_Antet (
    Document_Numar     CI_TEXT NOT NULL,
    Document_Data      DATE NOT NULL,
    Cod_Magazie        CI_TEXT NOT NULL REFERENCES Cod_Magazie (Cod_Magazie),
    Cod_Intrare        CI_TEXT NOT NULL REFERENCES Cod_Intrare (Cod_Intrare),
    Provenienta        CI_TEXT,
    Cod_Vama           CI_TEXT,
    Cod_Furnizor       CI_TEXT,
    Proprietate        SMALLINT DEFAULT 0,
    Fel_Import         CI_TEXT,
    DV_Numar           CI_TEXT,
    DV_Data            DATE,
    Fel_Op             CI_TEXT,
    Regim              CI_TEXT,
    Termen             DATE,
    Autorizatie_Nr     CI_TEXT,
    Autorizatie_Data   DATE,
    SG_Numar           CI_TEXT,
    SG_Data            DATE,
    Moneda             CI_TEXT,
    Curs_Schimb        NUMERIC(19,6),
    EUR1_Nr            CI_TEXT,
    Doc_Transport      CI_TEXT,
    Auto_Nr            CI_TEXT,
    Observatii         CI_TEXT,
    Validat            SMALLINT DEFAULT 0,
    Livrare_Gratuita   SMALLINT DEFAULT 0,
    CostSuplimentar    SMALLINT DEFAULT 0,
    OP_SUSPENSIVA      SMALLINT DEFAULT 0,
    Incoterms_COD      CI_TEXT,
    Incoterms_Loc      CI_TEXT,
    CF_Garant          CI_TEXT,
    RESTITUIRE_TOTALA  SMALLINT DEFAULT 0,
    CumulPeDoc         SMALLINT DEFAULT 0,
    NeFolosit_1        CI_TEXT,
    Nefolosit_3        CI_TEXT,
    PRIMARY KEY (Document_Numar, Document_Data, Cod_Magazie, Cod_Intrare),
    CHECK (Curs_Schimb IS NULL OR Curs_Schimb > 0)
);
-- The entries of one customs declaration.
CREATE INDEX Magazie_Antet_DV ON Magazie_Antet (DV_Numar, DV_Data, Cod_Vama);

-- The lines, ordered by Document_Pozitia within their entry. The lines go with their header:
-- deleted with it, and re-keyed with it when its key changes.
CREATE TABLE Magazie_Continut (
    Document_Numar     CI_TEXT NOT NULL,
    Document_Data      DATE NOT NULL,
    Cod_Magazie        CI_TEXT NOT NULL,
    Cod_Intrare        CI_TEXT NOT NULL,
    Document_Pozitia   INTEGER NOT NULL,
    Art_DV             INTEGER,
    Preferinte         CI_TEXT,
    Tara_Origine       CI_TEXT,
    Cod_MA_PF          CI_TEXT,
    Cod_Vamal          CI_TEXT,
    Denumire           CI_TEXT,
    UM_Supl            CI_TEXT,
    Cantitate_Supl     NUMERIC(19,6),
    Valoare_Valuta     NUMERIC(19,6),
    Colete             INTEGER,
    Brut               NUMERIC(19,6),
    Net                NUMERIC(19,6),
    Scutire            SMALLINT DEFAULT 0,
    Scutire_Numar      CI_TEXT,
    Scutire_Data       DATE,
    Cantitate_ramasa   NUMERIC(19,6),
    Proc_Taxe          NUMERIC(19,6),
    Proc_Comision      NUMERIC(19,6),
    Proc_TVA           NUMERIC(19,6),
    Proc_Altele        NUMERIC(19,6),
    Valoare_Accize     NUMERIC(19,6),
    Raport             NUMERIC(19,6),
    Cantitate          NUMERIC(19,6),
    UM                 CI_TEXT,
    ASY_Aditional      CI_TEXT,
    Net_Unitar         NUMERIC(25,12),
    PretUnitar_Valuta  NUMERIC(19,6),
    Denumire_EN        CI_TEXT,
    Valoare_Lei        NUMERIC(19,6),
    PRIMARY KEY (Document_Numar, Document_Data, Cod_Magazie, Cod_Intrare, Document_Pozitia),
    FOREIGN KEY (Document_Numar, Document_Data, Cod_Magazie, Cod_Intrare)
        REFERENCES Magazie_Antet (Document_Numar, Document_Data, Cod_Magazie, Cod_Intrare)
        ON UPDATE CASCADE ON DELETE CASCADE,
    CHECK (Cod_Vamal IS NULL OR length(Cod_Vamal) <= 11),
    CHECK (Cantitate_ramasa IS NULL OR Cantitate_ramasa >= 0)
);
-- The stock of an article, which deliveries consume.
CREATE INDEX Magazie_Continut_Articol ON Magazie_Continut (Cod_MA_PF);

-- The lines from which goods were consumed, with the quantity consumed in the base unit: a
-- line whose remaining quantity is below its base quantity (Cantitate, or Raport times
-- Cantitate_Supl when it has none; a missing Raport counts as 1). The guards below and every
-- reader that asks "was this consumed" go through this view, so the consumption rows of the
-- deliveries join the question here when they come.
CREATE VIEW Intrari_Linii_Consumate AS
SELECT Document_Numar, Document_Data, Cod_Magazie, Cod_Intrare, Document_Pozitia,
       COALESCE(Cantitate, COALESCE(Raport, 1) * Cantitate_Supl) - Cantitate_ramasa AS Cantitate_Consumata
FROM Magazie_Continut
WHERE Cantitate_ramasa < COALESCE(Cantitate, COALESCE(Raport, 1) * Cantitate_Supl);

-- An entry or a line from which goods were consumed is neither deleted nor re-keyed: the
-- consumption refers to it by its key. Both refusals are integrity violations.
CREATE TRIGGER Magazie_Antet_Consumata_Sterge BEFORE DELETE ON Magazie_Antet -- @sqlite
WHEN EXISTS (SELECT 1 FROM Intrari_Linii_Consumate c WHERE c.Document_Numar = OLD.Document_Numar -- @sqlite
    AND c.Document_Data = OLD.Document_Data AND c.Cod_Magazie = OLD.Cod_Magazie -- @sqlite
    AND c.Cod_Intrare = OLD.Cod_Intrare) -- @sqlite
BEGIN -- @sqlite
    SELECT RAISE(ABORT, 'Din aceasta intrare s-a consumat: nu se poate sterge.'); -- @sqlite
END; -- @sqlite
CREATE TRIGGER Magazie_Antet_Consumata_Cheie -- @sqlite
BEFORE UPDATE OF Document_Numar, Document_Data, Cod_Magazie, Cod_Intrare ON Magazie_Antet -- @sqlite
WHEN (OLD.Document_Numar IS NOT NEW.Document_Numar OR OLD.Document_Data IS NOT NEW.Document_Data -- @sqlite
      OR OLD.Cod_Magazie IS NOT NEW.Cod_Magazie OR OLD.Cod_Intrare IS NOT NEW.Cod_Intrare) -- @sqlite
 AND EXISTS (SELECT 1 FROM Intrari_Linii_Consumate c WHERE c.Document_Numar = OLD.Document_Numar -- @sqlite
    AND c.Document_Data = OLD.Document_Data AND c.Cod_Magazie = OLD.Cod_Magazie -- @sqlite
    AND c.Cod_Intrare = OLD.Cod_Intrare) -- @sqlite
BEGIN -- @sqlite
    SELECT RAISE(ABORT, 'Din aceasta intrare s-a consumat: numarul, data, magazia si felul marfii nu se pot schimba.'); -- @sqlite
END; -- @sqlite
CREATE TRIGGER Magazie_Continut_Consumata_Sterge BEFORE DELETE ON Magazie_Continut -- @sqlite
WHEN EXISTS (SELECT 1 FROM Intrari_Linii_Consumate c WHERE c.Document_Numar = OLD.Document_Numar -- @sqlite
    AND c.Document_Data = OLD.Document_Data AND c.Cod_Magazie = OLD.Cod_Magazie -- @sqlite
    AND c.Cod_Intrare = OLD.Cod_Intrare AND c.Document_Pozitia = OLD.Document_Pozitia) -- @sqlite
BEGIN -- @sqlite
    SELECT RAISE(ABORT, 'Din aceasta pozitie s-a consumat: nu se poate sterge.'); -- @sqlite
END; -- @sqlite
CREATE TRIGGER Magazie_Continut_Consumata_Cheie -- @sqlite
BEFORE UPDATE OF Document_Numar, Document_Data, Cod_Magazie, Cod_Intrare, Document_Pozitia ON Magazie_Continut -- @sqlite
WHEN (OLD.Document_Numar IS NOT NEW.Document_Numar OR OLD.Document_Data IS NOT NEW.Document_Data -- @sqlite
      OR OLD.Cod_Magazie IS NOT NEW.Cod_Magazie OR OLD.Cod_Intrare IS NOT NEW.Cod_Intrare -- @sqlite
      OR OLD.Document_Pozitia IS NOT NEW.Document_Pozitia) -- @sqlite
 AND EXISTS (SELECT 1 FROM Intrari_Linii_Consumate c WHERE c.Document_Numar = OLD.Document_Numar -- @sqlite
    AND c.Document_Data = OLD.Document_Data AND c.Cod_Magazie = OLD.Cod_Magazie -- @sqlite
    AND c.Cod_Intrare = OLD.Cod_Intrare AND c.Document_Pozitia = OLD.Document_Pozitia) -- @sqlite
BEGIN -- @sqlite
    SELECT RAISE(ABORT, 'Din aceasta pozitie s-a consumat: cheia ei nu se poate schimba.'); -- @sqlite
END; -- @sqlite

CREATE FUNCTION Magazie_Antet_Consumata() RETURNS trigger AS $$ -- @postgres
BEGIN -- @postgres
    IF TG_OP = 'UPDATE' AND NEW.Document_Numar IS NOT DISTINCT FROM OLD.Document_Numar -- @postgres
       AND NEW.Document_Data IS NOT DISTINCT FROM OLD.Document_Data -- @postgres
       AND NEW.Cod_Magazie IS NOT DISTINCT FROM OLD.Cod_Magazie -- @postgres
       AND NEW.Cod_Intrare IS NOT DISTINCT FROM OLD.Cod_Intrare THEN -- @postgres
        RETURN NEW; -- @postgres
    END IF; -- @postgres
    IF EXISTS (SELECT 1 FROM Intrari_Linii_Consumate c WHERE c.Document_Numar = OLD.Document_Numar -- @postgres
               AND c.Document_Data = OLD.Document_Data AND c.Cod_Magazie = OLD.Cod_Magazie -- @postgres
               AND c.Cod_Intrare = OLD.Cod_Intrare) THEN -- @postgres
        IF TG_OP = 'DELETE' THEN -- @postgres
            RAISE EXCEPTION 'Din aceasta intrare s-a consumat: nu se poate sterge.' USING ERRCODE = '23503'; -- @postgres
        END IF; -- @postgres
        RAISE EXCEPTION 'Din aceasta intrare s-a consumat: numarul, data, magazia si felul marfii nu se pot schimba.' -- @postgres
            USING ERRCODE = '23503'; -- @postgres
    END IF; -- @postgres
    IF TG_OP = 'DELETE' THEN -- @postgres
        RETURN OLD; -- @postgres
    END IF; -- @postgres
    RETURN NEW; -- @postgres
END $$ LANGUAGE plpgsql; -- @postgres
CREATE TRIGGER Magazie_Antet_Consumata BEFORE DELETE OR UPDATE ON Magazie_Antet -- @postgres
    FOR EACH ROW EXECUTE FUNCTION Magazie_Antet_Consumata(); -- @postgres
CREATE FUNCTION Magazie_Continut_Consumata() RETURNS trigger AS $$ -- @postgres
BEGIN -- @postgres
    IF TG_OP = 'UPDATE' AND NEW.Document_Numar IS NOT DISTINCT FROM OLD.Document_Numar -- @postgres
       AND NEW.Document_Data IS NOT DISTINCT FROM OLD.Document_Data -- @postgres
       AND NEW.Cod_Magazie IS NOT DISTINCT FROM OLD.Cod_Magazie -- @postgres
       AND NEW.Cod_Intrare IS NOT DISTINCT FROM OLD.Cod_Intrare -- @postgres
       AND NEW.Document_Pozitia IS NOT DISTINCT FROM OLD.Document_Pozitia THEN -- @postgres
        RETURN NEW; -- @postgres
    END IF; -- @postgres
    IF EXISTS (SELECT 1 FROM Intrari_Linii_Consumate c WHERE c.Document_Numar = OLD.Document_Numar -- @postgres
               AND c.Document_Data = OLD.Document_Data AND c.Cod_Magazie = OLD.Cod_Magazie -- @postgres
               AND c.Cod_Intrare = OLD.Cod_Intrare AND c.Document_Pozitia = OLD.Document_Pozitia) THEN -- @postgres
        IF TG_OP = 'DELETE' THEN -- @postgres
            RAISE EXCEPTION 'Din aceasta pozitie s-a consumat: nu se poate sterge.' USING ERRCODE = '23503'; -- @postgres
        END IF; -- @postgres
        RAISE EXCEPTION 'Din aceasta pozitie s-a consumat: cheia ei nu se poate schimba.' USING ERRCODE = '23503'; -- @postgres
    END IF; -- @postgres
    IF TG_OP = 'DELETE' THEN -- @postgres
        RETURN OLD; -- @postgres
    END IF; -- @postgres
    RETURN NEW; -- @postgres
END $$ LANGUAGE plpgsql; -- @postgres
CREATE TRIGGER Magazie_Continut_Consumata BEFORE DELETE OR UPDATE ON Magazie_Continut -- @postgres
    FOR EACH ROW EXECUTE FUNCTION Magazie_Continut_Consumata(); -- @postgres
