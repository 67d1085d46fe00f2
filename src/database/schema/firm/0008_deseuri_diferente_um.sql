-- A delivery made of a closed delivery's waste names that delivery (its number and date; the
-- warehouse and goods kind are its own). Its goods are waste that the closed delivery's closing
-- already took from the stock, so closing it takes nothing more.
ALTER TABLE Iesiri_Antet ADD COLUMN Deseuri_Din_Numar CI_TEXT;
ALTER TABLE Iesiri_Antet ADD COLUMN Deseuri_Din_Data DATE;

-- What the consumption rows took from each import entry line (net and waste together), by the
-- line's whole key: the one sum both anomaly views below compare with the line's quantities.
CREATE VIEW Consum_Linii_Intrare AS
SELECT Consum_Document_Numar, Consum_Document_Data, Consum_Cod_Magazie, Consum_Cod_Intrare,
       Consum_Document_Pozitia,
       SUM(COALESCE(Consum_Cantitate, 0) + COALESCE(Consum_Cantitate_Rebuturi, 0)) AS Consumat
FROM Iesiri_Consum
GROUP BY Consum_Document_Numar, Consum_Document_Data, Consum_Cod_Magazie, Consum_Cod_Intrare,
         Consum_Document_Pozitia;

-- DiferenteConsum: one row per import entry line whose initial quantity (Cantitate, or Raport
-- times Cantitate_Supl when it has none) differs, to 6 decimals, from its remaining quantity plus
-- what the consumption rows took from it.
DROP VIEW DiferenteConsum;
CREATE VIEW DiferenteConsum AS
SELECT m.Document_Numar AS Doc_Nr, m.Document_Data AS Doc_Data, m.Document_Pozitia AS Poz_Doc, m.Cod_MA_PF,
       COALESCE(m.Cantitate, COALESCE(m.Raport, 1) * m.Cantitate_Supl) AS Cantitate_Initiala,
       m.Cantitate_ramasa AS Cantitate_Ramasa,
       COALESCE(s.Consumat, 0) AS Cantitate_Consumata
FROM Magazie_Continut m
LEFT JOIN Consum_Linii_Intrare s
    ON s.Consum_Document_Numar = m.Document_Numar AND s.Consum_Document_Data = m.Document_Data
   AND s.Consum_Cod_Magazie = m.Cod_Magazie AND s.Consum_Cod_Intrare = m.Cod_Intrare
   AND s.Consum_Document_Pozitia = m.Document_Pozitia
WHERE ROUND(COALESCE(m.Cantitate, COALESCE(m.Raport, 1) * m.Cantitate_Supl)
            - COALESCE(m.Cantitate_ramasa, 0) - COALESCE(s.Consumat, 0), 6) <> 0;

-- DiferenteUMSupl: one row per import entry line kept in a supplementary unit (Cantitate_Supl
-- given) whose quantity in that unit, times Raport (a missing Raport counts as 1), differs, to
-- 6 decimals, from its remaining quantity plus what the consumption rows took from it. The
-- remaining and consumed quantities are shown in the supplementary unit too (Null for a Raport
-- of 0).
DROP VIEW DiferenteUMSupl;
CREATE VIEW DiferenteUMSupl AS
SELECT m.Document_Numar AS Doc_Nr, m.Document_Data AS Doc_Data, m.Document_Pozitia AS Poz_Doc, m.Cod_MA_PF,
       m.UM_Supl, COALESCE(m.Raport, 1) AS Raport,
       m.Cantitate_Supl AS UM_Supl_Initiala,
       ROUND(COALESCE(m.Cantitate_ramasa, 0) * 1.0 / NULLIF(COALESCE(m.Raport, 1), 0), 6) AS UM_Supl_Ramasa,
       ROUND(COALESCE(s.Consumat, 0) * 1.0 / NULLIF(COALESCE(m.Raport, 1), 0), 6) AS UM_Supl_Consumata
FROM Magazie_Continut m
LEFT JOIN Consum_Linii_Intrare s
    ON s.Consum_Document_Numar = m.Document_Numar AND s.Consum_Document_Data = m.Document_Data
   AND s.Consum_Cod_Magazie = m.Cod_Magazie AND s.Consum_Cod_Intrare = m.Cod_Intrare
   AND s.Consum_Document_Pozitia = m.Document_Pozitia
WHERE m.Cantitate_Supl IS NOT NULL
  AND ROUND(COALESCE(m.Raport, 1) * m.Cantitate_Supl - COALESCE(m.Cantitate_ramasa, 0) - COALESCE(s.Consumat, 0), 6)
      <> 0;
