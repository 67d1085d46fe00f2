-- The code lists of an entry's header: its origin (goods brought in, "IM", or bought at home,
-- "RO"; the origin chooses the kinds of entry offered and the defaults of a domestic line), the
-- delivery conditions (Incoterms 2020) and the customs offices. The windows only read them.
CREATE TABLE Prov (
    COD_Prov   CI_TEXT NOT NULL PRIMARY KEY,
    Desc_Prov  CI_TEXT
);

INSERT INTO Prov (COD_Prov, Desc_Prov) VALUES ('IM', 'Import');
INSERT INTO Prov (COD_Prov, Desc_Prov) VALUES ('RO', 'Intern (marfuri din tara)');

CREATE TABLE Incoterms (
    Incoterms_COD   CI_TEXT NOT NULL PRIMARY KEY,
    Incoterms_DESC  CI_TEXT
);

INSERT INTO Incoterms (Incoterms_COD, Incoterms_DESC) VALUES ('EXW', 'Franco fabrica');
INSERT INTO Incoterms (Incoterms_COD, Incoterms_DESC) VALUES ('FCA', 'Franco transportator');
INSERT INTO Incoterms (Incoterms_COD, Incoterms_DESC) VALUES ('CPT', 'Transport platit pana la');
INSERT INTO Incoterms (Incoterms_COD, Incoterms_DESC) VALUES ('CIP', 'Transport si asigurare platite pana la');
INSERT INTO Incoterms (Incoterms_COD, Incoterms_DESC) VALUES ('DAP', 'Livrat la locul de destinatie');
INSERT INTO Incoterms (Incoterms_COD, Incoterms_DESC) VALUES ('DPU', 'Livrat la locul de destinatie, descarcat');
INSERT INTO Incoterms (Incoterms_COD, Incoterms_DESC) VALUES ('DDP', 'Livrat cu taxele vamale platite');
INSERT INTO Incoterms (Incoterms_COD, Incoterms_DESC) VALUES ('FAS', 'Franco de-a lungul navei');
INSERT INTO Incoterms (Incoterms_COD, Incoterms_DESC) VALUES ('FOB', 'Franco la bord');
INSERT INTO Incoterms (Incoterms_COD, Incoterms_DESC) VALUES ('CFR', 'Cost si navlu');
INSERT INTO Incoterms (Incoterms_COD, Incoterms_DESC) VALUES ('CIF', 'Cost, asigurare si navlu');

-- The customs offices, by their code (country, county, number). The rows below are a SAMPLE to
-- start from: keep the list as the customs authority publishes it.
CREATE TABLE Vami (
    VAMA_COD   CI_TEXT NOT NULL PRIMARY KEY,
    VAMA_DESC  CI_TEXT
);

INSERT INTO Vami (VAMA_COD, VAMA_DESC) VALUES ('ROAR0100', 'ARAD');
INSERT INTO Vami (VAMA_COD, VAMA_DESC) VALUES ('ROBU1030', 'BUCURESTI');
INSERT INTO Vami (VAMA_COD, VAMA_DESC) VALUES ('ROBV0300', 'BRASOV');
INSERT INTO Vami (VAMA_COD, VAMA_DESC) VALUES ('ROCJ0400', 'CLUJ NAPOCA');
INSERT INTO Vami (VAMA_COD, VAMA_DESC) VALUES ('ROCT1970', 'CONSTANTA SUD AGIGEA');
INSERT INTO Vami (VAMA_COD, VAMA_DESC) VALUES ('ROIS4650', 'IASI');
INSERT INTO Vami (VAMA_COD, VAMA_DESC) VALUES ('ROTM8100', 'TIMISOARA');
