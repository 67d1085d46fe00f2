-- The version of the last update package applied whole on this server: every script of it on
-- the common database and on every firm database. A package older than it is refused. One row.
CREATE TABLE Actualizari_Versiune (
    Cheie            INTEGER NOT NULL PRIMARY KEY CHECK (Cheie = 1),
    Versiune_Pachet  TEXT NOT NULL
);
