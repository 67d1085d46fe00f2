-- The delivery's closing as one statement (Inchidere_Consum_Livrare, step 0023), the same walk
-- with fewer passes over the stock: the materials are numbered, and the stock rows of a material
-- are grouped by that number rather than by its text; the order of a material's rows, what the
-- rows before each hold and whether an admitted row follows it come from one window over the
-- sorted stock, where three windows gave them before. A material has admitted rows left unread
-- exactly when the last of its rows read is followed by one (the rows read are the first ones in
-- order), which the count of the material's rows told before. Everything else is as in 0023.
CREATE OR REPLACE FUNCTION Inchidere_Consum_Livrare(p_schema TEXT, p_numar CI_TEXT, p_data DATE, p_magazie CI_TEXT, -- @postgres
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
    -- n: the need rows with N; m: the materials, numbered, their need and whether they go in -- @postgres
    -- whole units; s: of the stock the filter admits, in order, the rows the walk may come to by -- @postgres
    -- what the rows before hold as first read, each with whether an admitted row follows it; -- @postgres
    -- l: those rows locked, with what they hold under the lock; w: with R; -- @postgres
    -- ok: whether the running sum is the walk; p: the takes, each with its net share. -- @postgres
    v_sql := 'WITH n AS MATERIALIZED (SELECT n.ID, n.PF_Obtinut_Cod_MA_PF, n.Necesar_Tip, n.Necesar_Cod_MA_PF, ' -- @postgres
        || 'n.Necesar_Denumire, n.Necesar_UM, n.Necesar_Rata, n.Necesar_Pe_Unitar, n.Necesar_Cantitate AS net, ' -- @postgres
        || 'n.Necesar_Cantitate + n.Necesar_Cantitate_Rebuturi AS total, COALESCE(n.Unitar, 0) <> 0 AS whole, ' -- @postgres
        || 'pg_catalog.sum(n.Necesar_Cantitate + n.Necesar_Cantitate_Rebuturi) OVER (PARTITION BY n.Necesar_Cod_MA_PF ' -- @postgres
        || 'ORDER BY n.ID ROWS UNBOUNDED PRECEDING) AS upto ' -- @postgres
        || 'FROM Iesiri_Necesar n WHERE n.Document_Numar = $2 AND n.Document_Data = $3 AND n.Cod_Magazie_Sursa = $4 ' -- @postgres
        || 'AND n.Cod_Intrare_Sursa = $5 AND n.Necesar_Cantitate + n.Necesar_Cantitate_Rebuturi <> 0), ' -- @postgres
        || 'm AS MATERIALIZED (SELECT pg_catalog.row_number() OVER () AS mno, g.* FROM (SELECT ' -- @postgres
        || 'n.Necesar_Cod_MA_PF AS material, pg_catalog.sum(n.total) AS need, pg_catalog.bool_or(n.whole) AS any_whole, ' -- @postgres
        || 'pg_catalog.bool_and(n.total = pg_catalog.trunc(n.total)) AS whole_totals ' -- @postgres
        || 'FROM n WHERE n.Necesar_Cod_MA_PF IS NOT NULL GROUP BY n.Necesar_Cod_MA_PF) AS g), ' -- @postgres
        || 's AS MATERIALIZED (SELECT * FROM (SELECT Magazie_Continut.ctid AS tid, m.mno, m.need, ' -- @postgres
        || 'm.any_whole, m.whole_totals, Magazie_Antet.DV_Numar, Magazie_Antet.DV_Data, ' -- @postgres
        || 'pg_catalog.row_number() OVER o AS ord, pg_catalog.lead(true, 1, false) OVER o AS followed, ' -- @postgres
        || 'pg_catalog.sum(COALESCE(Magazie_Continut.Cantitate_ramasa, 0)) OVER o ' -- @postgres
        || '- COALESCE(Magazie_Continut.Cantitate_ramasa, 0) AS before_read ' -- @postgres
        || 'FROM m JOIN (' || v_join || ') ON Magazie_Continut.Cod_MA_PF = m.material ' -- @postgres
        || 'WHERE (' || p_filter || ') ' -- @postgres
        || 'WINDOW o AS (PARTITION BY m.mno ORDER BY ' || v_order || ' ROWS UNBOUNDED PRECEDING)) AS a ' -- @postgres
        || 'WHERE a.before_read < a.need), ' -- @postgres
        || 'l AS MATERIALIZED (SELECT s.mno, s.ord, s.need, s.any_whole, s.whole_totals, s.followed, ' -- @postgres
        || 's.DV_Numar, s.DV_Data, k.* FROM s CROSS JOIN LATERAL ' -- @postgres
        || '(SELECT c.Document_Numar, c.Document_Data, c.Cod_Magazie, c.Cod_Intrare, c.Document_Pozitia, c.Art_DV, ' -- @postgres
        || 'c.Cantitate_ramasa AS r FROM Magazie_Continut c WHERE c.ctid = s.tid FOR UPDATE) AS k), ' -- @postgres
        || 'w AS (SELECT l.*, COALESCE(pg_catalog.sum(l.r) OVER (PARTITION BY l.mno ORDER BY l.ord ' -- @postgres
        || 'ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING), 0) AS before_row, ' -- @postgres
        || 'pg_catalog.bool_and(l.followed) OVER (PARTITION BY l.mno) AS unread, ' -- @postgres
        || 'COALESCE(pg_catalog.sum(l.r) OVER (PARTITION BY l.mno), 0) AS held FROM l), ' -- @postgres
        || 'ok AS (SELECT NOT EXISTS (SELECT 1 FROM n WHERE n.Necesar_Cod_MA_PF IS NULL) ' -- @postgres
        || 'AND (SELECT pg_catalog.count(*) FROM s) = (SELECT pg_catalog.count(*) FROM l) ' -- @postgres
        || 'AND NOT EXISTS (SELECT 1 FROM w WHERE w.r IS NULL ' -- @postgres
        || 'OR (w.any_whole AND (NOT w.whole_totals OR w.r <> pg_catalog.trunc(w.r))) ' -- @postgres
        || 'OR (w.unread AND w.held < w.need)) AS applies), ' -- @postgres
        || 'p AS (SELECT n.*, w.*, x.take, x.before, ' -- @postgres
        || '(x.take * 1000000) * (n.net * 1000000) AS product, n.total * 1000000 AS divisor ' -- @postgres
        || 'FROM n JOIN m ON m.material = n.Necesar_Cod_MA_PF JOIN w ON w.mno = m.mno ' -- @postgres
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
