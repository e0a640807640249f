/*
 * Moves a declaration's package data between the packages form and the tables BUL, DDT, DVD and
 * TPR, and answers the lookups and code checks the form needs. Form state links the writers:
 * TotalizaBultos leaves the totals that GrabaDatosDDT stores, and GrabaDatosDDT composes the gItit
 * that GrabaDocTransporte takes as reference, so they run in that order. Each writer opens its own
 * transaction inside Atrapa and keeps its changes only on reaching Confirma. The list's nine cells
 * are the common format: CargaBultos fills them from BUL and GrabaBultos writes them back by
 * position.
 */
#include "packages/BultosDb.h"

#include <string>

#include "ado/recordset.h"
#include "core/BMain.h"
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/Inicio.h"
#include "core/UtilFnc.h"
#include "dorquin/dorquin.h"
#include "forms/host.h"
#include "forms/msgbox.h"
#include "items/ItemDb.h"
#include "packages/Comun.h"
#include "packages/FBultos.h"
#include "packages/Textos.h"
#include "rt/error.h"
#include "rt/format.h"
#include "rt/text.h"

namespace packages::BultosDb {

namespace {

// Cells count from 1: cell 1 is the item's own text and cell n is sub-item n - 1, so cell 5 is
// SubItem(4), filled from celdas[4] in AgregaLinea.
rt::Decimal Celda(const forms::ListItem& l, int celda) {
    return Catalogo::ValorDecimal(celda == 1 ? l.Text() : l.SubItem(celda - 1));
}

// Same numbering as Celda but without conversion, so a code such as "05" keeps its leading zero on
// the way to BUL.
std::string Texto(const forms::ListItem& l, int celda) {
    return celda == 1 ? l.Text() : l.SubItem(celda - 1);
}

// A date column's value: the field's date when it holds one.
bool Fecha(const dorquin::Dorquin& campo, rt::Variant& valor) {
    // An empty string counts as no date, like Null and Empty, so it never reaches ToDate. On
    // false, valor keeps what it held.
    const rt::Variant v = campo.Value();
    if (v.IsNull() || v.IsEmpty() || v.ToString().empty()) return false;
    valor = rt::Variant(v.ToDate());
    return true;
}

// gr1 only fills the argument the call requires; its content is not used here.
bool EnGrupo(const std::string& grupo, const std::string& codigo) {
    std::string gr1;
    return ItemDb::ExistePtr(grupo, codigo, "", gr1, 0);
}

// Turns the import/export code into its option number in the IMPEXP group, which the packaging
// checks compare with 1.
int16_t OpcionImpExp(const std::string& impExp) {
    return Db().NatPtr("IMPEXP", impExp);
}

// One transport mode of the current office's BUR row.
bool BurModo(int16_t opcion) {
    // The option number is first turned into the mode's code, because the BUR columns hold codes
    // and not option numbers.
    const int16_t modo = rt::Variant(Db().PtrCNat("MODTRN", opcion)).ToInteger();
    ado::RecordsetPtr rs;
    std::string fecha;
    // An office with no valid BUR row works no mode, so the pick list gets no section for it.
    if (!Db().ValidaRef("BUR", "CBUR", Globales::gAduanaActual, fecha, "DBUREFF", "DBURFIN", rs))
        return false;
    // The modes sit in five columns, CBURTRN1 to CBURTRN5. Blank ones are skipped before the
    // conversion, and the comparison is between numbers, so "04" and "4" are the same mode.
    for (int i = 1; i <= 5; ++i) {
        const rt::Variant v = rs->Value("CBURTRN" + std::to_string(i));
        if (!v.IsNull() && !UtilFnc::NzStr(v).empty() && v.ToInteger() == modo) return true;
    }
    return false;
}

// The writers trap their failures: the error's description alone under the application's
// key name, then the caller's own message. What they wrote is rolled back.
template <class F>
auto Atrapa(F&& fn) -> decltype(fn()) {
    // The transaction object lives inside fn, so it has already been destroyed without Confirma
    // when the handler opens the box. The empty return value is false for the bool writers and 0
    // for GrabaBultos.
    try {
        return fn();
    } catch (const rt::Error& e) {
        forms::MsgBox(e.Description(), forms::mb::Critical, Globales::gAppKey);
        return {};
    }
}

}  // namespace

// Both totals restart at 0, so a repeated call does not accumulate. Lines with quantities 3 and 2
// and weights 10.5 and 4.5 give gBulDeclar 5 and gPesoBruto 15. The sums stay in the form even
// when the result is false.
bool TotalizaBultos(FBultos& f) {
    f.gBulDeclar = rt::Decimal(0);
    f.gPesoBruto = rt::Decimal(0);
    for (int i = 1; i <= f.LVBul.ItemCount(); ++i) {
        const forms::ListItem& l = f.LVBul.Item(i);
        f.gBulDeclar = f.gBulDeclar + Celda(l, 5);
        f.gPesoBruto = f.gPesoBruto + Celda(l, 4);
    }
    if (f.gBulDeclar.IsZero() || f.gPesoBruto.IsZero()) {
        Catalogo::MsgError(5010);
        return false;
    }
    return true;
}

int32_t GrabaBultos(FBultos& f, const std::string& iddt) {
    const int n = f.LVBul.ItemCount();
    if (n == 0) return 0;
    return Atrapa([&] {
        CDataBase::Transaccion tx(Db());
        // Delete and inserts share one transaction, so if a line fails to insert, the earlier rows
        // come back.
        Db().ExecuteSQL("DELETE FROM BUL WHERE IDDT = ?", {rt::Variant(iddt)});
        for (int i = 1; i <= n; ++i) {
            const forms::ListItem& l = f.LVBul.Item(i);
            const rt::Decimal declarada = Celda(l, 5);
            // A skipped line does not renumber the rest: NBULLIG is taken from cell 9, not from
            // the loop counter.
            if (declarada.IsZero()) continue;
            // Values are bound by position: the IDDT, then cell 9 for NBULLIG, then cells 1 to 8
            // in order. A change to the column list must be matched in the values and in the cell
            // order of every loader.
            Db().ExecuteSQL(
                "INSERT INTO BUL (IDDT, NBULLIG, CBULNATEMB, CBULEXT, QBULDSO, QBULUMMBRT, "
                "QBULDECLAR, LBULNUMCLS, CBULUNTMSR, QBULDSP) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, "
                "?)",
                {rt::Variant(iddt), rt::Variant(rt::Variant(Texto(l, 9)).ToInteger()),
                 rt::Variant(Texto(l, 1)), rt::Variant(Texto(l, 2)), rt::Variant(Celda(l, 3)),
                 rt::Variant(Celda(l, 4)), rt::Variant(declarada), rt::Variant(Texto(l, 6)),
                 rt::Variant(Texto(l, 7)), rt::Variant(Celda(l, 8))});
        }
        tx.Confirma();
        // n counts the skipped lines too: three lines, one of them with 0 to dispatch, insert two
        // rows and return 4.
        return static_cast<int32_t>(n + 1);
    });
}

bool GrabaDatosDDT(FBultos& f, const std::string& iddt, std::string& iddtOut) {
    return Atrapa([&] {
        ado::RecordsetPtr rs;
        if (!Db().GetRs("SELECT IDDT FROM DDT WHERE IDDT = ?", {rt::Variant(iddt)}, rs))
            return false;
        // The key read from the row, not the argument, identifies the row in every update below.
        iddtOut = UtilFnc::NzStr((*rs)["IDDT"]);
        rs->Close();
        CDataBase::Transaccion tx(Db());
        const std::string prefijo = f.AcCddtpfxtit.Value().ToString();
        const std::string numero = f.AcCddtcrpzn1.Value().ToString();
        // With both prefix and number empty, neither the ITIT column nor gItit changes. One of the
        // two is enough to compose the title again.
        if (!prefijo.empty() || !numero.empty()) {
            f.gItit = Catalogo::AlineaDerecha(prefijo, numero, f.LaIdsoDesc.Caption());
            Db().ExecuteSQL("UPDATE DDT SET ITIT = ? WHERE IDDT = ?",
                            {rt::Variant(f.gItit), rt::Variant(iddtOut)});
        }
        // An empty caption is stored as 0 because the column receives a number. Text that cannot
        // be converted raises an error before any of the columns below is written.
        const std::string zn2 = rt::Trim(f.LaCddtcrpzn2Desc.Caption());
        const rt::Variant crpzn2 =
            zn2.empty() ? rt::Variant(int32_t{0}) : rt::Variant(rt::Variant(zn2).ToLong());
        Db().ExecuteSQL(
            "UPDATE DDT SET IDSO = ?, CDDTPFXTIT = ?, CDDTCRPZN1 = ?, CDDTCRPZN2 = ?, "
            "CDDTCRPZN3 = ?, CDDTMRQNUM = ?, CDDTDEP = ?, CDDTMDETRN = ?, NDDTIMMTRN = ?, "
            "CDDTPAYTRN = ?, CDDTTRANSP = ? WHERE IDDT = ?",
            {rt::Variant(f.LaIdsoDesc.Caption()), rt::Variant(prefijo), rt::Variant(numero), crpzn2,
             rt::Variant(f.LaCddtcrpzn3Desc.Caption()),
             rt::Variant(f.AcCddtmrqnum.Value().ToString()),
             rt::Variant(f.AcCddtdep.Value().ToString()),
             rt::Variant(f.AcCddtmdetrn.Value().ToString()),
             rt::Variant(f.AcNddtimmtrn.Value().ToString()),
             rt::Variant(f.AcCddtpaytrn.Value().ToString()),
             rt::Variant(f.AcCddttransp.Value().ToString()), rt::Variant(iddtOut)});
        // The dates have their own updates so that an empty field leaves the stored date as it was
        // instead of overwriting it.
        rt::Variant fecha;
        if (Fecha(f.AcDddtvenemb, fecha))
            Db().ExecuteSQL("UPDATE DDT SET DDDTVENEMB = ? WHERE IDDT = ?",
                            {fecha, rt::Variant(iddtOut)});
        if (Fecha(f.AcDdtarvtrn, fecha))
            Db().ExecuteSQL("UPDATE DDT SET DDDTARVTRN = ? WHERE IDDT = ?",
                            {fecha, rt::Variant(iddtOut)});
        // The totals are those TotalizaBultos last left in the form, so it has to run first. The
        // status is written as gCodInvalido on each save, whatever it was before.
        Db().ExecuteSQL(
            "UPDATE DDT SET CDDTSTUBUL = ?, CDDTFRAC = ?, QDDTBULTOS = ?, QDDTPDSBRT = ?, "
            "CDDTFRAAFE = ?, CDDTFALSOB = ? WHERE IDDT = ?",
            {rt::Variant(Globales::gCodInvalido), rt::Variant(f.gFraccionado),
             rt::Variant(f.gBulDeclar), rt::Variant(f.gPesoBruto), rt::Variant(f.gAfectaFraccion),
             rt::Variant(f.gFalSob), rt::Variant(iddtOut)});
        tx.Confirma();
        return true;
    });
}

bool GrabaDocTransporte(FBultos& f, const std::string& iddt) {
    return Atrapa([&] {
        const std::string codigo = Catalogo::CodDoc2();
        CDataBase::Transaccion tx(Db());
        // The old row goes first in every case, so saving again never leaves two
        // transport-document rows for the declaration.
        Db().ExecuteSQL("DELETE FROM DVD WHERE IDVD = ? AND NART = '0000' AND CDVDDOC = ?",
                        {rt::Variant(iddt), rt::Variant(codigo)});
        std::string fecha;
        // A destination type that StaTit rejects keeps no such row; the confirmation here makes
        // the delete final.
        if (!Catalogo::StaTit(Globales::gTipoDest, fecha)) {
            tx.Confirma();
            return true;
        }
        std::string referencia, presencia;
        // Any answer other than the yes code, an empty one included, stores the no code with an
        // empty reference.
        if (f.AcPresenciaDoc.Value().ToString() != Globales::gCodSi) {
            presencia = Globales::gCodNo;
        } else if (StaDepAlm()) {
            ado::RecordsetPtr rs;
            // The reference is the ITIT of the first TPR row in rowid order. If there is none, the
            // function leaves without Confirma, which also undoes the delete above.
            if (!Db().GetRs("SELECT ITIT FROM TPR WHERE IDDT = ? ORDER BY rowid",
                            {rt::Variant(iddt)}, rs))

                return false;
            referencia = UtilFnc::NzStr((*rs)["ITIT"]);
            presencia = Globales::gCodSi;
        } else {
            // gItit is set by GrabaDatosDDT, which therefore has to come before this call.
            referencia = f.gItit;
            presencia = Globales::gCodSi;
        }
        Db().ExecuteSQL(
            "INSERT INTO DVD (IDVD, NART, CDVDDOC, LDVDREFDOC, CDVDPRSDOC) VALUES (?, '0000', ?, "
            "?, ?)",
            {rt::Variant(iddt), rt::Variant(codigo), rt::Variant(referencia),
             rt::Variant(presencia)});
        tx.Confirma();
        return true;
    });
}

bool GrabaTPR(FBultos& f, const std::string& iddt) {
    return Atrapa([&] {
        CDataBase::Transaccion tx(Db());
        ado::RecordsetPtr rs;
        // A missing row is added with its key alone, so that the single UPDATE below serves both
        // new and existing rows.
        if (!Db().GetRs("SELECT IDDT FROM TPR WHERE IDDT = ?", {rt::Variant(iddt)}, rs))
            Db().ExecuteSQL("INSERT INTO TPR (IDDT) VALUES (?)", {rt::Variant(iddt)});
        Db().ExecuteSQL(
            "UPDATE TPR SET CTPRIGCO = ?, LTPRTRANSP = ?, CTPRDAPREG = ?, NLDSMSRBRT = ?, "
            "CTPRTLD = ? WHERE IDDT = ?",
            {rt::Variant(f.gIgco), rt::Variant(f.gltransp), rt::Variant(f.gCtprdapreg),
             rt::Variant(f.gNldsmsrbrt), rt::Variant(f.gctprtld), rt::Variant(iddt)});
        tx.Confirma();
        return true;
    });
}

// A type with no valid STA row counts as not being a deposit type. The stored code is trimmed, so
// padding does not affect the comparison.
bool StaDepAlm() {
    ado::RecordsetPtr rs;
    std::string fecha;
    if (!Db().ValidaRef("STA", "ISTA", Globales::gTipoDest, fecha, "DSTAEFF", "DSTAFIN", rs))
        return false;
    return rt::Trim(UtilFnc::NzStr((*rs)["CSTADEPALM"])) == Globales::gCodSi;
}

bool CargaBultos(FBultos& f) {
    f.LVBul.Clear();
    ado::RecordsetPtr rs;
    // Stored lines in line-number order.
    const bool hay =
        Db().GetRs("SELECT * FROM BUL WHERE IDDT = ? ORDER BY NBULLIG", {rt::Variant(f.gIddt)}, rs);
    for (; hay && !rs->Eof(); rs->MoveNext()) {
        // A Null column gives an empty cell and not a formatted 0, so the list keeps the two
        // apart.
        auto num = [&](const char* c, const char* formato) {
            const rt::Variant v = rs->Value(c);
            return v.IsNull() ? std::string() : rt::Format(UtilFnc::NzDec(v), formato);
        };
        // The order is fixed by the cell numbers that TotalizaBultos and GrabaBultos use: weight
        // in cell 4, quantity to dispatch in cell 5, line number in cell 9.
        const std::string celdas[9] = {
            UtilFnc::NzStr((*rs)["CBULNATEMB"]), UtilFnc::NzStr((*rs)["CBULEXT"]),
            num("QBULDSO", kFmtCantidad),        num("QBULUMMBRT", kFmtPeso),
            num("QBULDECLAR", kFmtCantidad),     UtilFnc::NzStr((*rs)["LBULNUMCLS"]),
            UtilFnc::NzStr((*rs)["CBULUNTMSR"]), num("QBULDSP", kFmtDsp),
            UtilFnc::NzStr((*rs)["NBULLIG"])};
        f.AgregaLinea(celdas);
    }
    if (hay) Inicio::HabilitaControl(f.BBajaBul, true, -1);
    HabilitaLineas(f);
    return true;
}

void ListaPrefijos(dorquin::Dorquin& control, int16_t& colSel, int16_t& colDesc,
                   std::vector<dorquin::HFColList>& cols) {
    // colSel 1 points at the code and colDesc 0 at the name, the order in which the rows added
    // below pass their two values.
    colSel = 1;
    colDesc = 0;
    cols.assign(2, {});
    cols[0].ColCaption = cols[0].ColDescription = kNombre;
    cols[0].ColWidth = 4000;
    cols[1].ColCaption = cols[1].ColDescription = kPuertoAeropuerto;
    cols[1].ColWidth = 2000;
    if (BurMaritimo()) ListaPuertos(control);
    if (BurAereo()) ListaCompanias(control);
}

void ListaPuertos(dorquin::Dorquin& control) {
    const std::string ast(25, '*');
    control.AddItem({rt::Variant(ast + std::string(9, ' ') + kRegMaritimo), rt::Variant(ast)});
    const std::string filtro = control.Value().ToString();
    // Without typed text the section holds just its heading and a notice row, and POR is not
    // queried.
    if (filtro.empty()) {
        control.AddItem(
            {rt::Variant(ast + std::string(3, ' ') + kSinFiltroPuerto), rt::Variant(ast)});
        return;
    }
    // The typed text is a prefix of the name, "%", "_" and the escape itself taken literally.
    std::string patron;
    // "!" is the escape character named in the query: typing A_1 gives the pattern A!_1%, which
    // matches names that start with exactly A_1.
    for (char c : filtro) {
        if (c == '%' || c == '_' || c == '!') patron += '!';
        patron += c;
    }
    patron += '%';
    std::string fecha;
    // A port is valid from DPOREFF inclusive to DPORFIN exclusive: one whose DPORFIN equals this
    // date is no longer listed.
    const std::string d = Db().DBDate(fecha);
    ado::RecordsetPtr rs;
    const bool hay = Db().GetRs(
        "SELECT LPOR, CPOR FROM POR WHERE LPOR LIKE ? ESCAPE '!' AND "
        "DPOREFF <= " +
            d + " AND DPORFIN > " + d + " ORDER BY CPOR, DPOREFF",
        {rt::Variant(patron)}, rs);
    for (; hay && !rs->Eof(); rs->MoveNext())
        control.AddItem({rt::Variant(UtilFnc::NzStr((*rs)["LPOR"])),
                         rt::Variant(UtilFnc::NzStr((*rs)["CPOR"]))});
}

// Unlike the ports, airlines are listed in full: neither the field's text nor a validity date
// narrows them.
void ListaCompanias(dorquin::Dorquin& control) {
    const std::string ast(25, '*');
    control.AddItem({rt::Variant(ast + std::string(10, ' ') + kRegAereo), rt::Variant(ast)});
    ado::RecordsetPtr rs;
    const bool hay = Db().GetRs("SELECT LCIE, CCIE FROM CIE ORDER BY CCIE", rs);
    for (; hay && !rs->Eof(); rs->MoveNext())
        control.AddItem({rt::Variant(UtilFnc::NzStr((*rs)["LCIE"])),
                         rt::Variant(UtilFnc::NzStr((*rs)["CCIE"]))});
}

bool BurMaritimo() {
    return BurModo(2);
}

bool BurAereo() {
    return BurModo(3);
}

// "F" is the editable usage and "V" the shown-only one. AcQbuldso gets "V" here as well as in
// DeshabilitaLineas.
void HabilitaLineas(FBultos& f) {
    for (dorquin::Dorquin* c :
         {&f.AcLbulnumcls, &f.AcCbulnatemb, &f.AcCbulext, &f.AcQbulummbrt, &f.AcQbuldeclar})
        BMain::AplicaIndicador(*c, "F");
    BMain::AplicaIndicador(f.AcQbuldso, "V");
}

void DeshabilitaLineas(FBultos& f) {
    for (dorquin::Dorquin* c : {&f.AcLbulnumcls, &f.AcCbulnatemb, &f.AcCbulext, &f.AcQbuldso,
                                &f.AcQbulummbrt, &f.AcQbuldeclar})
        BMain::AplicaIndicador(*c, "V");
}

// The checks run from the code itself to its combinations and stop at the first failure. On
// success mensaje is left untouched, so it has a meaning only after false.
bool ValidaNatEmb(const std::string& codigo, const std::string& modo, const std::string& impExp,
                  int32_t& mensaje) {
    ado::RecordsetPtr rs;
    std::string fecha;
    if (!Db().ValidaRef("NEB", "TNEBNATEMB", codigo, fecha, "DNEBEFF", "DNEBFIN", rs)) {
        mensaje = 5016;
        return false;
    }
    const std::string transporte = UtilFnc::NzStr((*rs)["CNEBNATEMB"]);
    // A packaging code tied to another transport mode is still accepted when its own mode is
    // option 0 of EMBTRN.
    if (modo != transporte && Db().NatPtr("EMBTRN", transporte) != 0) {
        mensaje = 5017;
        return false;
    }
    // Outside the CTRLTRBE group, import/export option 1 admits only the codes 99 and 32. Any
    // other code that passed the checks above ends in 5029.
    if (!EnGrupo("CTRLTRBE", Globales::gTipoDest) && OpcionImpExp(impExp) == 1 && codigo != "99" &&
        codigo != "32") {
        mensaje = 5029;
        return false;
    }
    return true;
}

bool ValidaTipoEmb(const std::string& codigo, const std::string& tipo,
                   const std::string& contenedor, const std::string& impExp, int32_t& mensaje) {
    // NatPtr gives the option number of the type in TIPEMB, with -1 for an unknown type. The rules
    // below compare this number and not the code.
    const int16_t t = Db().NatPtr("TIPEMB", tipo);
    if (t == -1) {
        mensaje = 5018;
        return false;
    }
    // Outside the CTRLTRBE group the container type is refused, except for packaging code 05 when
    // the destination type belongs to DFTER.
    if (!EnGrupo("CTRLTRBE", Globales::gTipoDest) && tipo == contenedor &&
        !(codigo == "05" && EnGrupo("DFTER", Globales::gTipoDest))) {
        mensaje = 5019;
        return false;
    }
    // Code 99 under import/export option 1 needs type option 2; under other options any type that
    // got this far passes.
    if (codigo == "99") {
        if (OpcionImpExp(impExp) == 1 && t != 2) {
            mensaje = 5025;
            return false;
        }
        return true;
    }
    // Code 32 needs type option 1. With a type of option 2 it ends in 9069, while code 99 would
    // accept that same type.
    if (codigo == "32" && t != 1) {
        mensaje = 9069;
        return false;
    }
    return true;
}

}  // namespace packages::BultosDb
