-- The discharge of the declarations: the customs office's registration of a declaration's
-- discharge (number and date) on the entries of a suspended import declaration (DVOT) and on the
-- deliveries of a closing declaration (DVE).
ALTER TABLE Magazie_Antet ADD COLUMN Numar_Inreg_BV CI_TEXT;
ALTER TABLE Magazie_Antet ADD COLUMN Data_Inreg_BV DATE;
ALTER TABLE Iesiri_Antet ADD COLUMN Numar_Inreg_BV CI_TEXT;
ALTER TABLE Iesiri_Antet ADD COLUMN Data_Inreg_BV DATE;
-- The registration of a closing declaration's discharge request, as the entries keep theirs.
ALTER TABLE Iesiri_Antet ADD COLUMN Nefolosit_3 CI_TEXT;

-- The registers read a declaration's entries and deliveries by its key, and the closings'
-- consumption by the entry line it took from (Iesiri_Consum_Stoc, 0007).
CREATE INDEX Magazie_Antet_Declaratie ON Magazie_Antet (DV_Numar, DV_Data, Cod_Vama);
CREATE INDEX Iesiri_Antet_Declaratie ON Iesiri_Antet (DV_Numar, DV_Data, Cod_vama);

-- A validated entry stays read-only but for the discharge's own bookkeeping, which follows the
-- declaration after its validation: its term (extended by the customs office), the
-- registration of its discharge request (Nefolosit_3) and of its discharge (Numar_Inreg_BV,
-- Data_Inreg_BV), and the guarantee letter that secures it (SG_Numar, SG_Data, CF_Garant: a
-- letter replaced by another). Every other column is refused as before.
DROP TRIGGER Magazie_Antet_Validat_Modifica; -- @sqlite
CREATE TRIGGER Magazie_Antet_Validat_Modifica -- @sqlite
BEFORE UPDATE OF Document_Numar, Document_Data, Cod_Magazie, Cod_Intrare, Provenienta, Cod_Vama, Cod_Furnizor, -- @sqlite
    Proprietate, Fel_Import, DV_Numar, DV_Data, Fel_Op, Regim, Autorizatie_Nr, Autorizatie_Data, -- @sqlite
    Moneda, Curs_Schimb, EUR1_Nr, Doc_Transport, Auto_Nr, Observatii, Validat, Livrare_Gratuita, CostSuplimentar, -- @sqlite
    OP_SUSPENSIVA, Incoterms_COD, Incoterms_Loc, RESTITUIRE_TOTALA, CumulPeDoc, NeFolosit_1 -- @sqlite
ON Magazie_Antet -- @sqlite
WHEN OLD.Validat <> 0 -- @sqlite
BEGIN -- @sqlite
    SELECT RAISE(ABORT, 'Documentul este VALIDAT: nu se poate modifica.'); -- @sqlite
END; -- @sqlite
CREATE OR REPLACE FUNCTION Magazie_Antet_Validat() RETURNS trigger AS $$ -- @postgres
BEGIN -- @postgres
    IF OLD.Validat IS NOT NULL AND OLD.Validat <> 0 THEN -- @postgres
        IF TG_OP = 'DELETE' THEN -- @postgres
            RAISE EXCEPTION 'Documentul este VALIDAT: nu se poate sterge.' USING ERRCODE = '23514'; -- @postgres
        END IF; -- @postgres
        IF to_jsonb(NEW) - ARRAY['termen', 'nefolosit_3', 'numar_inreg_bv', 'data_inreg_bv', 'sg_numar', 'sg_data', 'cf_garant'] -- @postgres
           IS DISTINCT FROM to_jsonb(OLD) - ARRAY['termen', 'nefolosit_3', 'numar_inreg_bv', 'data_inreg_bv', 'sg_numar', 'sg_data', 'cf_garant'] THEN -- @postgres
            RAISE EXCEPTION 'Documentul este VALIDAT: nu se poate modifica.' USING ERRCODE = '23514'; -- @postgres
        END IF; -- @postgres
    END IF; -- @postgres
    IF TG_OP = 'DELETE' THEN -- @postgres
        RETURN OLD; -- @postgres
    END IF; -- @postgres
    RETURN NEW; -- @postgres
END $$ LANGUAGE plpgsql; -- @postgres
