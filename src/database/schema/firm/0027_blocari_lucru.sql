-- The named locks by which writers take turns at one thing (a declaration number, a declaration
-- group's duties, a material of the closings): one row per kind and name, made when first
-- needed and locked for update until the writer's transaction ends. Only a login that may
-- change the data can lock a row for update, so a read-only login can never hold up a writer.
-- SQLite's writing transaction holds the whole database, so there the table stays empty.
CREATE TABLE Blocari_Lucru (
    Fel INTEGER NOT NULL,
    Nume TEXT NOT NULL,
    PRIMARY KEY (Fel, Nume)
);
