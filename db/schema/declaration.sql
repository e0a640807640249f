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
    CDDTCRPZN1 varchar(18),
    CDDTORG varchar(4),
    CDDTTIN varchar(5),
    CDDTETAAUX varchar(5),
    ICPL varchar(16),
    IDVD varchar(16),
    CDDTCIRCAR varchar(1),
    -- Arrival date of the means of transport (the taxable moment of the tariff call).
    DDDTARVTRN datetime,
    -- Transport and cover data the cover-level tariff call sends.
    CDDTTRANSP varchar(11),
    CDDTMDETRN varchar(5),
    CDDTPAYTRN varchar(3),
    CDDTMRQNUM varchar(35),
    NDDTIMMTRN varchar(30),
    DDDTVENEMB datetime,
    CDDTDEP varchar(10),
    ITIT varchar(39),
    IDSO varchar(16),
    CDDTFALSOB varchar(5),
    CDDTFRAAFE varchar(5),
    -- The packages form: the manifest's check letter and the fractioned-title mark.
    CDDTCRPZN3 varchar(1),
    CDDTFRAC varchar(5),
    -- The cover data the interchange documents write.
    CDDTCRPZN2 varchar(10),
    QDDTBULTOS int,
    MDDTBASIMP numeric(16,2),
    IEXT varchar(20),
    -- Sent by the upload messages.
    ILIQ varchar(16),
    IBNF varchar(16),
    CDDTMOTREL varchar(5),
    QDDTPROVEN int,
    QDDTPROEMB int,
    QDDTDPL int,
    MDDTSEN numeric(16,2),
    MDDTIMPDEV numeric(16,2),
    CDDTDSTREM varchar(5),
    CDDTBANINT varchar(5),
    CDDTCRUSER varchar(20),
    CDDTCUMPLI varchar(5),
    CDDTEPL varchar(5),
    -- Carried by the retrieval of an officialised declaration.
    CDDTECO varchar(5),
    CDDTPAGORE varchar(5),
    DDDTPRESEN datetime,
    DDDTBAE datetime,
    DDDTPAGREM datetime,
    DDDTAVIEMB datetime,
    DDDTANULAT datetime,
    DDDTBLOQUE datetime,
    DDDTCANCEL datetime,
    DDDTRECTIF datetime,
    DDDTCUMPLI datetime,
    DDDTSALIDA datetime,
    DDDTEMBARQ datetime,
    DDDTULTDUP datetime,
    CDDTPRECUM varchar(5),
    LDDTTXT varchar(255),
    CDDTREGLA varchar(5),
    ROTDDT varchar(20)
);

-- Items of a declaration: the internal number NART and the shown NARTEXT, four digits
-- each; the fields of the item form, the tariff results and the keys of the item's
-- documents (IDVD), complementary information (ICPL), benefits (IBNF) and advantages
-- (ISRG), which hold the declaration's identifier when the item has such rows.
CREATE TABLE ART (
    IDDT varchar(16) NOT NULL,
    NART varchar(4) NOT NULL,
    NARTEXT varchar(4),
    CARTTYP varchar(5),
    CARTETA varchar(1),
    CARTSTUDEV varchar(1),
    CARTUSO varchar(5),
    CARTCALDST varchar(10),
    CARTPAGREG varchar(10),
    CARTPAYORI varchar(3),
    CARTPAYPRC varchar(3),
    CARTCIRVIS varchar(1),
    -- The item form's fields, the tariff results and the sub-table keys.
    NARTPRDFIN varchar(4),
    IESPNCE varchar(20),
    IESPNALGAT varchar(11),
    LISTA varchar(10),
    IDDTAPU varchar(16),
    QARTKGRNET numeric(18,4),
    CARTUNTDCL varchar(5),
    QARTUNTDCL numeric(16,2),
    QARTUNTEST numeric(16,2),
    MARTFOB numeric(16,2),
    MARTASS numeric(16,2),
    MARTFLE numeric(16,2),
    MARTAJUDED numeric(16,2),
    MARTAJUINC numeric(16,2),
    MARTUNITAR numeric(19,5),
    MARTPREOFI numeric(16,2),
    CARTUNTOFI varchar(3),
    MARTCOEFIC numeric(16,6),
    MARTINSTMP numeric(16,2),
    MARTINSCON numeric(16,2),
    QARTUNTDSP numeric(16,2),
    CARTUNTEST varchar(5),
    CARTUNDE varchar(5),
    QARTDE numeric(18,4),
    CARTPRO varchar(5),
    QARTVALST numeric(18,4),
    CARTVERIF varchar(5),
    CARTREGLA varchar(20),
    MARTFOBDOL numeric(16,2),
    DARTIMPONI varchar(10),
    CARTNORMA varchar(20),
    MARTBASIMP numeric(16,2),
    MARTBASDIV numeric(16,2),
    MARTVALDE numeric(16,2),
    LARTTXT varchar(255),
    CARTLMAN varchar(1),
    CARTSBITEM varchar(1),
    MARTMONDSP numeric(16,2),
    IDVD varchar(16),
    ICPL varchar(16),
    IBNF varchar(16),
    ISRG varchar(16),
    CARTCODEAN varchar(20),
    NARTCUPO varchar(10),
    CARTCUPO varchar(10),
    NARTOCUPO varchar(10),
    CARTOCUPO varchar(10),
    CARTCATAL varchar(1),
    CARTCRC varchar(40),
    IEXT varchar(20),
    -- The item to cancel, written in the items document.
    NARTAPU varchar(4),
    -- Sent by the upload messages.
    IARTESPAPU varchar(20),
    QARTUNTAPU numeric(16,2),
    CARTCRTTPF varchar(5),
    MARTCANDOL numeric(16,2),
    PRIMARY KEY (IDDT, NART)
);
CREATE INDEX ART_NARTEXT ON ART (IDDT, NARTEXT);

-- Status of the gross-income lines of a declaration.
CREATE TABLE CIB (
    IDDT varchar(16) NOT NULL,
    CCIBSTUIB varchar(1),
    -- The gross-income condition, agreement registration and registration number.
    CCIBEXENTO varchar(5),
    CCIBINSCON varchar(5),
    CCIBNUMINS varchar(12)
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
    DLITVEN datetime,
    -- The line's check value, empty for a line the post-shipment engine writes.
    CLIT_ varchar(5)
);
CREATE INDEX LIT_ILIQ ON LIT (ILIQ);

-- Compensations.
CREATE TABLE LCF (
    IDDT varchar(16) NOT NULL,
    ILCF varchar(16),
    CLCFDGI varchar(10),
    CLCFTAX varchar(10),
    MLCFIMPPAG numeric(15,2),
    -- Sent by the upload messages.
    MLCFIMPCON numeric(16,2)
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
