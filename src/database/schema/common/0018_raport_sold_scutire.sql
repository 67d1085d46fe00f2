-- The balance of one exemption invoice ("Sold Scutire" of the exemption invoice list): per line
-- of the invoice the quantity and value granted, consumed by the exempt entry lines that carry
-- the invoice with the line's tariff code, and left. Parameters: the invoice's number and date.
INSERT INTO Reports (REP_ID, REP_NAME, REP_DESC, Exista_XML, XML_FILE, SP_NAME, SP_NrPar, SP_NrPar_Obligatorii,
                     Conexiune, Titlu)
VALUES (10006, 'Sold_Scutire', 'Soldul facturii de scutire', 1, 'Scutire.xml', 'REP_Scutire_Sold', 2, 2, 0,
        'Sold factura de scutire');
