-- Model declarations: a declaration saved to be recalled as the start of a new one.

CREATE TABLE DDT_MOD (
    IDDT varchar(16) NOT NULL PRIMARY KEY,
    CDDTSTUDEV varchar(1),
    CDDTCIRVIS varchar(1)
);

CREATE TABLE ART_MOD (
    IDDT varchar(16) NOT NULL,
    CARTETA varchar(1),
    CARTSTUDEV varchar(1),
    CARTCIRVIS varchar(1)
);
CREATE INDEX ART_MOD_IDDT ON ART_MOD (IDDT);

CREATE TABLE CPL_MOD (
    ICPL varchar(16) NOT NULL
);
CREATE INDEX CPL_MOD_ICPL ON CPL_MOD (ICPL);

CREATE TABLE SRG_MOD (
    ISRG varchar(16) NOT NULL
);
CREATE INDEX SRG_MOD_ISRG ON SRG_MOD (ISRG);

CREATE TABLE SBT_MOD (
    IDDT varchar(16) NOT NULL
);
CREATE INDEX SBT_MOD_IDDT ON SBT_MOD (IDDT);
