-- The registration of a discharge request about a closing declaration (number, "|" and date)
-- goes on every delivery of the DVE, in Iesiri_Antet.Nefolosit_3 (0014), as Magazie_Antet
-- holds it for a DVOT.

-- Intrari_Suma_Lei: one row per numbered import declaration (number, date, customs office) with
-- its customs value in lei, the sum of its lines' Valoare_Lei, and the processing authorisation
-- its entries carry (Aut_PAS; the greatest when they differ). The justification statement reads
-- it by the declaration's key.
CREATE VIEW Intrari_Suma_Lei AS
SELECT a.DV_Numar, a.DV_Data, a.Cod_Vama, SUM(c.Valoare_Lei) AS Total_LEI, MAX(a.Autorizatie_Nr) AS Aut_PAS
FROM Magazie_Antet a
JOIN Magazie_Continut c
    ON c.Document_Numar = a.Document_Numar AND c.Document_Data = a.Document_Data
   AND c.Cod_Magazie = a.Cod_Magazie AND c.Cod_Intrare = a.Cod_Intrare
WHERE a.DV_Numar IS NOT NULL
GROUP BY a.DV_Numar, a.DV_Data, a.Cod_Vama;
