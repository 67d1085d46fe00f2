-- Kinds of customs operation: declaration type and the digit of the regimes that belong to it
-- (the regimes of IM4 begin with 4). Transit (8) stands under both IM8 and EX8; EU marks the
-- declarations of trade with the EFTA countries.
INSERT INTO Operatiuni (Op_GRUPA, Op_COD, OP_DESC) VALUES ('EX', 'EX1', 'Export definitiv');
INSERT INTO Operatiuni (Op_GRUPA, Op_COD, OP_DESC) VALUES ('EX', 'EX2', 'Export temporar');
INSERT INTO Operatiuni (Op_GRUPA, Op_COD, OP_DESC) VALUES ('EX', 'EX3', 'Reexport');
INSERT INTO Operatiuni (Op_GRUPA, Op_COD, OP_DESC) VALUES ('EX', 'EX8', 'Tranzit la iesire');
INSERT INTO Operatiuni (Op_GRUPA, Op_COD, OP_DESC) VALUES ('IM', 'IM4', 'Import definitiv');
INSERT INTO Operatiuni (Op_GRUPA, Op_COD, OP_DESC) VALUES ('IM', 'IM5', 'Import in regim suspensiv');
INSERT INTO Operatiuni (Op_GRUPA, Op_COD, OP_DESC) VALUES ('IM', 'IM6', 'Reimport');
INSERT INTO Operatiuni (Op_GRUPA, Op_COD, OP_DESC) VALUES ('IM', 'IM7', 'Antrepozitare vamala');
INSERT INTO Operatiuni (Op_GRUPA, Op_COD, OP_DESC) VALUES ('IM', 'IM8', 'Tranzit la intrare');
INSERT INTO Operatiuni (Op_GRUPA, Op_COD, OP_DESC) VALUES ('EU', 'EU3', 'Reexport catre tarile AELS');
INSERT INTO Operatiuni (Op_GRUPA, Op_COD, OP_DESC) VALUES ('EU', 'EU5', 'Regim suspensiv pentru marfuri din tarile AELS');

-- Customs regimes: the procedure code (requested regime, then the previous one) and its group,
-- the first digit of the code.
INSERT INTO Regimuri (Grupa_COD, Regim_COD, Regim_DESC) VALUES ('1', '1000', 'Export definitiv fara regim anterior');
INSERT INTO Regimuri (Grupa_COD, Regim_COD, Regim_DESC) VALUES ('1', '1040', 'Export definitiv al marfurilor puse in libera circulatie');
INSERT INTO Regimuri (Grupa_COD, Regim_COD, Regim_DESC) VALUES ('2', '2100', 'Export temporar in perfectionare pasiva');
INSERT INTO Regimuri (Grupa_COD, Regim_COD, Regim_DESC) VALUES ('2', '2300', 'Export temporar pentru returnare in aceeasi stare');
INSERT INTO Regimuri (Grupa_COD, Regim_COD, Regim_DESC) VALUES ('3', '3151', 'Reexport dupa perfectionare activa (sistemul cu suspendare)');
INSERT INTO Regimuri (Grupa_COD, Regim_COD, Regim_DESC) VALUES ('3', '3153', 'Reexport dupa admitere temporara');
INSERT INTO Regimuri (Grupa_COD, Regim_COD, Regim_DESC) VALUES ('3', '3171', 'Reexport dupa antrepozitare vamala');
INSERT INTO Regimuri (Grupa_COD, Regim_COD, Regim_DESC) VALUES ('4', '4000', 'Punere in libera circulatie fara regim anterior');
INSERT INTO Regimuri (Grupa_COD, Regim_COD, Regim_DESC) VALUES ('4', '4051', 'Punere in libera circulatie dupa perfectionare activa');
INSERT INTO Regimuri (Grupa_COD, Regim_COD, Regim_DESC) VALUES ('4', '4053', 'Punere in libera circulatie dupa admitere temporara');
INSERT INTO Regimuri (Grupa_COD, Regim_COD, Regim_DESC) VALUES ('4', '4071', 'Punere in libera circulatie dupa antrepozitare vamala');
INSERT INTO Regimuri (Grupa_COD, Regim_COD, Regim_DESC) VALUES ('5', '5100', 'Perfectionare activa (sistemul cu suspendare)');
INSERT INTO Regimuri (Grupa_COD, Regim_COD, Regim_DESC) VALUES ('5', '5300', 'Admitere temporara');
INSERT INTO Regimuri (Grupa_COD, Regim_COD, Regim_DESC) VALUES ('6', '6121', 'Reimport dupa perfectionare pasiva');
INSERT INTO Regimuri (Grupa_COD, Regim_COD, Regim_DESC) VALUES ('6', '6123', 'Reimport dupa export temporar in aceeasi stare');
INSERT INTO Regimuri (Grupa_COD, Regim_COD, Regim_DESC) VALUES ('7', '7100', 'Antrepozitare vamala');
INSERT INTO Regimuri (Grupa_COD, Regim_COD, Regim_DESC) VALUES ('8', '8000', 'Tranzit');

-- Tariff preferences. The agreements and their countries are a SAMPLE to start from: keep the
-- lists of the agreements in force up to date.
INSERT INTO Preferinte (Pref_COD, Pref_DESC, Include) VALUES ('100', 'Fara preferinte tarifare (taxa vamala conventionala)', 0);
INSERT INTO Preferinte (Pref_COD, Pref_DESC, Include) VALUES ('200', 'Sistemul generalizat de preferinte (SGP) - exemplu', 1);
INSERT INTO Preferinte (Pref_COD, Pref_DESC, Include) VALUES ('30A', 'Acordul european Romania - Uniunea Europeana - exemplu', 1);
INSERT INTO Preferinte (Pref_COD, Pref_DESC, Include) VALUES ('30B', 'Acordul de comert liber Romania - AELS - exemplu', 1);
INSERT INTO Preferinte (Pref_COD, Pref_DESC, Include) VALUES ('30C', 'Acordul central european de comert liber (CEFTA) - exemplu', 1);
INSERT INTO Preferinte (Pref_COD, Pref_DESC, Include) VALUES ('30D', 'Acordul de comert liber Romania - Turcia - exemplu', 1);
INSERT INTO Preferinte (Pref_COD, Pref_DESC, Include) VALUES ('30F', 'Acordul de comert liber Romania - Republica Moldova - exemplu', 1);

INSERT INTO Tari_Pref (Pref_COD, Tara_COD) VALUES ('200', 'BD');
INSERT INTO Tari_Pref (Pref_COD, Tara_COD) VALUES ('200', 'IN');
INSERT INTO Tari_Pref (Pref_COD, Tara_COD) VALUES ('200', 'VN');
INSERT INTO Tari_Pref (Pref_COD, Tara_COD) VALUES ('30A', 'AT');
INSERT INTO Tari_Pref (Pref_COD, Tara_COD) VALUES ('30A', 'DE');
INSERT INTO Tari_Pref (Pref_COD, Tara_COD) VALUES ('30A', 'FR');
INSERT INTO Tari_Pref (Pref_COD, Tara_COD) VALUES ('30A', 'HU');
INSERT INTO Tari_Pref (Pref_COD, Tara_COD) VALUES ('30A', 'IT');
INSERT INTO Tari_Pref (Pref_COD, Tara_COD) VALUES ('30B', 'CH');
INSERT INTO Tari_Pref (Pref_COD, Tara_COD) VALUES ('30B', 'IS');
INSERT INTO Tari_Pref (Pref_COD, Tara_COD) VALUES ('30B', 'LI');
INSERT INTO Tari_Pref (Pref_COD, Tara_COD) VALUES ('30B', 'NO');
INSERT INTO Tari_Pref (Pref_COD, Tara_COD) VALUES ('30C', 'HR');
INSERT INTO Tari_Pref (Pref_COD, Tara_COD) VALUES ('30C', 'MK');
INSERT INTO Tari_Pref (Pref_COD, Tara_COD) VALUES ('30D', 'TR');
INSERT INTO Tari_Pref (Pref_COD, Tara_COD) VALUES ('30F', 'MD');
