#!/usr/bin/env python3
"""Writes the item samples ITEMS_12.TXT, ITEMS_999.TXT and ITEMS_ERRORES.TXT (Windows-1252, CR LF): the cover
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
    texto = open(os.path.join(AQUI, "ITEMS_12.TXT"), "rb").read().decode("cp1252")
    partes = texto.split("[ART]")
    for i, cs in cambios.items():
        for de, a in cs:
            assert de in partes[i], (i, de)
            partes[i] = partes[i].replace(de, a, 1)
    texto = "[ART]".join(partes).replace("MDDTFLE = 120.50", "MDDTFLE = 130.50")
    open(os.path.join(AQUI, "ITEMS_ERRORES.TXT"), "wb").write(texto.encode("cp1252"))


escribe("ITEMS_12.TXT", 12, lambda i: POSICIONES[(i - 1) % 3])
escribe("ITEMS_999.TXT", 999,
        lambda i: CON_SUFIJOS if i % 10 == 0 else POSICIONES[(i - 1) % 3])
errores()
