-- A delivery's closing as one statement, where the walk over the stock is a running sum: the
-- filter tests no quantity the walk changes (p_positive false), or it admits a stock row exactly
-- while the row has something left (p_positive: each of its parts holds Cantitate_ramasa > 0 and
-- no other term on it). The stock a need row meets is then the same for every need row of its
-- material but for what the earlier ones took, and the walk of Inchidere_Consum_Necesar comes to:
-- per material (compared as the column compares it), the stock rows the filter admits oldest
-- first (as there) with what each holds, r (never below 0: the table's CHECK), and R its running
-- sum, the need rows in the order of ID with their totals t and N their running sum. Need row j
-- meets row i while R(i-1) < N(j) (and, where p_positive, while the row has something left); it
-- takes the overlap of the two runs, [R(i-1), R(i)) and [N(j) - t, N(j)), and the row has before
-- the take least(r, greatest(0, R(i) - N(j) + t)). A row met and left with nothing gives a row of
-- 0, as the walk writes one. The net share is that of the walk, half to even on whole millionths.
--
-- The statement locks the rows it reads that the walk may come to (those whose earlier rows, as
-- first read, hold less than the material's need) and works on what each holds under its lock.
-- It writes nothing and returns NULL where the running sum is not provably the walk: a need row
-- without material; a row read that is gone or changed under the lock so that the rows locked no
-- longer hold the need while rows were left unread; a row without its remaining quantity among
-- those locked (the walk stops there with its error); a material taken in whole units whose need
-- totals or stock rows are not all whole (the whole-unit take leaves fractions behind). The
-- caller then works the delivery with Inchidere_Consum_Necesar. Else it returns the quantity
-- taken. The consumption rows are written in the walk's order (need row, then stock row), so
-- that their ID follow it.
--
-- The arguments are those of Inchidere_Consum_Necesar: the firm's schema, the delivery's key, the
-- order by declaration date, the filter with its values (a text array, $1 in it).
CREATE FUNCTION Inchidere_Consum_Livrare(p_schema TEXT, p_numar CI_TEXT, p_data DATE, p_magazie CI_TEXT, -- @postgres
                                         p_intrare CI_TEXT, p_by_dv BOOLEAN, p_filter TEXT, p_params TEXT[], -- @postgres
                                         p_positive BOOLEAN) RETURNS NUMERIC -- @postgres
LANGUAGE plpgsql SECURITY INVOKER SET search_path = pg_catalog, pg_temp AS $$ -- @postgres
DECLARE -- @postgres
    v_join TEXT; -- @postgres
    v_order TEXT; -- @postgres
    v_sql TEXT; -- @postgres
    v_applies BOOLEAN; -- @postgres
    v_taken NUMERIC; -- @postgres
BEGIN -- @postgres
    IF NOT EXISTS (SELECT 1 FROM pg_catalog.pg_proc p JOIN pg_catalog.pg_namespace s ON s.oid = p.pronamespace -- @postgres
                   WHERE s.nspname = p_schema AND p.proname = 'inchidere_consum_livrare') THEN -- @postgres
        RAISE EXCEPTION 'Schema % nu este a unei firme.', p_schema; -- @postgres
    END IF; -- @postgres
    PERFORM pg_catalog.set_config('search_path', -- @postgres
                                  'pg_catalog, ' || pg_catalog.quote_ident(p_schema) || ', public, pg_temp', true); -- @postgres
    v_join := 'Magazie_Antet JOIN Magazie_Continut ON Magazie_Continut.Document_Numar = Magazie_Antet.Document_Numar ' -- @postgres
        || 'AND Magazie_Continut.Document_Data = Magazie_Antet.Document_Data ' -- @postgres
        || 'AND Magazie_Continut.Cod_Magazie = Magazie_Antet.Cod_Magazie ' -- @postgres
        || 'AND Magazie_Continut.Cod_Intrare = Magazie_Antet.Cod_Intrare'; -- @postgres
    v_order := CASE WHEN p_by_dv THEN 'Magazie_Antet.DV_Data' ELSE 'Magazie_Antet.Document_Data' END -- @postgres
        || ' NULLS FIRST, Magazie_Antet.Document_Data, Magazie_Antet.Document_Numar, Magazie_Antet.Cod_Magazie, ' -- @postgres
        || 'Magazie_Antet.Cod_Intrare, Magazie_Continut.Document_Pozitia'; -- @postgres
    -- n: the need rows with N; m: the materials, their need and whether they go in whole units; -- @postgres
    -- s: of the stock the filter admits, in order, the rows the walk may come to by what the -- @postgres
    -- rows before hold as first read, with the count of the material's rows admitted; -- @postgres
    -- l: those rows locked, with what they hold under the lock; w: with R; -- @postgres
    -- ok: whether the running sum is the walk; p: the takes, each with its net share. -- @postgres
    v_sql := 'WITH n AS MATERIALIZED (SELECT n.ID, n.PF_Obtinut_Cod_MA_PF, n.Necesar_Tip, n.Necesar_Cod_MA_PF, ' -- @postgres
        || 'n.Necesar_Denumire, n.Necesar_UM, n.Necesar_Rata, n.Necesar_Pe_Unitar, n.Necesar_Cantitate AS net, ' -- @postgres
        || 'n.Necesar_Cantitate + n.Necesar_Cantitate_Rebuturi AS total, COALESCE(n.Unitar, 0) <> 0 AS whole, ' -- @postgres
        || 'pg_catalog.sum(n.Necesar_Cantitate + n.Necesar_Cantitate_Rebuturi) OVER (PARTITION BY n.Necesar_Cod_MA_PF ' -- @postgres
        || 'ORDER BY n.ID ROWS UNBOUNDED PRECEDING) AS upto ' -- @postgres
        || 'FROM Iesiri_Necesar n WHERE n.Document_Numar = $2 AND n.Document_Data = $3 AND n.Cod_Magazie_Sursa = $4 ' -- @postgres
        || 'AND n.Cod_Intrare_Sursa = $5 AND n.Necesar_Cantitate + n.Necesar_Cantitate_Rebuturi <> 0), ' -- @postgres
        || 'm AS MATERIALIZED (SELECT n.Necesar_Cod_MA_PF AS material, pg_catalog.sum(n.total) AS need, ' -- @postgres
        || 'pg_catalog.bool_or(n.whole) AS any_whole, pg_catalog.bool_and(n.total = pg_catalog.trunc(n.total)) AS whole_totals ' -- @postgres
        || 'FROM n WHERE n.Necesar_Cod_MA_PF IS NOT NULL GROUP BY n.Necesar_Cod_MA_PF), ' -- @postgres
        || 's AS MATERIALIZED (SELECT * FROM (SELECT Magazie_Continut.ctid AS tid, CAST(m.material AS TEXT) AS mkey, m.need, ' -- @postgres
        || 'm.any_whole, m.whole_totals, Magazie_Antet.DV_Numar, Magazie_Antet.DV_Data, ' -- @postgres
        || 'pg_catalog.row_number() OVER o AS ord, ' -- @postgres
        || 'pg_catalog.count(*) OVER (PARTITION BY CAST(m.material AS TEXT)) AS material_rows, ' -- @postgres
        || 'COALESCE(pg_catalog.sum(COALESCE(Magazie_Continut.Cantitate_ramasa, 0)) OVER (o ROWS BETWEEN UNBOUNDED ' -- @postgres
        || 'PRECEDING AND 1 PRECEDING), 0) AS before_read ' -- @postgres
        || 'FROM m JOIN (' || v_join || ') ON Magazie_Continut.Cod_MA_PF = m.material ' -- @postgres
        || 'WHERE (' || p_filter || ') ' -- @postgres
        || 'WINDOW o AS (PARTITION BY CAST(m.material AS TEXT) ORDER BY ' || v_order || ')) AS a ' -- @postgres
        || 'WHERE a.before_read < a.need), ' -- @postgres
        || 'l AS MATERIALIZED (SELECT s.mkey, s.ord, s.need, s.any_whole, s.whole_totals, s.material_rows, ' -- @postgres
        || 's.DV_Numar, s.DV_Data, k.* FROM s CROSS JOIN LATERAL ' -- @postgres
        || '(SELECT c.Document_Numar, c.Document_Data, c.Cod_Magazie, c.Cod_Intrare, c.Document_Pozitia, c.Art_DV, ' -- @postgres
        || 'c.Cantitate_ramasa AS r FROM Magazie_Continut c WHERE c.ctid = s.tid FOR UPDATE) AS k), ' -- @postgres
        || 'w AS (SELECT l.*, COALESCE(pg_catalog.sum(l.r) OVER (PARTITION BY l.mkey ORDER BY l.ord ' -- @postgres
        || 'ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING), 0) AS before_row, ' -- @postgres
        || 'pg_catalog.count(*) OVER (PARTITION BY l.mkey) AS material_locked, ' -- @postgres
        || 'COALESCE(pg_catalog.sum(l.r) OVER (PARTITION BY l.mkey), 0) AS held FROM l), ' -- @postgres
        || 'ok AS (SELECT NOT EXISTS (SELECT 1 FROM n WHERE n.Necesar_Cod_MA_PF IS NULL) ' -- @postgres
        || 'AND (SELECT pg_catalog.count(*) FROM s) = (SELECT pg_catalog.count(*) FROM l) ' -- @postgres
        || 'AND NOT EXISTS (SELECT 1 FROM w WHERE w.r IS NULL ' -- @postgres
        || 'OR (w.any_whole AND (NOT w.whole_totals OR w.r <> pg_catalog.trunc(w.r))) ' -- @postgres
        || 'OR (w.material_rows > w.material_locked AND w.held < w.need)) AS applies), ' -- @postgres
        || 'p AS (SELECT n.*, w.*, x.take, x.before, ' -- @postgres
        || '(x.take * 1000000) * (n.net * 1000000) AS product, n.total * 1000000 AS divisor ' -- @postgres
        || 'FROM n JOIN m ON m.material = n.Necesar_Cod_MA_PF JOIN w ON w.mkey = CAST(m.material AS TEXT) ' -- @postgres
        || 'CROSS JOIN LATERAL (SELECT GREATEST(0, LEAST(w.before_row + w.r, n.upto) ' -- @postgres
        || '- GREATEST(w.before_row, n.upto - n.total)) AS take, ' -- @postgres
        || 'LEAST(w.r, GREATEST(0, w.before_row + w.r - (n.upto - n.total))) AS before) AS x ' -- @postgres
        || 'WHERE w.before_row < n.upto AND (NOT $6 OR x.before > 0)), ' -- @postgres
        || 'q AS (SELECT p.*, pg_catalog.div(p.product, p.divisor) AS share FROM p), ' -- @postgres
        || 'e AS (SELECT q.*, (q.share + CASE WHEN 2 * (q.product - q.share * q.divisor) > q.divisor ' -- @postgres
        || 'OR (2 * (q.product - q.share * q.divisor) = q.divisor AND pg_catalog.mod(q.share, 2) = 1) ' -- @postgres
        || 'THEN 1 ELSE 0 END) * 0.000001 AS net_share FROM q), ' -- @postgres
        || 'ins AS (INSERT INTO Iesiri_Consum (Document_Numar, Document_Data, Cod_Magazie_Sursa, Cod_Intrare_Sursa, ' -- @postgres
        || 'PF_Obtinut_Cod_MA_PF, Consum_Cod_MA_PF, Consum_Denumire, Consum_UM, Consum_Cantitate, ' -- @postgres
        || 'Consum_Cantitate_Rebuturi, Consum_Cod_Magazie, Consum_Cod_Intrare, Consum_Document_Numar, ' -- @postgres
        || 'Consum_Document_Data, Consum_Document_Pozitia, Consum_DV_Numar, Consum_DV_Data, Consum_Art_DV, ' -- @postgres
        || 'Consum_Rata, Necesar_Tip, Consum_Unitar_Net_Fisa, Unitar, Cantitate_Inainte) ' -- @postgres
        || 'SELECT $2, $3, $4, $5, e.PF_Obtinut_Cod_MA_PF, e.Necesar_Cod_MA_PF, e.Necesar_Denumire, e.Necesar_UM, ' -- @postgres
        || 'e.net_share, e.take - e.net_share, e.Cod_Magazie, e.Cod_Intrare, e.Document_Numar, e.Document_Data, ' -- @postgres
        || 'e.Document_Pozitia, e.DV_Numar, e.DV_Data, e.Art_DV, e.Necesar_Rata, e.Necesar_Tip, e.Necesar_Pe_Unitar, ' -- @postgres
        || 'CASE WHEN e.whole THEN 1 ELSE 0 END, e.before FROM e WHERE (SELECT ok.applies FROM ok) ' -- @postgres
        || 'ORDER BY e.ID, e.ord RETURNING Consum_Cantitate + Consum_Cantitate_Rebuturi AS taken) ' -- @postgres
        || 'SELECT (SELECT ok.applies FROM ok), (SELECT COALESCE(pg_catalog.sum(ins.taken), 0) FROM ins)'; -- @postgres
    EXECUTE v_sql INTO v_applies, v_taken USING p_params, p_numar, p_data, p_magazie, p_intrare, p_positive; -- @postgres
    IF v_applies IS NOT TRUE THEN -- @postgres
        RETURN NULL; -- @postgres
    END IF; -- @postgres
    RETURN v_taken; -- @postgres
END $$; -- @postgres
