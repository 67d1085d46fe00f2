-- The customs office a new entry proposes while the setting VamaIntrare is empty, "873", is an
-- office of the list, so that the proposed code is one the office box takes. Its name is the
-- administrator's to give; an installation that listed the office itself keeps its row.
INSERT INTO Vami (VAMA_COD, VAMA_DESC)
SELECT '873', 'IMPLICIT'
WHERE NOT EXISTS (SELECT 1 FROM Vami WHERE VAMA_COD = '873');
