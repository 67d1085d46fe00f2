-- Import restrictions, guarantee letters and authorisations, shared by every firm and kept in
-- the general reference table editor.

-- Kinds of restriction (licence, quota, certificate ...), with how they reduce a quantity.
CREATE TABLE REST_TIP (
    TIP_Cod       CI_TEXT NOT NULL PRIMARY KEY,
    Tip_Desc      CI_TEXT NOT NULL,
    Mod_Reducere  CI_TEXT
);

-- Restriction notes: what a restriction means, the documents it asks for, its legal basis and
-- its exceptions.
CREATE TABLE REST_Note (
    Nota_Cod          CI_TEXT NOT NULL PRIMARY KEY,
    Nota_Desc         CI_TEXT NOT NULL,
    Nota_Text         CI_TEXT,
    Nota_Cadru_Legal  CI_TEXT,
    Nota_Exceptii     CI_TEXT
);

-- Restrictions per customs code. HS_Code may be a whole code or its beginning (a chapter, a
-- heading ...): the restriction applies to every code that begins with it. Aplica_La says to
-- what the restriction applies (import, export, both); the period is open at either end when
-- its date is empty.
CREATE TABLE REST_HS (
    HS_Code       CI_TEXT NOT NULL,
    Tip_Cod       CI_TEXT NOT NULL REFERENCES REST_TIP (TIP_Cod) ON UPDATE CASCADE,
    Nota_Cod      CI_TEXT NOT NULL REFERENCES REST_Note (Nota_Cod) ON UPDATE CASCADE,
    Aplica_La     CI_TEXT NOT NULL,
    Aditional     SMALLINT NOT NULL DEFAULT 0,
    Data_Inceput  DATE,
    Data_Sfirsit  DATE,
    PRIMARY KEY (HS_Code, Tip_Cod, Nota_Cod),
    CHECK (Data_Sfirsit IS NULL OR Data_Inceput IS NULL OR Data_Sfirsit >= Data_Inceput)
);

-- Guarantee letters. Cod_Fiscal is the guarantor's (the firm's own, or any firm's for a
-- broker's letter, SG_Comisionar 1, which every firm sees).
CREATE TABLE SG (
    Cod_Fiscal       CI_TEXT NOT NULL,
    SG_Numar         CI_TEXT NOT NULL,
    SG_Data_Inceput  DATE NOT NULL,
    SG_Data_Sfirsit  DATE NOT NULL,
    SG_Suma          NUMERIC(19,4) NOT NULL,
    SG_Banca         CI_TEXT NOT NULL,
    SG_Anulata       SMALLINT NOT NULL DEFAULT 0,
    SG_Comisionar    SMALLINT NOT NULL DEFAULT 0,
    PRIMARY KEY (Cod_Fiscal, SG_Numar),
    CHECK (SG_Data_Sfirsit >= SG_Data_Inceput),
    CHECK (SG_Suma >= 0)
);
CREATE INDEX SG_Comisionar_Sfirsit ON SG (SG_Comisionar, SG_Data_Sfirsit);

-- Authorisations of the customs administration, by their expiry date.
CREATE TABLE Autorizatii (
    Aut_Numar   CI_TEXT NOT NULL,
    Aut_Data    DATE NOT NULL,
    ExpiraLa    DATE NOT NULL,
    Emitent     CI_TEXT,
    Aut_Tip     CI_TEXT,
    Observatii  CI_TEXT,
    PRIMARY KEY (Aut_Numar, Aut_Data),
    CHECK (ExpiraLa >= Aut_Data)
);
