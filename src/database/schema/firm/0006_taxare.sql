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
