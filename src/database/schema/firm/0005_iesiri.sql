-- Deliveries (outputs): one header per delivery document and its lines. A delivery consumes the
-- stock of one warehouse and one goods kind; closing it (Validat) records what it consumed.

-- The header. A delivery is keyed by number, date, source warehouse and source goods kind.
-- Flags are 0 for no and any other value for yes; readers test them as non-zero.
CREATE TABLE Iesiri_Antet (
    Document_Numar          CI_TEXT NOT NULL,
    Document_Data           DATE NOT NULL,
    Cod_Magazie_Sursa       CI_TEXT NOT NULL REFERENCES Cod_Magazie (Cod_Magazie) ON UPDATE CASCADE,
    Cod_Intrare_Sursa       CI_TEXT NOT NULL REFERENCES Cod_Intrare (Cod_Intrare) ON UPDATE CASCADE,
    Op_Vamala               SMALLINT DEFAULT 0,
    Obtinere_PF             SMALLINT DEFAULT 0,
    Transf_Alt_Regim        SMALLINT DEFAULT 0,
    Obtinere_Deseuri        SMALLINT DEFAULT 0,
    Operatiune_cu_Incasare  SMALLINT DEFAULT 0,
    Filtru_Consum           CI_TEXT,
    Cod_Magazie_destinatie  CI_TEXT,
    Cod_Intrare_Destinatie  CI_TEXT,
    Cod_Destinatar          CI_TEXT,
    Moneda                  CI_TEXT,
    DV_Numar                CI_TEXT,
    DV_Data                 DATE,
    Curs_Schimb             NUMERIC(19,6),
    Fel_Import              CI_TEXT,
    Fel_Op                  CI_TEXT,
    Regim                   CI_TEXT,
    Autorizatie_Nr          CI_TEXT,
    Autorizatie_Data        DATE,
    SG_Numar                CI_TEXT,
    SG_Data                 DATE,
    Termen                  DATE,
    Consum_Marfuri_Interne  SMALLINT DEFAULT 0,
    Consuma_Op_Suspensiva   SMALLINT DEFAULT 0,
    Cod_vama                CI_TEXT,
    CF_Garant               CI_TEXT,
    Alte_Comentarii         CI_TEXT,
    Numar_Doc_Transport     CI_TEXT,
    AutoNumar               CI_TEXT,
    Nume_Delegat            CI_TEXT,
    Document_Delegat        CI_TEXT,
    Validat                 SMALLINT DEFAULT 0,
    PRIMARY KEY (Document_Numar, Document_Data, Cod_Magazie_Sursa, Cod_Intrare_Sursa),
    CHECK (Curs_Schimb IS NULL OR Curs_Schimb > 0)
);
-- The deliveries of one customs declaration.
CREATE INDEX Iesiri_Antet_DV ON Iesiri_Antet (DV_Numar, DV_Data);

-- The lines, ordered by Pozitia within their delivery. Cantitate_Supl is the quantity in the
-- unit the line chose (UM_Supl), Cantitate the same in the article's base unit (UM), Raport
-- base units per chosen unit; Pret_unitar is per base unit. The lines go with their header:
-- deleted with it and re-keyed with it when its key changes.
CREATE TABLE Iesiri_Continut (
    Document_Numar     CI_TEXT NOT NULL,
    Document_Data      DATE NOT NULL,
    Cod_Magazie_Sursa  CI_TEXT NOT NULL,
    Cod_Intrare_Sursa  CI_TEXT NOT NULL,
    Pozitia            INTEGER NOT NULL,
    Comanda            CI_TEXT,
    Cod_MA_PF          CI_TEXT,
    Tara_Origine       CI_TEXT,
    Preferinte         CI_TEXT,
    Cod_Vamal          CI_TEXT,
    Denumire           CI_TEXT,
    Cantitate_Supl     NUMERIC(19,6),
    UM_Supl            CI_TEXT,
    Filtru_Consum      CI_TEXT,
    Raport             NUMERIC(19,6),
    Cantitate          NUMERIC(19,6),
    UM                 CI_TEXT,
    Pret_unitar        NUMERIC(19,6),
    Valoare_Valuta     NUMERIC(19,6),
    Denumire_1         CI_TEXT,
    PRIMARY KEY (Document_Numar, Document_Data, Cod_Magazie_Sursa, Cod_Intrare_Sursa, Pozitia),
    FOREIGN KEY (Document_Numar, Document_Data, Cod_Magazie_Sursa, Cod_Intrare_Sursa)
        REFERENCES Iesiri_Antet (Document_Numar, Document_Data, Cod_Magazie_Sursa, Cod_Intrare_Sursa)
        ON UPDATE CASCADE ON DELETE CASCADE,
    CHECK (Cod_Vamal IS NULL OR length(Cod_Vamal) <= 11),
    CHECK (Raport IS NULL OR Raport > 0)
);
-- The deliveries of an article.
CREATE INDEX Iesiri_Continut_Articol ON Iesiri_Continut (Cod_MA_PF);

-- The deliveries from whose closing consumption rows exist, by their key. It is the one test of
-- "this delivery consumed stock": the guards below and every reader go through it. Until the
-- consumption table is in the firm schema it has its columns and no rows; the step that adds
-- that table replaces the view (DROP VIEW, CREATE VIEW) with its rows grouped by delivery key,
-- and the guards follow without change.
CREATE VIEW Iesiri_Consumate AS
SELECT CAST(NULL AS VARCHAR(50)) AS Document_Numar,
       CAST(NULL AS DATE) AS Document_Data,
       CAST(NULL AS VARCHAR(50)) AS Cod_Magazie_Sursa,
       CAST(NULL AS VARCHAR(50)) AS Cod_Intrare_Sursa
WHERE 1 = 0;

-- A delivery whose consumption exists is neither deleted nor re-keyed: the consumption rows
-- refer to it by its key. Both refusals are integrity violations.
CREATE TRIGGER Iesiri_Antet_Consumata_Sterge BEFORE DELETE ON Iesiri_Antet -- @sqlite
WHEN EXISTS (SELECT 1 FROM Iesiri_Consumate c WHERE c.Document_Numar = OLD.Document_Numar -- @sqlite
    AND c.Document_Data = OLD.Document_Data AND c.Cod_Magazie_Sursa = OLD.Cod_Magazie_Sursa -- @sqlite
    AND c.Cod_Intrare_Sursa = OLD.Cod_Intrare_Sursa) -- @sqlite
BEGIN -- @sqlite
    SELECT RAISE(ABORT, 'NU SE POATE STERGE: aceasta iesire are consumuri.'); -- @sqlite
END; -- @sqlite
CREATE TRIGGER Iesiri_Antet_Consumata_Cheie -- @sqlite
BEFORE UPDATE OF Document_Numar, Document_Data, Cod_Magazie_Sursa, Cod_Intrare_Sursa ON Iesiri_Antet -- @sqlite
WHEN (OLD.Document_Numar IS NOT NEW.Document_Numar OR OLD.Document_Data IS NOT NEW.Document_Data -- @sqlite
      OR OLD.Cod_Magazie_Sursa IS NOT NEW.Cod_Magazie_Sursa -- @sqlite
      OR OLD.Cod_Intrare_Sursa IS NOT NEW.Cod_Intrare_Sursa) -- @sqlite
 AND EXISTS (SELECT 1 FROM Iesiri_Consumate c WHERE c.Document_Numar = OLD.Document_Numar -- @sqlite
    AND c.Document_Data = OLD.Document_Data AND c.Cod_Magazie_Sursa = OLD.Cod_Magazie_Sursa -- @sqlite
    AND c.Cod_Intrare_Sursa = OLD.Cod_Intrare_Sursa) -- @sqlite
BEGIN -- @sqlite
    SELECT RAISE(ABORT, 'Aceasta iesire are consumuri: numarul, data, magazia si felul marfii nu se pot schimba.'); -- @sqlite
END; -- @sqlite

CREATE FUNCTION Iesiri_Antet_Consumata() RETURNS trigger AS $$ -- @postgres
BEGIN -- @postgres
    IF TG_OP = 'UPDATE' AND NEW.Document_Numar IS NOT DISTINCT FROM OLD.Document_Numar -- @postgres
       AND NEW.Document_Data IS NOT DISTINCT FROM OLD.Document_Data -- @postgres
       AND NEW.Cod_Magazie_Sursa IS NOT DISTINCT FROM OLD.Cod_Magazie_Sursa -- @postgres
       AND NEW.Cod_Intrare_Sursa IS NOT DISTINCT FROM OLD.Cod_Intrare_Sursa THEN -- @postgres
        RETURN NEW; -- @postgres
    END IF; -- @postgres
    IF EXISTS (SELECT 1 FROM Iesiri_Consumate c WHERE c.Document_Numar = OLD.Document_Numar -- @postgres
               AND c.Document_Data = OLD.Document_Data AND c.Cod_Magazie_Sursa = OLD.Cod_Magazie_Sursa -- @postgres
               AND c.Cod_Intrare_Sursa = OLD.Cod_Intrare_Sursa) THEN -- @postgres
        IF TG_OP = 'DELETE' THEN -- @postgres
            RAISE EXCEPTION 'NU SE POATE STERGE: aceasta iesire are consumuri.' USING ERRCODE = '23503'; -- @postgres
        END IF; -- @postgres
        RAISE EXCEPTION 'Aceasta iesire are consumuri: numarul, data, magazia si felul marfii nu se pot schimba.' -- @postgres
            USING ERRCODE = '23503'; -- @postgres
    END IF; -- @postgres
    IF TG_OP = 'DELETE' THEN -- @postgres
        RETURN OLD; -- @postgres
    END IF; -- @postgres
    RETURN NEW; -- @postgres
END $$ LANGUAGE plpgsql; -- @postgres
CREATE TRIGGER Iesiri_Antet_Consumata BEFORE DELETE OR UPDATE ON Iesiri_Antet -- @postgres
    FOR EACH ROW EXECUTE FUNCTION Iesiri_Antet_Consumata(); -- @postgres

-- The stock that deliveries can consume, per article and customs regime: the remaining quantity
-- (in the base unit) of the import entry lines of that article under entries of that regime,
-- only where some remains. The delivery lines look their articles up here.
CREATE VIEW MA_PF_Stoc AS
SELECT m.Cod_MA_PF, m.Denumire_RO, m.UM, m.Cod_Vamal, m.Denumire_EN,
       SUM(c.Cantitate_ramasa) AS Stoc_Disponibil, a.Regim
FROM Magazie_Continut c
JOIN Magazie_Antet a ON a.Document_Numar = c.Document_Numar AND a.Document_Data = c.Document_Data
    AND a.Cod_Magazie = c.Cod_Magazie AND a.Cod_Intrare = c.Cod_Intrare
JOIN MA_PF m ON m.Cod_MA_PF = c.Cod_MA_PF
WHERE c.Cantitate_ramasa > 0
GROUP BY m.Cod_MA_PF, m.Denumire_RO, m.UM, m.Cod_Vamal, m.Denumire_EN, a.Regim;
