-- Firms of the installation: one row per firm database.
CREATE TABLE Firme (
    Cod_Fiscal        CI_TEXT NOT NULL PRIMARY KEY,
    Nume_Firma        CI_TEXT,
    Adresa_Firma      CI_TEXT,
    Oras_Firma        CI_TEXT,
    CodPostal_Firma   CI_TEXT,
    Tara_Firma        CI_TEXT,
    Tel_Firma         CI_TEXT,
    Fax_Firma         CI_TEXT,
    Persoana_Contact  CI_TEXT,
    Reg_No_Firma      CI_TEXT,
    Bank_Firma        CI_TEXT,
    Accont_No_Firma   CI_TEXT,
    Email_Firma       CI_TEXT,
    Observatii        CI_TEXT,
    DataBaseName      CI_TEXT NOT NULL UNIQUE,
    DataBaseFile      CI_TEXT,
    MultiFirma        SMALLINT NOT NULL DEFAULT 0,
    Cod_Declarant     CI_TEXT,
    Nume_Declarant    CI_TEXT,
    Nume_1            CI_TEXT,
    Functie_1         CI_TEXT,
    Nume_2            CI_TEXT,
    Functie_2         CI_TEXT,
    Antet             BLOB_DATA
);

-- Report catalogue: one row per catalogue report, with the folder of its definition file.
CREATE TABLE Reports (
    REP_ID    INTEGER NOT NULL PRIMARY KEY,
    REP_NAME  CI_TEXT NOT NULL,
    REP_DESC  CI_TEXT,
    XML_PATH  CI_TEXT
);

-- The second description of a catalogue report, shown by the report pickers.
CREATE TABLE REPORTS_SEL (
    REP_ID           INTEGER NOT NULL PRIMARY KEY REFERENCES Reports (REP_ID) ON DELETE CASCADE,
    REP_DESCRIPTION  CI_TEXT
);
