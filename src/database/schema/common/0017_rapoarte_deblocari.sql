-- The catalogue reports the discharge registers' pickers offer. Both pickers give a report the
-- declaration of the register's current row: number, date and customs office. The DVOT register
-- offers the closing operations that discharged the declaration (definition
-- Deblocari_Registre.xml, data procedure DVOT_Return_Lista_DVE); the DVE register the export
-- declaration's deliveries and their consumption.
INSERT INTO Reports (REP_ID, REP_NAME, REP_DESC, Exista_XML, XML_FILE, SP_NAME, SP_NrPar, SP_NrPar_Obligatorii,
                     Conexiune, Titlu)
VALUES (10610, 'DVOT_Operatii_Inchidere', 'Operatiunile de inchidere ale DVOT-ului', 1, 'Deblocari_Registre.xml',
        'DVOT_Return_Lista_DVE', 3, 3, 0, 'Operatiuni de inchidere ale DVOT-ului');

INSERT INTO REPORTS_SEL (REP_ID, REP_DESCRIPTION) VALUES
    (10610, 'Iesirile inchise care au descarcat DVOT-ul selectat, cu DVE-ul lor si cantitatea descarcata.');

INSERT INTO Reports_Forme (REP_FORM, REP_ID, VALID) VALUES
    ('Frm_Deblocari_Report', 10610, 0),
    ('Frm_Deblocari_DVE_Report', 10578, 0),
    ('Frm_Deblocari_DVE_Report', 10580, 0);
