-- The declarations of the broker: cover, items, marks and the budget's lines.

-- Declaration cover.
CREATE TABLE DDT (
    IDDT varchar(16) NOT NULL PRIMARY KEY,
    IDDTEXT varchar(16),
    CDDTETA varchar(5),
    CDDTAGR varchar(11),
    CDDTTEKALID varchar(20),
    DDDTOFICIA datetime,
    CDDTSTUSGG varchar(1),
    CDDTSTUBUL varchar(1),
    CDDTSTUDEV varchar(1),
    CDDTCIRVIS varchar(1),
    -- Read by the shared declaration routines: type, cover amounts and weight, drawback.
    ISTA varchar(4),
    MDDTFOB numeric(16,2),
    MDDTFLE numeric(16,2),
    MDDTASS numeric(16,2),
    QDDTPDSBRT numeric(16,3),
    CDDTDWB varchar(5),
    DDDTDWB datetime,
    CDDTPAGDWB varchar(5),
    -- The general segment the cover sheet writes.
    IDAL varchar(16),
    IRVI varchar(16),
    CDDTEXE varchar(2),
    CDDTBUR varchar(3),
    CDDTTYPDEC varchar(4),
    NDDTSEQ varchar(6),
    CDDTLTECLE varchar(1),
    CDDTPRD varchar(10),
    CDDTGEN varchar(1),
    CDDTIMPEXP varchar(5),
    CDDTRAMO varchar(10),
    CDDTISPAFF varchar(5),
    CDDTBURDST varchar(3),
    CDDTPAIDST varchar(3),
    IDDTRECTIF varchar(16),
    NDDTNUMCVT varchar(12),
    LDDTNOMFOD varchar(50),
    NDDTIMMIOE varchar(11),
    LDDTNOMIOE varchar(100),
    CDDTIVA varchar(1),
    CDDTDEVASS varchar(3),
    CDDTDEVFLE varchar(3),
    CDDTDEVFOB varchar(3),
    CDDTMOT varchar(11),
    QDDTREGSUS int,
    CDDTINCOTE varchar(4),
    CDDTFACPAG varchar(1),
    DDDTDJV datetime,
    CDDTPFXTIT varchar(10),
    CDDTCRPZN1 varchar(10),
    CDDTORG varchar(4),
    CDDTTIN varchar(5),
    CDDTETAAUX varchar(5),
    ICPL varchar(16),
    IDVD varchar(16),
    CDDTCIRCAR varchar(1)
);

-- Items of a declaration.
CREATE TABLE ART (
    IDDT varchar(16) NOT NULL,
    NART varchar(4) NOT NULL,
    NARTEXT varchar(4),
    CARTTYP varchar(5),
    CARTETA varchar(1),
    CARTSTUDEV varchar(1),
    CARTUSO varchar(5),
    CARTCALDST varchar(5),
    CARTPAGREG varchar(5),
    CARTPAYORI varchar(3),
    CARTPAYPRC varchar(3),
    CARTCIRVIS varchar(1),
    -- Read by the budget pre-checks and the verified FOB total.
    NARTPRDFIN varchar(4),
    MARTFOB numeric(16,2),
    MARTFLE numeric(16,2),
    MARTASS numeric(16,2),
    MARTFOBDOL numeric(16,2),
    QARTKGRNET numeric(16,3),
    CARTVERIF varchar(5),
    PRIMARY KEY (IDDT, NART)
);

-- Status of the gross-income lines of a declaration.
CREATE TABLE CIB (
    IDDT varchar(16) NOT NULL,
    CCIBSTUIB varchar(1),
    -- The gross-income condition, agreement registration and registration number.
    CCIBEXENTO varchar(5),
    CCIBINSCON varchar(5),
    CCIBNUMINS varchar(10)
);
CREATE INDEX CIB_IDDT ON CIB (IDDT);

-- Marks of the tariff answers for the declarant, per item ("0000" for the cover).
CREATE TABLE LMSG (
    IDDT varchar(16) NOT NULL,
    NART varchar(4) NOT NULL,
    CLMSGTPL varchar(20) NOT NULL,
    CLMSGRID varchar(20) NOT NULL,
    PRIMARY KEY (IDDT, NART, CLMSGTPL, CLMSGRID)
);

-- Liquidation lines.
CREATE TABLE LIT (
    ILIQ varchar(16) NOT NULL,
    CLITTAX varchar(10),
    CLITTYP varchar(5),
    MLIT numeric(15,2),
    MLITBOC numeric(15,2),
    MLITSAL numeric(15,2),
    CLITMOT varchar(5),
    DLITVEN datetime
);
CREATE INDEX LIT_ILIQ ON LIT (ILIQ);

-- Compensations.
CREATE TABLE LCF (
    IDDT varchar(16) NOT NULL,
    ILCF varchar(16),
    CLCFDGI varchar(10),
    CLCFTAX varchar(10),
    MLCFIMPPAG numeric(15,2)
);
CREATE INDEX LCF_IDDT ON LCF (IDDT);

-- Guarantees.
CREATE TABLE LGP (
    IDDT varchar(16) NOT NULL,
    CLGPGAR varchar(20),
    CLGPMOT varchar(5),
    MLGPIMPGAR numeric(15,2)
);
CREATE INDEX LGP_IDDT ON LGP (IDDT);

-- Payments.
CREATE TABLE LPP (
    IDDT varchar(16) NOT NULL,
    CLPPTIPCTA varchar(5),
    CLPPMDPAGO varchar(5),
    CLPPBOL varchar(20),
    MLPPIMPPAG numeric(15,2),
    MLPPIMPCON numeric(15,2),
    CLPPEXE varchar(5)
);
CREATE INDEX LPP_IDDT ON LPP (IDDT);
