-- The destination tables a column row of an import model may name, per destination; Antet is 1
-- for a header table. The take-overs write header columns into the destination's header table
-- and line columns into its lines table.
CREATE TABLE Cmb_Tabel (
    Tabel_Destinatie   CI_TEXT NOT NULL,
    Destinatia         CI_TEXT NOT NULL,
    Antet              SMALLINT NOT NULL DEFAULT 0,
    PRIMARY KEY (Destinatia, Tabel_Destinatie)
);

INSERT INTO Cmb_Tabel (Tabel_Destinatie, Destinatia, Antet) VALUES
    ('Magazie_Antet', 'IMPORT', 1),
    ('Magazie_Continut', 'IMPORT', 0),
    ('Iesiri_Antet', 'LIVRARE', 1),
    ('Iesiri_Continut', 'LIVRARE', 0);
