-- The catalogue report of the export invoice list's picker (Frm_Export_Report): the invoice
-- of the list's current row, its header, lines and totals (definition Facturi_Export.xml, data
-- procedure Fact_EXP_Raport on the firm's database, the invoice's number and date).
INSERT INTO Reports (REP_ID, REP_NAME, REP_DESC, Exista_XML, XML_FILE, SP_NAME, SP_NrPar, SP_NrPar_Obligatorii,
                     Conexiune, Titlu)
VALUES (10620, 'Factura_Export', 'Factura export', 1, 'Facturi_Export.xml', 'Fact_EXP_Raport', 2, 2, 0,
        'Factura export');

INSERT INTO REPORTS_SEL (REP_ID, REP_DESCRIPTION) VALUES
    (10620, 'Factura export selectata: antetul, liniile si totalurile ei.');

INSERT INTO Reports_Forme (REP_FORM, REP_ID, VALID) VALUES ('Frm_Export_Report', 10620, 0);
