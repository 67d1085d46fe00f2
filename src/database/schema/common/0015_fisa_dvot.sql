-- The consumption sheet of one import declaration (DVOT): the definition Fisa_DVOT.xml is
-- written anew for each run under the installation's System/ReportDefinition from the shipped
-- Fisa_DVOT_Sursa.xml; its data procedure DVOT_Fisa takes the declaration's number, date and
-- customs office. 99997 prints up to 13 closing columns in portrait, 99998 more in landscape.
INSERT INTO Reports (REP_ID, REP_NAME, REP_DESC, Exista_XML, XML_FILE, SP_NAME, SP_NrPar, SP_NrPar_Obligatorii,
                     Conexiune, Orientare, Titlu)
VALUES (99997, 'Fisa_DVOT', 'Fisa de consum a DVOT-ului', 1, '$App.Path$\System\ReportDefinition\Fisa_DVOT.xml',
        'DVOT_Fisa', 3, 3, 0, 0, 'Fisa DVOT');
INSERT INTO Reports (REP_ID, REP_NAME, REP_DESC, Exista_XML, XML_FILE, SP_NAME, SP_NrPar, SP_NrPar_Obligatorii,
                     Conexiune, Orientare, Titlu)
VALUES (99998, 'Fisa_DVOT', 'Fisa de consum a DVOT-ului (multe operatiuni)', 1,
        '$App.Path$\System\ReportDefinition\Fisa_DVOT.xml', 'DVOT_Fisa', 3, 3, 0, 2, 'Fisa DVOT');
