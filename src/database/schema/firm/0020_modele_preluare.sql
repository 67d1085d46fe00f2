-- Import models: how one kind of external file is read (StructuraFisiereAntet, one row per model)
-- and where each of its columns goes (StructuraFisiereContinut, one row per mapped column). Yes/no
-- fields are stored as 1 / 0. A model's column rows follow its header: renaming a model carries
-- the new name over to them, deleting it removes them.
CREATE TABLE StructuraFisiereAntet (
    Nume_Structura     CI_TEXT NOT NULL PRIMARY KEY,
    Destinatia         CI_TEXT,
    Tip_Fisier         CI_TEXT,
    Structura          CI_TEXT,
    Delimitator        TEXT,
    Format_Nr          CI_TEXT,
    Column_Header      SMALLINT NOT NULL DEFAULT 0,
    SchemaIni_Name     TEXT,
    Sort_Order         TEXT,
    DataBase_Format    CI_TEXT,
    DataBase_Name      TEXT,
    TableName          TEXT,
    Extensie_Fisier    CI_TEXT,
    Locatie_Implicita  TEXT,
    Work_Sheet_Name    TEXT,
    Simbol_Preferinte  TEXT
);

CREATE TABLE StructuraFisiereContinut (
    ID                 ID_KEY,
    Nume_Structura     CI_TEXT NOT NULL REFERENCES StructuraFisiereAntet (Nume_Structura)
        ON UPDATE CASCADE ON DELETE CASCADE,
    Numar_Coloana      SMALLINT NOT NULL CHECK (Numar_Coloana >= 1),
    Caracter_Inceput   INTEGER,
    Caracter_Sfirsit   INTEGER,
    Antet              SMALLINT NOT NULL DEFAULT 0,
    Tabel_Destinatie   CI_TEXT,
    Dest_ColumnName    CI_TEXT,
    Format             CI_TEXT,
    Valoare_Implicita  TEXT,
    Marime_Maxima      INTEGER,
    GRUP               SMALLINT NOT NULL DEFAULT 0,
    FORMULA            CI_TEXT
);
CREATE INDEX StructuraFisiereContinut_Model ON StructuraFisiereContinut (Nume_Structura);

-- Each column row with the header fields of its model that the text reading and the take-overs
-- read with it.
CREATE VIEW StructuraPreluare AS
SELECT c.Nume_Structura, c.Numar_Coloana, c.Antet, c.Dest_ColumnName, c.Format, c.Valoare_Implicita,
       c.Marime_Maxima, a.Format_Nr, a.Delimitator, a.Column_Header, a.SchemaIni_Name
FROM StructuraFisiereContinut c
JOIN StructuraFisiereAntet a ON a.Nume_Structura = c.Nume_Structura;
