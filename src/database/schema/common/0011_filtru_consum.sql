-- The two code lists from which a delivery's consumption filter is built: the stock columns a
-- filter row may test and the comparison operators. A filter condition is made only of these
-- names and operators, with the row's value bound; nothing else of a filter row reaches SQL.
-- Installation data: nothing in the program writes these rows.

-- The stock columns. FieldType is "Text", "DateTime" or "Number"; Implicit 1 marks the columns
-- only the implicit filters use (the filter editor offers the rows whose Implicit is 0).
CREATE TABLE Fitru_Campuri (
    FieldName          CI_TEXT NOT NULL,
    TableName          CI_TEXT NOT NULL,
    FieldType          CI_TEXT NOT NULL,
    Valoare_Implicita  CI_TEXT,
    Implicit           SMALLINT DEFAULT 0,
    PRIMARY KEY (TableName, FieldName),
    CHECK (TableName IN ('Magazie_Antet', 'Magazie_Continut')),
    CHECK (FieldType IN ('Text', 'DateTime', 'Number'))
);

INSERT INTO Fitru_Campuri (FieldName, TableName, FieldType, Valoare_Implicita, Implicit) VALUES ('Cod_Furnizor', 'Magazie_Antet', 'Text', NULL, 0);
INSERT INTO Fitru_Campuri (FieldName, TableName, FieldType, Valoare_Implicita, Implicit) VALUES ('Provenienta', 'Magazie_Antet', 'Text', NULL, 0);
INSERT INTO Fitru_Campuri (FieldName, TableName, FieldType, Valoare_Implicita, Implicit) VALUES ('Cod_Vama', 'Magazie_Antet', 'Text', NULL, 0);
INSERT INTO Fitru_Campuri (FieldName, TableName, FieldType, Valoare_Implicita, Implicit) VALUES ('Fel_Import', 'Magazie_Antet', 'Text', NULL, 0);
INSERT INTO Fitru_Campuri (FieldName, TableName, FieldType, Valoare_Implicita, Implicit) VALUES ('Fel_Op', 'Magazie_Antet', 'Text', NULL, 0);
INSERT INTO Fitru_Campuri (FieldName, TableName, FieldType, Valoare_Implicita, Implicit) VALUES ('DV_Numar', 'Magazie_Antet', 'Text', NULL, 0);
INSERT INTO Fitru_Campuri (FieldName, TableName, FieldType, Valoare_Implicita, Implicit) VALUES ('DV_Data', 'Magazie_Antet', 'DateTime', NULL, 0);
INSERT INTO Fitru_Campuri (FieldName, TableName, FieldType, Valoare_Implicita, Implicit) VALUES ('Document_Numar', 'Magazie_Antet', 'Text', NULL, 0);
INSERT INTO Fitru_Campuri (FieldName, TableName, FieldType, Valoare_Implicita, Implicit) VALUES ('Document_Data', 'Magazie_Antet', 'DateTime', NULL, 0);
INSERT INTO Fitru_Campuri (FieldName, TableName, FieldType, Valoare_Implicita, Implicit) VALUES ('Termen', 'Magazie_Antet', 'DateTime', NULL, 0);
INSERT INTO Fitru_Campuri (FieldName, TableName, FieldType, Valoare_Implicita, Implicit) VALUES ('Moneda', 'Magazie_Antet', 'Text', NULL, 0);
INSERT INTO Fitru_Campuri (FieldName, TableName, FieldType, Valoare_Implicita, Implicit) VALUES ('Tara_Origine', 'Magazie_Continut', 'Text', NULL, 0);
INSERT INTO Fitru_Campuri (FieldName, TableName, FieldType, Valoare_Implicita, Implicit) VALUES ('Preferinte', 'Magazie_Continut', 'Text', NULL, 0);
INSERT INTO Fitru_Campuri (FieldName, TableName, FieldType, Valoare_Implicita, Implicit) VALUES ('Cod_Vamal', 'Magazie_Continut', 'Text', NULL, 0);
INSERT INTO Fitru_Campuri (FieldName, TableName, FieldType, Valoare_Implicita, Implicit) VALUES ('Art_DV', 'Magazie_Continut', 'Number', NULL, 0);
INSERT INTO Fitru_Campuri (FieldName, TableName, FieldType, Valoare_Implicita, Implicit) VALUES ('Cod_Magazie', 'Magazie_Antet', 'Text', NULL, 1);
INSERT INTO Fitru_Campuri (FieldName, TableName, FieldType, Valoare_Implicita, Implicit) VALUES ('Cod_Intrare', 'Magazie_Antet', 'Text', NULL, 1);
INSERT INTO Fitru_Campuri (FieldName, TableName, FieldType, Valoare_Implicita, Implicit) VALUES ('Regim', 'Magazie_Antet', 'Text', NULL, 1);
INSERT INTO Fitru_Campuri (FieldName, TableName, FieldType, Valoare_Implicita, Implicit) VALUES ('OP_SUSPENSIVA', 'Magazie_Antet', 'Number', NULL, 1);
INSERT INTO Fitru_Campuri (FieldName, TableName, FieldType, Valoare_Implicita, Implicit) VALUES ('Cantitate_ramasa', 'Magazie_Continut', 'Number', NULL, 1);

-- The comparison operators. ValoareImplicita is the value a row takes with the operator; the
-- operators beginning with IS test for Null and take the value NULL, which is not bound.
CREATE TABLE Semne (
    Semn               CI_TEXT NOT NULL PRIMARY KEY,
    ValoareImplicita   CI_TEXT
);

INSERT INTO Semne (Semn, ValoareImplicita) VALUES ('=', NULL);
INSERT INTO Semne (Semn, ValoareImplicita) VALUES ('<>', NULL);
INSERT INTO Semne (Semn, ValoareImplicita) VALUES ('>', NULL);
INSERT INTO Semne (Semn, ValoareImplicita) VALUES ('>=', NULL);
INSERT INTO Semne (Semn, ValoareImplicita) VALUES ('<', NULL);
INSERT INTO Semne (Semn, ValoareImplicita) VALUES ('<=', NULL);
INSERT INTO Semne (Semn, ValoareImplicita) VALUES ('LIKE', NULL);
INSERT INTO Semne (Semn, ValoareImplicita) VALUES ('NOT LIKE', NULL);
INSERT INTO Semne (Semn, ValoareImplicita) VALUES ('IS', 'NULL');
INSERT INTO Semne (Semn, ValoareImplicita) VALUES ('IS NOT', 'NULL');
