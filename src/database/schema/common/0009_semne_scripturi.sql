-- The operators that the query builder offers for a condition on a column. Semn is the
-- condition that follows the column's name in the WHERE clause; the word Valoare in it stands
-- for the value the user types, which the builder writes as a literal of the column's type
-- (a quoted text, a number with a decimal point, a date). A condition without the word needs
-- no value. SeAplicaLa is the type letter of the columns the operator serves: T text,
-- N number, D date, B flag. Installation data: nothing in the program writes these rows.
CREATE TABLE Semne_Cautare_Selectie (
    DescSemn    CI_TEXT NOT NULL,
    Semn        TEXT NOT NULL,
    SeAplicaLa  CI_TEXT NOT NULL,
    PRIMARY KEY (SeAplicaLa, DescSemn)
);

INSERT INTO Semne_Cautare_Selectie (DescSemn, Semn, SeAplicaLa) VALUES ('Egal cu', '= Valoare', 'T');
INSERT INTO Semne_Cautare_Selectie (DescSemn, Semn, SeAplicaLa) VALUES ('Diferit de', '<> Valoare', 'T');
INSERT INTO Semne_Cautare_Selectie (DescSemn, Semn, SeAplicaLa) VALUES ('Incepe cu', 'LIKE Valoare || ''%''', 'T');
INSERT INTO Semne_Cautare_Selectie (DescSemn, Semn, SeAplicaLa) VALUES ('Contine', 'LIKE ''%'' || Valoare || ''%''', 'T');
INSERT INTO Semne_Cautare_Selectie (DescSemn, Semn, SeAplicaLa) VALUES ('Nu contine', 'NOT LIKE ''%'' || Valoare || ''%''', 'T');
INSERT INTO Semne_Cautare_Selectie (DescSemn, Semn, SeAplicaLa) VALUES ('Se termina cu', 'LIKE ''%'' || Valoare', 'T');
INSERT INTO Semne_Cautare_Selectie (DescSemn, Semn, SeAplicaLa) VALUES ('Este completat', 'IS NOT NULL', 'T');
INSERT INTO Semne_Cautare_Selectie (DescSemn, Semn, SeAplicaLa) VALUES ('Nu este completat', 'IS NULL', 'T');

INSERT INTO Semne_Cautare_Selectie (DescSemn, Semn, SeAplicaLa) VALUES ('Egal cu', '= Valoare', 'N');
INSERT INTO Semne_Cautare_Selectie (DescSemn, Semn, SeAplicaLa) VALUES ('Diferit de', '<> Valoare', 'N');
INSERT INTO Semne_Cautare_Selectie (DescSemn, Semn, SeAplicaLa) VALUES ('Mai mare decat', '> Valoare', 'N');
INSERT INTO Semne_Cautare_Selectie (DescSemn, Semn, SeAplicaLa) VALUES ('Mai mare sau egal cu', '>= Valoare', 'N');
INSERT INTO Semne_Cautare_Selectie (DescSemn, Semn, SeAplicaLa) VALUES ('Mai mic decat', '< Valoare', 'N');
INSERT INTO Semne_Cautare_Selectie (DescSemn, Semn, SeAplicaLa) VALUES ('Mai mic sau egal cu', '<= Valoare', 'N');
INSERT INTO Semne_Cautare_Selectie (DescSemn, Semn, SeAplicaLa) VALUES ('Este completat', 'IS NOT NULL', 'N');
INSERT INTO Semne_Cautare_Selectie (DescSemn, Semn, SeAplicaLa) VALUES ('Nu este completat', 'IS NULL', 'N');

INSERT INTO Semne_Cautare_Selectie (DescSemn, Semn, SeAplicaLa) VALUES ('Egal cu', '= Valoare', 'D');
INSERT INTO Semne_Cautare_Selectie (DescSemn, Semn, SeAplicaLa) VALUES ('Diferit de', '<> Valoare', 'D');
INSERT INTO Semne_Cautare_Selectie (DescSemn, Semn, SeAplicaLa) VALUES ('Dupa', '> Valoare', 'D');
INSERT INTO Semne_Cautare_Selectie (DescSemn, Semn, SeAplicaLa) VALUES ('Incepand cu', '>= Valoare', 'D');
INSERT INTO Semne_Cautare_Selectie (DescSemn, Semn, SeAplicaLa) VALUES ('Inainte de', '< Valoare', 'D');
INSERT INTO Semne_Cautare_Selectie (DescSemn, Semn, SeAplicaLa) VALUES ('Pana la', '<= Valoare', 'D');
INSERT INTO Semne_Cautare_Selectie (DescSemn, Semn, SeAplicaLa) VALUES ('Este completat', 'IS NOT NULL', 'D');
INSERT INTO Semne_Cautare_Selectie (DescSemn, Semn, SeAplicaLa) VALUES ('Nu este completat', 'IS NULL', 'D');

INSERT INTO Semne_Cautare_Selectie (DescSemn, Semn, SeAplicaLa) VALUES ('Da', '<> 0', 'B');
INSERT INTO Semne_Cautare_Selectie (DescSemn, Semn, SeAplicaLa) VALUES ('Nu', '= 0', 'B');
INSERT INTO Semne_Cautare_Selectie (DescSemn, Semn, SeAplicaLa) VALUES ('Este completat', 'IS NOT NULL', 'B');
INSERT INTO Semne_Cautare_Selectie (DescSemn, Semn, SeAplicaLa) VALUES ('Nu este completat', 'IS NULL', 'B');

-- The queries saved from the query builder under a name (at most 50 characters). Script_SQL
-- keeps the text with every apostrophe doubled, the builder halves the pairs when it loads a
-- query back. The builder reads the text as the second column: keep the order.
CREATE TABLE Scripts (
    Script_Name  CI_TEXT NOT NULL,
    Script_SQL   TEXT NOT NULL
);
