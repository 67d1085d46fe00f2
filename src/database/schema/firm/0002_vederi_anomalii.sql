-- The three anomaly views that the maintenance commands count and the anomaly window lists.
-- Their rules read the import entry lines (subsystem 6), the consumption rows of the
-- deliveries (subsystem 8) and the import declarations; until those tables are in the firm
-- schema the views have their columns and no rows. The step that adds the tables replaces
-- each view (DROP VIEW, CREATE VIEW) with the rule stated above it.

-- DiferenteConsum: one row per import entry line whose quantities disagree, that is whose
-- initial quantity differs from its remaining quantity plus the sum of the quantities
-- consumed from it (Iesiri_Consum, matched on document number, date and line position).
CREATE VIEW DiferenteConsum AS
SELECT CAST(NULL AS VARCHAR(50)) AS Doc_Nr,
       CAST(NULL AS DATE) AS Doc_Data,
       CAST(NULL AS INTEGER) AS Poz_Doc,
       CAST(NULL AS VARCHAR(50)) AS Cod_MA_PF,
       CAST(NULL AS NUMERIC(19,6)) AS Cantitate_Initiala,
       CAST(NULL AS NUMERIC(19,6)) AS Cantitate_Ramasa,
       CAST(NULL AS NUMERIC(19,6)) AS Cantitate_Consumata
WHERE 1 = 0;

-- DiferenteUMSupl: the same test in supplementary units: initial quantity in supplementary
-- units against the remaining one plus the sum consumed in supplementary units.
CREATE VIEW DiferenteUMSupl AS
SELECT CAST(NULL AS VARCHAR(50)) AS Doc_Nr,
       CAST(NULL AS DATE) AS Doc_Data,
       CAST(NULL AS INTEGER) AS Poz_Doc,
       CAST(NULL AS VARCHAR(50)) AS Cod_MA_PF,
       CAST(NULL AS NUMERIC(19,6)) AS UM_Supl_Initiala,
       CAST(NULL AS NUMERIC(19,6)) AS UM_Supl_Ramasa,
       CAST(NULL AS NUMERIC(19,6)) AS UM_Supl_Consumata
WHERE 1 = 0;

-- Duplicate_DVOT_Count: one row per import declaration (DVOT number and date) entered on
-- more than one import entry, with the number of entries that carry it.
CREATE VIEW Duplicate_DVOT_Count AS
SELECT CAST(NULL AS VARCHAR(50)) AS DVOT_Nr,
       CAST(NULL AS DATE) AS DVOT_Data,
       CAST(NULL AS INTEGER) AS Numar
WHERE 1 = 0;
