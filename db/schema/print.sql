-- The print table, which the print job fills and the report layouts read.

-- One row per printed box of each sheet (sheet 0: every sheet);
-- form 0 the cover form, 1 the complementary form; box name "c" and its number.
-- TEKALID: the installation that printed it; each workstation of an office sharing the
-- server fills, reads and empties only its own rows.
CREATE TABLE IMP (
    nro_hoja int,
    tipo int,
    NRO_CAMPO varchar(4),
    valor text,
    TEKALID varchar(20)
);
CREATE INDEX IMP_PUESTO ON IMP (TEKALID, tipo, nro_hoja, NRO_CAMPO);

-- The registered print files: one row per file, all texts; a file is its folder and
-- its name in the register of the installation that printed it (TEKALID): workstations
-- of an office sharing the server, each with its own folder of one name or one folder
-- between them, never see, replace or describe another's files.
CREATE TABLE IMP_FILE (
    iddt text,
    tipo text,
    nombre text,
    path text,
    descri text,
    TEKALID varchar(20) NOT NULL DEFAULT '',
    PRIMARY KEY (TEKALID, path, nombre)
);
