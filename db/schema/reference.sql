-- Reference tables downloaded from the customs system; each row is valid from its
-- effective-from date up to, not including, its effective-to date. Their keys are the
-- code columns and the effective-from date: the table download leaves out a row
-- whose key repeats. A value may come empty (the download writes it as NULL), so
-- only code columns are NOT NULL.

-- Customs offices: node, operator-group indicator and up to five transport modes.
CREATE TABLE BUR (
    CBUR varchar(3) NOT NULL,
    LBUR varchar(60),
    CBURNODO varchar(30),
    CBURAVC varchar(5),
    DBUREFF datetime,
    DBURFIN datetime,
    CBURGOPER varchar(5),
    CBURTRN1 numeric(5,0),
    CBURTRN2 numeric(5,0),
    CBURTRN3 numeric(5,0),
    CBURTRN4 numeric(5,0),
    CBURTRN5 numeric(5,0),
    PRIMARY KEY (CBUR, DBUREFF)
);

-- Deposits per customs office.
CREATE TABLE MAG (
    CMAGCODBUR varchar(3) NOT NULL,
    CMAG varchar(10) NOT NULL,
    LMAG varchar(80),
    DMAGEFF datetime,
    DMAGFIN datetime,
    CMAGINDZF varchar(5),
    PRIMARY KEY (CMAGCODBUR, CMAG, DMAGEFF)
);

-- Countries.
CREATE TABLE PAY (
    CPAY varchar(3) NOT NULL,
    LPAYNAT varchar(60),
    DPAYEFF datetime,
    DPAYFIN datetime,
    LPAYABR varchar(30),
    CPAYALA varchar(5),
    PRIMARY KEY (CPAY, DPAYEFF)
);

-- Taxes.
CREATE TABLE TAX (
    ctax varchar(10) NOT NULL,
    ltaxabr varchar(30),
    btaxcon varchar(1),
    dtaxeff datetime,
    dtaxfin datetime,
    ctaxtipcto varchar(5),
    btaxcmpper varchar(5),
    PRIMARY KEY (ctax, dtaxeff)
);

-- Holidays per customs office. The download may bring a row without a date, which
-- then matches no day.
CREATE TABLE DHA (
    CDHACODBUR varchar(3) NOT NULL,
    DDHA datetime,
    PRIMARY KEY (CDHACODBUR, DDHA)
);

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
    CSTAINGBT varchar(5),
    CSTAIMPEXP varchar(5),
    CSTACANDSO varchar(5),
    CSTADEPALM varchar(5),
    CSTALICAUT varchar(5),
    CSTAREGARA varchar(5),
    CSTATIN varchar(5),
    -- Whether the destination type's cancellations carry a weighting factor (TABON).
    CSTACANDDT varchar(5),
    PRIMARY KEY (ISTA, DSTAEFF)
);

-- Document kinds: internal code, moment of presentation, whether it may be guaranteed.
CREATE TABLE DOC (
    CDOC varchar(10) NOT NULL,
    CDOCINT varchar(10),
    DDOCINI datetime,
    DDOCFIN datetime,
    LDOCDESC varchar(100),
    CDOCMOM varchar(5),
    CDOCGAR varchar(5),
    PRIMARY KEY (CDOC, DDOCINI)
);
CREATE INDEX DOC_CDOCINT ON DOC (CDOCINT, DDOCINI);

-- Item rules by destination type and item type: description and label rules, and
-- one indicator per item field (named like the item column; NULL: the destination
-- type does not use the field).
CREATE TABLE GEA (
    ISTA varchar(4) NOT NULL,
    CARTTYP varchar(5) NOT NULL,
    DGEAEFF datetime,
    DGEAFIN datetime,
    CGEADESC varchar(5),
    CGEAQBLQ numeric(5,0),
    CGEAROTU varchar(5),
    NARTEXT varchar(10),
    NARTPRDFIN varchar(10),
    NARTAPU varchar(10),
    IESPNCE varchar(10),
    IESPNALGAT varchar(10),
    IDDTAPU varchar(10),
    IARTESPAPU varchar(10),
    LARTTXT varchar(10),
    IDVD varchar(10),
    ICPL varchar(10),
    IBNF varchar(10),
    ISRG varchar(10),
    DARTIMPONI varchar(10),
    CARTCIRVIS varchar(10),
    CARTETA varchar(10),
    CARTSTUDEV varchar(10),
    CARTSBITEM varchar(10),
    CARTUSO varchar(10),
    QARTKGRNET varchar(10),
    CARTPAYORI varchar(10),
    CARTUNTDCL varchar(10),
    QARTUNTDCL varchar(10),
    CARTUNTEST varchar(10),
    QARTUNTEST varchar(10),
    QARTUNTAPU varchar(10),
    QARTUNTDSP varchar(10),
    MARTFOB varchar(10),
    MARTASS varchar(10),
    MARTFLE varchar(10),
    MARTAJUDED varchar(10),
    MARTAJUINC varchar(10),
    MARTBASIMP varchar(10),
    MARTUNITAR varchar(10),
    MARTPREOFI varchar(10),
    CARTUNTOFI varchar(10),
    MARTCOEFIC varchar(10),
    MARTFOBDOL varchar(10),
    MARTBASDIV varchar(10),
    LISTA varchar(10),
    CARTPAYPRC varchar(10),
    CARTUNDE varchar(10),
    MARTVALDE varchar(10),
    QARTDE varchar(10),
    CARTPRO varchar(10),
    MARTINSTMP varchar(10),
    MARTINSCON varchar(10),
    IEXT varchar(10),
    CARTLMAN varchar(10),
    CARTCRTTPF varchar(10),
    MARTMONDSP varchar(10),
    MARTCANDOL varchar(10),
    CARTNORMA varchar(10),
    CARTVERIF varchar(10),
    CARTREGLA varchar(10),
    CARTPAGREG varchar(10),
    CARTCALDST varchar(10),
    QARTVALST varchar(10),
    CARTCODEAN varchar(10),
    CARTCATAL varchar(10),
    CARTCRC varchar(10),
    NARTCUPO varchar(10),
    CARTCUPO varchar(10),
    CARTOCUPO varchar(10),
    NARTOCUPO varchar(10),
    -- The item form's tabs and fields that have no column of their own in ART.
    CARTPAGREGS varchar(10),
    CLISTA varchar(10),
    IAPU varchar(10),
    ISBT varchar(10),
    PRIMARY KEY (ISTA, CARTTYP, DGEAEFF)
);

-- Agencies.
CREATE TABLE ORG (
    CAGE varchar(10) NOT NULL PRIMARY KEY,
    LAGE varchar(100)
);

-- Complementary information codes, of the declaration ("G") or of the items.
CREATE TABLE ZCP (
    CZCP varchar(10) NOT NULL,
    CZCPTYP varchar(5),
    CZCPMASCAR varchar(50),
    DZCPINI datetime,
    DZCPFIN datetime,
    LZCPDESC varchar(100),
    IZCPIG varchar(1),
    IZCPDIF varchar(5),
    PRIMARY KEY (CZCP, IZCPIG, DZCPINI)
);

-- Cover rules by destination type: the procedure code, the indicators of the
-- package, third-party and complementary-information tables, and one indicator per
-- cover field (named like the cover column; NULL: the destination type does not
-- use the field).
CREATE TABLE GEN (
    ISTA varchar(4) NOT NULL,
    DGENEFF datetime,
    DGENFIN datetime,
    IBUL varchar(10),
    ITRC varchar(10),
    ILIQ varchar(10),
    IDSO varchar(10),
    IDAL varchar(10),
    IRVI varchar(10),
    ITIT varchar(10),
    IDVD varchar(10),
    ICPL varchar(10),
    IBNF varchar(10),
    CDDTEXE varchar(10),
    CDDTBUR varchar(10),
    CDDTTYPDEC varchar(10),
    NDDTSEQ varchar(10),
    CDDTLTECLE varchar(10),
    CDDTPRD varchar(10),
    CDDTAGR varchar(10),
    CDDTSTUDEV varchar(10),
    CDDTSTUSGG varchar(10),
    CDDTSTUBUL varchar(10),
    CDDTETA varchar(10),
    CDDTCIRVIS varchar(10),
    CDDTRAMO varchar(10),
    CDDTPFXTIT varchar(10),
    -- The title prefix's indicator as the packages form reads it.
    CDDTPRFTIT varchar(10),
    CDDTCRPZN1 varchar(10),
    CDDTCRPZN2 varchar(10),
    CDDTCRPZN3 varchar(10),
    CDDTISPAFF varchar(10),
    CDDTBURDST varchar(10),
    CDDTPAIDST varchar(10),
    IDDTRECTIF varchar(10),
    NDDTNUMCVT varchar(10),
    LDDTNOMFOD varchar(10),
    NDDTIMMIOE varchar(10),
    LDDTNOMIOE varchar(10),
    CDDTDEVASS varchar(10),
    CDDTDEVFLE varchar(10),
    CDDTDEVFOB varchar(10),
    CDDTMOTREL varchar(10),
    QDDTREGSUS varchar(10),
    QDDTPROVEN varchar(10),
    QDDTPROEMB varchar(10),
    QDDTDPL varchar(10),
    QDDTPDSBRT varchar(10),
    QDDTBULTOS varchar(10),
    MDDTASS varchar(10),
    MDDTFLE varchar(10),
    MDDTFOB varchar(10),
    MDDTSEN varchar(10),
    MDDTBASIMP varchar(10),
    MDDTIMPDEV varchar(10),
    CDDTDSTREM varchar(10),
    CDDTTRANSP varchar(10),
    CDDTMDETRN varchar(10),
    CDDTMRQNUM varchar(10),
    CDDTPAYTRN varchar(10),
    NDDTIMMTRN varchar(10),
    CDDTBANINT varchar(10),
    CDDTINCOTE varchar(10),
    CDDTDEP varchar(10),
    CDDTCRUSER varchar(10),
    CDDTFACPAG varchar(10),
    CDDTCUMPLI varchar(10),
    CDDTEPL varchar(10),
    DDDTDJV varchar(10),
    DDDTPRESEN varchar(10),
    DDDTBAE varchar(10),
    DDDTPAGREM varchar(10),
    DDDTARVTRN varchar(10),
    DDDTAVIEMB varchar(10),
    DDDTANULAT varchar(10),
    DDDTBLOQUE varchar(10),
    DDDTCANCEL varchar(10),
    DDDTRECTIF varchar(10),
    DDDTCUMPLI varchar(10),
    DDDTSALIDA varchar(10),
    DDDTEMBARQ varchar(10),
    DDDTULTDUP varchar(10),
    DDDTVENEMB varchar(10),
    CDDTIVA varchar(10),
    CDDTFRAC varchar(10),
    CDDTMOT varchar(10),
    IEXT varchar(10),
    CDDTPRECUM varchar(10),
    CDDTCIRCAR varchar(10),
    LDDTTXT varchar(10),
    CDDTFALSOB varchar(10),
    CDDTFRAAFE varchar(10),
    CDDTREGLA varchar(10),
    ROTDDT varchar(10),
    CDDTDWB varchar(10),
    DDDTDWB varchar(10),
    CDDTPAGDWB varchar(10),
    CDDTETAAUX varchar(10),
    CDDTORG varchar(10),
    CDDTTIN varchar(10),
    PRIMARY KEY (ISTA, DGENEFF)
);

-- Agencies of the customs system.
CREATE TABLE ADG (
    CADG varchar(10) NOT NULL PRIMARY KEY,
    LADG varchar(100)
);

-- Guarantee motive and guarantee type combinations.
CREATE TABLE CMT (
    CCMTMOT varchar(5) NOT NULL,
    CCMTTIP varchar(5) NOT NULL,
    DCMTEFF datetime,
    DCMTFIN datetime,
    TCMTREQ varchar(5),
    PRIMARY KEY (CCMTMOT, CCMTTIP, DCMTEFF)
);

-- Guarantee type and currency combinations.
CREATE TABLE CTM (
    CCTM varchar(5) NOT NULL,
    CCTMMON varchar(3) NOT NULL,
    DCTMEFF datetime,
    DCTMFIN datetime,
    PRIMARY KEY (CCTM, CCTMMON, DCTMEFF)
);

-- Currencies; CDEVR is the code printed on the cover sheet.
CREATE TABLE DEV (
    CDEV varchar(3) NOT NULL,
    LDEV varchar(60),
    CDEVR varchar(10),
    DDEVEFF datetime,
    DDEVFIN datetime,
    PRIMARY KEY (CDEV, DDEVEFF)
);

-- States of the goods (no validity).
CREATE TABLE EST (
    CESTCOD varchar(5) NOT NULL PRIMARY KEY,
    LDESCRI varchar(100)
);

-- Conditions of sale.
CREATE TABLE INC (
    CINC varchar(5) NOT NULL,
    LINC varchar(60),
    DINCEFF datetime,
    DINCFIN datetime,
    PRIMARY KEY (CINC, DINCEFF)
);

-- Gross-income jurisdictions: adherence, tax code and local and non-local rates.
CREATE TABLE JRD (
    CJRD varchar(3) NOT NULL,
    LJRDDESC varchar(60),
    CJRDINDADH varchar(5),
    CJRDTAX varchar(10),
    QJRDALILOC numeric(9,4),
    QJRDALINOLOC numeric(9,4),
    DJRDEFF datetime,
    DJRDFIN datetime,
    PRIMARY KEY (CJRD, DJRDEFF)
);

-- Agreement lists, of the NALADISA ("N") or the GATT ("G") nomenclature.
CREATE TABLE LST (
    CODLISTA varchar(10) NOT NULL PRIMARY KEY,
    DESCLISTA varchar(100),
    INDNALGAT varchar(1)
);

-- Guarantee motives: term in days and its day kind, suspension indicator.
CREATE TABLE MGA (
    CMGA varchar(5) NOT NULL,
    LMGAABR varchar(30),
    QMGADIA numeric(5,0),
    BMGAINDHAB varchar(5),
    CMGAINDSUS varchar(5),
    DMGAEFF datetime,
    DMGAFIN datetime,
    PRIMARY KEY (CMGA, DMGAEFF)
);

-- Deposit and payment media.
CREATE TABLE MPA (
    CMPA varchar(5) NOT NULL,
    LMPAABR varchar(30),
    DMPAEFF datetime,
    DMPAFIN datetime,
    PRIMARY KEY (CMPA, DMPAEFF)
);

-- Motives of temporary destinations, per import/export kind: term in days, whether
-- an authorisation number is needed, whether cancellation control applies.
CREATE TABLE MOT (
    CMOTMOT varchar(5) NOT NULL,
    CMOTIMPEXP varchar(5) NOT NULL,
    LMOT varchar(100),
    NMOTPLA numeric(5,0),
    CMOTAUT varchar(5),
    CMOTCTC varchar(5),
    DMOTEFF datetime,
    DMOTFIN datetime,
    PRIMARY KEY (CMOTMOT, CMOTIMPEXP, DMOTEFF)
);

-- Packagings and the transport mode each belongs to.
CREATE TABLE NEB (
    TNEBNATEMB varchar(10) NOT NULL,
    LNEBNATEMB varchar(100),
    CNEBNATEMB varchar(5),
    DNEBEFF datetime,
    DNEBFIN datetime,
    PRIMARY KEY (TNEBNATEMB, DNEBEFF)
);

-- Transit terms in days between a registering and a destination office.
CREATE TABLE PLZ (
    CPLZBURREG varchar(3) NOT NULL,
    CPLZBURDEST varchar(3) NOT NULL,
    TPLZTRAS smallint,
    PRIMARY KEY (CPLZBURREG, CPLZBURDEST)
);

-- Provinces.
CREATE TABLE PRV (
    CPRV varchar(3) NOT NULL,
    LPRV varchar(60),
    DPRVEFF datetime,
    DPRVFIN datetime,
    PRIMARY KEY (CPRV, DPRVEFF)
);

-- Item types by destination type: prohibition, cancellation and taxable moment.
CREATE TABLE STR (
    ISTA varchar(4) NOT NULL,
    CSTRTYPART varchar(5) NOT NULL,
    CSTRPROHIB varchar(5),
    CSTRCANDDT varchar(5),
    CSTRFECIMP varchar(5),
    DSTREFF datetime,
    DSTRFIN datetime,
    PRIMARY KEY (ISTA, CSTRTYPART, DSTREFF)
);

-- Switches of the customs system.
CREATE TABLE SWT (
    CSWT varchar(30) NOT NULL PRIMARY KEY,
    LSWT varchar(100)
);

-- Depots enabled for a direct user (broker) per customs office.
CREATE TABLE UDD (
    CUDDBUR varchar(3) NOT NULL,
    NUDDIMM varchar(11) NOT NULL,
    CUDDMAG varchar(10) NOT NULL,
    DUDDEFF datetime,
    DUDDFIN datetime,
    PRIMARY KEY (CUDDBUR, NUDDIMM, CUDDMAG, DUDDEFF)
);

-- Units of measure.
CREATE TABLE UMM (
    CUMMUNTMSR varchar(5) NOT NULL,
    LUMMUNTMSR varchar(60),
    LUMMABR varchar(30),
    DUMMEFF datetime,
    DUMMFIN datetime,
    PRIMARY KEY (CUMMUNTMSR, DUMMEFF)
);

-- Advantages (benefits) an item may claim.
CREATE TABLE VEN (
    CVEN varchar(20) NOT NULL,
    CVENINT varchar(20),
    LVENLBL varchar(100),
    DVENEFF datetime,
    DVENFIN datetime,
    PRIMARY KEY (CVEN, DVENEFF)
);
CREATE INDEX VEN_CVENINT ON VEN (CVENINT, DVENEFF);

-- Default gross-income jurisdiction lines per importer (written by the program).
CREATE TABLE VIB (
    CVIBIPR varchar(11) NOT NULL,
    CVIBJURIS varchar(3),
    QVIBCOEFIC numeric(9,4),
    CVIBVEN varchar(5)
);
CREATE INDEX VIB_CVIBIPR ON VIB (CVIBIPR);

-- The locks by name that writers of the shared tables take before their rows: one row a
-- name, added by its first writer and locked by every one (an importer's default lines
-- "VIB <importer>", an empty novelty sequence "SECPOS", "SECSUF"); see main/tables.
CREATE TABLE BLQ (
    CBLQ varchar(40) NOT NULL PRIMARY KEY
);

-- The statistic that derives a declaration-level mark from the items' marks.
CREATE TABLE MDES (
    CMDESCOD varchar(20) NOT NULL,
    CMDESTIP smallint,
    DMDESINI datetime,
    DMDESFIN datetime,
    PRIMARY KEY (CMDESCOD, DMDESINI)
);

-- Labels allowed per destination type.
CREATE TABLE RSR (
    ISTA varchar(4) NOT NULL,
    CRSRROT varchar(10) NOT NULL,
    CRSRDROT varchar(100),
    DRSREFF datetime,
    DRSRFIN datetime,
    PRIMARY KEY (ISTA, CRSRROT, DRSREFF)
);

-- Rules of the second liquidation run, several per liquidation model.
CREATE TABLE KSCA (
    kscamod varchar(10) NOT NULL,
    kscatoc1 varchar(5),
    kscatoc2 varchar(5),
    kscadif varchar(5),
    kscarel smallint,
    KSCAHAL varchar(5),
    KSCAMARCA varchar(20),
    kscadebeff datetime,
    kscafineff datetime
);
CREATE INDEX KSCA_KSCAMOD ON KSCA (kscamod, kscadebeff);

-- Kinds of intervention.
CREATE TABLE TIN (
    CTIN varchar(10) NOT NULL PRIMARY KEY,
    LTIN varchar(100)
);

-- Possible data values.
CREATE TABLE DPS (
    CDPS varchar(10) NOT NULL PRIMARY KEY,
    LDPS varchar(100)
);

-- Data to check in a request.
CREATE TABLE DCS (
    CDCS varchar(10) NOT NULL PRIMARY KEY,
    LDCS varchar(100)
);

-- Destination types enabled for cancellations.
CREATE TABLE SCT (
    ISTA varchar(4) NOT NULL PRIMARY KEY
);

-- Ports.
CREATE TABLE POR (
    CPOR varchar(10) NOT NULL,
    LPOR varchar(100),
    DPOREFF datetime,
    DPORFIN datetime,
    PRIMARY KEY (CPOR, DPOREFF)
);

-- Airlines (no validity).
CREATE TABLE CIE (
    CCIE varchar(10) NOT NULL PRIMARY KEY,
    LCIE varchar(100)
);

-- Pages of the fiscal-password logon per user type and validity period; offsets
-- and sizes in twips.
CREATE TABLE URLTEKAL (
    curltiptrj varchar(1) NOT NULL,
    curlpagconex varchar(255),
    curlpagini varchar(255),
    curlpagcaptcha varchar(255),
    curlpagfin varchar(255),
    npageposx int,
    npageposy int,
    nbrowseralto int,
    nbrowserancho int,
    fdesde datetime,
    fhasta datetime,
    PRIMARY KEY (curltiptrj, fdesde)
);

-- Novelties of tariff positions and of suffixes, applied in batches after the
-- table download: the last applied sequence number (one row) and the novelty rows,
-- whose fifth column is the sequence number.
CREATE TABLE SECPOS (
    NSECPOS int
);
CREATE TABLE NOVPOS (
    CNOVPOS varchar(20),
    LNOVPOS varchar(255),
    DNOVPOSEFF datetime,
    DNOVPOSFIN datetime,
    NNOVPOSSEC int
);
CREATE INDEX NOVPOS_NNOVPOSSEC ON NOVPOS (NNOVPOSSEC);
CREATE TABLE SECSUF (
    NSECSUF int
);
CREATE TABLE NOVSUF (
    CNOVSUF varchar(20),
    LNOVSUF varchar(255),
    DNOVSUFEFF datetime,
    DNOVSUFFIN datetime,
    NNOVSUFSEC int
);
CREATE INDEX NOVSUF_NNOVSUFSEC ON NOVSUF (NNOVSUFSEC);
