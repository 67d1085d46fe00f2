-- SAMPLE TARIFF: a few sections and chapters of the customs tariff down to eleven-character
-- codes, with sample rates for three periods (2006; 2007 to 2010; from 2011), so that the
-- tariff windows and the rates have something to show on a new installation (wood pallets, under
-- a packaging heading, for the packaging register). It is not the tariff in force: load the real
-- tariff over it.
INSERT INTO HS_1 (HS1_COD, HS1_DESC, HS_1_NOTE) VALUES ('01', 'Animale vii si produse animale', 'TARIF DE EXEMPLU - nu este tariful vamal in vigoare. Sectiunea cuprinde animalele vii si produsele obtinute din acestea.');
INSERT INTO HS_1 (HS1_COD, HS1_DESC, HS_1_NOTE) VALUES ('02', 'Produse vegetale', 'TARIF DE EXEMPLU - nu este tariful vamal in vigoare. Sectiunea cuprinde plantele, fructele, legumele, cerealele si produsele lor.');
INSERT INTO HS_1 (HS1_COD, HS1_DESC, HS_1_NOTE) VALUES ('06', 'Produse ale industriei chimice sau ale industriilor conexe', 'TARIF DE EXEMPLU - nu este tariful vamal in vigoare.');
INSERT INTO HS_1 (HS1_COD, HS1_DESC, HS_1_NOTE) VALUES ('09', 'Lemn si articole din lemn', 'TARIF DE EXEMPLU - nu este tariful vamal in vigoare.');
INSERT INTO HS_1 (HS1_COD, HS1_DESC, HS_1_NOTE) VALUES ('11', 'Materii textile si articole din acestea', 'TARIF DE EXEMPLU - nu este tariful vamal in vigoare.');
INSERT INTO HS_1 (HS1_COD, HS1_DESC, HS_1_NOTE) VALUES ('16', 'Masini si aparate, echipamente electrice si parti ale acestora', NULL);

INSERT INTO HS_2 (HS2_COD, HS1_COD, HS2_DESC, HS2_NOTE) VALUES ('01', '01', 'Animale vii', 'Capitolul cuprinde toate animalele vii, cu exceptia pestilor, crustaceelor si molustelor.');
INSERT INTO HS_2 (HS2_COD, HS1_COD, HS2_DESC, HS2_NOTE) VALUES ('02', '01', 'Carne si organe comestibile', NULL);
INSERT INTO HS_2 (HS2_COD, HS1_COD, HS2_DESC, HS2_NOTE) VALUES ('03', '01', 'Pesti si crustacee, moluste si alte nevertebrate acvatice', 'In tariful de exemplu capitolul nu are pozitii.');
INSERT INTO HS_2 (HS2_COD, HS1_COD, HS2_DESC, HS2_NOTE) VALUES ('08', '02', 'Fructe comestibile; coji de citrice sau de pepeni', NULL);
INSERT INTO HS_2 (HS2_COD, HS1_COD, HS2_DESC, HS2_NOTE) VALUES ('09', '02', 'Cafea, ceai, mate si condimente', NULL);
INSERT INTO HS_2 (HS2_COD, HS1_COD, HS2_DESC, HS2_NOTE) VALUES ('33', '06', 'Uleiuri esentiale si rezinoide; produse de parfumerie sau de toaleta si preparate cosmetice', NULL);
INSERT INTO HS_2 (HS2_COD, HS1_COD, HS2_DESC, HS2_NOTE) VALUES ('44', '09', 'Lemn si articole din lemn; carbune de lemn', NULL);
INSERT INTO HS_2 (HS2_COD, HS1_COD, HS2_DESC, HS2_NOTE) VALUES ('61', '11', 'Articole si accesorii de imbracaminte, tricotate sau crosetate', 'Capitolul cuprinde numai articolele de confectie tricotate sau crosetate.');
INSERT INTO HS_2 (HS2_COD, HS1_COD, HS2_DESC, HS2_NOTE) VALUES ('84', '16', 'Reactoare nucleare, cazane, masini, aparate si dispozitive mecanice; parti ale acestora', NULL);
INSERT INTO HS_2 (HS2_COD, HS1_COD, HS2_DESC, HS2_NOTE) VALUES ('85', '16', 'Masini, aparate si echipamente electrice si parti ale acestora', NULL);

INSERT INTO HS_4 (HS4_COD, HS2_COD, HS4_DESC) VALUES ('0101', '01', 'Cai, magari, catari si bardoi, vii');
INSERT INTO HS_4 (HS4_COD, HS2_COD, HS4_DESC) VALUES ('0201', '02', 'Carne de animale din specia bovine, proaspata sau refrigerata');
INSERT INTO HS_4 (HS4_COD, HS2_COD, HS4_DESC) VALUES ('0805', '08', 'Citrice, proaspete sau uscate');
INSERT INTO HS_4 (HS4_COD, HS2_COD, HS4_DESC) VALUES ('0901', '09', 'Cafea, chiar prajita sau decafeinizata');
INSERT INTO HS_4 (HS4_COD, HS2_COD, HS4_DESC) VALUES ('3303', '33', 'Parfumuri si ape de toaleta');
INSERT INTO HS_4 (HS4_COD, HS2_COD, HS4_DESC) VALUES ('4415', '44', 'Lazi, cutii, tamburi si ambalaje similare, din lemn; paleti si alte platforme de incarcare, din lemn');
INSERT INTO HS_4 (HS4_COD, HS2_COD, HS4_DESC) VALUES ('6109', '61', 'Tricouri, maiouri si alte maiete, tricotate sau crosetate');
INSERT INTO HS_4 (HS4_COD, HS2_COD, HS4_DESC) VALUES ('8471', '84', 'Masini automate de prelucrare a datelor si unitati ale acestora');
INSERT INTO HS_4 (HS4_COD, HS2_COD, HS4_DESC) VALUES ('8517', '85', 'Aparate telefonice, inclusiv telefoane pentru retele celulare');

INSERT INTO HS_6 (HS6_COD, HS4_COD, HS6_DESC) VALUES ('010121', '0101', 'Cai reproducatori de rasa pura');
INSERT INTO HS_6 (HS6_COD, HS4_COD, HS6_DESC) VALUES ('020110', '0201', 'In carcase sau semicarcase');
INSERT INTO HS_6 (HS6_COD, HS4_COD, HS6_DESC) VALUES ('080510', '0805', 'Portocale');
INSERT INTO HS_6 (HS6_COD, HS4_COD, HS6_DESC) VALUES ('090111', '0901', 'Cafea neprajita, nedecafeinizata');
INSERT INTO HS_6 (HS6_COD, HS4_COD, HS6_DESC) VALUES ('330300', '3303', 'Parfumuri si ape de toaleta');
INSERT INTO HS_6 (HS6_COD, HS4_COD, HS6_DESC) VALUES ('441520', '4415', 'Paleti simpli, paleti-lada si alte platforme de incarcare; grilaje pentru paleti');
INSERT INTO HS_6 (HS6_COD, HS4_COD, HS6_DESC) VALUES ('610910', '6109', 'Din bumbac');
INSERT INTO HS_6 (HS6_COD, HS4_COD, HS6_DESC) VALUES ('847130', '8471', 'Masini portabile, cu greutatea de maximum 10 kg');
INSERT INTO HS_6 (HS6_COD, HS4_COD, HS6_DESC) VALUES ('851712', '8517', 'Telefoane pentru retele celulare sau pentru alte retele fara fir');

-- Sample rates: 2006 with the customs commission of 0.5 and VAT 19; 2007 to 2010 without
-- commission; from 2011 VAT 24. Exempt duties are marked, not given as a rate.
INSERT INTO HS_8 (HS11_COD, AN_START, AN_END, HS6_COD, DESCRIERE, Taxa_Vamala, Taxa_EX, Comision, TVA, Accize) VALUES ('01012100000', 2006, 2006, '010121', 'Cai reproducatori de rasa pura', NULL, 1, 0.5, 19, 0);
INSERT INTO HS_8 (HS11_COD, AN_START, AN_END, HS6_COD, DESCRIERE, Taxa_Vamala, Taxa_EX, Comision, TVA, Accize) VALUES ('01012100000', 2007, 2010, '010121', 'Cai reproducatori de rasa pura', NULL, 1, 0, 19, 0);
INSERT INTO HS_8 (HS11_COD, AN_START, AN_END, HS6_COD, DESCRIERE, Taxa_Vamala, Taxa_EX, Comision, TVA, Accize) VALUES ('01012100000', 2011, NULL, '010121', 'Cai reproducatori de rasa pura', NULL, 1, 0, 24, 0);
INSERT INTO HS_8 (HS11_COD, AN_START, AN_END, HS6_COD, DESCRIERE, Taxa_Vamala, Taxa_EX, Comision, TVA, Accize) VALUES ('02011000000', 2006, 2006, '020110', 'Carcase sau semicarcase de bovine, proaspete sau refrigerate', 25, 0, 0.5, 19, 0);
INSERT INTO HS_8 (HS11_COD, AN_START, AN_END, HS6_COD, DESCRIERE, Taxa_Vamala, Taxa_EX, Comision, TVA, Accize) VALUES ('02011000000', 2007, 2010, '020110', 'Carcase sau semicarcase de bovine, proaspete sau refrigerate', 12.8, 0, 0, 19, 0);
INSERT INTO HS_8 (HS11_COD, AN_START, AN_END, HS6_COD, DESCRIERE, Taxa_Vamala, Taxa_EX, Comision, TVA, Accize) VALUES ('02011000000', 2011, NULL, '020110', 'Carcase sau semicarcase de bovine, proaspete sau refrigerate', 12.8, 0, 0, 24, 0);
INSERT INTO HS_8 (HS11_COD, AN_START, AN_END, HS6_COD, DESCRIERE, Taxa_Vamala, Taxa_EX, Comision, TVA, Accize) VALUES ('08051010000', 2006, 2006, '080510', 'Portocale sanguine si semisanguine, proaspete', 15, 0, 0.5, 19, 0);
INSERT INTO HS_8 (HS11_COD, AN_START, AN_END, HS6_COD, DESCRIERE, Taxa_Vamala, Taxa_EX, Comision, TVA, Accize) VALUES ('08051020000', 2006, 2006, '080510', 'Portocale dulci, proaspete', 15, 0, 0.5, 19, 0);
INSERT INTO HS_8 (HS11_COD, AN_START, AN_END, HS6_COD, DESCRIERE, Taxa_Vamala, Taxa_EX, Comision, TVA, Accize) VALUES ('08051020000', 2007, 2010, '080510', 'Portocale dulci, proaspete', 16, 0, 0, 19, 0);
INSERT INTO HS_8 (HS11_COD, AN_START, AN_END, HS6_COD, DESCRIERE, Taxa_Vamala, Taxa_EX, Comision, TVA, Accize) VALUES ('08051020000', 2011, NULL, '080510', 'Portocale dulci, proaspete', 16, 0, 0, 24, 0);
INSERT INTO HS_8 (HS11_COD, AN_START, AN_END, HS6_COD, DESCRIERE, Taxa_Vamala, Taxa_EX, Comision, TVA, Accize) VALUES ('08051080000', 2006, 2006, '080510', 'Alte portocale', 15, 0, 0.5, 19, 0);
INSERT INTO HS_8 (HS11_COD, AN_START, AN_END, HS6_COD, DESCRIERE, Taxa_Vamala, Taxa_EX, Comision, TVA, Accize) VALUES ('08051080000', 2007, 2010, '080510', 'Alte portocale', 16, 0, 0, 19, 0);
INSERT INTO HS_8 (HS11_COD, AN_START, AN_END, HS6_COD, DESCRIERE, Taxa_Vamala, Taxa_EX, Comision, TVA, Accize) VALUES ('08051080000', 2011, NULL, '080510', 'Alte portocale', 16, 0, 0, 24, 0);
INSERT INTO HS_8 (HS11_COD, AN_START, AN_END, HS6_COD, DESCRIERE, Taxa_Vamala, Taxa_EX, Comision, TVA, Accize) VALUES ('09011100000', 2006, 2006, '090111', 'Cafea neprajita, nedecafeinizata', NULL, 1, 0.5, 19, 0);
INSERT INTO HS_8 (HS11_COD, AN_START, AN_END, HS6_COD, DESCRIERE, Taxa_Vamala, Taxa_EX, Comision, TVA, Accize) VALUES ('09011100000', 2007, 2010, '090111', 'Cafea neprajita, nedecafeinizata', NULL, 1, 0, 19, 0);
INSERT INTO HS_8 (HS11_COD, AN_START, AN_END, HS6_COD, DESCRIERE, Taxa_Vamala, Taxa_EX, Comision, TVA, Accize) VALUES ('09011100000', 2011, NULL, '090111', 'Cafea neprajita, nedecafeinizata', NULL, 1, 0, 24, 0);
INSERT INTO HS_8 (HS11_COD, AN_START, AN_END, HS6_COD, DESCRIERE, Taxa_Vamala, Taxa_EX, Comision, TVA, Accize) VALUES ('33030010000', 2006, 2006, '330300', 'Parfumuri', 10, 0, 0.5, 19, 35);
INSERT INTO HS_8 (HS11_COD, AN_START, AN_END, HS6_COD, DESCRIERE, Taxa_Vamala, Taxa_EX, Comision, TVA, Accize) VALUES ('33030010000', 2007, 2010, '330300', 'Parfumuri', NULL, 1, 0, 19, 35);
INSERT INTO HS_8 (HS11_COD, AN_START, AN_END, HS6_COD, DESCRIERE, Taxa_Vamala, Taxa_EX, Comision, TVA, Accize) VALUES ('33030010000', 2011, NULL, '330300', 'Parfumuri', NULL, 1, 0, 24, 0);
INSERT INTO HS_8 (HS11_COD, AN_START, AN_END, HS6_COD, DESCRIERE, Taxa_Vamala, Taxa_EX, Comision, TVA, Accize) VALUES ('44152020000', 2006, 2006, '441520', 'Paleti simpli si grilaje pentru paleti, din lemn', 4, 0, 0.5, 19, 0);
INSERT INTO HS_8 (HS11_COD, AN_START, AN_END, HS6_COD, DESCRIERE, Taxa_Vamala, Taxa_EX, Comision, TVA, Accize) VALUES ('44152020000', 2007, 2010, '441520', 'Paleti simpli si grilaje pentru paleti, din lemn', 4, 0, 0, 19, 0);
INSERT INTO HS_8 (HS11_COD, AN_START, AN_END, HS6_COD, DESCRIERE, Taxa_Vamala, Taxa_EX, Comision, TVA, Accize) VALUES ('44152020000', 2011, NULL, '441520', 'Paleti simpli si grilaje pentru paleti, din lemn', 4, 0, 0, 24, 0);
INSERT INTO HS_8 (HS11_COD, AN_START, AN_END, HS6_COD, DESCRIERE, Taxa_Vamala, Taxa_EX, Comision, TVA, Accize) VALUES ('61091000000', 2006, 2006, '610910', 'Tricouri si maiouri din bumbac, tricotate sau crosetate', 25, 0, 0.5, 19, 0);
INSERT INTO HS_8 (HS11_COD, AN_START, AN_END, HS6_COD, DESCRIERE, Taxa_Vamala, Taxa_EX, Comision, TVA, Accize) VALUES ('61091000000', 2007, 2010, '610910', 'Tricouri si maiouri din bumbac, tricotate sau crosetate', 12, 0, 0, 19, 0);
INSERT INTO HS_8 (HS11_COD, AN_START, AN_END, HS6_COD, DESCRIERE, Taxa_Vamala, Taxa_EX, Comision, TVA, Accize) VALUES ('61091000000', 2011, NULL, '610910', 'Tricouri si maiouri din bumbac, tricotate sau crosetate', 12, 0, 0, 24, 0);
INSERT INTO HS_8 (HS11_COD, AN_START, AN_END, HS6_COD, DESCRIERE, Taxa_Vamala, Taxa_EX, Comision, TVA, Accize) VALUES ('84713000000', 2006, 2006, '847130', 'Masini automate de prelucrare a datelor, portabile, cu greutatea de maximum 10 kg', NULL, 1, 0.5, 19, 0);
INSERT INTO HS_8 (HS11_COD, AN_START, AN_END, HS6_COD, DESCRIERE, Taxa_Vamala, Taxa_EX, Comision, TVA, Accize) VALUES ('84713000000', 2007, 2010, '847130', 'Masini automate de prelucrare a datelor, portabile, cu greutatea de maximum 10 kg', NULL, 1, 0, 19, 0);
INSERT INTO HS_8 (HS11_COD, AN_START, AN_END, HS6_COD, DESCRIERE, Taxa_Vamala, Taxa_EX, Comision, TVA, Accize) VALUES ('84713000000', 2011, NULL, '847130', 'Masini automate de prelucrare a datelor, portabile, cu greutatea de maximum 10 kg', NULL, 1, 0, 24, 0);
INSERT INTO HS_8 (HS11_COD, AN_START, AN_END, HS6_COD, DESCRIERE, Taxa_Vamala, Taxa_EX, Comision, TVA, Accize) VALUES ('85171200000', 2006, 2006, '851712', 'Telefoane pentru retele celulare sau pentru alte retele fara fir', 3.5, 0, 0.5, 19, 0);
INSERT INTO HS_8 (HS11_COD, AN_START, AN_END, HS6_COD, DESCRIERE, Taxa_Vamala, Taxa_EX, Comision, TVA, Accize) VALUES ('85171200000', 2007, 2010, '851712', 'Telefoane pentru retele celulare sau pentru alte retele fara fir', NULL, 1, 0, 19, 0);
INSERT INTO HS_8 (HS11_COD, AN_START, AN_END, HS6_COD, DESCRIERE, Taxa_Vamala, Taxa_EX, Comision, TVA, Accize) VALUES ('85171200000', 2011, NULL, '851712', 'Telefoane pentru retele celulare sau pentru alte retele fara fir', NULL, 1, 0, 24, 0);

INSERT INTO HS_8_Pref (HS11_COD, AN_START, Pref_COD, Taxa_Vamala, Taxa_EX) VALUES ('02011000000', 2006, '30A', 15, 0);
INSERT INTO HS_8_Pref (HS11_COD, AN_START, Pref_COD, Taxa_Vamala, Taxa_EX) VALUES ('02011000000', 2006, '30C', 20, 0);
INSERT INTO HS_8_Pref (HS11_COD, AN_START, Pref_COD, Taxa_Vamala, Taxa_EX) VALUES ('08051010000', 2006, '30A', NULL, 1);
INSERT INTO HS_8_Pref (HS11_COD, AN_START, Pref_COD, Taxa_Vamala, Taxa_EX) VALUES ('08051020000', 2006, '30A', NULL, 1);
INSERT INTO HS_8_Pref (HS11_COD, AN_START, Pref_COD, Taxa_Vamala, Taxa_EX) VALUES ('08051020000', 2006, '30D', 10, 0);
INSERT INTO HS_8_Pref (HS11_COD, AN_START, Pref_COD, Taxa_Vamala, Taxa_EX) VALUES ('08051020000', 2007, '200', 12.8, 0);
INSERT INTO HS_8_Pref (HS11_COD, AN_START, Pref_COD, Taxa_Vamala, Taxa_EX) VALUES ('08051020000', 2011, '200', 12.8, 0);
INSERT INTO HS_8_Pref (HS11_COD, AN_START, Pref_COD, Taxa_Vamala, Taxa_EX) VALUES ('33030010000', 2006, '30A', NULL, 1);
INSERT INTO HS_8_Pref (HS11_COD, AN_START, Pref_COD, Taxa_Vamala, Taxa_EX) VALUES ('33030010000', 2006, '30B', NULL, 1);
INSERT INTO HS_8_Pref (HS11_COD, AN_START, Pref_COD, Taxa_Vamala, Taxa_EX) VALUES ('61091000000', 2006, '30A', NULL, 1);
INSERT INTO HS_8_Pref (HS11_COD, AN_START, Pref_COD, Taxa_Vamala, Taxa_EX) VALUES ('61091000000', 2006, '30B', NULL, 1);
INSERT INTO HS_8_Pref (HS11_COD, AN_START, Pref_COD, Taxa_Vamala, Taxa_EX) VALUES ('61091000000', 2006, '30C', 10, 0);
INSERT INTO HS_8_Pref (HS11_COD, AN_START, Pref_COD, Taxa_Vamala, Taxa_EX) VALUES ('61091000000', 2006, '30D', NULL, 1);
INSERT INTO HS_8_Pref (HS11_COD, AN_START, Pref_COD, Taxa_Vamala, Taxa_EX) VALUES ('61091000000', 2007, '200', 9.6, 0);
INSERT INTO HS_8_Pref (HS11_COD, AN_START, Pref_COD, Taxa_Vamala, Taxa_EX) VALUES ('61091000000', 2007, '30D', NULL, 1);
INSERT INTO HS_8_Pref (HS11_COD, AN_START, Pref_COD, Taxa_Vamala, Taxa_EX) VALUES ('61091000000', 2007, '30F', NULL, 1);
INSERT INTO HS_8_Pref (HS11_COD, AN_START, Pref_COD, Taxa_Vamala, Taxa_EX) VALUES ('61091000000', 2011, '200', 9.6, 0);
INSERT INTO HS_8_Pref (HS11_COD, AN_START, Pref_COD, Taxa_Vamala, Taxa_EX) VALUES ('61091000000', 2011, '30D', NULL, 1);
INSERT INTO HS_8_Pref (HS11_COD, AN_START, Pref_COD, Taxa_Vamala, Taxa_EX) VALUES ('61091000000', 2011, '30F', NULL, 1);
INSERT INTO HS_8_Pref (HS11_COD, AN_START, Pref_COD, Taxa_Vamala, Taxa_EX) VALUES ('85171200000', 2006, '30A', NULL, 1);

-- Sample explanatory notes (the chapter note of 61 is rich text).
INSERT INTO HS_Note_2 (HS_Code, Note_Description) VALUES ('84', 'NOTE EXPLICATIVE DE EXEMPLU - Capitolul 84. Capitolul cuprinde reactoarele nucleare, cazanele, masinile si aparatele mecanice, precum si partile acestora, cu exceptia celor din capitolul 85.');
INSERT INTO HS_Note_2 (HS_Code, Note_Description) VALUES ('61', '{\rtf1\ansi\deff0 {\fonttbl {\f0 Arial;}}\f0\fs20 {\b NOTE EXPLICATIVE DE EXEMPLU - Capitolul 61.}\par Capitolul cuprinde articolele de imbracaminte tricotate sau crosetate.\par}');
INSERT INTO HS_Note_4 (HS_Code, Note_Description) VALUES ('8471', 'NOTE EXPLICATIVE DE EXEMPLU - Pozitia 8471. Masinile automate de prelucrare a datelor sunt masinile care pot memora programul si datele, pot fi programate de utilizator si executa calcule aritmetice.');
INSERT INTO HS_Note_4 (HS_Code, Note_Description) VALUES ('0805', 'NOTE EXPLICATIVE DE EXEMPLU - Pozitia 0805. Pozitia cuprinde citricele proaspete sau uscate, intregi sau taiate.');
