// The checks of an item's certificate inputs: the drawback lines' input groups against the
// declared quantity (work table GRP), the inputs bought locally against the item's
// certificate, and the certificate lines against the certificate service.
#include <memory>
#include <string>

#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/TekalInfo.h"
#include "core/UtilFnc.h"
#include "core/later/BatchFnc.h"
#include "core/later/Certificados.h"
#include "dorquin/dorquin.h"
#include "forms/form.h"
#include "forms/listview.h"
#include "forms/msgbox.h"
#include "items/BatchFnc.h"
#include "items/CInsumos.h"
#include "items/ItemDb.h"
#include "rt/error.h"

namespace BatchFnc {
namespace {

// Shown once after all lines have been checked; the reason for each stands on its own line.
constexpr const char* kErroresInsumos = "Errores en insumos comprados en plaza";
constexpr const char* kErroresCtc = "Errores en los Certificado de tipificacion y clasificacion";

// A control of the form by its name; 730 when it has none of that kind.
template <class T>
T& Control(forms::Form& f, const char* nombre) {
    auto* c = dynamic_cast<T*>(f.Find(nombre));
    if (!c) rt::Raise(730, "BatchFnc", std::string("Control '") + nombre + "' not found");
    return *c;
}

// Column 0 is the line's own text; the sub-items count from 1.
std::string Columna(const forms::ListItem& l, int c) {
    return c == 0 ? l.Text() : l.SubItem(c);
}

// A list text as a decimal; a text that is no number raises type mismatch.
rt::Decimal DecimalDeColumna(const forms::ListItem& l, int c) {
    return rt::Variant(Columna(l, c)).ToDecimal();
}

}  // namespace

// Adds up the quantities of the drawback lines by ORDEN and EXPTE and compares each sum with what
// the declared quantity allows. The first group over its limit gives false, with its keys in
// `orden` and `expediente`; on true both keep the caller's values. Database errors and list texts
// that are no numbers are raised to the caller, not returned as false.
bool ValInsumoProducto(std::string& orden, std::string& expediente, forms::Form& item) {
    return rt::Extending("BatchFnc.ValInsumoProducto", [&] {
        CDataBase& db = Globales::DataBase();
        forms::ListView& lista = Control<forms::ListView>(item, "lstCancel");
        const rt::Decimal declarada =
            UtilFnc::NzDec(Control<dorquin::Dorquin>(item, "AcQartuntdcl").Value());
        // The installation's own rows: the workstations of an office share the table.
        const rt::Variant puesto(TekalInfo::GetTekalId());
        // Needed at the start because a successful run leaves its rows in the table; without it
        // they would be added to this run's sums.
        db.ExecuteSQL("DELETE FROM GRP WHERE TEKALID = ?", {puesto});
        for (int i = 1; i <= lista.ItemCount(); ++i) {
            const forms::ListItem& l = lista.Item(i);
            // Lines that are not drawback lines take no part in the groups.
            if (l.SubItem(10) != Globales::gCodSi) continue;
            db.ExecuteSQL(
                "INSERT INTO GRP (QDCNAPU, QIIM, QETI, EXPTE, ORDEN, TEKALID) "
                "VALUES (?, ?, ?, ?, ?, ?)",
                {DecimalDeColumna(l, 4), DecimalDeColumna(l, 19), DecimalDeColumna(l, 18),
                 l.SubItem(5), l.SubItem(6), puesto});
        }
        // The loop below closes a group when a key changes, so it relies on the ORDER BY. Unsorted
        // rows would split a group into parts, each tested alone against the full limit.
        ado::RecordsetPtr rs;
        db.GetRs(
            "SELECT ORDEN, EXPTE, QDCNAPU, QETI, QIIM FROM GRP WHERE TEKALID = ? "
            "ORDER BY ORDEN, EXPTE",
            {puesto}, rs);
        while (!rs->Eof()) {
            const std::string ordenGrupo = UtilFnc::NzStr(rs->Value("ORDEN"));
            const std::string expteGrupo = UtilFnc::NzStr(rs->Value("EXPTE"));
            // The ratio of a group is taken from its first row; the other rows add just their
            // quantity.
            const rt::Decimal qeti = UtilFnc::NzDec(rs->Value("QETI"));
            const rt::Decimal qiim = UtilFnc::NzDec(rs->Value("QIIM"));
            rt::Decimal suma;
            // Eof is tested before the keys are read, as there is no current row at the end. This
            // loop also moves the recordset on for the outer one.
            while (!rs->Eof() && UtilFnc::NzStr(rs->Value("ORDEN")) == ordenGrupo &&
                   UtilFnc::NzStr(rs->Value("EXPTE")) == expteGrupo) {
                suma += UtilFnc::NzDec(rs->Value("QDCNAPU"));
                rs->MoveNext();
            }
            // With QIIM 2, QETI 4 and a declared quantity of 100 the limit is 50: a sum of 50
            // passes and 50.01 does not.
            if (suma > qiim * declarada / qeti) {
                orden = ordenGrupo;
                expediente = expteGrupo;
                // The recordset is closed before the rows it was read from are deleted.
                rs->Close();
                db.ExecuteSQL("DELETE FROM GRP WHERE TEKALID = ?", {puesto});
                return false;
            }
        }
        rs->Close();
        return true;
    });
}

// Checks the form's list of local purchases and keeps the result on each line: an accepted line
// gets the yes code in its tag and its input's order in column 4. All lines are gone through
// before the one box is shown, so the user sees every faulty line marked. Where StaRctc does not
// admit such purchases, the list is not looked at and the check passes.
bool ValidaInsumosPlaza(forms::Form& item, const std::string& fecha, const std::string& ista,
                        CCtc& ctc) {
    try {
        std::string dia = fecha;
        if (!Catalogo::StaRctc(dia, ista)) return true;
        forms::ListView& lista = Control<forms::ListView>(item, "lVInsPlz");
        CInsumos& insumos = later::CCtc::Insumos(ctc);
        bool marcadas = false;
        // Writes the message on the line itself and notes that the check has failed, without
        // ending the loop.
        auto marca = [&](forms::ListItem& l, int32_t mensaje) {
            std::string sufijo;
            later::CtcFnc::MarcaLineaError(l, Catalogo::GetErrMsg(mensaje, sufijo));
            marcadas = true;
        };
        for (int i = 1; i <= lista.ItemCount(); ++i) {
            forms::ListItem& l = lista.Item(i);
            const rt::Decimal cantidad = Catalogo::ValorDecimal(l.SubItem(3));
            // The line was accepted in an earlier check, so its input is found by the order in
            // column 4 and its quantity is added without testing the line again.
            if (l.Tag() == Globales::gCodSi) {
                insumos.SumaCantUtil(rt::Variant(l.SubItem(4)).ToInteger(), cantidad);
                continue;
            }
            // The two validators put their message number in here; it is fresh for each line.
            std::string codigo = "0";
            // A line gets the message of the first check it fails: seller, then position format,
            // then quantity, then the search among the certificate's inputs.
            if (!Catalogo::ValidaCuit(l.SubItem(1))) {
                marca(l, 2003);
            } else if (!later::BatchFnc::ValidaFormatoNCM(l.SubItem(2), codigo) ||
                       !later::BatchFnc::ValidaQafiCanc(cantidad, codigo)) {
                marca(l, rt::Variant(codigo).ToLong());
            } else if (const std::shared_ptr<CInsumo> insumo = insumos.FindPosNcm(l.SubItem(2))) {
                // Column 4 must be filled along with the tag, because the branch for accepted
                // lines reads it on the next check. Column 5 and the tooltip are emptied so that
                // no message of an earlier refusal remains.
                l.SetSubItem(4, std::to_string(insumo->Orden()));
                l.SetSubItem(5, "");
                l.SetToolTipText("");
                l.SetTag(Globales::gCodSi);
                insumo->SetCantUtil(insumo->CantUtil() + cantidad);
            } else {
                marca(l, 154);
            }
        }
        if (!marcadas) return true;
        forms::MsgBox(kErroresInsumos, forms::mb::OKOnly | forms::mb::Critical, item.Caption());
        return false;
    } catch (const rt::Error& e) {
        // A database fault refuses nothing: the caller's action shows it and stops.
        if (EsErrorDeBase(e)) throw;
        // Other errors are shown here and count as a refusal, so the caller gets false with the
        // user already told.
        Frontera::MuestraErrorNumero(e);
        return false;
    }
}

// Sends the form's certificate lines that are not yet marked as verified to the service and shows
// its answers on the list. Passes without a call when the declaration needs no certificate or when
// all lines are already marked.
bool ValidaCertificadosCtc(forms::Form& item, const std::string& posicion,
                           const std::string& unidad) {
    try {
        if (!later::CtcFnc::VerifIngCtc(Globales::gIddt, "")) return true;
        forms::ListView& lista = Control<forms::ListView>(item, "lVCtc");
        // Certificates are required here, so an empty list is refused and the focus goes to the
        // field where one is entered.
        if (lista.ItemCount() == 0) {
            Catalogo::MsgError(152);
            dorquin::Dorquin& campo = Control<dorquin::Dorquin>(item, "AcICtc");
            // Tested first because a control that is hidden or disabled cannot take the focus.
            if (campo.CanReachFocus()) campo.SetFocus();
            return false;
        }
        ado::RecordsetPtr pedido, respuesta;
        later::CtcFnc::CreaRsVerCtc(pedido, respuesta);
        int pedidas = 0;
        for (int i = 1; i <= lista.ItemCount(); ++i) {
            const forms::ListItem& l = lista.Item(i);
            // Verified lines are left out of the request, so a repeated check asks just about the
            // new or refused ones.
            if (l.Tag() == Globales::gCodSi) continue;
            later::CtcFnc::AgregaLineaVerCtc(l.Text(), rt::Variant(l.SubItem(1)).ToInteger(),
                                             *pedido);
            ++pedidas;
        }
        if (pedidas == 0) return true;
        std::string error;
        if (!later::CtcFnc::CallSdVerCtc(ItemDb::GetImportador(Globales::gIddt), posicion, unidad,
                                         *pedido, *respuesta, error))
            return false;
        // True from MuestraResultadoVerCtc means that the reply held errors, so here true leads to
        // the refusal.
        if (!later::CtcFnc::MuestraResultadoVerCtc(*respuesta, item)) return true;
        forms::MsgBox(kErroresCtc, forms::mb::OKOnly | forms::mb::Critical, item.Caption());
        return false;
    } catch (const rt::Error& e) {
        // Unlike in ValidaInsumosPlaza, database errors are shown here too and refuse the item
        // instead of being passed on.
        Frontera::MuestraErrorNumero(e);
        return false;
    }
}

}  // namespace BatchFnc
