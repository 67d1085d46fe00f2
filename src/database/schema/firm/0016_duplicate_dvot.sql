-- Duplicate_DVOT_Count: one row per import declaration (number, date and customs office) that
-- more than one declaration group carries. The entries of one group share their declaration
-- by design and are not duplicates: a group is what DvGroupKey says (customs office, supplier,
-- entry kind, currency and transport document without the blanks around them, compared without
-- regard to case, an empty text equal to a missing one, and the declaration date), so the
-- declaration's own parts compare the same way and an entry without a number carries none.
-- Columns: the declaration (as its entries spell it, the lowest spelling by code point), the number of groups that carry
-- it and the number of their entries.
DROP VIEW Duplicate_DVOT_Count;
CREATE VIEW Duplicate_DVOT_Count AS -- @sqlite
SELECT MIN(g.DV_Numar) AS DVOT_Nr, g.DV_Data AS DVOT_Data, MIN(g.Cod_Vama) AS Cod_Vama, -- @sqlite
       COUNT(*) AS Grupuri, SUM(g.Intrari) AS Intrari -- @sqlite
FROM (SELECT MIN(trim(DV_Numar)) AS DV_Numar, DV_Data, MIN(COALESCE(trim(Cod_Vama), '')) AS Cod_Vama, -- @sqlite
             COUNT(*) AS Intrari, trim(DV_Numar) AS Nr, COALESCE(trim(Cod_Vama), '') AS Vama -- @sqlite
      FROM Magazie_Antet -- @sqlite
      WHERE COALESCE(trim(DV_Numar), '') <> '' -- @sqlite
      GROUP BY trim(DV_Numar) COLLATE FOLDCASE, DV_Data, COALESCE(trim(Cod_Vama), '') COLLATE FOLDCASE, -- @sqlite
               COALESCE(trim(Cod_Furnizor), '') COLLATE FOLDCASE, COALESCE(trim(Fel_Import), '') COLLATE FOLDCASE, -- @sqlite
               COALESCE(trim(Moneda), '') COLLATE FOLDCASE, -- @sqlite
               COALESCE(trim(Doc_Transport), '') COLLATE FOLDCASE) g -- @sqlite
GROUP BY g.Nr COLLATE FOLDCASE, g.DV_Data, g.Vama COLLATE FOLDCASE -- @sqlite
HAVING COUNT(*) > 1; -- @sqlite
CREATE VIEW Duplicate_DVOT_Count AS -- @postgres
SELECT MIN(g.DV_Numar COLLATE "C") AS DVOT_Nr, g.DV_Data AS DVOT_Data, MIN(g.Cod_Vama COLLATE "C") AS Cod_Vama, -- @postgres
       COUNT(*) AS Grupuri, SUM(g.Intrari) AS Intrari -- @postgres
FROM (SELECT MIN(trim(DV_Numar) COLLATE "C") AS DV_Numar, DV_Data, -- @postgres
             MIN(COALESCE(trim(Cod_Vama), '') COLLATE "C") AS Cod_Vama, -- @postgres
             COUNT(*) AS Intrari, CAST(trim(DV_Numar) AS citext) AS Nr, -- @postgres
             CAST(COALESCE(trim(Cod_Vama), '') AS citext) AS Vama -- @postgres
      FROM Magazie_Antet -- @postgres
      WHERE COALESCE(trim(DV_Numar), '') <> '' -- @postgres
      GROUP BY CAST(trim(DV_Numar) AS citext), DV_Data, CAST(COALESCE(trim(Cod_Vama), '') AS citext), -- @postgres
               CAST(COALESCE(trim(Cod_Furnizor), '') AS citext), CAST(COALESCE(trim(Fel_Import), '') AS citext), -- @postgres
               CAST(COALESCE(trim(Moneda), '') AS citext), -- @postgres
               CAST(COALESCE(trim(Doc_Transport), '') AS citext)) g -- @postgres
GROUP BY g.Nr, g.DV_Data, g.Vama -- @postgres
HAVING COUNT(*) > 1; -- @postgres
