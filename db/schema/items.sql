-- The item's own sub-tables (each row keyed by the declaration and the item number)
-- and the value-suffix cache of one tariff position.

-- Labels of the item and its sub-items.
CREATE TABLE RTL (
    IDDT varchar(16) NOT NULL,
    NART varchar(4) NOT NULL,
    -- "0000" for the item itself, else the sub-item's number.
    ISBT varchar(4),
    CRTLROT varchar(20),
    CRTLVALOR varchar(255),
    PRIMARY KEY (IDDT, NART, ISBT)
);
CREATE INDEX RTL_NART ON RTL (IDDT, NART);

-- Description blocks of the item and its sub-items.
CREATE TABLE DSN (
    IDDT varchar(16) NOT NULL,
    NART varchar(4) NOT NULL,
    -- "0000" for the item itself, else the sub-item's number; blocks of 250 characters
    -- numbered from 1.
    ISBT varchar(4),
    NDSNBLQ smallint,
    CDSNDSC varchar(250),
    PRIMARY KEY (IDDT, NART, ISBT, NDSNBLQ)
);
CREATE INDEX DSN_NART ON DSN (IDDT, NART);

-- Catalogue entries of the product codes of the items and sub-items (readers take an
-- item's rows by ISBT, then CCTG).
CREATE TABLE ICT (
    IDDT varchar(16) NOT NULL,
    NART varchar(4) NOT NULL,
    ISBT varchar(4) NOT NULL,
    CCTG varchar(30) NOT NULL,
    CICT varchar(255),
    PRIMARY KEY (IDDT, NART, ISBT, CCTG)
);
CREATE INDEX ICT_NART ON ICT (IDDT, NART);

-- Marks of the item's tariff answer.
CREATE TABLE MRK (
    IDDT varchar(16) NOT NULL,
    NART varchar(4) NOT NULL,
    KRGLID varchar(20),
    MARCA varchar(30),
    -- The mark's value as a number; null when the mark has none.
    VALOR numeric(28,10)
);
CREATE INDEX MRK_NART ON MRK (IDDT, NART);

-- Selection rules of the item.
CREATE TABLE RGD (
    IDDT varchar(16) NOT NULL,
    NART varchar(4) NOT NULL,
    -- The rule, its random-selection value (null when none) and the number of the
    -- tariff call that reported it.
    KRGLID varchar(20),
    AZAR varchar(20),
    corrida int
);
CREATE INDEX RGD_NART ON RGD (IDDT, NART);

-- Liquidation models applied to the item.
CREATE TABLE MAPL (
    IDDT varchar(16) NOT NULL,
    NART varchar(4) NOT NULL,
    -- The liquidation model applied and its guarantee motive.
    CMOD smallint,
    CMOT varchar(20)
);
CREATE INDEX MAPL_NART ON MAPL (IDDT, NART);

-- The value suffixes of the last tariff position asked of the server, in the order
-- the server gave them (NRO_SUF from 1), one position for each installation (TEKALID).
CREATE TABLE SUFVAL (
    SUFVAL varchar(20),
    DESCRIP varchar(255),
    VOR varchar(20),
    NRO_SUF int,
    TEKALID varchar(20)
);
CREATE INDEX SUFVAL_PUESTO ON SUFVAL (TEKALID, VOR, NRO_SUF);

-- Work table of the check of an item's drawback lines: one row per line, grouped by
-- order and file number (the order number sorts as a number); each installation
-- (TEKALID) checks its own rows.
CREATE TABLE GRP (
    ORDEN int,
    EXPTE varchar(20),
    QDCNAPU numeric(18,6),
    QETI numeric(18,6),
    QIIM numeric(18,6),
    TEKALID varchar(20)
);
CREATE INDEX GRP_PUESTO ON GRP (TEKALID, ORDEN, EXPTE);

-- The PAC/origin data of an item: its PAC marks, the certificate codes of its export
-- documents and the PAC/ROM declarations it cites (DESARROLLO 1 or 2 on every row).
CREATE TABLE MMC (
    IDDT varchar(16) NOT NULL,
    NART varchar(4) NOT NULL,
    MARCA varchar(20),
    VALOR numeric(18,4),
    DESARROLLO smallint
);
CREATE INDEX MMC_IDDT ON MMC (IDDT, NART);
CREATE TABLE CCM (
    IDDT varchar(16) NOT NULL,
    NART varchar(4) NOT NULL,
    CCCM varchar(10),
    MCCM varchar(40),
    DESARROLLO smallint,
    CCCMNART varchar(18)
);
CREATE INDEX CCM_IDDT ON CCM (IDDT, NART);
CREATE TABLE DCM (
    IDDT varchar(16) NOT NULL,
    NART varchar(4) NOT NULL,
    CIDCM varchar(20),
    CDCMNART varchar(20),
    CDCMPAYPAC varchar(5),
    DESARROLLO smallint,
    CDCMUNTEST varchar(5),
    QDCMUNTEST numeric(16,2)
);
CREATE INDEX DCM_IDDT ON DCM (IDDT, NART);
