-- The catalogue reports that the entry list's and the delivery list's report pickers offer. Their
-- definitions are the shipped files Intrari.xml and Iesiri.xml; their data procedures are the
-- program's own. The entry picker gives a declaration group's report its 7-value key and 10590
-- the entry's key; the delivery picker gives a delivery's report its key and 10578, 10580 the
-- export declaration (number, date, customs office). 10002 and 10004 are one report in two
-- forms: the picker runs 10004 for a group that keeps its documents apart, 10002 otherwise.
INSERT INTO Reports (REP_ID, REP_NAME, REP_DESC, Exista_XML, XML_FILE, SP_NAME, SP_NrPar, SP_NrPar_Obligatorii,
                     Conexiune, Titlu)
VALUES (10002, 'DV_Coduri', 'Marfurile declaratiei, pe coduri vamale', 1, 'Intrari.xml', 'REP_Intrari_DV_Coduri', 7, 6,
        0, 'Marfuri pe declaratie - coduri vamale');
INSERT INTO Reports (REP_ID, REP_NAME, REP_DESC, Exista_XML, XML_FILE, SP_NAME, SP_NrPar, SP_NrPar_Obligatorii,
                     Conexiune, Titlu)
VALUES (10004, 'DV_Documente', 'Marfurile declaratiei, pe documente', 1, 'Intrari.xml', 'REP_Intrari_DV_Documente', 7,
        6, 0, 'Marfuri pe declaratie - documente');
INSERT INTO Reports (REP_ID, REP_NAME, REP_DESC, Exista_XML, XML_FILE, SP_NAME, SP_NrPar, SP_NrPar_Obligatorii,
                     Conexiune, Titlu)
VALUES (10590, 'Nota_Receptie', 'Nota de receptie a intrarii', 1, 'Intrari.xml', 'REP_Intrari_Document', 4, 4, 0,
        'Nota de receptie');
INSERT INTO Reports (REP_ID, REP_NAME, REP_DESC, Exista_XML, XML_FILE, SP_NAME, SP_NrPar, SP_NrPar_Obligatorii,
                     Conexiune, Titlu)
VALUES (10510, 'Aviz_Iesire', 'Marfurile iesirii', 1, 'Iesiri.xml', 'REP_Iesiri_Document', 4, 4, 0, 'Lista marfurilor iesite');
INSERT INTO Reports (REP_ID, REP_NAME, REP_DESC, Exista_XML, XML_FILE, SP_NAME, SP_NrPar, SP_NrPar_Obligatorii,
                     Conexiune, Titlu)
VALUES (10520, 'Consum_Iesire', 'Consumul iesirii inchise', 1, 'Iesiri.xml', 'REP_Iesiri_Consum', 4, 4, 0,
        'Consumul iesirii');
INSERT INTO Reports (REP_ID, REP_NAME, REP_DESC, Exista_XML, XML_FILE, SP_NAME, SP_NrPar, SP_NrPar_Obligatorii,
                     Conexiune, Titlu)
VALUES (10578, 'Iesiri_DVE', 'Iesirile declaratiei de export', 1, 'Iesiri.xml', 'REP_Iesiri_DVE', 3, 2, 0,
        'Iesiri pe declaratia de export');
INSERT INTO Reports (REP_ID, REP_NAME, REP_DESC, Exista_XML, XML_FILE, SP_NAME, SP_NrPar, SP_NrPar_Obligatorii,
                     Conexiune, Titlu)
VALUES (10580, 'Consum_DVE', 'Consumul declaratiei de export', 1, 'Iesiri.xml', 'REP_Iesiri_DVE_Consum', 3, 2, 0,
        'Consumul declaratiei de export');

INSERT INTO REPORTS_SEL (REP_ID, REP_DESCRIPTION) VALUES
    (10002, 'Liniile intrarilor din grupul declaratiei vamale a intrarii selectate, ordonate pe coduri vamale.'),
    (10004, 'Liniile intrarilor din grupul declaratiei vamale a intrarii selectate, document dupa document.'),
    (10590, 'Nota de receptie a intrarii selectate: liniile ei, cu stocul ramas.'),
    (10510, 'Liniile iesirii selectate, cu cantitati, preturi si valori.'),
    (10520, 'Ce a consumat iesirea selectata din stocul intrarilor, cu deseurile.'),
    (10578, 'Liniile tuturor iesirilor de pe declaratia de export a iesirii selectate.'),
    (10580, 'Consumul tuturor iesirilor de pe declaratia de export a iesirii selectate.');

-- Which picker offers which report; for the delivery picker VALID 1 a closed delivery, 0 an open one.
INSERT INTO Reports_Forme (REP_FORM, REP_ID, VALID) VALUES
    ('Frm_Intrari_Report', 10002, 0),
    ('Frm_Intrari_Report', 10004, 0),
    ('Frm_Intrari_Report', 10590, 0),
    ('Frm_Iesiri_Report', 10510, 0),
    ('Frm_Iesiri_Report', 10510, 1),
    ('Frm_Iesiri_Report', 10520, 1),
    ('Frm_Iesiri_Report', 10578, 1),
    ('Frm_Iesiri_Report', 10580, 1);
