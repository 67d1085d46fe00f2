-- The firm's global exemption invoices: one header per invoice (number and date) and its lines,
-- each granting a quantity and a value in the invoice's currency for one tariff code. The
-- lines follow their header: a header deleted takes its lines along, a header whose number or
-- date changes carries them to the new key. The positions are typed by the user and name a
-- line within its invoice.
CREATE TABLE Scutire_antet (
    Numar_Factura      CI_TEXT NOT NULL,
    Data_Factura       DATE NOT NULL,
    Aut_Scutire        CI_TEXT,
    Valabila           DATE,
    AUT_PAS            CI_TEXT,
    Moneda             CI_TEXT,
    Observatii         CI_TEXT,
    PRIMARY KEY (Numar_Factura, Data_Factura),
    CHECK (Numar_Factura <> '')
);

CREATE TABLE Scutire_continut (
    Numar_Factura      CI_TEXT NOT NULL,
    Data_Factura       DATE NOT NULL,
    Pozitia            INTEGER NOT NULL,
    Cod_Vamal          CI_TEXT,
    Descriere          CI_TEXT,
    Cantitate          NUMERIC(19,6),
    UM                 CI_TEXT,
    Valoare_Valuta     NUMERIC(19,6),
    PRIMARY KEY (Numar_Factura, Data_Factura, Pozitia),
    FOREIGN KEY (Numar_Factura, Data_Factura) REFERENCES Scutire_antet (Numar_Factura, Data_Factura)
        ON UPDATE CASCADE ON DELETE CASCADE,
    CHECK (Cod_Vamal IS NULL OR length(Cod_Vamal) <= 11)
);

-- The exempt entry lines of an invoice, read by the exemption check, the balance and the
-- refusal to delete an invoice that entry lines still carry.
CREATE INDEX Magazie_Continut_Scutire ON Magazie_Continut (Scutire_Numar, Scutire_Data);
