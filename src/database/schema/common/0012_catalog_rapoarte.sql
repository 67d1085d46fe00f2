-- The report catalogue: what the report window needs of each catalogue report (its definition
-- file, its data procedure, its connection, its page layout and caption), its sub-reports and
-- the pickers that offer it. The program reads it through Return_Report, Return_Report_SUB and
-- the view Selectie_Rapoarte. Installation data: reports come with later steps.

-- Exista_XML: non-zero when XML_FILE names the definition file (a name in the report folder,
-- or "$App.Path$" followed by a path under the installation). SP_NAME: the data procedure, run
-- only when the program registers it, with the first SP_NrPar parameters of the request.
-- Conexiune: 0 the firm's database, any other value the common one. Orientare and Hartie: the
-- two page-layout values. Titlu: the caption and the export base name.
ALTER TABLE Reports ADD COLUMN Exista_XML SMALLINT NOT NULL DEFAULT 0;
ALTER TABLE Reports ADD COLUMN XML_FILE CI_TEXT;
ALTER TABLE Reports ADD COLUMN SP_NAME CI_TEXT;
ALTER TABLE Reports ADD COLUMN SP_NrPar INTEGER NOT NULL DEFAULT 0;
ALTER TABLE Reports ADD COLUMN SP_NrPar_Obligatorii INTEGER NOT NULL DEFAULT 0;
ALTER TABLE Reports ADD COLUMN Exista_SUB_Reports SMALLINT NOT NULL DEFAULT 0;
ALTER TABLE Reports ADD COLUMN Conexiune INTEGER NOT NULL DEFAULT 0;
ALTER TABLE Reports ADD COLUMN Orientare INTEGER NOT NULL DEFAULT 0;
ALTER TABLE Reports ADD COLUMN Hartie INTEGER NOT NULL DEFAULT 0;
ALTER TABLE Reports ADD COLUMN Titlu CI_TEXT;

-- The sub-reports of a report, in the order they are attached (at most three are used):
-- report SUB_REP_NAME of the main report's file, shown by field SUB_NAME of section
-- SUB_LOCATIE, whose text becomes Link_TEXT (the link condition to the main row).
CREATE TABLE Reports_SUB (
    REP_ID        INTEGER NOT NULL REFERENCES Reports (REP_ID) ON DELETE CASCADE,
    SUB_ORDINE    INTEGER NOT NULL,
    SUB_REP_NAME  CI_TEXT NOT NULL,
    SUB_DESC      CI_TEXT,
    SUB_LOCATIE   CI_TEXT NOT NULL,
    SUB_NAME      CI_TEXT NOT NULL,
    Link_TEXT     CI_TEXT,
    SP_NAME       CI_TEXT NOT NULL,
    SP_NrPar      INTEGER NOT NULL DEFAULT 0,
    Conexiune     INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (REP_ID, SUB_ORDINE)
);

-- Which picker window offers which report; VALID tells the delivery picker whether the report
-- is for a closed (1) or an open (0) delivery. A report offered for both has two rows.
CREATE TABLE Reports_Forme (
    REP_FORM  CI_TEXT NOT NULL,
    REP_ID    INTEGER NOT NULL REFERENCES Reports (REP_ID) ON DELETE CASCADE,
    VALID     SMALLINT NOT NULL DEFAULT 0,
    PRIMARY KEY (REP_FORM, REP_ID, VALID)
);

-- One row per report offered in one picker, with the descriptions the pickers show.
CREATE VIEW Selectie_Rapoarte AS
SELECT f.REP_FORM, r.REP_ID, r.REP_NAME, r.REP_DESC, s.REP_DESCRIPTION, f.VALID, r.SP_NrPar_Obligatorii
FROM Reports_Forme f
JOIN Reports r ON r.REP_ID = f.REP_ID
LEFT JOIN REPORTS_SEL s ON s.REP_ID = r.REP_ID;
