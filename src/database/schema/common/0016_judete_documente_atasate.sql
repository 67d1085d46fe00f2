-- The code lists of the customs declaration windows: the counties (their codes as the
-- declaration files write them, the setting JudetCod naming the firm's, "35" by default) and the
-- kinds of attached documents the documents grid offers. The windows only read them.
CREATE TABLE Judete (
    Judet_COD   CI_TEXT NOT NULL PRIMARY KEY,
    Judet_DESC  CI_TEXT
);

INSERT INTO Judete (Judet_COD, Judet_DESC) VALUES ('1', 'ALBA');
INSERT INTO Judete (Judet_COD, Judet_DESC) VALUES ('2', 'ARAD');
INSERT INTO Judete (Judet_COD, Judet_DESC) VALUES ('3', 'ARGES');
INSERT INTO Judete (Judet_COD, Judet_DESC) VALUES ('4', 'BACAU');
INSERT INTO Judete (Judet_COD, Judet_DESC) VALUES ('5', 'BIHOR');
INSERT INTO Judete (Judet_COD, Judet_DESC) VALUES ('6', 'BISTRITA-NASAUD');
INSERT INTO Judete (Judet_COD, Judet_DESC) VALUES ('7', 'BOTOSANI');
INSERT INTO Judete (Judet_COD, Judet_DESC) VALUES ('8', 'BRASOV');
INSERT INTO Judete (Judet_COD, Judet_DESC) VALUES ('9', 'BRAILA');
INSERT INTO Judete (Judet_COD, Judet_DESC) VALUES ('10', 'BUZAU');
INSERT INTO Judete (Judet_COD, Judet_DESC) VALUES ('11', 'CARAS-SEVERIN');
INSERT INTO Judete (Judet_COD, Judet_DESC) VALUES ('12', 'CLUJ');
INSERT INTO Judete (Judet_COD, Judet_DESC) VALUES ('13', 'CONSTANTA');
INSERT INTO Judete (Judet_COD, Judet_DESC) VALUES ('14', 'COVASNA');
INSERT INTO Judete (Judet_COD, Judet_DESC) VALUES ('15', 'DAMBOVITA');
INSERT INTO Judete (Judet_COD, Judet_DESC) VALUES ('16', 'DOLJ');
INSERT INTO Judete (Judet_COD, Judet_DESC) VALUES ('17', 'GALATI');
INSERT INTO Judete (Judet_COD, Judet_DESC) VALUES ('18', 'GORJ');
INSERT INTO Judete (Judet_COD, Judet_DESC) VALUES ('19', 'HARGHITA');
INSERT INTO Judete (Judet_COD, Judet_DESC) VALUES ('20', 'HUNEDOARA');
INSERT INTO Judete (Judet_COD, Judet_DESC) VALUES ('21', 'IALOMITA');
INSERT INTO Judete (Judet_COD, Judet_DESC) VALUES ('22', 'IASI');
INSERT INTO Judete (Judet_COD, Judet_DESC) VALUES ('23', 'ILFOV');
INSERT INTO Judete (Judet_COD, Judet_DESC) VALUES ('24', 'MARAMURES');
INSERT INTO Judete (Judet_COD, Judet_DESC) VALUES ('25', 'MEHEDINTI');
INSERT INTO Judete (Judet_COD, Judet_DESC) VALUES ('26', 'MURES');
INSERT INTO Judete (Judet_COD, Judet_DESC) VALUES ('27', 'NEAMT');
INSERT INTO Judete (Judet_COD, Judet_DESC) VALUES ('28', 'OLT');
INSERT INTO Judete (Judet_COD, Judet_DESC) VALUES ('29', 'PRAHOVA');
INSERT INTO Judete (Judet_COD, Judet_DESC) VALUES ('30', 'SATU MARE');
INSERT INTO Judete (Judet_COD, Judet_DESC) VALUES ('31', 'SALAJ');
INSERT INTO Judete (Judet_COD, Judet_DESC) VALUES ('32', 'SIBIU');
INSERT INTO Judete (Judet_COD, Judet_DESC) VALUES ('33', 'SUCEAVA');
INSERT INTO Judete (Judet_COD, Judet_DESC) VALUES ('34', 'TELEORMAN');
INSERT INTO Judete (Judet_COD, Judet_DESC) VALUES ('35', 'TIMIS');
INSERT INTO Judete (Judet_COD, Judet_DESC) VALUES ('36', 'TULCEA');
INSERT INTO Judete (Judet_COD, Judet_DESC) VALUES ('37', 'VASLUI');
INSERT INTO Judete (Judet_COD, Judet_DESC) VALUES ('38', 'VALCEA');
INSERT INTO Judete (Judet_COD, Judet_DESC) VALUES ('39', 'VRANCEA');
INSERT INTO Judete (Judet_COD, Judet_DESC) VALUES ('40', 'MUNICIPIUL BUCURESTI');
INSERT INTO Judete (Judet_COD, Judet_DESC) VALUES ('51', 'CALARASI');
INSERT INTO Judete (Judet_COD, Judet_DESC) VALUES ('52', 'GIURGIU');

CREATE TABLE DocAtasate (
    DOC_COD   CI_TEXT NOT NULL PRIMARY KEY,
    DOC_DESC  CI_TEXT
);

INSERT INTO DocAtasate (DOC_COD, DOC_DESC) VALUES ('1082', 'FACTURA');
INSERT INTO DocAtasate (DOC_COD, DOC_DESC) VALUES ('1095', 'Declaratie pt valoarea in vama');
INSERT INTO DocAtasate (DOC_COD, DOC_DESC) VALUES ('1103', 'Document de transport');
INSERT INTO DocAtasate (DOC_COD, DOC_DESC) VALUES ('1112', 'Certificat de origine');
