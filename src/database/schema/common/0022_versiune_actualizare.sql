-- The version of the last update package applied whole on this server: every script of it on
-- the common database and on every firm database. A package older than it is refused. One row.
CREATE TABLE Actualizari_Versiune (
    Cheie            INTEGER NOT NULL PRIMARY KEY CHECK (Cheie = 1),
    Versiune_Pachet  TEXT NOT NULL
);
-- Only the owner writes it: the logins' groups, given every new table's data by default, read it.
DO $$ -- @postgres
DECLARE g RECORD; -- @postgres
BEGIN -- @postgres
    FOR g IN SELECT DISTINCT a.grantee FROM pg_class c CROSS JOIN LATERAL aclexplode(c.relacl) a -- @postgres
             WHERE c.oid = to_regclass('actualizari_versiune') AND a.grantee <> c.relowner AND a.grantee <> 0 -- @postgres
               AND a.privilege_type IN ('INSERT', 'UPDATE', 'DELETE', 'TRUNCATE') LOOP -- @postgres
        EXECUTE format('REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON TABLE actualizari_versiune FROM %s', g.grantee::regrole); -- @postgres
    END LOOP; -- @postgres
END $$; -- @postgres
