#!/usr/bin/env python3
"""Writes the cover samples CARATULA_*.TXT (Windows-1252, CR LF): the clean declaration of
DESPACHO_LIMPIO.TXT with one edit of its cover each, so that the reading stops at the
cover phase with the findings of the gross income, package, certificate, document and
complementary-information sections."""
import os

AQUI = os.path.dirname(os.path.abspath(__file__))

LIMPIO = open(os.path.join(AQUI, "DESPACHO_LIMPIO.TXT"), "rb").read().decode("cp1252")

# The clean file's gross-income and package sections, as they stand.
IB = ("[CIB]\r\nCCIBEXENTO = S\r\nCCIBINSCON = S\r\nCCIBNUMINS = 9011234563\r\n\r\n"
      "[DIB]\r\nCDIBJURIS = 901\r\nQDIBCOEFIC = 1.0000\r\nCDIBVEN = S\r\n\r\n")
BUL = ("[BUL]\r\nCBULEXT = 1\r\nCBULNATEMB = CJ\r\nQBULDSO = 10\r\nQBULDECLAR = 10\r\n"
       "QBULUMMBRT = 250.5\r\nLBULNUMCLS = Cajas 1 a 10\r\n\r\n")
assert IB in LIMPIO and BUL in LIMPIO


def bloques(*tablas):
    """Table blocks, each given as (table, [lines])."""
    return "".join("[%s]\r\n%s\r\n\r\n" % (t, "\r\n".join(ls)) for t, ls in tablas)


def cib(exento=None, inscon=None, numins=None):
    ls = []
    if exento is not None:
        ls.append("CCIBEXENTO = " + exento)
    if inscon is not None:
        ls.append("CCIBINSCON = " + inscon)
    if numins is not None:
        ls.append("CCIBNUMINS = " + numins)
    return ("CIB", ls)


def dib(juris=None, coef=None, ven=None):
    ls = []
    if juris is not None:
        ls.append("CDIBJURIS = " + juris)
    if coef is not None:
        ls.append("QDIBCOEFIC = " + coef)
    if ven is not None:
        ls.append("CDIBVEN = " + ven)
    return ("DIB", ls)


def escribe(nombre, texto):
    open(os.path.join(AQUI, "CARATULA_%s.TXT" % nombre), "wb").write(texto.encode("cp1252"))


def ingresos(nombre, *tablas):
    """The clean file with its gross-income section replaced."""
    escribe(nombre, LIMPIO.replace(IB, bloques(*tablas), 1))


UNO = dib("901", "1.0000", "S")

# The gross-income registration: each sample ends the section at its finding.
ingresos("IB_SIN_CIB", UNO)
ingresos("IB_STA_SIN_INGBT", cib("S", "S", "9011234563"), UNO)  # read with CSTAINGBT "N"
ingresos("IB_SIN_CONDICION", cib(None, "S", "9011234563"), UNO)
ingresos("IB_CONDICION_MALA", cib("s", "S", "9011234563"), UNO)
ingresos("IB_NO_ALCANZADO", cib("N", "S", "9011234563"), UNO)
ingresos("IB_SIN_INSCRIPCION", cib("S", None, "9011234563"), UNO)
ingresos("IB_INSCRIPCION_MALA", cib("S", "X", "9011234563"), UNO)
ingresos("IB_SIN_NUMERO", cib("S", "S"), UNO)
ingresos("IB_NUMERO_LARGO", cib("S", "S", "90112345678"), UNO)
ingresos("IB_DIGITO_MALO", cib("S", "S", "9011234564"), UNO)
ingresos("IB_EXENTO_DIGITO_MALO", cib("E", "S", "9011234564"), UNO)
ingresos("IB_EXENTO_SIN_NUMERO", cib("E", "N"))
# The jurisdictions: one (not registered in the agreement) or those of the agreement.
ingresos("IB_UNICA_SIN_DIB", cib("S", "N", "0"))
ingresos("IB_CONVENIO_SIN_DIB", cib("S", "S", "9011234563"))
ingresos("IB_UNICA_DOS", cib("S", "N", "0"), dib("901"), dib("902"))
ingresos("IB_UNICA_NO_ADHERIDA", cib("S", "N", "0"), dib("903", "0.5"))
ingresos("IB_CONVENIO_NO_ADHERIDA", cib("S", "S", "9011234563"),
         dib("999", "0.5", "S"), dib("901", "0.25"), dib("901", "0.25"))
ingresos("IB_CONVENIO_REPETIDA", cib("S", "S", "9011234563"),
         dib("901", "0.5", "S"), dib("902", "0.25"), dib("901", "0.25"))
ingresos("IB_COEFICIENTE_MALO", cib("S", "S", "9011234563"), dib("901", "1.2", "S"))
ingresos("IB_SIN_VEN", cib("S", "S", "9011234563"), dib("901", "1"))
ingresos("IB_COEFICIENTE_PARCIAL", cib("S", "S", "9011234563"), dib("901", "0.6", "S"))
ingresos("IB_VEN_NO", cib("S", "S", "9011234563"), dib("901", "1", "N"))
ingresos("IB_COEFICIENTES_MALOS", cib("S", "S", "9011234563"),
         dib("901", "1.2", "S"), dib("902", "0"))
ingresos("IB_SUMA", cib("S", "S", "9011234563"), dib("901", "0.5", "S"), dib("902", "0.4"))

# Package lines: a sound one whose unit is rewritten, then one finding per line (the
# manifest's quantity missing, a declared quantity that differs, a second quantity of 0
# and one over the declared, a packaging code and a type the tables do not hold, no
# quantity in the unit of measure), and a sound last line.
def bul(*ls):
    return ("BUL", list(ls))


LINEAS = bloques(
    bul("CBULEXT = 1", "CBULNATEMB = CJ", "QBULDSO = 10", "QBULDECLAR = 10",
        "QBULUMMBRT = 250.5", "CBULUNTMSR = 99"),
    bul("CBULEXT = 1", "CBULNATEMB = CJ", "QBULDECLAR = 10", "QBULUMMBRT = 5"),
    bul("CBULEXT = 1", "CBULNATEMB = CJ", "QBULDSO = 10", "QBULDECLAR = 12",
        "QBULUMMBRT = 5"),
    bul("CBULEXT = 1", "CBULNATEMB = CJ", "QBULDSO = 10", "QBULDECLAR = 10", "QBULDSP = 0",
        "QBULUMMBRT = 5"),
    bul("CBULEXT = 1", "CBULNATEMB = CJ", "QBULDSO = 10", "QBULDECLAR = 10", "QBULDSP = 12",
        "QBULUMMBRT = 5"),
    bul("CBULEXT = 1", "CBULNATEMB = ZZ", "QBULDSO = 10", "QBULDECLAR = 10",
        "QBULUMMBRT = 5"),
    bul("CBULEXT = 7", "CBULNATEMB = CJ", "QBULDSO = 10", "QBULDECLAR = 10",
        "QBULUMMBRT = 5"),
    bul("CBULEXT = 1", "CBULNATEMB = CJ", "QBULDSO = 10", "QBULDECLAR = 10"),
    bul("CBULEXT = 1", "CBULNATEMB = CJ", "QBULDSO = 4", "QBULDECLAR = 4", "QBULDSP = 2",
        "QBULUMMBRT = 40"))
escribe("BULTOS", LIMPIO.replace(BUL, LINEAS, 1))
# Two package lines, for a destination type that refuses them or takes none.
DOS = bloques(bul("CBULEXT = 1", "CBULNATEMB = CJ", "QBULDSO = 10", "QBULDECLAR = 10",
                  "QBULUMMBRT = 250.5"),
              bul("CBULEXT = 1", "CBULNATEMB = CJ", "QBULDSO = 5", "QBULDECLAR = 5",
                  "QBULUMMBRT = 20"))
escribe("BULTOS_PROHIBIDOS", LIMPIO.replace(BUL, DOS, 1))  # read with IBUL "P"
escribe("BULTOS_SIN_BULTOS", LIMPIO.replace(BUL, DOS, 1))  # read with CSTACANDSO yes

# The cover's certificate and document blocks: a certificate without number, a
# certificate code of no list, then documents (a code the table does not hold with the
# presence indicator yes and no reference, no code with the indicator no and a
# reference, a sound one without indicator, one with an indicator that is neither code).
DOCUMENTOS = bloques(
    ("DCM", ["NART = 0000", "CDCMNART = 1", "CDCMUNTEST = 07", "QDCMUNTEST = 5"]),
    ("CCM", ["NART = 0000", "CCCM = C9", "MCCM = Valor", "CCCMNART = 0001"]),
    ("DVD", ["CDVDDOC = 999", "CDVDPRSDOC = S"]),
    ("DVD", ["CDVDPRSDOC = N", "LDVDREFDOC = REMITO 7"]),
    ("DVD", ["CDVDDOC = 380", "LDVDREFDOC = FACTURA 1"]),
    ("DVD", ["CDVDDOC = 380", "CDVDPRSDOC = Q", "LDVDREFDOC = FACTURA 2"]))
escribe("DOCUMENTOS", LIMPIO.replace(IB, IB + DOCUMENTOS, 1))

# The cover's complementary information: a code only items may give, another kind with
# code and value, the kind alone, a numeric code given a date, a sound number, a code the
# table does not hold with kind "S", a code that ended yesterday, code and value without
# kind; and a jurisdiction coefficient that the earlier findings keep from its check.
DATOS = bloques(
    ("CPL", ["ICPLDIF = D", "CCPL = IT1", "MCPL = Valor"]),
    ("CPL", ["ICPLDIF = Z", "CCPL = NU1", "MCPL = 12"]),
    ("CPL", ["ICPLDIF = D"]),
    ("CPL", ["ICPLDIF = D", "CCPL = NU1", "MCPL = 01/02/2024"]),
    ("CPL", ["ICPLDIF = D", "CCPL = NU1", "MCPL = 12.50"]),
    ("CPL", ["ICPLDIF = S", "CCPL = QQ9", "MCPL = Libre"]),
    ("CPL", ["ICPLDIF = D", "CCPL = VE1", "MCPL = Texto"]),
    ("CPL", ["CCPL = NU1", "MCPL = 3"]))
escribe("DATOS_COMPL", LIMPIO.replace(IB, IB.replace("QDIBCOEFIC = 1.0000", "QDIBCOEFIC = 0.6")
                                      + DATOS, 1))
