// The item routines shared by the item form, the total validation and the tariff call: the
// item's changed-state switch, the item upload with its state, the suspended amount, the
// text splitter, the unit and quantity check and the product-code comparison.
#include <algorithm>

#include "ado/errors.h"
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/Registry.h"
#include "core/UtilFnc.h"
#include "core/later/TekalOfic.h"
#include "declaration/BCompartido.h"
#include "forms/host.h"
#include "forms/listview.h"
#include "items/BatchFnc.h"
#include "items/FItem.h"
#include "quimbel/quimbel.h"
#include "rt/error.h"
#include "rt/text.h"

namespace BatchFnc {

namespace {

// Length in characters of the pieces PartirTexto cuts.
constexpr long kPieza = 250;
// Highest number of pieces cut to length; whatever lies beyond them goes whole into one last
// entry, so the list can reach 100 entries.
constexpr long kMaxPiezas = 99;
// Both the number of the error raised and the key of its message text.
constexpr int32_t kCatalogoDistinto = 73;
constexpr int kColNota = 16;

// The first line of the form's list of that name for which `igual` holds.
template <class Igual>
bool ExisteFila(forms::Form& form, const char* lista, Igual&& igual) {
    // The cast gives null when the form has no control of that name and also when the control is
    // of another kind; either way the caller just sees "no such line".
    auto* lv = dynamic_cast<forms::ListView*>(form.Find(lista));
    if (!lv) return false;
    for (int i = 1; i <= lv->ItemCount(); ++i)
        if (igual(lv->Item(i))) return true;
    return false;
}

}  // namespace

// A match in either the source or the description is enough. ValidaInsumosPlaza uses this to let
// database errors through to its caller instead of showing them itself.
bool EsErrorDeBase(const rt::Error& e) {
    const std::string_view proveedor = ado::kProviderSource;
    return e.Source().find(proveedor) != std::string::npos ||
           e.Description().find(proveedor) != std::string::npos;
}

// The form must be an items::FItem, since the reference cast throws otherwise. The buttons are set
// before the test for an unchanged state, so they are brought up to date even when the state codes
// already match.
void SetItemModif(forms::Form& item, bool modificado) {
    auto& f = dynamic_cast<items::FItem&>(item);
    // A change clears the flag; passing false leaves it as it was and does not set it.
    if (modificado) f.gNoUpdate = false;
    if (f.gModo != 2) {
        f.BOk.SetEnabled(!modificado);
        f.BAlmacenar.SetEnabled(true);
        f.BPresup.SetEnabled(true);
    }
    const std::string& codigo = modificado ? Globales::gCodInvalido : Globales::gCodValido;
    items::CAraCallCampos& m = f.gAraCall;
    // Both codes must already match. If just one differs, the caption is looked up again and both
    // are rewritten.
    if (m.CArtEta == codigo && m.CArtStuDev == codigo) return;
    f.LaCartetaDesc.SetCaption(Globales::DataBase().NatLNat("STADDT", codigo));
    // The codes are stored before DoEvents, because handlers that run there may read the item's
    // state and must find the new one.
    m.CArtEta = codigo;
    m.CArtStuDev = codigo;
    // The label repaints at once.
    forms::DoEvents();
}

// The item's state is recorded on each way out: with the result of the upload when it returns, and
// as not validated when it raises. errText starts at "0" for the call, and flag comes back false
// in every case.
bool EnviaItem(const std::string& nart, const std::string& idRed, std::string& errText,
               bool& flag) {
    errText = "0";
    flag = false;
    bool ok = false;
    try {
        ok =
            later::TekalOfic::EnviarSegmento(Globales::gIddt, nart, 1, idRed, errText, false, true);
    } catch (const rt::Error&) {
        // An upload that did not go through leaves the item not validated.
        BCompartido::ActualizaEstadoItem(Globales::gIddt, nart, false);
        // Rethrown unchanged, so a caller must expect an exception as well as a false result.
        throw;
    }
    BCompartido::ActualizaEstadoItem(Globales::gIddt, nart, ok);
    return ok;
}

// The suspension is all or nothing: the full amount when either of the two STA columns maps to
// pointer 2 in ESN, otherwise zero. Without a valid STA row the message is shown and suspendido
// keeps the value the caller gave it.
bool MontoSuspension(const rt::Decimal& monto, rt::Decimal& suspendido) {
    CDataBase& db = Globales::DataBase();
    std::string fecha;
    ado::RecordsetPtr sta;
    if (!db.ValidaRef("STA", "ISTA", Globales::gTipoDest, fecha, "DSTAEFF", "DSTAFIN", sta)) {
        Catalogo::MsgError(491);
        return false;
    }
    const bool suspende = db.NatPtr("ESN", UtilFnc::NzStr(sta->Value("CSTASUSTRS"))) == 2 ||
                          db.NatPtr("ESN", UtilFnc::NzStr(sta->Value("CSTASUSPEN"))) == 2;
    suspendido = suspende ? monto : rt::Decimal();
    return true;
}

// Joining the pieces gives the text back, except for a blank tail, which is dropped. With 300
// characters the quotient 1.2 rounds to 1: one piece of 250 and a rest of 50. With 400 it is 1.6,
// so 2: the loop cuts 250 and 150 and no rest remains. An empty text still gives one empty piece.
void PartirTexto(const std::string& texto, std::vector<std::string>& partes) {
    partes.clear();
    const long largo = rt::Len(texto);
    // The number of whole pieces, the quotient rounded half to even.
    const long n =
        static_cast<long>((rt::Decimal(largo) / rt::Decimal(kPieza)).RoundBankers(0).ToInt64());
    partes.push_back(rt::Left(texto, kPieza));
    const long ultima = std::min(n, kMaxPiezas);
    for (long i = 2; i <= ultima; ++i)
        partes.push_back(rt::Mid(texto, kPieza * (i - 1) + 1, kPieza));
    // The first piece is pushed even when the quotient rounds to 0, so the rest must start after
    // at least one piece. Without the max, a text of 100 characters would be added twice.
    const std::string resto = rt::Mid(texto, kPieza * std::max(ultima, 1L) + 1);
    if (!rt::Trim(resto).empty()) partes.push_back(resto);
}

// Quantities are compared just when both units are the same; with different units the check
// passes. For "01" the declared quantity must equal the kilos too, and that test comes first:
// declared 10, statistical 12 and kilos 11 show message 2121, not 9017.
bool ValidaCantUnidad(const std::string& unidadDcl, const std::string& unidadEst,
                      const rt::Decimal& cantidadDcl, const rt::Decimal& cantidadEst,
                      const rt::Decimal& kilos) {
    if (unidadDcl == "01" && unidadDcl == unidadEst && cantidadDcl != kilos) {
        Catalogo::MsgError(2121);
        return false;
    }
    if (unidadDcl == unidadEst && cantidadDcl != cantidadEst) {
        Catalogo::MsgError(9017);
        return false;
    }
    return true;
}

// Returns true or raises; there is no false result to test. A value the product lacks counts as
// "", so it matches an empty argument.
bool MatchInfoEANItem(quimbel::IProducto& producto, const std::string& codigo,
                      const std::string& naladisa, const std::string& posicion,
                      const std::string& origen, const std::string& sufijos) {
    const bool iguales =
        producto.Codigo().value_or("") == codigo && producto.Naladisa().value_or("") == naladisa &&
        producto.NCM().value_or("") == posicion && producto.PaisOrigen().value_or("") == origen &&
        producto.Sufijos().value_or("") == sufijos;
    if (!iguales)
        rt::Raise(kCatalogoDistinto, "BatchFnc.MatchInfoEANItem",
                  Catalogo::GetMensaje(kCatalogoDistinto));
    return true;
}

// A line is the same when its document and position are both equal as texts; the seller takes no
// part.
bool ExisteInsPlz(forms::Form& item, const std::string& documento, const std::string& /*vendedor*/,
                  const std::string& posicion) {
    return ExisteFila(item, "lVInsPlz", [&](const forms::ListItem& l) {
        return l.Text() == documento && l.SubItem(2) == posicion;
    });
}

bool ExisteCtc(forms::Form& item, const std::string& ictc, int16_t linea) {
    return ExisteFila(item, "lVCtc", [&](const forms::ListItem& l) {
        // A column that is no whole number names no line.
        const std::string n = rt::Trim(l.SubItem(1));
        return l.Text() == ictc && !n.empty() && n.size() <= 9 &&
               n.find_first_not_of("0123456789") == std::string::npos && std::stol(n) == linea;
    });
}

// The three keys are compared as texts, so "1" and "0001" are different items here.
bool ExisteCancel(forms::Form& item, const std::string& iddtApu, const std::string& nartApu,
                  const std::string& nsbtApu) {
    return ExisteFila(item, "lstCancel", [&](const forms::ListItem& l) {
        return l.Text() == iddtApu && l.SubItem(1) == nartApu && l.SubItem(2) == nsbtApu;
    });
}

// The text goes both into the note column and into the tooltip, so it can be read even where the
// column is too narrow.
void ResaltaFila(forms::ListItem& fila, const std::string& texto) {
    fila.SetBold(true);
    fila.SetSubItem(kColNota, texto);
    fila.SetToolTipText(texto);
}

std::string RegSrv() {
    // The settings read gives "" for every failure.
    return Registry::RegGetString(Globales::gAppKey, "SRV");
}

}  // namespace BatchFnc
