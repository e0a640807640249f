-- Parameters, messages, versions, download state, service routes and numbering.

-- The options of each parameter group and the codes the data stores for them.
CREATE TABLE PTR (
    ctpt varchar(10) NOT NULL,
    aptr smallint NOT NULL,
    cptrnat varchar(10),
    lptrnat varchar(100),
    cptrori varchar(10),
    lptrori varchar(100),
    lptrnatobj varchar(100),
    lptroriobj varchar(100),
    cptrgr1 varchar(10),
    PRIMARY KEY (ctpt, aptr)
);
CREATE INDEX PTR_CPTRNAT ON PTR (ctpt, cptrnat);

-- Local parameters of the installation (numbering counters, identity).
CREATE TABLE PRM (
    cprmparam varchar(30) NOT NULL PRIMARY KEY,
    cprmval varchar(255)
);

-- The message catalogue.
CREATE TABLE ERR (
    NUMERO int NOT NULL PRIMARY KEY,
    MENSAJE varchar(255)
);

-- The versions of the program used with this database.
CREATE TABLE VER (
    nverint int NOT NULL PRIMARY KEY,
    nvernro numeric(9,2),
    dverpcnx datetime
);

-- Download state of each reference table.
CREATE TABLE INI (
    tabini varchar(30) NOT NULL PRIMARY KEY,
    fecini datetime,
    aduini varchar(3)
);

-- Server, work space and port of each service per server node.
CREATE TABLE SRV (
    MAINHOST varchar(30) NOT NULL,
    SERVICE varchar(40) NOT NULL,
    SRVHOST varchar(60),
    INSTANCE varchar(30),
    PORT varchar(30)
);
CREATE INDEX SRV_MAINHOST ON SRV (MAINHOST, SERVICE);

-- The last central declaration number per year, office, destination type and installation.
CREATE TABLE provisorio (
    anio varchar(2) NOT NULL,
    aduana varchar(3) NOT NULL,
    subregimen varchar(4) NOT NULL,
    tekalid varchar(20) NOT NULL,
    numero int,
    PRIMARY KEY (anio, aduana, subregimen, tekalid)
);
