-- The number of each entry line in the parcel of its declaration for the Rovev customs office
-- (the detailed parcel's position), written by the duty chain's step IMP_Calculeaza_NrLUGO.
ALTER TABLE Magazie_Continut ADD COLUMN Nr_LUGO INTEGER;

-- A validated entry's lines keep the new column too: on PostgreSQL the guard compares whole rows;
-- on SQLite its list of columns is written anew.
DROP TRIGGER Magazie_Continut_Validat_Modifica; -- @sqlite
-- Every column but Cantitate_ramasa; a column added to the lines joins this list. -- @sqlite
CREATE TRIGGER Magazie_Continut_Validat_Modifica BEFORE UPDATE ON Magazie_Continut -- @sqlite
WHEN (EXISTS (SELECT 1 FROM Magazie_Antet a WHERE a.Document_Numar = OLD.Document_Numar AND a.Document_Data = OLD.Document_Data AND a.Cod_Magazie = OLD.Cod_Magazie AND a.Cod_Intrare = OLD.Cod_Intrare AND a.Validat <> 0) OR EXISTS (SELECT 1 FROM Magazie_Antet a WHERE a.Document_Numar = NEW.Document_Numar AND a.Document_Data = NEW.Document_Data AND a.Cod_Magazie = NEW.Cod_Magazie AND a.Cod_Intrare = NEW.Cod_Intrare AND a.Validat <> 0)) -- @sqlite
 AND (OLD.Document_Numar IS NOT NEW.Document_Numar OR OLD.Document_Data IS NOT NEW.Document_Data OR OLD.Cod_Magazie IS NOT NEW.Cod_Magazie OR OLD.Cod_Intrare IS NOT NEW.Cod_Intrare -- @sqlite
   OR OLD.Document_Pozitia IS NOT NEW.Document_Pozitia OR OLD.Art_DV IS NOT NEW.Art_DV OR OLD.Preferinte IS NOT NEW.Preferinte OR OLD.Tara_Origine IS NOT NEW.Tara_Origine -- @sqlite
   OR OLD.Cod_MA_PF IS NOT NEW.Cod_MA_PF OR OLD.Cod_Vamal IS NOT NEW.Cod_Vamal OR OLD.Denumire IS NOT NEW.Denumire OR OLD.UM_Supl IS NOT NEW.UM_Supl -- @sqlite
   OR OLD.Cantitate_Supl IS NOT NEW.Cantitate_Supl OR OLD.Valoare_Valuta IS NOT NEW.Valoare_Valuta OR OLD.Colete IS NOT NEW.Colete OR OLD.Brut IS NOT NEW.Brut -- @sqlite
   OR OLD.Net IS NOT NEW.Net OR OLD.Scutire IS NOT NEW.Scutire OR OLD.Scutire_Numar IS NOT NEW.Scutire_Numar OR OLD.Scutire_Data IS NOT NEW.Scutire_Data -- @sqlite
   OR OLD.Proc_Taxe IS NOT NEW.Proc_Taxe OR OLD.Proc_Comision IS NOT NEW.Proc_Comision OR OLD.Proc_TVA IS NOT NEW.Proc_TVA OR OLD.Proc_Altele IS NOT NEW.Proc_Altele -- @sqlite
   OR OLD.Valoare_Accize IS NOT NEW.Valoare_Accize OR OLD.Raport IS NOT NEW.Raport OR OLD.Cantitate IS NOT NEW.Cantitate OR OLD.UM IS NOT NEW.UM -- @sqlite
   OR OLD.ASY_Aditional IS NOT NEW.ASY_Aditional OR OLD.Net_Unitar IS NOT NEW.Net_Unitar OR OLD.PretUnitar_Valuta IS NOT NEW.PretUnitar_Valuta OR OLD.Denumire_EN IS NOT NEW.Denumire_EN -- @sqlite
   OR OLD.Valoare_Lei IS NOT NEW.Valoare_Lei OR OLD.Nr_LUGO IS NOT NEW.Nr_LUGO) -- @sqlite
BEGIN -- @sqlite
    SELECT RAISE(ABORT, 'Documentul este VALIDAT: pozitiile lui nu se pot modifica.'); -- @sqlite
END; -- @sqlite
