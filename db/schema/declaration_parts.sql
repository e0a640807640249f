-- The other tables that hold a declaration's rows, each with the column that carries
-- the declaration's identifier. The groups that fill them add their other columns.

CREATE TABLE BNF (
    IBNF varchar(16) NOT NULL,
    -- Written and read by the shared declaration routines.
    NART varchar(4),
    CBNFTAX varchar(10),
    -- The benefit's result, base and rate as the tariff call answered them (not rounded).
    MBNF numeric(28,10),
    MBNFBAS numeric(28,10),
    MBNFCOEFIC numeric(28,10),
    CBNF_ smallint
);
CREATE INDEX BNF_IBNF ON BNF (IBNF);
CREATE INDEX BNF_NART ON BNF (IBNF, NART);

CREATE TABLE BNC (
    IBNC varchar(16) NOT NULL,
    -- Written and read by the shared declaration routines.
    CBNCTAX varchar(10),
    MBNC numeric(16,2),
    -- The benefit's base and rate.
    MBNCBAS numeric(16,2),
    MBNCCOEFIC numeric(16,2)
);
CREATE INDEX BNC_IBNC ON BNC (IBNC);

CREATE TABLE BUL (
    IDDT varchar(16) NOT NULL,
    -- One package line of the packages form (keyed by its line number), as the
    -- interchange documents also write it.
    NBULLIG smallint,
    CBULNATEMB varchar(5),
    CBULEXT varchar(5),
    LBULNUMCLS varchar(100),
    QBULDSO numeric(12,3),
    QBULUMMBRT numeric(12,3),
    CBULUNTMSR varchar(5),
    QBULDECLAR numeric(12,3),
    QBULDSP numeric(12,3),
    -- The fulfilled quantity, weight and date of a retrieved declaration's line.
    QBULCANCUM numeric(12,3),
    QBULPESCUM numeric(12,3),
    DBULFECCUM datetime,
    PRIMARY KEY (IDDT, NBULLIG)
);
CREATE INDEX BUL_IDDT ON BUL (IDDT);

CREATE TABLE CPL (
    ICPL varchar(16) NOT NULL,
    -- One complementary datum: item ("0000" for the cover), difference flag, code, value.
    NART varchar(4),
    ICPLDIF varchar(5),
    CCPL varchar(16),
    MCPL varchar(40)
);
CREATE INDEX CPL_ICPL ON CPL (ICPL);
CREATE INDEX CPL_NART ON CPL (ICPL, NART);

CREATE TABLE DVD (
    IDVD varchar(16) NOT NULL,
    -- One document reference: item, document code, presence, reference.
    NART varchar(4),
    -- The document code, up to 16 characters.
    CDVDDOC varchar(16),
    CDVDPRSDOC varchar(1),
    LDVDREFDOC varchar(39)
);
CREATE INDEX DVD_IDVD ON DVD (IDVD);
CREATE INDEX DVD_NART ON DVD (IDVD, NART);

CREATE TABLE LIQ (
    ILIQ varchar(16) NOT NULL,
    -- Written and read by the shared declaration routines.
    ILIQEXT varchar(16),
    -- The totals to pay and to guarantee.
    MLIQ numeric(15,2),
    MLIQGAR numeric(15,2),
    -- Sent by the upload messages.
    CLIQEXE varchar(5),
    CLIQBUR varchar(3),
    CLIQTYPDEC varchar(4),
    NLIQSEQ int,
    CLIQLTECLE varchar(5),
    CLIQIMPEXP varchar(11),
    CLIQDSP varchar(11),
    CLIQTIPREF varchar(5),
    CLIQDOCREF varchar(20),
    CLIQNUMEXP varchar(20),
    CLIQIMP varchar(5),
    CLIQAUT varchar(5),
    DLIQEMI datetime,
    DLIQVTO datetime,
    DLIQMIM datetime,
    CLIQETA varchar(5),
    DLIQETA datetime,
    CLIQMON varchar(5),
    DLIQFAL datetime,
    CLIQMOTLIQ varchar(5),
    CLIQTRAPEN varchar(5)
);
CREATE INDEX LIQ_ILIQ ON LIQ (ILIQ);

CREATE TABLE LQA (
    ILIQ varchar(16) NOT NULL,
    -- The item the row belongs to ("0000": the declaration).
    NART varchar(4),
    -- One liquidation concept of the tariff call: tax, obligation kind, amount, second
    -- amount, base, rate (each rounded to 2 decimals), guarantee motive ("NULO" for
    -- none) and the row check value.
    CLQATAX varchar(10),
    CLQATYP varchar(5),
    MLQA numeric(16,2),
    MLQABOC numeric(16,2),
    MLQABAS numeric(16,2),
    QLQACOEFIC numeric(16,2),
    CLQAMOTGAR varchar(10),
    Clqa_ smallint
);
CREATE INDEX LQA_ILIQ ON LQA (ILIQ);
CREATE INDEX LQA_NART ON LQA (ILIQ, NART);

CREATE TABLE SRG (
    ISRG varchar(16) NOT NULL,
    -- Written and read by the shared declaration routines.
    NART varchar(4),
    CSRG varchar(20)
);
CREATE INDEX SRG_ISRG ON SRG (ISRG);
CREATE INDEX SRG_NART ON SRG (ISRG, NART);

CREATE TABLE SBT (
    IDDT varchar(16) NOT NULL,
    -- The item the row belongs to ("0000": the declaration).
    NART varchar(4),
    -- Sub-items of the item: "0001" onwards in list order; "0000" holds the item's own
    -- value suffixes and product code. Scales equal the sub-item list's display.
    ISBT varchar(4),
    MSBTFOB numeric(16,2),
    QSBTUNTDCL numeric(16,2),
    MSBTUNITAR numeric(17,5),
    QSBTDE numeric(16,2),
    LSBTMARCA varchar(30),
    CSBTSVL varchar(255),
    IEXT varchar(20),
    QSBTUNTDSP numeric(16,2),
    ISBTREF varchar(4),
    MSBTFOBDOL numeric(16,2),
    QSBTUNTEST numeric(16,2),
    QSBTVALST numeric(16,2),
    CSBTCODEAN varchar(14),
    PRIMARY KEY (IDDT, NART, ISBT)
);
CREATE INDEX SBT_IDDT ON SBT (IDDT);
CREATE INDEX SBT_NART ON SBT (IDDT, NART);

CREATE TABLE SVL (
    IDDT varchar(16) NOT NULL,
    -- The item the row belongs to ("0000": the declaration).
    NART varchar(4),
    -- One value suffix of the item's position and its description.
    CSVLSVL varchar(20),
    LSVLSVL varchar(255)
);
CREATE INDEX SVL_IDDT ON SVL (IDDT);
CREATE INDEX SVL_NART ON SVL (IDDT, NART);

CREATE TABLE TRC (
    IDDT varchar(16) NOT NULL,
    -- One third party: document type and number, name, address.
    CTRCTIPDOC varchar(4),
    CTRCNUMDOC varchar(12),
    LTRCNOMBRE varchar(30),
    LTRCDOMIC varchar(50)
);
CREATE INDEX TRC_IDDT ON TRC (IDDT);

CREATE TABLE DSC (
    IDDT varchar(16) NOT NULL,
    -- The item the row belongs to ("0000": the declaration).
    NART varchar(4),
    -- One piece of the goods description: its position from "00" and its text (250
    -- characters, the last piece of a long description longer).
    CDSCLIN varchar(2),
    LDSCDESC text
);
CREATE INDEX DSC_IDDT ON DSC (IDDT);
CREATE INDEX DSC_NART ON DSC (IDDT, NART);

CREATE TABLE TPR (
    IDDT varchar(16) NOT NULL,
    -- The cover adjustments to include and to deduct, and the manifest title.
    MTPRAJUINC numeric(15,2),
    MTPRAJUDED numeric(15,2),
    ITIT varchar(16),
    -- The payments' quotation, the guide weight and the regime code of the channel decision.
    MTPRCOTIZ numeric(18,6),
    NLDSMSRBRT numeric(16,2),
    CTPRDAPREG varchar(10),
    -- The packages form's title data: the title's IGCO code, the carrier's name and the
    -- declaration registered for the title.
    CTPRIGCO varchar(5),
    LTPRTRANSP varchar(60),
    CTPRTLD varchar(16)
);
CREATE INDEX TPR_IDDT ON TPR (IDDT);

CREATE TABLE APT (
    ILIQ varchar(16) NOT NULL,
    -- Sent by the upload messages.
    CAPTCOM varchar(5),
    NAPTCOM numeric(16,2),
    CAPTTAX varchar(5),
    CAPTTIP varchar(5),
    CAPTMOT varchar(5),
    CAPTFDO varchar(5),
    CAPTSFD varchar(5),
    IAPTPAG varchar(16),
    CAPTMON varchar(3),
    MAPTPAG numeric(16,2),
    CAPTDEB varchar(5),
    DAPTDEB datetime,
    BAPTMIG varchar(1),
    -- Carried by the retrieval of an officialised declaration.
    CAPTGTIA varchar(5)
);
CREATE INDEX APT_ILIQ ON APT (ILIQ);

CREATE TABLE APL (
    ILIQ varchar(16) NOT NULL,
    -- Sent by the upload messages.
    CAPLCOM varchar(5),
    NAPLCOM int,
    DAPLCRE datetime,
    CAPLMOT varchar(5),
    CAPLOPE varchar(5),
    BAPLTRA varchar(1),
    DAPLTRA datetime,
    CAPLDEBPEN varchar(5),
    BAPLMIG varchar(1)
);
CREATE INDEX APL_ILIQ ON APL (ILIQ);

-- The liquidation's deposits, sent by the cover message.
CREATE TABLE DEP (
    ILIQ varchar(16) NOT NULL,
    MDEPIMPDEV numeric(16,2),
    IDEPPAG varchar(16),
    CDEPTAX varchar(5)
);
CREATE INDEX DEP_ILIQ ON DEP (ILIQ);

CREATE TABLE ARL (
    IRVI varchar(16) NOT NULL,
    -- The items in litigation of a retrieved declaration and their fulfilled quantity.
    NART varchar(4),
    CRVIPER varchar(5),
    NARLREAL numeric(16,2)
);
CREATE INDEX ARL_IRVI ON ARL (IRVI);

CREATE TABLE DIB (
    IDDT varchar(16) NOT NULL,
    -- One gross-income jurisdiction line: jurisdiction, coefficient, advantage.
    CDIBJURIS varchar(3),
    QDIBCOEFIC numeric(9,4),
    CDIBVEN varchar(5)
);
CREATE INDEX DIB_IDDT ON DIB (IDDT);

CREATE TABLE DCN (
    IDCN varchar(16) NOT NULL,
    -- Written and read by the shared declaration routines.
    NDCNART varchar(4),
    IDCNCTC varchar(20),
    NDCNVER smallint,
    IDCNAPU varchar(16),
    -- The cancelled line and the quantities the cancellation checks read.
    NDCNARTAPU varchar(4),
    NDCNSBTAPU varchar(4),
    QDCNAPU numeric(18,6),
    CDCNEXPAPU varchar(20),
    NDCNORDEN numeric(10,0),
    QETI numeric(18,6),
    QIIM numeric(18,6),
    -- The cancellation's NCM mark (TABON yes or no code), read by the tariff request.
    CDCNNCM varchar(5),
    -- Written by the item store from the cancellations tab: the cancelled item's tariff
    -- position, the state stamp (TIPECA option 1) and its date, the weighting factor.
    IDCNESPNCE varchar(20),
    CDCNETA varchar(5),
    DDCNETA datetime,
    CDCNRESOL varchar(20),
    -- Sent by the upload messages.
    CDCNPOST varchar(5),
    CDCNIREV varchar(5),
    QDCNCONF numeric(16,3),
    QDCNRESG numeric(16,3)
);
CREATE INDEX DCN_IDCN ON DCN (IDCN);
CREATE INDEX DCN_NDCNART ON DCN (IDCN, NDCNART);

CREATE TABLE DBK (
    IDBK varchar(16) NOT NULL,
    -- Written and read by the shared declaration routines.
    NDBKARTE varchar(4),
    IDBKAPU varchar(16),
    -- The imputed item and sub-item as whole numbers: "0003" and 3 are the same row.
    NDBKARTI int,
    NDBKSBTI int,
    CDBKNCM varchar(20),
    CDBKTAX varchar(10),
    MDBKTAX numeric(16,2),
    DDBKREG datetime
);
CREATE INDEX DBK_IDBK ON DBK (IDBK);
-- The drawback rows of one item, as its upload reads them.
CREATE INDEX DBK_NART ON DBK (IDBK, NDBKARTE);

CREATE TABLE TDB (
    ITDBIDDTE varchar(16) NOT NULL,
    -- One drawback imputation of an item's cancellation line, written by the item store:
    -- the item, the cancelled declaration (external and internal identifiers), item and
    -- sub-item, the NCM, the quantity and the two tax amounts, the item's declared unit,
    -- quantity and position, the state (ETADBK option 1) and the declaration's identifier.
    NTDBARTE varchar(4),
    ITDBEXTI varchar(16),
    ITDBIDDTI varchar(16),
    NTDBARTI varchar(4),
    NTDBSBTI varchar(4),
    CTDBNCM varchar(10),
    QTDB numeric(18,6),
    MTDBDER numeric(16,2),
    MTDBEST numeric(16,2),
    CTDBUMME varchar(3),
    QTDBDCLE numeric(16,2),
    CTDBPOSE varchar(10),
    CTDBETA varchar(5),
    ITDBEXTE varchar(16),
    -- Sent by the upload messages.
    ITDB varchar(16),
    CTDBPOST varchar(5)
);
CREATE INDEX TDB_ITDBIDDTE ON TDB (ITDBIDDTE);
CREATE INDEX TDB_NART ON TDB (ITDBIDDTE, NTDBARTE);

CREATE TABLE CDB (
    ICDB varchar(16) NOT NULL,
    -- Written and read by the shared declaration routines.
    CCDBRESOL varchar(20),
    DCDBCRE datetime,
    MCDB numeric(16,2),
    CCDBETA varchar(5)
);
CREATE INDEX CDB_ICDB ON CDB (ICDB);

CREATE TABLE CID (
    IDDT varchar(16) NOT NULL,
    -- The item the row belongs to ("0000": the declaration).
    NART varchar(4),
    -- The item's certificate lines: the certificate, its input line, its version and the
    -- residue balance (the item save writes 0), one row per certificate and input line.
    IETI varchar(14),
    NIIMORDEN smallint,
    NETIVER smallint,
    NCIDSRES numeric(18,2),
    -- The validity the batch check stamps on an accepted line.
    DCIDEFF datetime,
    DCIDFIN datetime,
    PRIMARY KEY (IDDT, NART, IETI, NIIMORDEN)
);
CREATE INDEX CID_IDDT ON CID (IDDT);
CREATE INDEX CID_NART ON CID (IDDT, NART);

CREATE TABLE AFI (
    IDDT varchar(16) NOT NULL,
    -- The item the row belongs to ("0000": the declaration).
    NART varchar(4),
    -- The item's inputs bought locally: invoice or delivery note, seller's CUIT, NCM
    -- position and quantity.
    IAFIDOC varchar(39),
    CAFICVEN varchar(11),
    CAFIPARA varchar(10),
    QAFICANC numeric(16,2)
);
CREATE INDEX AFI_IDDT ON AFI (IDDT);
CREATE INDEX AFI_NART ON AFI (IDDT, NART);

-- The declaration's quota codes with their descriptions, from the tariff results of its
-- items: one row per declaration and quota code, whichever item brought it.
CREATE TABLE DCP (
    IDDT varchar(16) NOT NULL,
    CCUP varchar(20) NOT NULL,
    CCUPDESC varchar(100),
    PRIMARY KEY (IDDT, CCUP)
);
