-- Consumption: the technological sheets of the finished products, each delivery's consumption
-- filter and material need, and the consumption rows that closing a delivery writes. The stock
-- (Magazie_Continut.Cantitate_ramasa) follows the consumption rows in the database itself: a
-- row written takes its quantity from the stock row it names, a row removed gives it back and a
-- row changed moves the difference, so every way of writing them keeps
-- initial = remaining + consumed for every import entry line.

-- The technological sheet of a finished product: the materials that go into
-- Nr_Unitati_Pe_Fisa units of it. Consum_Brut 1: the line quantities include the waste.
CREATE TABLE Fisa_PF_Antet (
    Cod_PF               CI_TEXT NOT NULL PRIMARY KEY,
    Data_Intocmirii      DATE,
    Nr_Unitati_Pe_Fisa   NUMERIC(19,6) DEFAULT 1,
    Versiunea            CI_TEXT,
    Cheltuieli_Estimate  NUMERIC(19,6),
    Moneda               CI_TEXT,
    Consum_Brut          SMALLINT DEFAULT 0,
    CHECK (Nr_Unitati_Pe_Fisa IS NULL OR Nr_Unitati_Pe_Fisa > 0)
);

-- The materials of a sheet; Rata is the yield rate in per cent (100: no waste), Consum_Unitar 1
-- for a material consumed in whole units.
CREATE TABLE Fisa_PF_Continut (
    Cod_PF             CI_TEXT NOT NULL REFERENCES Fisa_PF_Antet (Cod_PF) ON UPDATE CASCADE ON DELETE CASCADE,
    Cod_MA             CI_TEXT NOT NULL,
    Denumire_MA        CI_TEXT,
    Cantitate_Inclusa  NUMERIC(19,6),
    UM_MA              CI_TEXT,
    Rata               NUMERIC(19,6) DEFAULT 100,
    Consum_Unitar      SMALLINT DEFAULT 0,
    PRIMARY KEY (Cod_PF, Cod_MA),
    CHECK (Cantitate_Inclusa IS NULL OR Cantitate_Inclusa >= 0),
    CHECK (Rata IS NULL OR (Rata > 0 AND Rata <= 100))
);

-- The filter rows of a delivery: one condition each on one stock column (a field of
-- Fitru_Campuri, an operator of Semne and a value). The twelve columns are in the order in
-- which rows are inserted by position; rows are found by the delivery's key. ID, the row's own
-- identity, follows them and is filled by the database: the filter editor finds a row again by it.
CREATE TABLE Iesiri_Filtru_Antet (
    Document_Numar     CI_TEXT NOT NULL,
    Document_Data      DATE NOT NULL,
    Cod_Magazie_Sursa  CI_TEXT NOT NULL,
    Cod_Intrare_Sursa  CI_TEXT NOT NULL,
    FieldName          CI_TEXT,
    TableName          CI_TEXT,
    FieldType          CI_TEXT,
    Implicit           SMALLINT DEFAULT 0,
    Semn               CI_TEXT,
    Valoare            CI_TEXT,
    Expresie_SQL       CI_TEXT,
    Consum_Marfuri_RO  SMALLINT DEFAULT 0,
    ID                 ID_KEY,
    FOREIGN KEY (Document_Numar, Document_Data, Cod_Magazie_Sursa, Cod_Intrare_Sursa)
        REFERENCES Iesiri_Antet (Document_Numar, Document_Data, Cod_Magazie_Sursa, Cod_Intrare_Sursa)
        ON UPDATE CASCADE ON DELETE CASCADE
);
CREATE INDEX Iesiri_Filtru_Antet_Iesire
    ON Iesiri_Filtru_Antet (Document_Numar, Document_Data, Cod_Magazie_Sursa, Cod_Intrare_Sursa);

-- The material need of a delivery: per product line (its article, quantity and waste flag) the
-- materials it uses, the quantity incorporated (Necesar_Cantitate) and the waste
-- (Necesar_Cantitate_Rebuturi), both for the whole product line. Closing the delivery consumes
-- their sum from the stock.
CREATE TABLE Iesiri_Necesar (
    ID                          ID_KEY,
    Document_Numar              CI_TEXT NOT NULL,
    Document_Data               DATE NOT NULL,
    Cod_Magazie_Sursa           CI_TEXT NOT NULL,
    Cod_Intrare_Sursa           CI_TEXT NOT NULL,
    PF_Obtinut_Cod_MA_PF        CI_TEXT,
    PF_Cantitate_Obtinuta       NUMERIC(19,6),
    Obtinere_Deseuri            SMALLINT DEFAULT 0,
    Necesar_Tip                 CI_TEXT,
    Necesar_Cod_MA_PF           CI_TEXT,
    Necesar_Denumire            CI_TEXT,
    Necesar_UM                  CI_TEXT,
    Unitar                      SMALLINT DEFAULT 0,
    Necesar_Rata                NUMERIC(19,6),
    Necesar_Cantitate           NUMERIC(19,6),
    Necesar_Cantitate_Rebuturi  NUMERIC(19,6),
    Necesar_Pe_Unitar           NUMERIC(25,12),
    FOREIGN KEY (Document_Numar, Document_Data, Cod_Magazie_Sursa, Cod_Intrare_Sursa)
        REFERENCES Iesiri_Antet (Document_Numar, Document_Data, Cod_Magazie_Sursa, Cod_Intrare_Sursa)
        ON UPDATE CASCADE ON DELETE CASCADE,
    CHECK (Necesar_Cantitate IS NULL OR Necesar_Cantitate >= 0),
    CHECK (Necesar_Cantitate_Rebuturi IS NULL OR Necesar_Cantitate_Rebuturi >= 0),
    CHECK (Necesar_Rata IS NULL OR (Necesar_Rata > 0 AND Necesar_Rata <= 100))
);
CREATE INDEX Iesiri_Necesar_Iesire
    ON Iesiri_Necesar (Document_Numar, Document_Data, Cod_Magazie_Sursa, Cod_Intrare_Sursa);

-- The consumption rows: what one closing of a delivery took from one stock row for one need row
-- (Consum_Cantitate incorporated, Consum_Cantitate_Rebuturi waste; Cantitate_Inainte the stock
-- row's remaining quantity just before the take). ID is the row's own identity, for the
-- consumption lines editor.
CREATE TABLE Iesiri_Consum (
    ID                          ID_KEY,
    Document_Numar              CI_TEXT NOT NULL,
    Document_Data               DATE NOT NULL,
    Cod_Magazie_Sursa           CI_TEXT NOT NULL,
    Cod_Intrare_Sursa           CI_TEXT NOT NULL,
    PF_Obtinut_Cod_MA_PF        CI_TEXT,
    Consum_Cod_MA_PF            CI_TEXT,
    Consum_Denumire             CI_TEXT,
    Consum_UM                   CI_TEXT,
    Consum_Cantitate            NUMERIC(19,6),
    Consum_Cantitate_Rebuturi   NUMERIC(19,6),
    Consum_Cod_Magazie          CI_TEXT,
    Consum_Cod_Intrare          CI_TEXT,
    Consum_Document_Numar       CI_TEXT,
    Consum_Document_Data        DATE,
    Consum_Document_Pozitia     INTEGER,
    Consum_DV_Numar             CI_TEXT,
    Consum_DV_Data              DATE,
    Consum_Art_DV               INTEGER,
    Consum_Rata                 NUMERIC(19,6),
    Necesar_Tip                 CI_TEXT,
    Consum_Unitar_Net_Fisa      NUMERIC(25,12),
    Unitar                      SMALLINT DEFAULT 0,
    Cantitate_Inainte           NUMERIC(19,6),
    CHECK (Consum_Cantitate IS NULL OR Consum_Cantitate >= 0),
    CHECK (Consum_Cantitate_Rebuturi IS NULL OR Consum_Cantitate_Rebuturi >= 0)
);
CREATE INDEX Iesiri_Consum_Iesire
    ON Iesiri_Consum (Document_Numar, Document_Data, Cod_Magazie_Sursa, Cod_Intrare_Sursa);
CREATE INDEX Iesiri_Consum_Stoc
    ON Iesiri_Consum (Consum_Document_Numar, Consum_Document_Data, Consum_Cod_Magazie, Consum_Cod_Intrare,
                      Consum_Document_Pozitia);

-- The stock follows the consumption rows (Trg_Update_Cantitate_Iesire_Poz, always on): a row
-- inserted lowers the remaining quantity of the stock row it names by its two quantities, a row
-- deleted gives them back, a row updated gives back the old quantities to the old stock row and
-- takes the new ones from the new. The result is rounded to the column's 6 decimals; a stock
-- row would go below zero only through the CHECK of Magazie_Continut, which refuses it.
CREATE TRIGGER Trg_Insert_Cantitate_Iesire_Poz AFTER INSERT ON Iesiri_Consum -- @sqlite
WHEN COALESCE(NEW.Consum_Cantitate, 0) + COALESCE(NEW.Consum_Cantitate_Rebuturi, 0) <> 0 -- @sqlite
BEGIN -- @sqlite
    UPDATE Magazie_Continut -- @sqlite
    SET Cantitate_ramasa = ROUND(Cantitate_ramasa - (COALESCE(NEW.Consum_Cantitate, 0) -- @sqlite
                                                     + COALESCE(NEW.Consum_Cantitate_Rebuturi, 0)), 6) -- @sqlite
    WHERE Document_Numar = NEW.Consum_Document_Numar AND Document_Data = NEW.Consum_Document_Data -- @sqlite
      AND Cod_Magazie = NEW.Consum_Cod_Magazie AND Cod_Intrare = NEW.Consum_Cod_Intrare -- @sqlite
      AND Document_Pozitia = NEW.Consum_Document_Pozitia; -- @sqlite
END; -- @sqlite
CREATE TRIGGER Trg_Delete_Cantitate_Iesire_Poz AFTER DELETE ON Iesiri_Consum -- @sqlite
WHEN COALESCE(OLD.Consum_Cantitate, 0) + COALESCE(OLD.Consum_Cantitate_Rebuturi, 0) <> 0 -- @sqlite
BEGIN -- @sqlite
    UPDATE Magazie_Continut -- @sqlite
    SET Cantitate_ramasa = ROUND(Cantitate_ramasa + (COALESCE(OLD.Consum_Cantitate, 0) -- @sqlite
                                                     + COALESCE(OLD.Consum_Cantitate_Rebuturi, 0)), 6) -- @sqlite
    WHERE Document_Numar = OLD.Consum_Document_Numar AND Document_Data = OLD.Consum_Document_Data -- @sqlite
      AND Cod_Magazie = OLD.Consum_Cod_Magazie AND Cod_Intrare = OLD.Consum_Cod_Intrare -- @sqlite
      AND Document_Pozitia = OLD.Consum_Document_Pozitia; -- @sqlite
END; -- @sqlite
CREATE TRIGGER Trg_Update_Cantitate_Iesire_Poz AFTER UPDATE OF Consum_Cantitate, Consum_Cantitate_Rebuturi, -- @sqlite
    Consum_Document_Numar, Consum_Document_Data, Consum_Cod_Magazie, Consum_Cod_Intrare, -- @sqlite
    Consum_Document_Pozitia ON Iesiri_Consum -- @sqlite
BEGIN -- @sqlite
    UPDATE Magazie_Continut -- @sqlite
    SET Cantitate_ramasa = ROUND(Cantitate_ramasa + (COALESCE(OLD.Consum_Cantitate, 0) -- @sqlite
                                                     + COALESCE(OLD.Consum_Cantitate_Rebuturi, 0)), 6) -- @sqlite
    WHERE Document_Numar = OLD.Consum_Document_Numar AND Document_Data = OLD.Consum_Document_Data -- @sqlite
      AND Cod_Magazie = OLD.Consum_Cod_Magazie AND Cod_Intrare = OLD.Consum_Cod_Intrare -- @sqlite
      AND Document_Pozitia = OLD.Consum_Document_Pozitia -- @sqlite
      AND COALESCE(OLD.Consum_Cantitate, 0) + COALESCE(OLD.Consum_Cantitate_Rebuturi, 0) <> 0; -- @sqlite
    UPDATE Magazie_Continut -- @sqlite
    SET Cantitate_ramasa = ROUND(Cantitate_ramasa - (COALESCE(NEW.Consum_Cantitate, 0) -- @sqlite
                                                     + COALESCE(NEW.Consum_Cantitate_Rebuturi, 0)), 6) -- @sqlite
    WHERE Document_Numar = NEW.Consum_Document_Numar AND Document_Data = NEW.Consum_Document_Data -- @sqlite
      AND Cod_Magazie = NEW.Consum_Cod_Magazie AND Cod_Intrare = NEW.Consum_Cod_Intrare -- @sqlite
      AND Document_Pozitia = NEW.Consum_Document_Pozitia -- @sqlite
      AND COALESCE(NEW.Consum_Cantitate, 0) + COALESCE(NEW.Consum_Cantitate_Rebuturi, 0) <> 0; -- @sqlite
END; -- @sqlite

CREATE FUNCTION Trg_Update_Cantitate_Iesire_Poz() RETURNS trigger AS $$ -- @postgres
BEGIN -- @postgres
    IF TG_OP IN ('UPDATE', 'DELETE') -- @postgres
       AND COALESCE(OLD.Consum_Cantitate, 0) + COALESCE(OLD.Consum_Cantitate_Rebuturi, 0) <> 0 THEN -- @postgres
        UPDATE Magazie_Continut -- @postgres
        SET Cantitate_ramasa = ROUND(Cantitate_ramasa + (COALESCE(OLD.Consum_Cantitate, 0) -- @postgres
                                                         + COALESCE(OLD.Consum_Cantitate_Rebuturi, 0)), 6) -- @postgres
        WHERE Document_Numar = OLD.Consum_Document_Numar AND Document_Data = OLD.Consum_Document_Data -- @postgres
          AND Cod_Magazie = OLD.Consum_Cod_Magazie AND Cod_Intrare = OLD.Consum_Cod_Intrare -- @postgres
          AND Document_Pozitia = OLD.Consum_Document_Pozitia; -- @postgres
    END IF; -- @postgres
    IF TG_OP IN ('UPDATE', 'INSERT') -- @postgres
       AND COALESCE(NEW.Consum_Cantitate, 0) + COALESCE(NEW.Consum_Cantitate_Rebuturi, 0) <> 0 THEN -- @postgres
        UPDATE Magazie_Continut -- @postgres
        SET Cantitate_ramasa = ROUND(Cantitate_ramasa - (COALESCE(NEW.Consum_Cantitate, 0) -- @postgres
                                                         + COALESCE(NEW.Consum_Cantitate_Rebuturi, 0)), 6) -- @postgres
        WHERE Document_Numar = NEW.Consum_Document_Numar AND Document_Data = NEW.Consum_Document_Data -- @postgres
          AND Cod_Magazie = NEW.Consum_Cod_Magazie AND Cod_Intrare = NEW.Consum_Cod_Intrare -- @postgres
          AND Document_Pozitia = NEW.Consum_Document_Pozitia; -- @postgres
    END IF; -- @postgres
    RETURN NULL; -- @postgres
END $$ LANGUAGE plpgsql; -- @postgres
CREATE TRIGGER Trg_Update_Cantitate_Iesire_Poz AFTER INSERT OR UPDATE OR DELETE ON Iesiri_Consum -- @postgres
    FOR EACH ROW EXECUTE FUNCTION Trg_Update_Cantitate_Iesire_Poz(); -- @postgres

-- The deliveries whose consumption rows exist, by their key: the one test of "this delivery
-- consumed stock", which the guards of Iesiri_Antet read.
DROP VIEW Iesiri_Consumate;
CREATE VIEW Iesiri_Consumate AS
SELECT DISTINCT Document_Numar, Document_Data, Cod_Magazie_Sursa, Cod_Intrare_Sursa
FROM Iesiri_Consum;

-- The product lines of a delivery, to which its need rows belong: the four key columns, the
-- line's position and the delivery's finished-products flag (hidden), then the order reference,
-- the article, its name, the quantity in the base unit, the unit and the delivery's waste flag.
CREATE VIEW Antet_Necesar AS
SELECT c.Document_Numar, c.Document_Data, c.Cod_Magazie_Sursa, c.Cod_Intrare_Sursa, c.Pozitia,
       a.Obtinere_PF, c.Comanda, c.Cod_MA_PF, c.Denumire, c.Cantitate, c.UM, a.Obtinere_Deseuri
FROM Iesiri_Continut c
JOIN Iesiri_Antet a ON a.Document_Numar = c.Document_Numar AND a.Document_Data = c.Document_Data
    AND a.Cod_Magazie_Sursa = c.Cod_Magazie_Sursa AND a.Cod_Intrare_Sursa = c.Cod_Intrare_Sursa;

-- DiferenteConsum: one row per import entry line whose initial quantity (Cantitate, or Raport
-- times Cantitate_Supl when it has none) differs, to 6 decimals, from its remaining quantity plus
-- what the consumption rows took from it (matched on the line's whole key).
DROP VIEW DiferenteConsum;
CREATE VIEW DiferenteConsum AS
SELECT m.Document_Numar AS Doc_Nr, m.Document_Data AS Doc_Data, m.Document_Pozitia AS Poz_Doc, m.Cod_MA_PF,
       COALESCE(m.Cantitate, COALESCE(m.Raport, 1) * m.Cantitate_Supl) AS Cantitate_Initiala,
       m.Cantitate_ramasa AS Cantitate_Ramasa,
       COALESCE(s.Consumat, 0) AS Cantitate_Consumata
FROM Magazie_Continut m
LEFT JOIN (SELECT Consum_Document_Numar, Consum_Document_Data, Consum_Cod_Magazie, Consum_Cod_Intrare,
                  Consum_Document_Pozitia,
                  SUM(COALESCE(Consum_Cantitate, 0) + COALESCE(Consum_Cantitate_Rebuturi, 0)) AS Consumat
           FROM Iesiri_Consum
           GROUP BY Consum_Document_Numar, Consum_Document_Data, Consum_Cod_Magazie, Consum_Cod_Intrare,
                    Consum_Document_Pozitia) s
    ON s.Consum_Document_Numar = m.Document_Numar AND s.Consum_Document_Data = m.Document_Data
   AND s.Consum_Cod_Magazie = m.Cod_Magazie AND s.Consum_Cod_Intrare = m.Cod_Intrare
   AND s.Consum_Document_Pozitia = m.Document_Pozitia
WHERE ROUND(COALESCE(m.Cantitate, COALESCE(m.Raport, 1) * m.Cantitate_Supl)
            - COALESCE(m.Cantitate_ramasa, 0) - COALESCE(s.Consumat, 0), 6) <> 0;
