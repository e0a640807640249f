-- Provisional classification certificates: kept here under a local number until the
-- customs server registers them; the registration deletes them.

-- One row per provisional certificate (the header), owned by the broker of KCETIAGR.
CREATE TABLE KETI (
    KIETI int NOT NULL PRIMARY KEY,
    KCETIAGR varchar(11) NOT NULL,
    KCETIIMPEXP varchar(11),
    KCETINCM varchar(10),
    KCETICLASE varchar(3),
    KCETIUNIVTA varchar(2),
    KQETIUNIVTA numeric(18,2),
    KCETIDITR varchar(39),
    KCETDTCN varchar(39)
);
CREATE INDEX KETI_KCETIAGR ON KETI (KCETIAGR);

-- One row per input line of a provisional certificate, 1, 2, … from the top of the list.
CREATE TABLE KIIM (
    KIETI int NOT NULL,
    KNIIMORDEN smallint NOT NULL,
    KCIIMNCM varchar(10),
    KCIIMUMM varchar(2),
    KQIIMUMM numeric(18,2),
    KNIIMMERMA numeric(4,2),
    KNIIMRESID numeric(4,2),
    PRIMARY KEY (KIETI, KNIIMORDEN)
);
