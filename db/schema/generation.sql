-- The schema's generation, one row: raised by every release that changes the schema. A
-- program opens no database of a higher generation than its own.
CREATE TABLE ESQGEN (IESQGEN smallint NOT NULL PRIMARY KEY, NESQGEN int NOT NULL);
