-- A delivery's closing works its need rows in the server, one call for a run of need rows, so
-- that the walk over the stock costs no round trip per row. The program calls it inside the
-- closing's transaction, after it has taken the material locks and removed the delivery's
-- earlier consumption rows; the rules are the program's own (closingTakeQuantity,
-- splitClosingTake), and the quantity columns hold 6 decimals, so that the only rounding left
-- is that of the net share, half to even, done here on whole numbers.
--
-- The need rows are those of p_spelling_need, the stock's spellings of each one's material beside
-- them in p_spelling; they are worked in the order of ID. One read gives, for each, the stock
-- rows of those spellings (compared as the column compares them) that the filter admits, oldest
-- first (by DV_Data when p_by_dv, else by the entry's document date; undated rows first; entry
-- key and position order one date). The same statement locks the rows the read keeps, all at
-- once, and reads what each has left under its lock. A stock row changes only when the walk
-- takes from it, so a row taken from in this call is asked again, under its lock, whether the
-- filter still admits it and what it has left. One consumption row per row met while need is
-- open (a row giving nothing too), whose insert moves the stock; a need row's consumption rows
-- are written together, in one insert, before the walk leaves the need row or asks a row
-- again. The filter is the delivery's consumption filter as the program builds it
-- from the code lists, its values the array p_params ($1 in it), never written into it;
-- p_cut tells that a row taken from and not emptied stays admitted by it. Returns the quantity
-- taken.
--
-- Security invoker: it does nothing its caller could not do. Its search_path starts with the
-- catalogue; the firm's own schema (p_schema, where this function lives) follows, so that the
-- consumption trigger finds the stock.
CREATE FUNCTION Inchidere_Consum_Necesar(p_schema TEXT, p_numar CI_TEXT, p_data DATE, p_magazie CI_TEXT, -- @postgres
                                         p_intrare CI_TEXT, p_spelling_need BIGINT[], p_spelling TEXT[], -- @postgres
                                         p_by_dv BOOLEAN, p_filter TEXT, p_params TEXT[], -- @postgres
                                         p_cut BOOLEAN) RETURNS NUMERIC -- @postgres
LANGUAGE plpgsql SECURITY INVOKER SET search_path = pg_catalog, pg_temp AS $$ -- @postgres
DECLARE -- @postgres
    c_rows REFCURSOR; -- @postgres
    v_done BOOLEAN; -- @postgres
    r RECORD; -- @postgres
    n RECORD; -- @postgres
    v_join TEXT; -- @postgres
    v_sql TEXT; -- @postgres
    v_order TEXT; -- @postgres
    v_again TEXT; -- @postgres
    v_need BIGINT; -- @postgres
    v_key TEXT; -- @postgres
    v_taken_rows TEXT[] := '{}'; -- @postgres
    v_rows BIGINT; -- @postgres
    v_total NUMERIC; -- @postgres
    v_open NUMERIC; -- @postgres
    v_remaining NUMERIC; -- @postgres
    v_take NUMERIC; -- @postgres
    v_product NUMERIC; -- @postgres
    v_divisor NUMERIC; -- @postgres
    v_whole NUMERIC; -- @postgres
    v_rest NUMERIC; -- @postgres
    v_net NUMERIC; -- @postgres
    v_taken NUMERIC := 0; -- @postgres
    -- The consumption rows of the need row n not written yet, a column each. -- @postgres
    a_net NUMERIC[] := '{}'; -- @postgres
    a_take NUMERIC[] := '{}'; -- @postgres
    a_magazie TEXT[] := '{}'; -- @postgres
    a_intrare TEXT[] := '{}'; -- @postgres
    a_numar TEXT[] := '{}'; -- @postgres
    a_data DATE[] := '{}'; -- @postgres
    a_pozitia INTEGER[] := '{}'; -- @postgres
    a_dv_numar TEXT[] := '{}'; -- @postgres
    a_dv_data DATE[] := '{}'; -- @postgres
    a_art_dv INTEGER[] := '{}'; -- @postgres
    a_before NUMERIC[] := '{}'; -- @postgres
BEGIN -- @postgres
    IF NOT EXISTS (SELECT 1 FROM pg_catalog.pg_proc p JOIN pg_catalog.pg_namespace s ON s.oid = p.pronamespace -- @postgres
                   WHERE s.nspname = p_schema AND p.proname = 'inchidere_consum_necesar') THEN -- @postgres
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
    -- Where every take from a row takes all it has (no need row of the material in whole units) -- @postgres
    -- and a row taken from stays admitted (p_cut), the needs of a material take its rows in turn, -- @postgres
    -- so a row whose earlier rows hold the material's whole need in this call is never reached. -- @postgres
    -- The rows the read keeps are locked in the same statement (l), each found by its key, and -- @postgres
    -- what each has left is read under the lock. The sort over the whole result has the locks all taken before the -- @postgres
    -- first row reaches the walk, and so before any consumption row is written. -- @postgres
    v_sql := 'WITH s AS MATERIALIZED (SELECT * FROM (SELECT n.ID, n.PF_Obtinut_Cod_MA_PF, n.Necesar_Tip, n.Necesar_Cod_MA_PF, ' -- @postgres
        || 'n.Necesar_Denumire, n.Necesar_UM, n.Necesar_Cantitate, n.Necesar_Cantitate_Rebuturi, n.Necesar_Rata, ' -- @postgres
        || 'n.Necesar_Pe_Unitar, COALESCE(n.Unitar, 0) <> 0 AS whole, ' -- @postgres
        || 'Magazie_Antet.Document_Numar, Magazie_Antet.Document_Data, Magazie_Antet.Cod_Magazie, ' -- @postgres
        || 'Magazie_Antet.Cod_Intrare, Magazie_Antet.DV_Numar, Magazie_Antet.DV_Data, ' -- @postgres
        || 'Magazie_Continut.Document_Pozitia, Magazie_Continut.Art_DV, t.material_need, t.any_whole, ' -- @postgres
        || 'pg_catalog.sum(COALESCE(Magazie_Continut.Cantitate_ramasa, 0)) OVER (PARTITION BY n.ID ORDER BY ' -- @postgres
        || v_order || ' ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING) AS before_row ' -- @postgres
        || 'FROM (SELECT t.need, t.spelling, pg_catalog.sum(m.Necesar_Cantitate + m.Necesar_Cantitate_Rebuturi) ' -- @postgres
        || 'OVER (PARTITION BY t.spelling) AS material_need, ' -- @postgres
        || 'pg_catalog.bool_or(COALESCE(m.Unitar, 0) <> 0) OVER (PARTITION BY t.spelling) AS any_whole ' -- @postgres
        || 'FROM ROWS FROM (pg_catalog.unnest($2), pg_catalog.unnest($3)) AS t(need, spelling) ' -- @postgres
        || 'JOIN Iesiri_Necesar m ON m.ID = t.need) AS t ' -- @postgres
        || 'JOIN Iesiri_Necesar n ON n.ID = t.need ' -- @postgres
        || 'JOIN (' || v_join || ') ON Magazie_Continut.Cod_MA_PF = CAST(t.spelling AS citext) ' -- @postgres
        || 'WHERE (' || p_filter || ')) AS s ' -- @postgres
        || 'WHERE NOT $4 OR s.any_whole OR s.before_row IS NULL OR s.before_row < s.material_need), ' -- @postgres
        || 'l AS MATERIALIZED (SELECT c.* FROM (SELECT DISTINCT s.Document_Numar, s.Document_Data, s.Cod_Magazie, ' -- @postgres
        || 's.Cod_Intrare, s.Document_Pozitia FROM s) AS k CROSS JOIN LATERAL (SELECT c.Document_Numar, ' -- @postgres
        || 'c.Document_Data, c.Cod_Magazie, c.Cod_Intrare, c.Document_Pozitia, c.Cantitate_ramasa ' -- @postgres
        || 'FROM Magazie_Continut c WHERE c.Document_Numar = k.Document_Numar ' -- @postgres
        || 'AND c.Document_Data = k.Document_Data AND c.Cod_Magazie = k.Cod_Magazie ' -- @postgres
        || 'AND c.Cod_Intrare = k.Cod_Intrare AND c.Document_Pozitia = k.Document_Pozitia FOR UPDATE) AS c) ' -- @postgres
        || 'SELECT s.*, l.Cantitate_ramasa AS locked_remaining FROM s LEFT JOIN l ' -- @postgres
        || 'ON l.Document_Numar = s.Document_Numar AND l.Document_Data = s.Document_Data ' -- @postgres
        || 'AND l.Cod_Magazie = s.Cod_Magazie AND l.Cod_Intrare = s.Cod_Intrare ' -- @postgres
        || 'AND l.Document_Pozitia = s.Document_Pozitia ' -- @postgres
        || 'ORDER BY s.ID, ' -- @postgres
        || CASE WHEN p_by_dv THEN 's.DV_Data' ELSE 's.Document_Data' END -- @postgres
        || ' NULLS FIRST, s.Document_Data, s.Document_Numar, s.Cod_Magazie, s.Cod_Intrare, s.Document_Pozitia'; -- @postgres
    v_again := 'SELECT Magazie_Continut.Cantitate_ramasa FROM ' || v_join || ' WHERE (' || p_filter || ') ' -- @postgres
        || 'AND Magazie_Continut.Document_Numar = $2 AND Magazie_Continut.Document_Data = $3 ' -- @postgres
        || 'AND Magazie_Continut.Cod_Magazie = $4 AND Magazie_Continut.Cod_Intrare = $5 ' -- @postgres
        || 'AND Magazie_Continut.Document_Pozitia = $6 FOR UPDATE OF Magazie_Continut'; -- @postgres
    OPEN c_rows FOR EXECUTE v_sql USING p_params, p_spelling_need, p_spelling, p_cut; -- @postgres
    LOOP -- @postgres
        FETCH c_rows INTO r; -- @postgres
        v_done := NOT FOUND; -- @postgres
        IF NOT v_done THEN -- @postgres
            v_key := pg_catalog.concat_ws(E'\x1f', r.Document_Numar, r.Document_Data, r.Cod_Magazie, r.Cod_Intrare, -- @postgres
                                          r.Document_Pozitia); -- @postgres
        END IF; -- @postgres
        -- The consumption rows waiting are written when the walk leaves their need row or is -- @postgres
        -- about to ask a row again, which must see them. -- @postgres
        IF pg_catalog.cardinality(a_take) > 0 -- @postgres
           AND (v_done OR v_need IS DISTINCT FROM r.ID OR (v_open > 0 AND v_key = ANY (v_taken_rows))) THEN -- @postgres
            INSERT INTO Iesiri_Consum (Document_Numar, Document_Data, Cod_Magazie_Sursa, Cod_Intrare_Sursa, -- @postgres
                PF_Obtinut_Cod_MA_PF, Consum_Cod_MA_PF, Consum_Denumire, Consum_UM, Consum_Cantitate, -- @postgres
                Consum_Cantitate_Rebuturi, Consum_Cod_Magazie, Consum_Cod_Intrare, Consum_Document_Numar, -- @postgres
                Consum_Document_Data, Consum_Document_Pozitia, Consum_DV_Numar, Consum_DV_Data, Consum_Art_DV, -- @postgres
                Consum_Rata, Necesar_Tip, Consum_Unitar_Net_Fisa, Unitar, Cantitate_Inainte) -- @postgres
            SELECT p_numar, p_data, p_magazie, p_intrare, n.PF_Obtinut_Cod_MA_PF, n.Necesar_Cod_MA_PF, -- @postgres
                n.Necesar_Denumire, n.Necesar_UM, w.net, w.take - w.net, w.magazie, w.intrare, w.numar, w.data, -- @postgres
                w.pozitia, w.dv_numar, w.dv_data, w.art_dv, n.Necesar_Rata, n.Necesar_Tip, n.Necesar_Pe_Unitar, -- @postgres
                CASE WHEN n.whole THEN 1 ELSE 0 END, w.before -- @postgres
            FROM ROWS FROM (pg_catalog.unnest(a_net), pg_catalog.unnest(a_take), pg_catalog.unnest(a_magazie), -- @postgres
                pg_catalog.unnest(a_intrare), pg_catalog.unnest(a_numar), pg_catalog.unnest(a_data), -- @postgres
                pg_catalog.unnest(a_pozitia), pg_catalog.unnest(a_dv_numar), pg_catalog.unnest(a_dv_data), -- @postgres
                pg_catalog.unnest(a_art_dv), pg_catalog.unnest(a_before)) WITH ORDINALITY -- @postgres
                AS w(net, take, magazie, intrare, numar, data, pozitia, dv_numar, dv_data, art_dv, before, k) -- @postgres
            ORDER BY w.k; -- @postgres
            a_net := '{}'; a_take := '{}'; a_magazie := '{}'; a_intrare := '{}'; a_numar := '{}'; -- @postgres
            a_data := '{}'; a_pozitia := '{}'; a_dv_numar := '{}'; a_dv_data := '{}'; a_art_dv := '{}'; -- @postgres
            a_before := '{}'; -- @postgres
        END IF; -- @postgres
        EXIT WHEN v_done; -- @postgres
        IF v_need IS DISTINCT FROM r.ID THEN -- @postgres
            v_need := r.ID; -- @postgres
            n := r; -- @postgres
            v_total := r.Necesar_Cantitate + r.Necesar_Cantitate_Rebuturi; -- @postgres
            v_open := v_total; -- @postgres
        END IF; -- @postgres
        CONTINUE WHEN v_open <= 0; -- @postgres
        IF v_key = ANY (v_taken_rows) THEN -- @postgres
            -- Taken from in this call: still admitted, and what it has left. -- @postgres
            v_remaining := NULL; -- @postgres
            EXECUTE v_again INTO v_remaining USING p_params, r.Document_Numar, r.Document_Data, r.Cod_Magazie, -- @postgres
                r.Cod_Intrare, r.Document_Pozitia; -- @postgres
            GET DIAGNOSTICS v_rows = ROW_COUNT; -- @postgres
            CONTINUE WHEN v_rows = 0; -- @postgres
        ELSE -- @postgres
            -- Locked and read by the read itself. -- @postgres
            v_remaining := r.locked_remaining; -- @postgres
        END IF; -- @postgres
        IF v_remaining IS NULL THEN -- @postgres
            RAISE EXCEPTION USING ERRCODE = 'TX801', MESSAGE = pg_catalog.format( -- @postgres
                'Cantitatea ramasa lipseste la intrarea %s, pozitia %s.', r.Document_Numar, r.Document_Pozitia); -- @postgres
        END IF; -- @postgres
        -- The take: the open need when the row covers it, else the row, or its whole units. -- @postgres
        IF v_open <= v_remaining THEN -- @postgres
            v_take := v_open; -- @postgres
            v_open := 0; -- @postgres
        ELSE -- @postgres
            v_take := pg_catalog.trunc(v_remaining, CASE WHEN r.whole THEN 0 ELSE 6 END); -- @postgres
            v_open := v_open - v_take; -- @postgres
        END IF; -- @postgres
        -- The net share take x net / total to 6 decimals, half to even, on whole millionths. -- @postgres
        v_product := (v_take * 1000000) * (r.Necesar_Cantitate * 1000000); -- @postgres
        v_divisor := v_total * 1000000; -- @postgres
        v_whole := pg_catalog.div(v_product, v_divisor); -- @postgres
        v_rest := v_product - v_whole * v_divisor; -- @postgres
        IF 2 * v_rest > v_divisor OR (2 * v_rest = v_divisor AND pg_catalog.mod(v_whole, 2) = 1) THEN -- @postgres
            v_whole := v_whole + 1; -- @postgres
        END IF; -- @postgres
        v_net := v_whole * 0.000001; -- @postgres
        a_net := a_net || v_net; -- @postgres
        a_take := a_take || v_take; -- @postgres
        a_magazie := a_magazie || r.Cod_Magazie::text; -- @postgres
        a_intrare := a_intrare || r.Cod_Intrare::text; -- @postgres
        a_numar := a_numar || r.Document_Numar::text; -- @postgres
        a_data := a_data || r.Document_Data; -- @postgres
        a_pozitia := a_pozitia || r.Document_Pozitia; -- @postgres
        a_dv_numar := a_dv_numar || r.DV_Numar::text; -- @postgres
        a_dv_data := a_dv_data || r.DV_Data; -- @postgres
        a_art_dv := a_art_dv || r.Art_DV; -- @postgres
        a_before := a_before || v_remaining; -- @postgres
        IF v_take <> 0 THEN -- @postgres
            v_taken_rows := v_taken_rows || v_key; -- @postgres
        END IF; -- @postgres
        v_taken := v_taken + v_take; -- @postgres
    END LOOP; -- @postgres
    RETURN v_taken; -- @postgres
END $$; -- @postgres
