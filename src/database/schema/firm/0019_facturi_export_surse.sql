-- The delivery line an export invoice line was taken over from: the delivery's key and the
-- line's position. Lines typed by hand have none. The valuation of the take-over reads the
-- delivery line and its delivery's consumption through them, and the list of deliveries that
-- can be taken over marks those whose lines already stand on an invoice.
ALTER TABLE Factura_Export_Continut ADD COLUMN Iesire_Numar CI_TEXT;
ALTER TABLE Factura_Export_Continut ADD COLUMN Iesire_Data DATE;
ALTER TABLE Factura_Export_Continut ADD COLUMN Iesire_Cod_Magazie CI_TEXT;
ALTER TABLE Factura_Export_Continut ADD COLUMN Iesire_Cod_Intrare CI_TEXT;
ALTER TABLE Factura_Export_Continut ADD COLUMN Iesire_Pozitia INTEGER;
CREATE INDEX Factura_Export_Continut_Iesire
    ON Factura_Export_Continut (Iesire_Numar, Iesire_Data, Iesire_Cod_Magazie, Iesire_Cod_Intrare);
