-- Code lists of the declarations: taxes, the payment modes of a tax and of a declaration, and
-- the natures of transaction (two digits, shown as "1.1"). The windows only read them; their
-- rows below are a SAMPLE to start from: keep them as the customs authority publishes them.
CREATE TABLE Taxe (
    Taxe_Cod   CI_TEXT NOT NULL PRIMARY KEY,
    Taxe_DESC  CI_TEXT
);

CREATE TABLE ModPlata (
    ModPlata_COD   CI_TEXT NOT NULL PRIMARY KEY,
    ModPlata_DESC  CI_TEXT
);

CREATE TABLE ModPlata_Dec (
    Plata_COD   CI_TEXT NOT NULL PRIMARY KEY,
    Plata_DESC  CI_TEXT
);

CREATE TABLE Tranzactii (
    TR1_COD  CI_TEXT NOT NULL,
    TR2_COD  CI_TEXT NOT NULL,
    TR_DESC  CI_TEXT,
    PRIMARY KEY (TR1_COD, TR2_COD)
);

-- Kinds of entries and operations that documents take: the customs operation and regime, the
-- nature of transaction and the payment mode a document starts with, and the flags. A kind
-- that is no customs operation is neither suspensive nor partly exempted (the editor writes
-- both flags as 0 then).
CREATE TABLE FEL_INTRARI_ANTET (
    COD_INTERN             CI_TEXT NOT NULL PRIMARY KEY,
    DESCRIERE              CI_TEXT,
    Operatiune             CI_TEXT,
    Regim                  CI_TEXT,
    NAT_TRANZ              CI_TEXT,
    Plata_COD              CI_TEXT,
    OP_SUSPENSIVA          SMALLINT NOT NULL DEFAULT 0 CHECK (OP_SUSPENSIVA IN (0, 1)),
    OP_VAMALA              SMALLINT NOT NULL DEFAULT 0 CHECK (OP_VAMALA IN (0, 1)),
    EXONERARE_PARTIALA     SMALLINT NOT NULL DEFAULT 0 CHECK (EXONERARE_PARTIALA IN (0, 1)),
    PROCENT_EXONERARE      NUMERIC(19,6),
    PROCENT_PERIOADA_LUNI  INTEGER,
    CADRU_LEGAL            CI_TEXT
);

-- The taxes of a kind, one row per tax. The rows go with their kind: a new internal code
-- carries them along, a deleted kind takes them with it.
CREATE TABLE FEL_INTRARI_CONTINUT (
    COD_INTERN        CI_TEXT NOT NULL REFERENCES FEL_INTRARI_ANTET (COD_INTERN) ON UPDATE CASCADE ON DELETE CASCADE,
    Taxe_Cod          CI_TEXT NOT NULL,
    Taxe_Desc         CI_TEXT,
    ModPlata_COD      CI_TEXT,
    Procent_Aplicare  NUMERIC(19,6) NOT NULL DEFAULT 100,
    PRIMARY KEY (COD_INTERN, Taxe_Cod)
);

-- Additional codes of the declaration software: "000" stands for no additional code. A code
-- has at most 3 characters and its description at most 100.
CREATE TABLE ASY_Aditional (
    Aditional_COD   CI_TEXT NOT NULL PRIMARY KEY CHECK (length(Aditional_COD) <= 3),
    Aditional_DESC  CI_TEXT CHECK (length(Aditional_DESC) <= 100)
);

-- The customs regimes to which an additional code applies, and its rules per tax (payment
-- mode on definitive release and under a suspensive regime, percentage that applies). Both
-- go with their code, as the taxes of a kind do.
CREATE TABLE ASY_Regim_Aditional (
    Aditional_COD  CI_TEXT NOT NULL REFERENCES ASY_Aditional (Aditional_COD) ON UPDATE CASCADE ON DELETE CASCADE,
    Regim_COD      CI_TEXT NOT NULL,
    PRIMARY KEY (Aditional_COD, Regim_COD)
);
CREATE INDEX ASY_Regim_Aditional_Regim ON ASY_Regim_Aditional (Regim_COD);

CREATE TABLE ASY_Aditional_MP (
    Aditional_COD               CI_TEXT NOT NULL REFERENCES ASY_Aditional (Aditional_COD) ON UPDATE CASCADE ON DELETE CASCADE,
    Aditional_Taxa              CI_TEXT NOT NULL,
    Aditional_MP_DEF            CI_TEXT,
    Aditional_MP                CI_TEXT,
    Aditional_Procent_Aplicare  NUMERIC(19,6) NOT NULL DEFAULT 100,
    PRIMARY KEY (Aditional_COD, Aditional_Taxa)
);

INSERT INTO Taxe (Taxe_Cod, Taxe_DESC) VALUES ('01', 'Taxe vamale');
INSERT INTO Taxe (Taxe_Cod, Taxe_DESC) VALUES ('03', 'Taxa pe valoarea adaugata');
INSERT INTO Taxe (Taxe_Cod, Taxe_DESC) VALUES ('04', 'Accize');
INSERT INTO Taxe (Taxe_Cod, Taxe_DESC) VALUES ('09', 'Comision vamal');

INSERT INTO ModPlata (ModPlata_COD, ModPlata_DESC) VALUES ('A', 'Plata in numerar');
INSERT INTO ModPlata (ModPlata_COD, ModPlata_DESC) VALUES ('C', 'Plata cu cec');
INSERT INTO ModPlata (ModPlata_COD, ModPlata_DESC) VALUES ('D', 'Alte modalitati de plata');
INSERT INTO ModPlata (ModPlata_COD, ModPlata_DESC) VALUES ('E', 'Amanare de plata');
INSERT INTO ModPlata (ModPlata_COD, ModPlata_DESC) VALUES ('G', 'Plata amanata a TVA');
INSERT INTO ModPlata (ModPlata_COD, ModPlata_DESC) VALUES ('H', 'Transfer bancar');
INSERT INTO ModPlata (ModPlata_COD, ModPlata_DESC) VALUES ('M', 'Garantie, inclusiv depozit in numerar');
INSERT INTO ModPlata (ModPlata_COD, ModPlata_DESC) VALUES ('S', 'Garantie individuala');
INSERT INTO ModPlata (ModPlata_COD, ModPlata_DESC) VALUES ('U', 'Garantie globala');

INSERT INTO ModPlata_Dec (Plata_COD, Plata_DESC) VALUES ('000', 'Plata la vama, fara amanare');
INSERT INTO ModPlata_Dec (Plata_COD, Plata_DESC) VALUES ('001', 'Plata amanata');
INSERT INTO ModPlata_Dec (Plata_COD, Plata_DESC) VALUES ('002', 'Plata garantata');

INSERT INTO Tranzactii (TR1_COD, TR2_COD, TR_DESC) VALUES ('1', '1', 'Cumparare sau vanzare ferma');
INSERT INTO Tranzactii (TR1_COD, TR2_COD, TR_DESC) VALUES ('1', '2', 'Livrare pentru vanzare la vedere sau de proba');
INSERT INTO Tranzactii (TR1_COD, TR2_COD, TR_DESC) VALUES ('1', '3', 'Troc (compensare in natura)');
INSERT INTO Tranzactii (TR1_COD, TR2_COD, TR_DESC) VALUES ('1', '4', 'Leasing financiar');
INSERT INTO Tranzactii (TR1_COD, TR2_COD, TR_DESC) VALUES ('1', '9', 'Alte cumparari sau vanzari');
INSERT INTO Tranzactii (TR1_COD, TR2_COD, TR_DESC) VALUES ('2', '1', 'Returnarea marfurilor');
INSERT INTO Tranzactii (TR1_COD, TR2_COD, TR_DESC) VALUES ('2', '2', 'Inlocuirea marfurilor returnate');
INSERT INTO Tranzactii (TR1_COD, TR2_COD, TR_DESC) VALUES ('3', '0', 'Tranzactii fara transfer de proprietate, gratuite');
INSERT INTO Tranzactii (TR1_COD, TR2_COD, TR_DESC) VALUES ('4', '1', 'Operatiuni in vederea prelucrarii in baza unui contract');
INSERT INTO Tranzactii (TR1_COD, TR2_COD, TR_DESC) VALUES ('5', '1', 'Operatiuni dupa prelucrarea in baza unui contract');
INSERT INTO Tranzactii (TR1_COD, TR2_COD, TR_DESC) VALUES ('6', '1', 'Reparatii sau intretinere');
INSERT INTO Tranzactii (TR1_COD, TR2_COD, TR_DESC) VALUES ('9', '1', 'Inchiriere, imprumut, leasing operational');
INSERT INTO Tranzactii (TR1_COD, TR2_COD, TR_DESC) VALUES ('9', '9', 'Alte tranzactii');

-- "000" is the code of lines without an additional code; "074" is given to exempted lines
-- when the settings name no other code.
INSERT INTO ASY_Aditional (Aditional_COD, Aditional_DESC) VALUES ('000', 'Fara cod aditional');
INSERT INTO ASY_Aditional (Aditional_COD, Aditional_DESC) VALUES ('074', 'Scutire de la plata taxelor vamale');
