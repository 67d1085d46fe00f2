-- The waste correction list of one client firm: one row per import entry line whose remaining
-- quantity is negative by the waste to take back from the consumptions of the line. The
-- correction marks in scazut (1) a row whose waste was wholly taken back and adds to
-- scazut_cant what it took back.
CREATE TABLE Sheet3 (
    ID           ID_KEY,
    Doc_Nr       CI_TEXT,
    Doc_Data     TIMESTAMP_DATA,
    Poz_Doc      INTEGER,
    Cod_MA_PF    CI_TEXT,
    Ramasa       NUMERIC(19,6),
    scazut       SMALLINT DEFAULT 0,
    scazut_cant  NUMERIC(19,6) DEFAULT 0
);
