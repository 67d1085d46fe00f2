-- The catalogue reports the discharge registers' pickers offer. Both pickers give a report the
-- declaration of the register's current row: number, date and customs office. The DVE register
-- offers the export declaration's deliveries and their consumption; the DVOT register's picker
-- has no catalogue report of its own yet (its consumption sheet is "Fisa Arad").
INSERT INTO Reports_Forme (REP_FORM, REP_ID, VALID) VALUES
    ('Frm_Deblocari_DVE_Report', 10578, 0),
    ('Frm_Deblocari_DVE_Report', 10580, 0);
