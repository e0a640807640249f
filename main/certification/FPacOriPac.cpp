// The PAC/ROM tab of the certification form: its fields, the destination check, the
// insertion of a line and the assignment, unassignment, editing and deletion of LstPAC.
#include <string>
#include <vector>

#include "certification/FPacOri.h"
#include "certification/FPacOriComun.h"
#include "certification/Mercosur.h"
#include "core/BMain.h"
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "core/later/PacOrigen.h"
#include "declaration/BCompartido.h"
#include "forms/host.h"
#include "forms/msgbox.h"
#include "rt/date.h"
#include "rt/format.h"
#include "rt/text.h"
#include "rt/variant.h"

namespace certification {

using namespace pacori;

void FPacOri::ConectaPac() {
    AcPais.OnBeforeList.Connect([this](std::string&, std::string&, int16_t& colSel,
                                       int16_t& colDesc, std::vector<dorquin::HFColList>& cols) {
        colSel = 0;
        colDesc = 1;
        cols = {{"País", 2000, 0, "País"}, {"Descripcion", 4000, 0, "Descripcion"}};
        ado::RecordsetPtr rs;
        Globales::DataBase().GetRs(
            "SELECT CPTRNAT, LPTRNAT FROM PTR WHERE CTPT = 'PAYMRC' ORDER BY CPTRNAT", {}, rs);
        for (; !rs->Eof(); rs->MoveNext())
            AcPais.AddItem({rt::Variant(UtilFnc::NzStr(rs->Value("CPTRNAT"))),
                            rt::Variant(UtilFnc::NzStr(rs->Value("LPTRNAT")))});
        rs->Close();
    });
    // A country is valid when it has a description; no separate lookup by code is made. The same
    // lambda answers both events.
    auto pais = [this](bool& cancel) {
        cancel = BatchFnc::DescPaisMercosur(AcPais.Text()).empty();
        if (cancel) Catalogo::MsgError(9159);
    };
    AcPais.OnValidateText.Connect(pais);
    AcPais.OnValidate.Connect(pais);
    // This event reads the field's Value, whereas OnValidate below reads its Text. Both go through
    // Cuatro, so the query gets the item in the same form either way.
    AcNartextPAC.OnValidateText.Connect([this](bool& cancel) {
        std::string n;
        cancel = !ValidaNartext_PACMRC(Cuatro(UtilFnc::NzStr(AcNartextPAC.Value())), n);
        if (cancel) {
            Catalogo::MsgError(9182);
            Foco(aceptarPAC);
        }
    });
    AcNartextPAC.OnValidate.Connect([this](bool& cancel) {
        std::string n;
        cancel = !ValidaNartext_PACMRC(Cuatro(AcNartextPAC.Text()), n);
        if (cancel) Catalogo::MsgError(9182);
    });
    // For AcUEst this validation is what leads to the ValidateText handler connected in
    // ConectaItems. Taking it out of this list would stop the unit check on leaving the field.
    for (dorquin::Dorquin* c : {&acDest, &AcItem, &AcUEst, &AcCEst})
        c->OnValidate.Connect([c](bool& cancel) { c->NewValidate(cancel); });
    aceptarPAC.OnClick.Connect([this] { Atrapa([this] { aceptarPAC_Click(); }); });
    suprimirPAC.OnClick.Connect([this] { Atrapa([this] { suprimirPAC_Click(); }); });
    cmdAsignarPAC.OnClick.Connect([this] { Atrapa([this] { cmdAsignarPAC_Click(); }); });
    cmdDesasignarPAC.OnClick.Connect([this] { Atrapa([this] { cmdDesasignarPAC_Click(); }); });
    LstPAC.OnDblClick.Connect([this] { Atrapa([this] { LstPAC_DblClick(); }); });
}

// The second argument is never written, so callers choose the message themselves. The value 1 is
// required: a mark that is present with another value does not qualify the item.
bool FPacOri::ValidaNartext_PACMRC(const std::string& item, std::string&) {
    return HayFila(
        "SELECT 1 FROM MRK M INNER JOIN ART A ON M.IDDT = A.IDDT AND M.NART = A.NART INNER JOIN "
        "PTR P ON P.CTPT = 'MRCMER' AND P.LPTRNAT = M.MARCA WHERE M.IDDT = ? AND A.NARTEXT = ? "
        "AND P.CPTRNAT <> 'EE' AND P.CPTRNAT <> 'RC' AND M.VALOR = 1",
        {rt::Variant(Globales::gIddt), rt::Variant(item)});
}

// Unit and quantity are not part of the key, so the same destination and item cannot be entered
// again with another quantity.
bool FPacOri::lineaDupPAC(const std::string& item, const std::string& destino,
                          const std::string& itemPacRom, const std::string& pais) {
    return HayLinea(LstPAC, item, destino, itemPacRom, pais);
}

// Shows its own message on each refusal. Countries other than "200" need only the right format;
// "200" splits into numbers ending in a digit, handled as DUA, and the rest, which must name a
// valid import type.
bool FPacOri::ValidaDestino(const std::string& destino, const std::string& pais) {
    CDataBase& db = Globales::DataBase();
    if (pais != "200") {
        std::string error;
        if (BatchFnc::ValidaFormatoPACMercosur(destino, pais, error)) return true;
        CajaNovra(error, forms::mb::Critical);
        return false;
    }
    const int16_t r = later::PacOrigen::CheckPACFmtNovra(destino);
    // Permission is tested before the format: unless the CTRDUA row says "S", even a DUA with the
    // right check digit is refused, and the user is not told about the digit.
    if (r != 0) {
        ado::RecordsetPtr rs;
        const bool hay =
            db.GetRs("SELECT CPTRNAT FROM PTR WHERE CTPT = 'CTRDUA' AND APTR = 1", {}, rs);
        const std::string codigo = hay ? UtilFnc::NzStr(rs->Value("CPTRNAT")) : "";
        rs->Close();
        if (codigo != "S") {
            Caja("No puede ingresar DUA");
            return false;
        }
        if (r != 1) {
            Caja("DUA - Formato Incorrecto");
            return false;
        }
        return true;
    }
    if (BCompartido::VerifIddtCancelada("", destino) != 0) {
        Caja("Formato inválido para Argentina");
        return false;
    }
    ado::RecordsetPtr rs;
    bool vigente = false;
    // The type is in characters 6 to 9, such as "IC04" in "24001IC04000123X". Only import types
    // are searched, so an export type finds no row and is refused below.
    db.GetRs("SELECT DSTAFIN FROM STA WHERE ISTA = ? AND CSTAIMPEXP = 'I'",
             {rt::Variant(rt::Mid(destino, 6, 4))}, rs);
    const rt::Date hoy = rt::Date::Today();
    for (; !rs->Eof() && !vigente; rs->MoveNext()) {
        const rt::Variant fin = rs->Value("DSTAFIN");
        // The end date must be later than today, so a type ending today no longer counts, nor does
        // a row without an end date. One matching row is enough and stops the loop.
        if (!fin.IsNull() && fin.IsDate() && fin.ToDate() > hoy) vigente = true;
    }
    rs->Close();
    if (!vigente) {
        Caja("Tipo de destinación inválida para Argentina");
        return false;
    }
    return true;
}

// Also needed after an assignment, because cmdAsignarPAC_Click leaves the cells of the last
// checked line in these fields.
void FPacOri::LimpiaPac() {
    AcNartextPAC.SetValue(rt::Variant(std::string()));
    for (dorquin::Dorquin* c : {&acDest, &AcItem, &AcPais, &AcUEst, &AcCEst}) c->SetText("");
    for (dorquin::Dorquin* c : {&AcNartextPAC, &acDest, &AcItem, &AcPais, &AcUEst, &AcCEst})
        BMain::AplicaIndicador(*c, "F");
}

// Each failed test returns before AgregaLinea. The fields keep their contents for correction,
// except after a duplicate, which clears them.
void FPacOri::aceptarPAC_Click() {
    forms::PointerScope reloj(forms::MousePointer::Hourglass);
    for (dorquin::Dorquin* c : {&acDest, &AcItem, &AcPais, &AcNartextPAC, &AcUEst, &AcCEst}) {
        if (c->Text().empty()) {
            Catalogo::MsgError(2002);
            return;
        }
    }
    // Zero and negative quantities are refused here. An empty quantity has already ended in the
    // loop above with message 2002.
    if (Catalogo::ValorDecimal(AcCEst.Text()) <= rt::Decimal(0)) {
        Catalogo::MsgError(2135);
        return;
    }
    const std::string item = Cuatro(AcNartextPAC.Text());
    // A line whose item is no item of the declaration never reaches the list.
    if (Nart(item).empty()) {
        Catalogo::MsgError(9182);
        return;
    }
    // The item is brought to its stored form before the duplicate test. If the typed text were
    // compared instead, the same item written shorter would not match the line in the list.
    const std::string itemPacRom = AcPais.Text() == "200" ? Cuatro(AcItem.Text()) : AcItem.Text();
    if (lineaDupPAC(item, acDest.Text(), itemPacRom, AcPais.Text())) {
        forms::SetScreenMousePointer(forms::MousePointer::Default);
        Catalogo::MsgError(2001);
        LimpiaPac();
        return;
    }
    if (!ValidaDestino(acDest.Text(), AcPais.Text())) {
        Foco(acDest);
        return;
    }
    // Placed after the duplicate and destination tests, so a line they refuse never gets this far.
    if (!later::PacOrigen::ControlesPAC(*this, item)) return;
    // Cells 1 to 5 are read back by number in cmdAsignarPAC_Click and by order in LstPAC_DblClick,
    // so the order here must match both. The quantity is stored as formatted text, 1234.5 with a
    // thousands separator and two decimals, and is read again with ValorDecimal.
    AgregaLinea(LstPAC, {item, acDest.Text(), itemPacRom, AcPais.Text(), AcUEst.Text(),
                         rt::Format(Catalogo::ValorDecimal(AcCEst.Text()), "#,##0.00")});
    LimpiaPac();
}

void FPacOri::cmdAsignarPAC_Click() {
    const bool preguntada = Asigna(*this, LstPAC, AcNartextPAC, "2",
                                   [this](const std::string& nuevo, forms::ListItem& l) {
                                       // SrvSdPac reads these fields and not the list, so each
                                       // line is copied into them before its check. AcNartextPAC
                                       // already holds the new item, put there by Asigna, which
                                       // empties it only after the last line.
                                       acDest.SetText(l.SubItem(1));
                                       AcItem.SetText(l.SubItem(2));
                                       AcPais.SetText(l.SubItem(3));
                                       AcUEst.SetText(l.SubItem(4));
                                       AcCEst.SetText(l.SubItem(5));
                                       // The destination is tested first, and a failure there
                                       // skips ControlesPAC for this line.
                                       return ValidaDestino(l.SubItem(1), l.SubItem(3)) &&
                                              later::PacOrigen::ControlesPAC(*this, nuevo);
                                   });
    if (preguntada) LimpiaPac();
}

void FPacOri::cmdDesasignarPAC_Click() {
    Desasigna(LstPAC);
}

void FPacOri::suprimirPAC_Click() {
    Suprime(LstPAC);
}

void FPacOri::LstPAC_DblClick() {
    // Six cells, against four in the documents list. The fields in the call below are given in the
    // same order as the cells.
    const std::vector<std::string> c = Edita(LstPAC, 6);
    if (c.empty()) return;
    MuestraLineaPac({AcNartextPAC, acDest, AcItem, AcPais, AcUEst, AcCEst}, c);
}

}  // namespace certification
