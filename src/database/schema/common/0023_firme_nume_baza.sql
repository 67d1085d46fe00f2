-- A firm's database name never names the server's own schemas (public, information_schema,
-- pg_*) nor, on PostgreSQL, the common database's own schema: a row naming one would have the
-- firm's work and the update packages' firm scripts run there. Refused whoever writes the row.
CREATE TRIGGER Firme_Nume_Baza_Adauga BEFORE INSERT ON Firme -- @sqlite
WHEN lower(NEW.DataBaseName) IN ('public', 'information_schema') OR lower(NEW.DataBaseName) LIKE 'pg\_%' ESCAPE '\' -- @sqlite
BEGIN -- @sqlite
    SELECT RAISE(ABORT, 'Numele bazei de date este rezervat serverului: nu poate fi baza de date a unei firme.'); -- @sqlite
END; -- @sqlite
CREATE TRIGGER Firme_Nume_Baza_Modifica BEFORE UPDATE OF DataBaseName ON Firme -- @sqlite
WHEN lower(NEW.DataBaseName) IN ('public', 'information_schema') OR lower(NEW.DataBaseName) LIKE 'pg\_%' ESCAPE '\' -- @sqlite
BEGIN -- @sqlite
    SELECT RAISE(ABORT, 'Numele bazei de date este rezervat serverului: nu poate fi baza de date a unei firme.'); -- @sqlite
END; -- @sqlite
CREATE FUNCTION Firme_Nume_Baza() RETURNS trigger AS $$ -- @postgres
BEGIN -- @postgres
    IF lower(NEW.DataBaseName::text) IN ('public', 'information_schema', lower(TG_TABLE_SCHEMA)) -- @postgres
       OR lower(NEW.DataBaseName::text) LIKE 'pg\_%' THEN -- @postgres
        RAISE EXCEPTION 'Numele bazei de date % este rezervat serverului: nu poate fi baza de date a unei firme.', -- @postgres
            NEW.DataBaseName USING ERRCODE = '23514'; -- @postgres
    END IF; -- @postgres
    RETURN NEW; -- @postgres
END $$ LANGUAGE plpgsql; -- @postgres
CREATE TRIGGER Firme_Nume_Baza BEFORE INSERT OR UPDATE OF DataBaseName ON Firme -- @postgres
    FOR EACH ROW EXECUTE FUNCTION Firme_Nume_Baza(); -- @postgres
