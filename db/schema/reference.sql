-- Reference tables downloaded from the customs system; each row is valid from its
-- effective-from date up to, not including, its effective-to date.

-- Customs offices.
CREATE TABLE BUR (
    CBUR varchar(3) NOT NULL,
    LBUR varchar(60),
    CBURNODO varchar(30),
    CBURAVC varchar(5),
    DBUREFF datetime,
    DBURFIN datetime
);
CREATE INDEX BUR_CBUR ON BUR (CBUR, DBUREFF);

-- Deposits per customs office.
CREATE TABLE MAG (
    CMAGCODBUR varchar(3) NOT NULL,
    CMAG varchar(10) NOT NULL,
    LMAG varchar(80),
    DMAGEFF datetime,
    DMAGFIN datetime
);
CREATE INDEX MAG_CMAG ON MAG (CMAGCODBUR, CMAG, DMAGEFF);

-- Countries.
CREATE TABLE PAY (
    CPAY varchar(3) NOT NULL,
    LPAYNAT varchar(60),
    DPAYEFF datetime,
    DPAYFIN datetime
);
CREATE INDEX PAY_CPAY ON PAY (CPAY, DPAYEFF);

-- Taxes.
CREATE TABLE TAX (
    ctax varchar(10) NOT NULL,
    ltaxabr varchar(30),
    btaxcon varchar(1),
    dtaxeff datetime,
    dtaxfin datetime
);
CREATE INDEX TAX_CTAX ON TAX (ctax, dtaxeff);

-- Holidays per customs office. The download may bring a row without a date, which
-- then matches no day.
CREATE TABLE DHA (
    CDHACODBUR varchar(3) NOT NULL,
    DDHA datetime
);
CREATE INDEX DHA_CDHACODBUR ON DHA (CDHACODBUR, DDHA);

-- Destination types and their attributes (codes of parameter groups).
CREATE TABLE STA (
    ISTA varchar(4) NOT NULL,
    LSTA varchar(100),
    DSTAEFF datetime,
    DSTAFIN datetime,
    CSTAENT varchar(5),
    CSTASAL varchar(5),
    CSTAGOPER varchar(5),
    CSTATD varchar(5),
    CSTAREGZF varchar(5),
    CSTATIPZF varchar(5),
    CSTAORG varchar(10),
    CSTASUSTRS varchar(5),
    CSTASUSPEN varchar(5),
    CSTARCTC varchar(5),
    CSTAECNC varchar(5),
    CSTAQITEMC varchar(5),
    CSTADBK varchar(5),
    CSTAFAC varchar(5),
    CSTATIT varchar(5),
    CSTAINGBT varchar(5)
);
CREATE INDEX STA_ISTA ON STA (ISTA, DSTAEFF);

-- Document kinds.
CREATE TABLE DOC (
    CDOC varchar(10) NOT NULL,
    CDOCINT varchar(10),
    DDOCINI datetime,
    DDOCFIN datetime
);
CREATE INDEX DOC_CDOCINT ON DOC (CDOCINT, DDOCINI);

-- Item rules by destination type and item type.
CREATE TABLE GEA (
    ISTA varchar(4) NOT NULL,
    CARTTYP varchar(5) NOT NULL,
    DGEAEFF datetime,
    DGEAFIN datetime,
    CGEADESC varchar(5),
    CGEAQBLQ numeric(5,0),
    CGEAROTU varchar(5)
);
CREATE INDEX GEA_ISTA ON GEA (ISTA, CARTTYP, DGEAEFF);

-- Agencies.
CREATE TABLE ORG (
    CAGE varchar(10) NOT NULL,
    LAGE varchar(100)
);
CREATE INDEX ORG_CAGE ON ORG (CAGE);

-- Complementary information codes.
CREATE TABLE ZCP (
    CZCP varchar(10) NOT NULL,
    CZCPTYP varchar(5),
    CZCPMASCAR varchar(50),
    DZCPINI datetime,
    DZCPFIN datetime
);
CREATE INDEX ZCP_CZCP ON ZCP (CZCP, DZCPINI);
