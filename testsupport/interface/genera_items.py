#!/usr/bin/env python3
"""Writes the item samples ITEMS_12.TXT, ITEMS_999.TXT, ITEMS_ERRORES.TXT and ITEMS_BLOQUES.TXT (Windows-1252, CR LF): the cover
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


escribe("ITEMS_12.TXT", 12, lambda i: POSICIONES[(i - 1) % 3])
escribe("ITEMS_999.TXT", 999,
        lambda i: CON_SUFIJOS if i % 10 == 0 else POSICIONES[(i - 1) % 3])
errores()
bloques()
