-- The customs tariff in five levels: sections, chapters, headings, six-digit subheadings and
-- the eleven-character customs codes with their rates. Each level names its parent's code.
CREATE TABLE HS_1 (
    HS1_COD    CI_TEXT NOT NULL PRIMARY KEY,
    HS1_DESC   CI_TEXT,
    HS_1_NOTE  CI_TEXT
);

CREATE TABLE HS_2 (
    HS2_COD   CI_TEXT NOT NULL PRIMARY KEY,
    HS1_COD   CI_TEXT NOT NULL REFERENCES HS_1 (HS1_COD),
    HS2_DESC  CI_TEXT,
    HS2_NOTE  CI_TEXT
);
CREATE INDEX HS_2_Sectiune ON HS_2 (HS1_COD);

CREATE TABLE HS_4 (
    HS4_COD   CI_TEXT NOT NULL PRIMARY KEY,
    HS2_COD   CI_TEXT NOT NULL REFERENCES HS_2 (HS2_COD),
    HS4_DESC  CI_TEXT
);
CREATE INDEX HS_4_Capitol ON HS_4 (HS2_COD);

CREATE TABLE HS_6 (
    HS6_COD   CI_TEXT NOT NULL PRIMARY KEY,
    HS4_COD   CI_TEXT NOT NULL REFERENCES HS_4 (HS4_COD),
    HS6_DESC  CI_TEXT
);
CREATE INDEX HS_6_Grupa ON HS_6 (HS4_COD);

-- One row per customs code and period of validity: from the year AN_START to the year AN_END
-- (open when null: the current row). A change of rates closes the old row and opens a new one.
-- The rates are percentages. The conventional duty (preference code 100) is Taxa_Vamala, or
-- exempt ("EX") when Taxa_EX is set, whatever Taxa_Vamala holds. Aditional_ASY is the
-- additional code of the declaration system that goes with the customs code.
CREATE TABLE HS_8 (
    HS11_COD       CI_TEXT NOT NULL,
    AN_START       INTEGER NOT NULL,
    AN_END         INTEGER,
    HS6_COD        CI_TEXT NOT NULL REFERENCES HS_6 (HS6_COD),
    DESCRIERE      CI_TEXT,
    Taxa_Vamala    NUMERIC(19,6),
    Taxa_EX        SMALLINT NOT NULL DEFAULT 0,
    Comision       NUMERIC(19,6),
    TVA            NUMERIC(19,6),
    Accize         NUMERIC(19,6),
    Aditional_ASY  CI_TEXT,
    PRIMARY KEY (HS11_COD, AN_START),
    CHECK (AN_END IS NULL OR AN_END >= AN_START)
);
CREATE INDEX HS_8_Subpozitie ON HS_8 (HS6_COD);
-- At most one current row per code.
CREATE UNIQUE INDEX HS_8_Curent ON HS_8 (HS11_COD) WHERE AN_END IS NULL;

-- Explanatory notes of chapters (two digits) and headings (four digits), as rich text or plain text.
CREATE TABLE HS_Note_2 (
    HS_Code           CI_TEXT NOT NULL PRIMARY KEY,
    Note_Description  CI_TEXT
);

CREATE TABLE HS_Note_4 (
    HS_Code           CI_TEXT NOT NULL PRIMARY KEY,
    Note_Description  CI_TEXT
);

-- Countries, by their ISO two-letter code.
CREATE TABLE Tari (
    Tara_COD   CI_TEXT NOT NULL PRIMARY KEY,
    Tara_DESC  CI_TEXT
);

-- Currencies: the symbol that documents store and the code written into declaration files
-- (both the ISO alphabetic code).
CREATE TABLE Monezi (
    Moneda_SIMBOL  CI_TEXT NOT NULL PRIMARY KEY,
    Moneda_COD     CI_TEXT NOT NULL UNIQUE,
    Moneda_DESC    CI_TEXT
);

-- Tariff preference codes. Include marks the trade agreements (listed with their signatory
-- countries); code 100 is the conventional duty, without preference.
CREATE TABLE Preferinte (
    Pref_COD   CI_TEXT NOT NULL PRIMARY KEY,
    Pref_DESC  CI_TEXT,
    Include    SMALLINT NOT NULL DEFAULT 0
);

-- The countries that signed each agreement.
CREATE TABLE Tari_Pref (
    Pref_COD  CI_TEXT NOT NULL REFERENCES Preferinte (Pref_COD) ON DELETE CASCADE,
    Tara_COD  CI_TEXT NOT NULL REFERENCES Tari (Tara_COD) ON DELETE CASCADE,
    PRIMARY KEY (Pref_COD, Tara_COD)
);

-- Preferential duty of a customs code in one period of validity of its HS_8 row: a rate, or
-- exempt when Taxa_EX is set. A code without a row here pays the conventional duty.
CREATE TABLE HS_8_Pref (
    HS11_COD     CI_TEXT NOT NULL,
    AN_START     INTEGER NOT NULL,
    Pref_COD     CI_TEXT NOT NULL REFERENCES Preferinte (Pref_COD),
    Taxa_Vamala  NUMERIC(19,6),
    Taxa_EX      SMALLINT NOT NULL DEFAULT 0,
    PRIMARY KEY (HS11_COD, AN_START, Pref_COD),
    FOREIGN KEY (HS11_COD, AN_START) REFERENCES HS_8 (HS11_COD, AN_START) ON DELETE CASCADE
);

-- Kinds of customs operation: the declaration type (Op_GRUPA) and the operation code, whose
-- last character is the first digit of the regimes that belong to it.
CREATE TABLE Operatiuni (
    Op_COD    CI_TEXT NOT NULL PRIMARY KEY,
    Op_GRUPA  CI_TEXT,
    OP_DESC   CI_TEXT
);

-- Customs regimes (procedure codes) with the group they belong to.
CREATE TABLE Regimuri (
    Regim_COD   CI_TEXT NOT NULL PRIMARY KEY,
    Grupa_COD   CI_TEXT NOT NULL,
    Regim_DESC  CI_TEXT
);
