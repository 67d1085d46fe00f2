-- A delivery's closing works its need rows in the server, one call for a run of need rows, so
-- that the walk over the stock costs no round trip per row. The program calls it inside the
-- closing's transaction, after it has taken the material locks and removed the delivery's
-- earlier consumption rows; the rules are the program's own (closingTakeQuantity,
-- splitClosingTake), and the quantity columns hold 6 decimals, so that the only rounding left
-- is that of the net share, half to even, done here on whole numbers.
--
-- For each need row of p_need (in the order of ID) whose material has stock spellings
-- (p_spelling_need, p_spelling: the stock's spellings of the need row's material): the stock
-- rows of those spellings (compared as the column compares them) that the filter admits now, oldest first (by DV_Data when p_by_dv,
-- else by the entry's document date; undated rows first; entry key and position order one
-- date), each locked and read again when the walk comes to it; one consumption row per row
-- met while need is open (a row giving nothing too), whose insert moves the stock. The filter
-- is the delivery's consumption filter as the program builds it from the code lists, its
-- values the array p_params ($1 in it), never written into it. Returns the quantity taken.
--
-- Security invoker: it does nothing its caller could not do. Its search_path starts with the
-- catalogue; the firm's own schema (p_schema, where this function lives) follows, so that the
-- consumption trigger finds the stock.
CREATE FUNCTION Inchidere_Consum_Necesar(p_schema TEXT, p_numar CI_TEXT, p_data DATE, p_magazie CI_TEXT, -- @postgres
                                         p_intrare CI_TEXT, p_need BIGINT[], p_spelling_need BIGINT[], -- @postgres
                                         p_spelling TEXT[], p_by_dv BOOLEAN, p_filter TEXT, -- @postgres
                                         p_params TEXT[]) RETURNS NUMERIC -- @postgres
LANGUAGE plpgsql SECURITY INVOKER SET search_path = pg_catalog, pg_temp AS $$ -- @postgres
DECLARE -- @postgres
    n RECORD; -- @postgres
    r RECORD; -- @postgres
    v_sql TEXT; -- @postgres
    v_spelling TEXT[]; -- @postgres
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
    v_sql := 'SELECT Magazie_Antet.Document_Numar, Magazie_Antet.Document_Data, Magazie_Antet.Cod_Magazie, ' -- @postgres
        || 'Magazie_Antet.Cod_Intrare, Magazie_Antet.DV_Numar, Magazie_Antet.DV_Data, ' -- @postgres
        || 'Magazie_Continut.Document_Pozitia, Magazie_Continut.Art_DV ' -- @postgres
        || 'FROM Magazie_Antet JOIN Magazie_Continut ON Magazie_Continut.Document_Numar = Magazie_Antet.Document_Numar ' -- @postgres
        || 'AND Magazie_Continut.Document_Data = Magazie_Antet.Document_Data ' -- @postgres
        || 'AND Magazie_Continut.Cod_Magazie = Magazie_Antet.Cod_Magazie ' -- @postgres
        || 'AND Magazie_Continut.Cod_Intrare = Magazie_Antet.Cod_Intrare ' -- @postgres
        || 'WHERE (' || p_filter || ') AND Magazie_Continut.Cod_MA_PF = ANY (CAST($2 AS citext[])) ORDER BY ' -- @postgres
        || CASE WHEN p_by_dv THEN 'Magazie_Antet.DV_Data' ELSE 'Magazie_Antet.Document_Data' END -- @postgres
        || ' NULLS FIRST, Magazie_Antet.Document_Data, Magazie_Antet.Document_Numar, Magazie_Antet.Cod_Magazie, ' -- @postgres
        || 'Magazie_Antet.Cod_Intrare, Magazie_Continut.Document_Pozitia'; -- @postgres
    FOR n IN SELECT ID, PF_Obtinut_Cod_MA_PF, Necesar_Tip, Necesar_Cod_MA_PF, Necesar_Denumire, Necesar_UM, -- @postgres
                    Necesar_Cantitate, Necesar_Cantitate_Rebuturi, Necesar_Rata, Necesar_Pe_Unitar, -- @postgres
                    COALESCE(Unitar, 0) <> 0 AS whole -- @postgres
             FROM Iesiri_Necesar WHERE ID = ANY (p_need) ORDER BY ID LOOP -- @postgres
        v_spelling := ARRAY(SELECT t.s FROM ROWS FROM (pg_catalog.unnest(p_spelling_need), pg_catalog.unnest(p_spelling)) AS t(i, s) WHERE t.i = n.ID); -- @postgres
        CONTINUE WHEN pg_catalog.cardinality(v_spelling) = 0; -- @postgres
        v_total := n.Necesar_Cantitate + n.Necesar_Cantitate_Rebuturi; -- @postgres
        v_open := v_total; -- @postgres
        FOR r IN EXECUTE v_sql USING p_params, v_spelling LOOP -- @postgres
            EXIT WHEN v_open <= 0; -- @postgres
            SELECT Cantitate_ramasa INTO v_remaining FROM Magazie_Continut -- @postgres
            WHERE Document_Numar = r.Document_Numar AND Document_Data = r.Document_Data -- @postgres
              AND Cod_Magazie = r.Cod_Magazie AND Cod_Intrare = r.Cod_Intrare -- @postgres
              AND Document_Pozitia = r.Document_Pozitia FOR UPDATE; -- @postgres
            IF v_remaining IS NULL THEN -- @postgres
                RAISE EXCEPTION USING ERRCODE = 'TX801', MESSAGE = pg_catalog.format( -- @postgres
                    'Cantitatea ramasa lipseste la intrarea %s, pozitia %s.', r.Document_Numar, r.Document_Pozitia); -- @postgres
            END IF; -- @postgres
            -- The take: the open need when the row covers it, else the row, or its whole units. -- @postgres
            IF v_open <= v_remaining THEN -- @postgres
                v_take := v_open; -- @postgres
                v_open := 0; -- @postgres
            ELSE -- @postgres
                v_take := pg_catalog.trunc(v_remaining, CASE WHEN n.whole THEN 0 ELSE 6 END); -- @postgres
                v_open := v_open - v_take; -- @postgres
            END IF; -- @postgres
            -- The net share take x net / total to 6 decimals, half to even, on whole millionths. -- @postgres
            v_product := (v_take * 1000000) * (n.Necesar_Cantitate * 1000000); -- @postgres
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
            VALUES (p_numar, p_data, p_magazie, p_intrare, n.PF_Obtinut_Cod_MA_PF, n.Necesar_Cod_MA_PF, -- @postgres
                n.Necesar_Denumire, n.Necesar_UM, v_net, v_take - v_net, r.Cod_Magazie, r.Cod_Intrare, -- @postgres
                r.Document_Numar, r.Document_Data, r.Document_Pozitia, r.DV_Numar, r.DV_Data, r.Art_DV, -- @postgres
                n.Necesar_Rata, n.Necesar_Tip, n.Necesar_Pe_Unitar, CASE WHEN n.whole THEN 1 ELSE 0 END, -- @postgres
                v_remaining); -- @postgres
            v_taken := v_taken + v_take; -- @postgres
        END LOOP; -- @postgres
    END LOOP; -- @postgres
    RETURN v_taken; -- @postgres
END $$; -- @postgres
