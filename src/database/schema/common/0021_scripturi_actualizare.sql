-- The update packages' scripts applied to the common database, one row per script, so that a
-- package run again skips them. Kept apart from the schema steps, which the program owns.
CREATE TABLE Actualizari_Scripturi_Comun (
    Nume_Script      TEXT NOT NULL PRIMARY KEY,
    SHA256           TEXT NOT NULL,
    Versiune_Pachet  TEXT NOT NULL
);
