-- The effective percentage of a tax row (Magazie_Taxare.Procent_Taxa) is a line's rate times the
-- part of the tax that applies, over 100: a rate of 6 decimals times a part of 6 decimals gives
-- up to 14 decimals (0.083325 x 50 / 100 = 0.0416625), which the column now keeps whole instead
-- of rounding them to 6 (0.041663). Rows written before keep the value they were given.
ALTER TABLE Magazie_Taxare ALTER COLUMN Procent_Taxa TYPE NUMERIC(27,14); -- @postgres

-- SQLite keeps the number the same either way; its table is built anew, so that the declared
-- type read by the record sets (which round to the declared decimals) says 14 as well.
CREATE TABLE Magazie_Taxare_Nou ( -- @sqlite
    Document_Numar     CI_TEXT NOT NULL, -- @sqlite
    Document_Data      DATE NOT NULL, -- @sqlite
    Cod_Magazie        CI_TEXT NOT NULL, -- @sqlite
    Cod_Intrare        CI_TEXT NOT NULL, -- @sqlite
    Document_Pozitia   INTEGER NOT NULL, -- @sqlite
    Cod_MA_PF          CI_TEXT NOT NULL DEFAULT '', -- @sqlite
    Cod_Taxa           CI_TEXT NOT NULL, -- @sqlite
    Baza_Impozitare    NUMERIC(19,6), -- @sqlite
    Procent_Taxa       NUMERIC(27,14), -- @sqlite
    Valoare_Taxa       NUMERIC(19,6), -- @sqlite
    Modalitate_Plata   CI_TEXT, -- @sqlite
    PRIMARY KEY (Document_Numar, Document_Data, Cod_Magazie, Cod_Intrare, Document_Pozitia, Cod_MA_PF, Cod_Taxa), -- @sqlite
    FOREIGN KEY (Document_Numar, Document_Data, Cod_Magazie, Cod_Intrare, Document_Pozitia) -- @sqlite
        REFERENCES Magazie_Continut (Document_Numar, Document_Data, Cod_Magazie, Cod_Intrare, Document_Pozitia) -- @sqlite
        ON UPDATE CASCADE ON DELETE CASCADE -- @sqlite
); -- @sqlite
INSERT INTO Magazie_Taxare_Nou (Document_Numar, Document_Data, Cod_Magazie, Cod_Intrare, Document_Pozitia, Cod_MA_PF, -- @sqlite
                                Cod_Taxa, Baza_Impozitare, Procent_Taxa, Valoare_Taxa, Modalitate_Plata) -- @sqlite
SELECT Document_Numar, Document_Data, Cod_Magazie, Cod_Intrare, Document_Pozitia, Cod_MA_PF, Cod_Taxa, -- @sqlite
       Baza_Impozitare, Procent_Taxa, Valoare_Taxa, Modalitate_Plata FROM Magazie_Taxare; -- @sqlite
DROP TABLE Magazie_Taxare; -- @sqlite
ALTER TABLE Magazie_Taxare_Nou RENAME TO Magazie_Taxare; -- @sqlite
-- The guards of a validated entry's tax rows went with the old table. -- @sqlite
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
