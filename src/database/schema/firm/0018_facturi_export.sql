-- Export invoices: one header per invoice and its goods lines.

-- The header, keyed by number and date. SeIncaseaza is 1 when the invoice is to be paid (0 for
-- a free delivery); Inchisa is 1 once the invoice is closed, after which it is only viewed. The
-- seller, consignee and buyer blocks and the information boxes hold several lines (CR LF).
CREATE TABLE Factura_Export_Antet (
    Document_Numar       CI_TEXT NOT NULL,
    Document_Data        DATE NOT NULL,
    Fel_Op               CI_TEXT,
    Regim                CI_TEXT,
    Moneda               CI_TEXT,
    Curs_Schimb          NUMERIC(19,6),
    Nr_DVE               CI_TEXT,
    Data_DVE             DATE,
    Nume                 CI_TEXT,
    Functie              CI_TEXT,
    Tip_Factura          CI_TEXT REFERENCES Fel_Marfa_Export (Cod_Fel_Marfa) ON UPDATE CASCADE,
    Cod_Vanzator         CI_TEXT,
    Vanzator             CI_TEXT,
    VAT_No_Vanzator      CI_TEXT,
    Cod_Destinatar       CI_TEXT REFERENCES Furnizori (Cod_Partener) ON UPDATE CASCADE,
    Destinatar           CI_TEXT,
    VAT_No_Destinatar    CI_TEXT,
    Cod_Cumparator       CI_TEXT REFERENCES Furnizori (Cod_Partener) ON UPDATE CASCADE,
    Cumparator           CI_TEXT,
    VAT_No_Cumparator    CI_TEXT,
    Cond_Livrare         CI_TEXT,
    Loc_Livrare          CI_TEXT,
    Info_Livrare         CI_TEXT,
    Info_Plata           CI_TEXT,
    Info_Transport       CI_TEXT,
    Numar_Doc_Transport  CI_TEXT,
    AutoNumar            CI_TEXT,
    Info_Comanda         CI_TEXT,
    Info_Ambalare        CI_TEXT,
    Alte_Comentarii      CI_TEXT,
    Adauga_desc_1        CI_TEXT,
    Adauga_valoare_1     NUMERIC(19,6),
    Adauga_desc_2        CI_TEXT,
    Adauga_valoare_2     NUMERIC(19,6),
    Adauga_desc_3        CI_TEXT,
    Adauga_valoare_3     NUMERIC(19,6),
    Scade_desc           CI_TEXT,
    Scade_valoare        NUMERIC(19,6),
    Text_Standard        CI_TEXT,
    SeIncaseaza          SMALLINT NOT NULL DEFAULT 1,
    Inchisa              SMALLINT NOT NULL DEFAULT 0,
    PRIMARY KEY (Document_Numar, Document_Data),
    CHECK (Curs_Schimb IS NULL OR Curs_Schimb > 0)
);
-- The list's two orders begin with the invoice date and the declaration date; the declaration
-- number finds the invoices of one export declaration.
CREATE INDEX Factura_Export_Antet_Data ON Factura_Export_Antet (Document_Data);
CREATE INDEX Factura_Export_Antet_Data_DVE ON Factura_Export_Antet (Data_DVE);
CREATE INDEX Factura_Export_Antet_Nr_DVE ON Factura_Export_Antet (Nr_DVE);

-- The goods lines, ordered by Pozitia within their invoice. Prices and values are in the
-- invoice's currency, weights in kg. Valoare_1 to Valoare_5 and Mod_Calcul_Valoare are written
-- by the take-over from deliveries. The lines go with their header: deleted with it and
-- re-keyed with it when its key changes.
CREATE TABLE Factura_Export_Continut (
    Document_Numar      CI_TEXT NOT NULL,
    Document_Data       DATE NOT NULL,
    Pozitia             INTEGER NOT NULL,
    Cod_MA_PF           CI_TEXT,
    Comanda             CI_TEXT,
    Cod_MA_PF_Partener  CI_TEXT,
    Comanda_Partener    CI_TEXT,
    Denumire            CI_TEXT,
    Denumire_1          CI_TEXT,
    Exista_Preferinte   SMALLINT DEFAULT 0,
    Preferinte          CI_TEXT,
    Tara_Origine        CI_TEXT,
    Cod_Vamal           CI_TEXT,
    Cantitate           NUMERIC(19,6),
    UM                  CI_TEXT,
    Pret_Unitar         NUMERIC(19,6),
    Valoare             NUMERIC(19,6),
    Net                 NUMERIC(19,6),
    Brut                NUMERIC(19,6),
    Colete              NUMERIC(19,6),
    Mod_Ambalare        CI_TEXT,
    Valoare_1           NUMERIC(19,6),
    Valoare_2           NUMERIC(19,6),
    Valoare_3           NUMERIC(19,6),
    Valoare_4           NUMERIC(19,6),
    Valoare_5           NUMERIC(19,6),
    Mod_Calcul_Valoare  CI_TEXT,
    PRIMARY KEY (Document_Numar, Document_Data, Pozitia),
    FOREIGN KEY (Document_Numar, Document_Data)
        REFERENCES Factura_Export_Antet (Document_Numar, Document_Data)
        ON UPDATE CASCADE ON DELETE CASCADE,
    CHECK (Cod_Vamal IS NULL OR length(Cod_Vamal) <= 11)
);
