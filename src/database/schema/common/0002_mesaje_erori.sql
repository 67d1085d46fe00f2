-- Texts of the data errors that grids report, by error number (read by Return_Error).
CREATE TABLE Mesaje_Erori (
    Cod_Eroare  INTEGER NOT NULL PRIMARY KEY,
    Mesaj       CI_TEXT NOT NULL
);

INSERT INTO Mesaje_Erori (Cod_Eroare, Mesaj) VALUES (245, 'Valoarea introdusa nu are tipul cerut de coloana.');
INSERT INTO Mesaje_Erori (Cod_Eroare, Mesaj) VALUES (515, 'O coloana obligatorie a ramas necompletata.');
INSERT INTO Mesaje_Erori (Cod_Eroare, Mesaj) VALUES (547, 'Operatia incalca legatura cu alt tabel: valoarea nu exista in lista de coduri sau inregistrarea este folosita in alte documente.');
INSERT INTO Mesaje_Erori (Cod_Eroare, Mesaj) VALUES (2601, 'Valoarea introdusa exista deja si trebuie sa fie unica.');
INSERT INTO Mesaje_Erori (Cod_Eroare, Mesaj) VALUES (2627, 'Exista deja o inregistrare cu aceeasi cheie.');
INSERT INTO Mesaje_Erori (Cod_Eroare, Mesaj) VALUES (8152, 'Textul introdus este mai lung decat permite coloana.');
INSERT INTO Mesaje_Erori (Cod_Eroare, Mesaj) VALUES (16934, 'Inregistrarea a fost modificata intre timp de alt utilizator. Reincarcati datele si reluati modificarea.');
