-- The lease of each workstation identifier on a database server (the data layer's hold of
-- it): the identifier as the hold compares it, the process that held it last and when the
-- server last saw that process hold it (milliseconds of the server's clock). Written and
-- renewed by the hold; unused on the embedded file.
CREATE TABLE PTOARR (CPTOARR varchar(20) NOT NULL PRIMARY KEY, CPTOARRPRC varchar(40) NOT NULL,
                     NPTOARRVIS bigint NOT NULL);
