/*
 * Holds the items of a declaration and their certificate lines in two in-memory record sets, and
 * moves the lines of one item between the record set and the list on screen. CreaRsTrf must run
 * before anything else touches the sets. After that, CargaLVCtc shows an item's lines,
 * ValidaTrfCtc has the server verify the new ones, AgregaCTCNart stores the list back, and
 * ValidaItemsWCtc checks that no item is left without a line. The filter on the certificate set is
 * shared state, so a method that sets it also removes it before returning.
 */
#include "certification/TrfCtc.h"

#include <memory>

#include "certification/CajaError.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "core/later/Certificados.h"
#include "forms/form.h"
#include "forms/host.h"
#include "forms/listview.h"
#include "forms/msgbox.h"
#include "rt/error.h"
#include "rt/format.h"
#include "rt/text.h"

namespace certification {

namespace {

// String resource 1092.
constexpr const char* kErroresCtc = "Errores en los Certificado de tipificacion y clasificacion";

// Builds a record set that has no database behind it: the fields are appended first, because a
// record set accepts new ones only while closed, and it is then opened without a source or a
// connection. The client cursor is what makes such a set possible.
ado::RecordsetPtr Abre(
    std::initializer_list<std::pair<const char*, std::pair<long, long>>> campos) {
    auto rs = ado::Recordset::Create();
    for (const auto& [nombre, tipo] : campos)
        rs->Fields().Append(nombre, tipo.first, tipo.second, ado::adFldIsNullable);
    rs->SetCursorLocation(ado::adUseClient);
    rs->Open({}, nullptr, ado::adOpenStatic, ado::adLockBatchOptimistic);
    return rs;
}

void QuitaFiltro(ado::Recordset& rs) {
    rs.SetFilter(rt::Variant(std::string()));
}

// Removes the filter however the caller leaves.
struct SinFiltro {
    ado::Recordset& rs;
    // A destructor that lets an exception out while another is unwinding ends the program, so a
    // failure to clear the filter is swallowed here.
    ~SinFiltro() {
        try {
            QuitaFiltro(rs);
        } catch (...) {
        }
    }
};

// Both ends true at once means that no row is visible under the current filter, which is not the
// same as the set having no rows.
bool Vacio(ado::Recordset& rs) {
    return rs.Bof() && rs.Eof();
}

}  // namespace

void TrfCtc::ColumnasLVCtc(forms::ListView& lista) {
    // Column 1 is the line's text, so column n shows sub-item n - 1: the hidden "Error" column,
    // the fifth, is kSubItemError, 4.
    lista.ClearColumns();
    lista.AddColumn("Identificador", 2400);
    lista.AddColumn("Linea Ins.", 1200);
    for (const char* oculta : {"Version", "Residuo", "Error"}) lista.AddColumn(oculta, 0);
}

void TrfCtc::Filtra(ado::Recordset& rs, const std::string& nart) {
    // Item 3 gives the filter NART = '0003'. The comparison is on text, so the key must come with
    // its leading zeros.
    rs.SetFilter(rt::Variant("NART = '" + UtilFnc::DobleComilla(rt::Variant(nart)) + "'"));
}

void TrfCtc::CreaRsTrf() {
    // The old sets are released before the new ones are built, so pointers or cursors taken from
    // them must not be expected to follow the new pair.
    gRsItems.reset();
    gRsCtc.reset();
    gRsItems = Abre({{"NARTEXT", {ado::adVarChar, 4}},
                     {"NART", {ado::adVarChar, 4}},
                     {"IESPNCE", {ado::adVarChar, 16}},
                     {"CARTUNTDCL", {ado::adVarChar, 2}},
                     {"QARTUNTDCL", {ado::adDouble, 0}},
                     {"QARTUNTDSP", {ado::adDouble, 0}},
                     {"TIENECTC", {ado::adVarChar, 1}}});
    gRsCtc = Abre({{"NART", {ado::adVarChar, 4}},
                   {"ICTC", {ado::adVarChar, 14}},
                   {"VERSION", {ado::adInteger, 0}},
                   {"ORDEN", {ado::adInteger, 0}},
                   {"NCIDSRES", {ado::adDouble, 0}}});
}

void TrfCtc::AgregaItem(const std::string& nartext, const std::string& nart,
                        const std::string& iespnce, const std::string& cartuntdcl,
                        const rt::Variant& qartuntdcl, const rt::Variant& qartuntdsp) {
    gRsItems->AddNew();
    gRsItems->SetValue("NARTEXT", rt::Variant(nartext));
    gRsItems->SetValue("NART", rt::Variant(nart));
    gRsItems->SetValue("IESPNCE", rt::Variant(iespnce));
    gRsItems->SetValue("CARTUNTDCL", rt::Variant(cartuntdcl));
    gRsItems->SetValue("QARTUNTDCL", qartuntdcl);
    gRsItems->SetValue("QARTUNTDSP", qartuntdsp);
    gRsItems->SetValue("TIENECTC", rt::Variant(std::string("N")));
    gRsItems->Update();
}

void TrfCtc::AgregaLineaCtc(const std::string& nart, const std::string& ictc, int32_t version,
                            int32_t orden, const rt::Variant& ncidsres) {
    // No check for repeated lines is made: adding the same certificate twice gives two rows.
    // AgregaCTCNart avoids piling them up by deleting the item's rows first.
    gRsCtc->AddNew();
    gRsCtc->SetValue("NART", rt::Variant(nart));
    gRsCtc->SetValue("ICTC", rt::Variant(ictc));
    gRsCtc->SetValue("VERSION", rt::Variant(version));
    gRsCtc->SetValue("ORDEN", rt::Variant(orden));
    gRsCtc->SetValue("NCIDSRES", ncidsres);
    gRsCtc->Update();
}

bool TrfCtc::ExisteCtcNart(const std::string& nart) {
    SinFiltro sin{*gRsCtc};
    Filtra(*gRsCtc, nart);
    // The result is worked out before the guard's destructor clears the filter, so it still refers
    // to this item alone.
    return !Vacio(*gRsCtc);
}

void TrfCtc::BorraCtcNart(const std::string& nart) {
    SinFiltro sin{*gRsCtc};
    Filtra(*gRsCtc, nart);
    // The group option deletes every row that passes the filter, so the filter must be in place at
    // this point; without it the whole set would go.
    if (!Vacio(*gRsCtc)) gRsCtc->Delete(ado::adAffectGroup);
}

void TrfCtc::CargaLVCtc(const std::string& nart) {
    forms::ListView& lista = vista_.lVCtc();
    // The list is emptied before the lookup, so an item without lines shows an empty list and not
    // the lines of the previous item.
    lista.Clear();
    SinFiltro sin{*gRsCtc};
    Filtra(*gRsCtc, nart);
    if (Vacio(*gRsCtc)) return;
    for (gRsCtc->MoveFirst(); !gRsCtc->Eof(); gRsCtc->MoveNext()) {
        forms::ListItem& l = lista.AddItem(UtilFnc::NzStr(gRsCtc->Value("ICTC")));
        l.SetSubItem(1, UtilFnc::NzStr(gRsCtc->Value("ORDEN")));
        l.SetSubItem(2, UtilFnc::NzStr(gRsCtc->Value("VERSION")));
        // A Null residue becomes an empty text here, and AgregaCTCNart turns that empty text back
        // into Null, so the value survives the round trip.
        l.SetSubItem(3, UtilFnc::NzStr(gRsCtc->Value("NCIDSRES")));
        l.SetSubItem(kSubItemError, "");
        // Lines coming from the record set count as verified, and ValidaTrfCtc will not send them
        // to the server again.
        l.SetTag(Globales::gCodSi);
    }
}

void TrfCtc::AgregaCTCNart(const std::string& nart) {
    try {
        forms::ListView& lista = vista_.lVCtc();
        if (lista.ItemCount() == 0) return;
        // The list's values are read first, so that a line that cannot be read leaves the
        // item's earlier lines in place.
        struct Linea {
            std::string ictc;
            int32_t version, orden;
            rt::Variant residuo;
        };
        std::vector<Linea> lineas;
        for (int i = 1; i <= lista.ItemCount(); ++i) {
            const forms::ListItem& l = lista.Item(i);
            // The sub-items are taken out of order on purpose: 2 is the version and 1 the input
            // line, matching the field order of Linea.
            lineas.push_back(
                {l.Text(), rt::Variant(l.SubItem(2)).ToLong(), rt::Variant(l.SubItem(1)).ToLong(),
                 // A residue shown empty was Null.
                 l.SubItem(3).empty() ? rt::Variant(rt::Null)
                                      : rt::Variant(rt::Variant(l.SubItem(3)).ToDouble())});
        }
        BorraCtcNart(nart);
        for (const Linea& l : lineas) AgregaLineaCtc(nart, l.ictc, l.version, l.orden, l.residuo);
    } catch (rt::Error& e) {
        e.Extend("FTrfDec.AgregarCTCNart");
        throw;
    }
}

bool TrfCtc::SetErrItemTrfCtc(ado::Recordset& respuesta) {
    forms::ListView& lista = vista_.lVCtc();
    bool rechazo = false;
    for (; !respuesta.Eof(); respuesta.MoveNext()) {
        // C1 and C2, the certificate identifier and the input line, together find the list line. A
        // row without an input line cannot be matched and is skipped.
        const rt::Variant linea = respuesta.Value("C2");
        if (linea.IsNull() || linea.IsEmpty()) continue;
        const int32_t i =
            later::CtcFnc::BuscaLineaCtc(UtilFnc::NzStr(respuesta.Value("C1")),
                                         static_cast<int16_t>(linea.ToLong()), vista_.Form());
        // A row that names no line of the list is passed over.
        if (i < 1 || i > lista.ItemCount()) continue;
        forms::ListItem& l = lista.Item(i);
        const std::string ok = UtilFnc::NzStr(respuesta.Value("OK"));
        // Any text other than exactly "OK" is a refusal and doubles as the reason shown. The
        // refused line gets no mark, so the next verification sends it again.
        if (ok != "OK") {
            l.SetBold(true);
            l.SetSubItem(kSubItemError, ok);
            l.SetToolTipText(ok);
            rechazo = true;
        } else {
            l.SetSubItem(kSubItemError, "");
            l.SetToolTipText("");
            l.SetTag(Globales::gCodSi);
        }
    }
    return rechazo;
}

bool TrfCtc::ValidaItemsWCtc() {
    try {
        // A filter left on either set would hide rows and let an item without lines pass
        // unnoticed.
        QuitaFiltro(*gRsItems);
        QuitaFiltro(*gRsCtc);
        if (Vacio(*gRsItems)) return true;
        for (gRsItems->MoveFirst(); !gRsItems->Eof(); gRsItems->MoveNext()) {
            // Brings the key to the four digits the lines are stored under, so "3" is looked up as
            // "0003". The lookup filters the other set and leaves this loop's position alone.
            const std::string nart = rt::Format(
                rt::Variant(rt::Variant(UtilFnc::NzStr(gRsItems->Value("NART"))).ToLong()), "0000");
            if (!ExisteCtcNart(nart)) return false;
        }
        return true;
    } catch (rt::Error& e) {
        e.Extend("FTrfDec.ValidaItemsWCtc");
        throw;
    }
}

bool TrfCtc::ValidaTrfCtc() {
    ado::RecordsetPtr pedido;
    ado::RecordsetPtr respuesta;
    try {
        forms::ListView& lista = vista_.lVCtc();
        if (lista.ItemCount() == 0) {
            Catalogo::MsgError(152);
            vista_.FocoIdentificador();
            return false;
        }
        later::CtcFnc::CreaRsVerCtc(pedido, respuesta);
        bool alguna = false;
        for (int i = 1; i <= lista.ItemCount(); ++i) {
            const forms::ListItem& l = lista.Item(i);
            // Only unmarked lines go into the request. With three lines of which the second was
            // refused, the next attempt sends just the second.
            if (l.Tag() == Globales::gCodSi) continue;
            later::CtcFnc::AgregaLineaVerCtc(
                l.Text(), static_cast<int16_t>(rt::Variant(l.SubItem(1)).ToLong()), *pedido);
            alguna = true;
        }
        // With every line already marked there is nothing to ask, and the server is not called.
        if (!alguna) return true;
        std::string error;
        if (!later::CtcFnc::CallSdVerCtc(vista_.CuitDeclaracion(), vista_.PosicionItem(),
                                         vista_.UnidadItem(), *pedido, *respuesta, error))
            return false;
        if (SetErrItemTrfCtc(*respuesta)) {
            forms::MsgBox(kErroresCtc, forms::mb::Critical, vista_.Form().Caption());
            return false;
        }
        return true;
    } catch (const rt::Error& e) {
        CajaErrorComando(e, true);
        return false;
    }
}

}  // namespace certification
