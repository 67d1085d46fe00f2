-- The entries of one declaration group, as every reader of a group selects them
-- (DvGroupKey::condition): by the declaration date, then the customs office and the supplier
-- without the blanks around them, compared without regard to case.
DROP INDEX Magazie_Antet_Grup;
CREATE INDEX Magazie_Antet_Grup ON Magazie_Antet (DV_Data, trim(Cod_Vama) COLLATE NOCASE, trim(Cod_Furnizor) COLLATE NOCASE); -- @sqlite
CREATE INDEX Magazie_Antet_Grup ON Magazie_Antet (DV_Data, (CAST(trim(Cod_Vama) AS citext)), (CAST(trim(Cod_Furnizor) AS citext))); -- @postgres
