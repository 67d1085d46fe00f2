-- The firm's own code lists, kept in the general reference table editor.

-- Goods kinds: the kind of an entry and the group of an article. MA (raw materials) and PF
-- (finished products) are the program's own kinds; the others are the firm's.
CREATE TABLE Cod_Intrare (
    Cod_Intrare        CI_TEXT NOT NULL PRIMARY KEY,
    Descriere_Intrare  CI_TEXT NOT NULL
);
INSERT INTO Cod_Intrare (Cod_Intrare, Descriere_Intrare) VALUES ('MA', 'Materii prime');
INSERT INTO Cod_Intrare (Cod_Intrare, Descriere_Intrare) VALUES ('PF', 'Produse finite');

-- Warehouses.
CREATE TABLE Cod_Magazie (
    Cod_Magazie        CI_TEXT NOT NULL PRIMARY KEY,
    Descriere_Magazie  CI_TEXT NOT NULL,
    Locatie            CI_TEXT
);

-- External partners (suppliers, buyers, consignees). The editor shows them by position: the
-- code and the name first, the domestic-partner flag sixteenth (a check box), the remarks last.
CREATE TABLE Furnizori (
    Cod_Partener        CI_TEXT NOT NULL PRIMARY KEY,
    Nume_Partener       CI_TEXT NOT NULL,
    Adresa_Partener     CI_TEXT,
    CodPostal_Partener  CI_TEXT,
    Oras_Partener       CI_TEXT,
    Tara_Partener       CI_TEXT,
    Cod_Tara_Partener   CI_TEXT,
    Tel_Partener        CI_TEXT,
    Fax_Partener        CI_TEXT,
    Persoana_Contact    CI_TEXT,
    VAT_No              CI_TEXT,
    Email_Partener      CI_TEXT,
    Banca_Partener      CI_TEXT,
    Cont_Partener       CI_TEXT,
    Reg_Com_Partener    CI_TEXT,
    Partener_Intern     SMALLINT NOT NULL DEFAULT 0,
    Cod_Fiscal_Partener CI_TEXT,
    Observatii          CI_TEXT
);

-- Articles: raw materials (Grupa MA), finished products (PF) and other goods (any other goods
-- kind; one that articles use is neither deleted nor renamed). UM is the base unit in which
-- the article is counted; Cod_Vamal its customs code of eleven characters.
CREATE TABLE MA_PF (
    Cod_MA_PF      CI_TEXT NOT NULL PRIMARY KEY,
    Denumire_RO    CI_TEXT,
    Denumire_EN    CI_TEXT,
    UM             CI_TEXT,
    Cod_Vamal      CI_TEXT,
    Greutate_Neta  NUMERIC(19,6),
    Pret_Unitar    NUMERIC(19,6),
    Grupa          CI_TEXT REFERENCES Cod_Intrare (Cod_Intrare),
    Tara_Orig      CI_TEXT
);
CREATE INDEX MA_PF_Grupa ON MA_PF (Grupa);

-- The three groups of articles as the editor shows them; it writes their rows to MA_PF.
CREATE VIEW MA AS
SELECT Cod_MA_PF, Denumire_RO, Denumire_EN, UM, Cod_Vamal, Greutate_Neta, Pret_Unitar, Grupa, Tara_Orig
FROM MA_PF WHERE Grupa = 'MA';

CREATE VIEW PF AS
SELECT Cod_MA_PF, Denumire_RO, Denumire_EN, UM, Cod_Vamal, Greutate_Neta, Pret_Unitar, Grupa
FROM MA_PF WHERE Grupa = 'PF';

CREATE VIEW AL AS
SELECT Cod_MA_PF, Denumire_RO, Denumire_EN, UM, Cod_Vamal, Greutate_Neta, Pret_Unitar, Grupa
FROM MA_PF WHERE Grupa <> 'MA' AND Grupa <> 'PF';

-- Units of measure: an article's units, each worth Raport base units (1 UM = Raport base
-- units), one of them its base unit (Baza 1, Raport 1); and the general units, which belong to
-- no article (Cod_MA_PF null) and come with the firm database.
CREATE TABLE UM_MA_PF (
    Cod_MA_PF  CI_TEXT REFERENCES MA_PF (Cod_MA_PF) ON UPDATE CASCADE ON DELETE CASCADE,
    UM         CI_TEXT NOT NULL,
    Baza       SMALLINT NOT NULL DEFAULT 0,
    Raport     NUMERIC(19,6) NOT NULL,
    UNIQUE (Cod_MA_PF, UM),
    CHECK (Baza IN (0, 1)),
    CHECK (Raport > 0),
    CHECK (Baza = 0 OR Raport = 1)
);
-- One base unit per article; general units once each.
CREATE UNIQUE INDEX UM_MA_PF_Baza ON UM_MA_PF (Cod_MA_PF) WHERE Baza = 1;
CREATE UNIQUE INDEX UM_MA_PF_Generale ON UM_MA_PF (UM) WHERE Cod_MA_PF IS NULL;
INSERT INTO UM_MA_PF (Cod_MA_PF, UM, Baza, Raport) VALUES (NULL, 'BUC', 0, 1);
INSERT INTO UM_MA_PF (Cod_MA_PF, UM, Baza, Raport) VALUES (NULL, 'KG', 0, 1);
INSERT INTO UM_MA_PF (Cod_MA_PF, UM, Baza, Raport) VALUES (NULL, 'M', 0, 1);
INSERT INTO UM_MA_PF (Cod_MA_PF, UM, Baza, Raport) VALUES (NULL, 'M2', 0, 1);
INSERT INTO UM_MA_PF (Cod_MA_PF, UM, Baza, Raport) VALUES (NULL, 'L', 0, 1);
INSERT INTO UM_MA_PF (Cod_MA_PF, UM, Baza, Raport) VALUES (NULL, 'PER', 0, 1);
INSERT INTO UM_MA_PF (Cod_MA_PF, UM, Baza, Raport) VALUES (NULL, 'SET', 0, 1);

-- Labour price of one finished product for one beneficiary (none: every beneficiary) over one
-- period; read when a delivery line comes without a price.
CREATE TABLE PF_Manopera (
    Cod_MA_PF       CI_TEXT NOT NULL REFERENCES MA_PF (Cod_MA_PF) ON UPDATE CASCADE,
    Data_Inceput    DATE NOT NULL,
    Data_Sfarsit    DATE NOT NULL,
    Pret_Unitar     NUMERIC(19,6) NOT NULL DEFAULT 0,
    Cod_Beneficiar  CI_TEXT REFERENCES Furnizori (Cod_Partener) ON UPDATE CASCADE,
    UNIQUE (Cod_MA_PF, Data_Inceput, Cod_Beneficiar),
    CHECK (Data_Sfarsit >= Data_Inceput),
    CHECK (Pret_Unitar >= 0)
);

-- Kinds of export goods (the goods kind of an export invoice).
CREATE TABLE Fel_Marfa_Export (
    Cod_Fel_Marfa  CI_TEXT NOT NULL PRIMARY KEY,
    Descriere      CI_TEXT
);
