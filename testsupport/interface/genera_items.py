#!/usr/bin/env python3
"""Writes the item samples ITEMS_12.TXT, ITEMS_999.TXT, ITEMS_ERRORES.TXT, ITEMS_BLOQUES.TXT,
ITEMS_MONTOS.TXT, ITEMS_SUFIJOS_VACIOS.TXT and ITEMS_SIN_REGLAS.TXT (Windows-1252, CR LF): the cover
of DESPACHO_LIMPIO.TXT with its amounts set to the items' sums, and items that pass the
item phase against the positions of testsupport/customs/fixtures/posiciones."""
import os

AQUI = os.path.dirname(os.path.abspath(__file__))

# Position, its statistical and specific unit on the test customs server.
POSICIONES = [
    ("8471.30.00.100G", "07", "N"),
    ("0101.21.00.000Q", "01", "03"),
    ("7318.16.00.100Q", "N", "N"),
]
# A position taking value suffixes (SUFV "S").
CON_SUFIJOS = ("7318.15.00.100D", "07", "N")
# Statistical and specific unit 01 (kilograms), answered by the tests themselves.
KILOS = ("0201.10.00.000W", "01", "01")


def cubierta(fob, flete):
    lineas = open(os.path.join(AQUI, "DESPACHO_LIMPIO.TXT"), "rb").read().decode("cp1252")
    cover = lineas.split("\r\n\r\n[ART]")[0]
    cover = cover.replace("MDDTFOB = 3000.00", "MDDTFOB = %s" % fob)
    cover = cover.replace("MDDTFLE = 120.50", "MDDTFLE = %s" % flete)
    return cover


def item(i, posicion):
    pos, umm, ude = posicion
    l = ["[ART]", "NARTEXT = %04d" % i, "CARTTYP = N", "IESPNCE = " + pos,
         "CARTUNTDCL = 07", "QARTUNTDCL = 10"]
    if umm == "01":
        l += ["QARTUNTEST = 25.5", "QARTKGRNET = 25.5", "QARTDE = 4"]
    elif umm == "07":
        l += ["QARTUNTEST = 10", "QARTDE = 2"]  # no specific unit: QARTDE goes
    l += ["MARTFOB = 250.00", "MARTFLE = %s" % ("10.50" if i == 1 else "10.00"),
          "CARTSBITEM = N", "LARTTXT = Artículo %d" % i]
    return l


def escribe(nombre, n, posicion):
    cuerpo = []
    for i in range(1, n + 1):
        cuerpo += item(i, posicion(i))
        if n == 12 and i == 2:
            cuerpo += ["[CPL]", "NART = 0002", "ICPLDIF = S", "CCPL = X1", "MCPL = Dato del ítem"]
        if n == 12 and i == 3:
            cuerpo += ["[DVD]", "NART = 0003", "CDVDDOC = 380", "LDVDREFDOC = FACTURA Nº 12"]
        cuerpo.append("")
    fob = "%d.00" % (250 * n)
    flete = "%d.50" % (10 * n)
    texto = cubierta(fob, flete) + "\r\n\r\n" + "\r\n".join(cuerpo)
    open(os.path.join(AQUI, nombre), "wb").write(texto.encode("cp1252"))


def errores():
    """ITEMS_ERRORES.TXT: the 12-item sample with a finding of the item phase in each item."""
    cambios = {
        1: [("IESPNCE = 8471.30.00.100G", "IESPNCE = 0101.29.00.000L"),
            ("CARTUNTDCL = 07", "CARTUNTDCL = 99")],
        2: [("CARTTYP = N\r\n", ""), ("IESPNCE = 0101.21.00.000Q\r\n", "")],
        3: [("CARTTYP = N", "CARTTYP = X"), ("CARTUNTDCL = 07\r\n", "")],
        4: [("QARTUNTDCL = 10", "QARTUNTDCL = 0")],
        5: [("QARTKGRNET = 25.5", "QARTKGRNET = 25.516")],
        6: [("QARTUNTDCL = 10\r\n", "")],
        7: [("IESPNCE = 8471.30.00.100G\r\nCARTUNTDCL = 07\r\nQARTUNTDCL = 10\r\n"
             "QARTUNTEST = 10\r\nQARTDE = 2",
             "IESPNCE = 0101.21.00.000Q\r\nCARTUNTDCL = 03\r\nQARTUNTDCL = 10\r\n"
             "QARTUNTEST = 25.5\r\nQARTKGRNET = 25.5\r\nQARTDE = 4")],
        8: [("QARTUNTEST = 25.5\r\nQARTKGRNET = 25.5\r\nQARTDE = 4\r\n", "")],
        9: [("MARTFOB = 250.00\r\n", ""), ("CARTSBITEM = N\r\n", "")],
        10: [("CARTTYP = N", "CARTTYP = D"), ("CARTSBITEM = N", "CARTSBITEM = S")],
        11: [("CARTTYP = N", "CARTTYP = D\r\nNARTPRDFIN = 3"),
             ("LARTTXT = Artículo 11", "LARTTXT = Artículo 11\r\n[DSN]\r\nNART = 0011\r\n"
              "ISBT = 0000\r\nNDSNBLQ = 1\r\nCDSNDSC = Descripción")],
        12: [("LARTTXT = Artículo 12", "LARTTXT = Artículo 12\r\n[RTL]\r\nNART = 0012\r\n"
              "ISBT = 0000\r\nCRTLROT = R1\r\n[CPL]\r\nNART = 0012\r\nICPLDIF = S\r\nCCPL = X2\r\n"
              "[CPL]\r\nNART = 0012\r\nICPLDIF = S\r\nCCPL = X2")],
    }
    # Subitems (the field and value phases refuse a block without NART or ISBT, or of
    # another item): the item's own block with a quantity (item 1); a subitem past the
    # limit with suffixes its position does not take, one without amounts at the wrong
    # ordinal (item 4).
    bloques = {
        1: ["[SBT]", "NART = 0001", "ISBT = 0000", "QSBTUNTDCL = 5"],
        4: ["[SBT]", "NART = 0004", "ISBT = 0301", "QSBTUNTEST = 10", "CSBTSVL = BC01",
            "[SBT]", "NART = 0004", "ISBT = 0001"],
        # Cancellations: a bad position of the cancelled line, the item written without
        # zeros, a type the destination's group allows but that is not in ECANBI; a type
        # outside the group, in ECANBI but not the cover's, without its line; no item and
        # no declaration. Advantages: NOCANCDIT beside cancellations, an unknown code
        # without item, one without code.
        5: ["[DCN]", "IDCNESPNCE = 8471.30.00.100H", "NDCNART = 5", "IDCNAPU = 07001IT01000001A",
            "NDCNARTAPU = 0001", "NDCNSBTAPU = 0000", "QDCNAPU = 2",
            "[DCN]", "NDCNART = 0005", "IDCNAPU = 07001ECB1000001A",
            "[DCN]", "NDCNARTAPU = 0002", "NDCNSBTAPU = 0000", "QDCNAPU = 1",
            "[SRG]", "NART = 0005", "CSRG = NOCANCDIT",
            "[SRG]", "CSRG = VEN99",
            "[SRG]", "NART = 0005"],
    }
    for i, ls in bloques.items():
        ultimo = "LARTTXT = Artículo %d" % i
        cambios.setdefault(i, []).append((ultimo, ultimo + "\r\n" + "\r\n".join(ls)))
    texto = open(os.path.join(AQUI, "ITEMS_12.TXT"), "rb").read().decode("cp1252")
    partes = texto.split("[ART]")
    for i, cs in cambios.items():
        for de, a in cs:
            assert de in partes[i], (i, de)
            partes[i] = partes[i].replace(de, a, 1)
    texto = "[ART]".join(partes).replace("MDDTFLE = 120.50", "MDDTFLE = 130.50")
    open(os.path.join(AQUI, "ITEMS_ERRORES.TXT"), "wb").write(texto.encode("cp1252"))


def bloques():
    """ITEMS_BLOQUES.TXT: the clean 12-item sample with findings of the subitem, label,
    advantage and cancellation block checks (labels allowed), a repeated advantage and suffixes checked
    by the suffix library for a position that takes them."""
    bloques = {
        # Labels (the field and value phases refuse a block without NART or ISBT, or of
        # another item): a sound one,
        # then one at the first subitem's number in the second block with a code not
        # allowed for the destination and no value; one without code; one past the
        # subitem limit.
        1: ["[RTL]", "NART = 0001", "ISBT = 0000", "CRTLROT = MARCA", "CRTLVALOR = ACME",
            "[RTL]", "NART = 0001", "ISBT = 0001", "CRTLROT = MODELO"],
        2: ["[RTL]", "NART = 0002", "ISBT = 0000", "CRTLVALOR = ROJO",
            "[RTL]", "NART = 0002", "ISBT = 0400", "CRTLROT = MARCA", "CRTLVALOR = AZUL"],
        # Cancellations of a type that a group reserves (with a factor that is no
        # number), and of an ECANBI type.
        3: ["[DCN]", "NDCNART = 0003", "IDCNAPU = 07001RES1000001A", "NDCNARTAPU = 0001",
            "NDCNSBTAPU = 0000", "QDCNAPU = 2", "CDCNRESOL = XYZ",
            "[DCN]", "NDCNART = 0003", "IDCNAPU = 07001ECB1000001A", "NDCNARTAPU = 0001",
            "NDCNSBTAPU = 0000", "QDCNAPU = 1"],
        # The same advantage twice.
        5: ["[SRG]", "NART = 0005", "CSRG = VEN01", "[SRG]", "NART = 0005", "CSRG = VEN01"],
        # Descriptions allowed: three blocks where two are.
        6: ["[DSN]", "NART = 0006", "ISBT = 0000", "NDSNBLQ = 1", "CDSNDSC = Uno",
            "[DSN]", "NART = 0006", "ISBT = 0000", "NDSNBLQ = 2", "CDSNDSC = Dos",
            "[DSN]", "NART = 0006", "ISBT = 0000", "NDSNBLQ = 3", "CDSNDSC = Tres"],
        # Blocks of the last item that name the item before it (the only place where the
        # value phase lets an item number other than the block's own through): an
        # advantage, a label and a subitem.
        12: ["[SRG]", "NART = 0011", "CSRG = VEN01",
             "[RTL]", "NART = 0011", "ISBT = 0000", "CRTLROT = MARCA", "CRTLVALOR = ACME",
             "[SBT]", "NART = 0011", "ISBT = 0001", "QSBTUNTDCL = 10", "QSBTUNTEST = 10",
             "MSBTFOB = 250.00"],
    }
    texto = open(os.path.join(AQUI, "ITEMS_12.TXT"), "rb").read().decode("cp1252")
    partes = texto.split("[ART]")
    for i, ls in bloques.items():
        ultimo = "LARTTXT = Artículo %d" % i
        assert ultimo in partes[i], i
        partes[i] = partes[i].replace(ultimo, ultimo + "\r\n" + "\r\n".join(ls), 1)
    # Quantities: a statistical quantity 0 (item 7); declared in kilograms against the
    # net kilograms and the statistical quantity (item 8); a declared quantity that its
    # two subitems correct, whose FOB values miss the item's by 0.02 (item 11; its
    # subitem also repeats the one that item 12 names, below).
    for i, de, a in ((7, "QARTUNTEST = 10\r\n", "QARTUNTEST = 0\r\n"),
                     (8, "CARTUNTDCL = 07", "CARTUNTDCL = 01"),
                     (11, "CARTSBITEM = N\r\nLARTTXT = Artículo 11",
                      "CARTSBITEM = S\r\nLARTTXT = Artículo 11\r\n" + "\r\n".join([
                          "[SBT]", "NART = 0011", "ISBT = 0001", "QSBTUNTDCL = 4",
                          "QSBTUNTEST = 10", "MSBTFOB = 100.00",
                          "[SBT]", "NART = 0011", "ISBT = 0002", "QSBTUNTDCL = 5",
                          "QSBTUNTEST = 15.5", "MSBTFOB = 149.98"]))):
        assert de in partes[i], (i, de)
        partes[i] = partes[i].replace(de, a, 1)
    # Item 10 takes value suffixes: two subitems, one with suffixes the library orders,
    # one with an empty value.
    de = "IESPNCE = 8471.30.00.100G"
    assert de in partes[10]
    partes[10] = partes[10].replace(de, "IESPNCE = " + CON_SUFIJOS[0], 1)
    partes[10] = partes[10].replace("CARTSBITEM = N", "CARTSBITEM = S", 1)
    ultimo = "LARTTXT = Artículo 10"
    partes[10] = partes[10].replace(ultimo, ultimo + "\r\n" + "\r\n".join([
        "[SBT]", "NART = 0010", "ISBT = 0001", "QSBTUNTDCL = 4", "QSBTUNTEST = 4",
        "MSBTFOB = 100.00", "CSBTSVL = ZA(000012)-BC01",
        "[SBT]", "NART = 0010", "ISBT = 0002", "QSBTUNTDCL = 6", "QSBTUNTEST = 6",
        "MSBTFOB = 150.00", "CSBTSVL = BC02-ZA( )"]), 1)
    open(os.path.join(AQUI, "ITEMS_BLOQUES.TXT"), "wb").write("[ART]".join(partes).encode("cp1252"))


def cambia(nombre, cambios, cubierta=()):
    """The clean 12-item sample with replacements per item (item -> [(from, to)]) and in
    its cover, written as `nombre`."""
    texto = open(os.path.join(AQUI, "ITEMS_12.TXT"), "rb").read().decode("cp1252")
    partes = texto.split("[ART]")
    for de, a in cubierta:
        assert de in partes[0], de
        partes[0] = partes[0].replace(de, a, 1)
    for i, cs in cambios.items():
        for de, a in cs:
            assert de in partes[i], (i, de)
            partes[i] = partes[i].replace(de, a, 1)
    open(os.path.join(AQUI, nombre), "wb").write("[ART]".join(partes).encode("cp1252"))


def montos():
    """ITEMS_MONTOS.TXT: insurance and adjustments on every item, for a destination that
    makes them and freight mandatory; an item without any of them; quantities in
    kilograms by both units of a position; item numbers out of place and missing;
    complementary information and documents of items; suffixes with empty brackets."""
    cambios = {}
    for i in range(1, 13):
        flete = "MARTFLE = %s" % ("10.50" if i == 1 else "10.00")
        cambios[i] = [(flete, flete + "\r\nMARTASS = 5.00\r\nMARTAJUINC = 0\r\nMARTAJUDED = 0")]
    # Statistical and specific unit 01: the specific quantity differs from the kilograms
    # and from the statistical quantity.
    cambios[1].append(("IESPNCE = 8471.30.00.100G\r\nCARTUNTDCL = 07\r\nQARTUNTDCL = 10\r\n"
                       "QARTUNTEST = 10\r\nQARTDE = 2",
                       "IESPNCE = " + KILOS[0] + "\r\nCARTUNTDCL = 07\r\nQARTUNTDCL = 10\r\n"
                       "QARTUNTEST = 20\r\nQARTKGRNET = 20\r\nQARTDE = 21"))
    # No freight, insurance or adjustments.
    cambios[2].append(("MARTFLE = 10.00\r\nMARTASS = 5.00\r\nMARTAJUINC = 0\r\nMARTAJUDED = 0\r\n",
                       ""))
    # A document without code with the presence indicator yes and no reference.
    cambios[3].append(("LDVDREFDOC = FACTURA Nº 12",
                       "LDVDREFDOC = FACTURA Nº 12\r\n[DVD]\r\nNART = 0003\r\nCDVDPRSDOC = S"))
    # An item-level code (refused on the cover) and a number given as text.
    cambios[4].append(("LARTTXT = Artículo 4",
                       "LARTTXT = Artículo 4\r\n[CPL]\r\nNART = 0004\r\nICPLDIF = D\r\nCCPL = IT1\r\n"
                       "MCPL = Valor\r\n[CPL]\r\nNART = 0004\r\nICPLDIF = D\r\nCCPL = NU1\r\n"
                       "MCPL = Doce"))
    # A position taking value suffixes, its one subitem's number suffix given with blanks
    # between its brackets.
    cambios[10].append(("IESPNCE = 8471.30.00.100G", "IESPNCE = " + CON_SUFIJOS[0]))
    cambios[10].append(("CARTSBITEM = N\r\nLARTTXT = Artículo 10",
                        "CARTSBITEM = S\r\nLARTTXT = Artículo 10\r\n" + "\r\n".join([
                            "[SBT]", "NART = 0010", "ISBT = 0001", "QSBTUNTDCL = 10",
                            "QSBTUNTEST = 10", "MSBTFOB = 250.00", "CSBTSVL = BC01-ZA(      )"])))
    # An item number written short (the value phase pads it) that is not the item's
    # place, and an item without number.
    cambios[11].append(("NARTEXT = 0011", "NARTEXT = 7"))
    cambios[12].append(("NARTEXT = 0012\r\n", ""))
    cambia("ITEMS_MONTOS.TXT", cambios,
           [("MDDTFLE = 120.50", "MDDTFLE = 120.50\r\nCDDTDEVASS = DOL\r\nMDDTASS = 65.00")])


def sufijos_vacios():
    """ITEMS_SUFIJOS_VACIOS.TXT: the 12-item sample whose item 10 takes value suffixes and
    gives its one subitem a number suffix with blanks between its brackets: a correction
    alone, so the declaration is stored without those suffixes."""
    cambia("ITEMS_SUFIJOS_VACIOS.TXT",
           {10: [("IESPNCE = 8471.30.00.100G", "IESPNCE = " + CON_SUFIJOS[0]),
                 ("CARTSBITEM = N\r\nLARTTXT = Artículo 10",
                  "CARTSBITEM = S\r\nLARTTXT = Artículo 10\r\n" + "\r\n".join([
                      "[SBT]", "NART = 0010", "ISBT = 0001", "QSBTUNTDCL = 10",
                      "QSBTUNTEST = 10", "MSBTFOB = 250.00", "CSBTSVL = BC01-ZA(      )"]))]})


def sin_reglas():
    """ITEMS_SIN_REGLAS.TXT: the 12-item sample with item findings (a refused position, a
    missing declared quantity) that a destination without item rules never reaches."""
    cambia("ITEMS_SIN_REGLAS.TXT",
           {1: [("IESPNCE = 8471.30.00.100G", "IESPNCE = 0101.29.00.000L")],
            4: [("QARTUNTDCL = 10\r\n", "")]})


escribe("ITEMS_12.TXT", 12, lambda i: POSICIONES[(i - 1) % 3])
escribe("ITEMS_999.TXT", 999,
        lambda i: CON_SUFIJOS if i % 10 == 0 else POSICIONES[(i - 1) % 3])
errores()
bloques()
montos()
sufijos_vacios()
sin_reglas()
