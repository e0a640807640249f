-- Rows of a fresh database.

-- Logon mode: code "F" at option 1 offers the fiscal-password logon beside the card.
INSERT INTO PTR (ctpt, aptr, cptrnat, lptrnat, cptrori, lptrori)
VALUES ('MNLDAP', 1, 'F', 'Facultativo', 'F', 'Facultativo');
