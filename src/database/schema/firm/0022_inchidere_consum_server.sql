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
-- key and position order one date). A stock row changes only when the walk takes from it, so a
-- row taken from in this call is asked again, under its lock, whether the filter still admits
-- it and what it has left; any other row is locked and read again when the walk comes to it.
-- One consumption row per row met while need is open (a row giving nothing too), whose insert
-- moves the stock. The filter is the delivery's consumption filter as the program builds it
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
    r RECORD; -- @postgres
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
    v_sql := 'SELECT * FROM (SELECT n.ID, n.PF_Obtinut_Cod_MA_PF, n.Necesar_Tip, n.Necesar_Cod_MA_PF, ' -- @postgres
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
        || 'WHERE NOT $4 OR s.any_whole OR s.before_row IS NULL OR s.before_row < s.material_need ' -- @postgres
        || 'ORDER BY s.ID, ' -- @postgres
        || CASE WHEN p_by_dv THEN 's.DV_Data' ELSE 's.Document_Data' END -- @postgres
        || ' NULLS FIRST, s.Document_Data, s.Document_Numar, s.Cod_Magazie, s.Cod_Intrare, s.Document_Pozitia'; -- @postgres
    v_again := 'SELECT Magazie_Continut.Cantitate_ramasa FROM ' || v_join || ' WHERE (' || p_filter || ') ' -- @postgres
        || 'AND Magazie_Continut.Document_Numar = $2 AND Magazie_Continut.Document_Data = $3 ' -- @postgres
        || 'AND Magazie_Continut.Cod_Magazie = $4 AND Magazie_Continut.Cod_Intrare = $5 ' -- @postgres
        || 'AND Magazie_Continut.Document_Pozitia = $6 FOR UPDATE OF Magazie_Continut'; -- @postgres
    FOR r IN EXECUTE v_sql USING p_params, p_spelling_need, p_spelling, p_cut LOOP -- @postgres
        IF v_need IS DISTINCT FROM r.ID THEN -- @postgres
            v_need := r.ID; -- @postgres
            v_total := r.Necesar_Cantitate + r.Necesar_Cantitate_Rebuturi; -- @postgres
            v_open := v_total; -- @postgres
        END IF; -- @postgres
        CONTINUE WHEN v_open <= 0; -- @postgres
        v_key := pg_catalog.concat_ws(E'\x1f', r.Document_Numar, r.Document_Data, r.Cod_Magazie, r.Cod_Intrare, -- @postgres
                                      r.Document_Pozitia); -- @postgres
        IF v_key = ANY (v_taken_rows) THEN -- @postgres
            -- Taken from in this call: still admitted, and what it has left. -- @postgres
            v_remaining := NULL; -- @postgres
            EXECUTE v_again INTO v_remaining USING p_params, r.Document_Numar, r.Document_Data, r.Cod_Magazie, -- @postgres
                r.Cod_Intrare, r.Document_Pozitia; -- @postgres
            GET DIAGNOSTICS v_rows = ROW_COUNT; -- @postgres
            CONTINUE WHEN v_rows = 0; -- @postgres
        ELSE -- @postgres
            SELECT Cantitate_ramasa INTO v_remaining FROM Magazie_Continut -- @postgres
            WHERE Document_Numar = r.Document_Numar AND Document_Data = r.Document_Data -- @postgres
              AND Cod_Magazie = r.Cod_Magazie AND Cod_Intrare = r.Cod_Intrare -- @postgres
              AND Document_Pozitia = r.Document_Pozitia FOR UPDATE; -- @postgres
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
        INSERT INTO Iesiri_Consum (Document_Numar, Document_Data, Cod_Magazie_Sursa, Cod_Intrare_Sursa, -- @postgres
            PF_Obtinut_Cod_MA_PF, Consum_Cod_MA_PF, Consum_Denumire, Consum_UM, Consum_Cantitate, -- @postgres
            Consum_Cantitate_Rebuturi, Consum_Cod_Magazie, Consum_Cod_Intrare, Consum_Document_Numar, -- @postgres
            Consum_Document_Data, Consum_Document_Pozitia, Consum_DV_Numar, Consum_DV_Data, Consum_Art_DV, -- @postgres
            Consum_Rata, Necesar_Tip, Consum_Unitar_Net_Fisa, Unitar, Cantitate_Inainte) -- @postgres
        VALUES (p_numar, p_data, p_magazie, p_intrare, r.PF_Obtinut_Cod_MA_PF, r.Necesar_Cod_MA_PF, -- @postgres
            r.Necesar_Denumire, r.Necesar_UM, v_net, v_take - v_net, r.Cod_Magazie, r.Cod_Intrare, -- @postgres
            r.Document_Numar, r.Document_Data, r.Document_Pozitia, r.DV_Numar, r.DV_Data, r.Art_DV, -- @postgres
            r.Necesar_Rata, r.Necesar_Tip, r.Necesar_Pe_Unitar, CASE WHEN r.whole THEN 1 ELSE 0 END, -- @postgres
            v_remaining); -- @postgres
        IF v_take <> 0 THEN -- @postgres
            v_taken_rows := v_taken_rows || v_key; -- @postgres
        END IF; -- @postgres
        v_taken := v_taken + v_take; -- @postgres
    END LOOP; -- @postgres
    RETURN v_taken; -- @postgres
END $$; -- @postgres
