// The export documents tab of the certification form: its fields, the insertion of a line
// and the assignment, unassignment, editing and deletion of lines of lstDATOS.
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
#include "forms/host.h"
#include "forms/msgbox.h"
#include "rt/format.h"
#include "rt/text.h"
#include "rt/variant.h"

namespace certification {

using namespace pacori;

namespace {

// Desasigna, Suprime and Asigna share these two texts, so both tabs report an empty list and a
// missing selection in the same words.
constexpr const char* kListaVacia = "No hay elementos en la lista";
constexpr const char* kSinSeleccion = "No hay elementos seleccionados";

}  // namespace

void FPacOri::ConectaDocumentos() {
    // The handler fills the list itself through AddItem and leaves the two string arguments
    // untouched. The values of each row must follow the order of cols, because colSel and colDesc
    // are positions in it: 0 is the code, 1 the description.
    AcCodigo.OnBeforeList.Connect([this](std::string&, std::string&, int16_t& colSel,
                                         int16_t& colDesc, std::vector<dorquin::HFColList>& cols) {
        colSel = 0;
        colDesc = 1;
        cols = {{"Código", 2000, 0, "Código"}, {"Descripcion", 4000, 0, "Descripcion"}};
        ado::RecordsetPtr rs;
        Globales::DataBase().GetRs(
            "SELECT CPTRNAT, LPTRNAT FROM PTR WHERE CTPT = 'CCMLST' ORDER BY CPTRNAT", {}, rs);
        for (; !rs->Eof(); rs->MoveNext())
            AcCodigo.AddItem({rt::Variant(UtilFnc::NzStr(rs->Value("CPTRNAT"))),
                              rt::Variant(UtilFnc::NzStr(rs->Value("LPTRNAT")))});
        rs->Close();
    });
    AcNartext.OnBeforeList.Connect([this](std::string&, std::string&, int16_t& colSel,
                                          int16_t& colDesc, std::vector<dorquin::HFColList>& cols) {
        // ListaItems binds a single parameter, the current declaration, and reads the columns by
        // these aliases, so a changed query must keep one "?" and the same four names. The join
        // limits the list to items with the mark DOCEX.
        ListaItems(AcNartext,
                   "SELECT A.IESPNCE AS IESPNCE, A.NARTEXT AS NARTEXT, A.CARTETA AS CARTETA, "
                   "A.IEXT AS IEXT FROM ART A INNER JOIN MRK M ON A.IDDT = M.IDDT AND A.NART = "
                   "M.NART WHERE A.IDDT = ? AND M.MARCA = 'DOCEX' ORDER BY A.NARTEXT",
                   colSel, colDesc, cols);
    });
    // One lambda serves both validation events. The number ValidaCodigo writes to n is not used;
    // the user gets message 300 instead.
    auto codigo = [this](bool& cancel) {
        std::string n;
        cancel = !ValidaCodigo(AcCodigo.Text(), n);
        if (cancel) {
            Catalogo::MsgError(300);
            Foco(aceptar);
        }
    };
    auto item = [this](bool& cancel) {
        std::string n;
        // Cuatro is applied here just as in aceptar_Click, so the text that is validated is the
        // text that later goes into the list.
        cancel = !ValidaNartext_PAC(Cuatro(AcNartext.Text()), n);
        if (cancel) {
            Catalogo::MsgError(9181);
            Foco(aceptar);
        }
    };
    AcCodigo.OnValidateText.Connect(codigo);
    AcCodigo.OnValidate.Connect(codigo);
    AcNartext.OnValidateText.Connect(item);
    AcNartext.OnValidate.Connect(item);
    // The pointer is captured by value. A reference to the loop variable would dangle once the
    // loop ends, long before the event fires.
    for (dorquin::Dorquin* c : {&AcValor, &AcItemDE})
        c->OnValidate.Connect([c](bool& cancel) { c->NewValidate(cancel); });
    aceptar.OnClick.Connect([this] { Atrapa([this] { aceptar_Click(); }); });
    Suprimir.OnClick.Connect([this] { Atrapa([this] { Suprimir_Click(); }); });
    cmdAsignar.OnClick.Connect([this] { Atrapa([this] { cmdAsignar_Click(); }); });
    cmdDesasignar.OnClick.Connect([this] { Atrapa([this] { cmdDesasignar_Click(); }); });
    lstDATOS.OnDblClick.Connect([this] { Atrapa([this] { lstDATOS_DblClick(); }); });
}

// The code must match a CCMLST row exactly as passed, with no trimming here. errorNumber is
// written only on failure, so after a success it keeps what the caller had in it.
bool FPacOri::ValidaCodigo(const std::string& codigo, std::string& errorNumber) {
    if (HayFila("SELECT 1 FROM PTR WHERE CTPT = 'CCMLST' AND CPTRNAT = ?", {rt::Variant(codigo)}))
        return true;
    errorNumber = "2010";
    return false;
}

// An item passes when it belongs to the current declaration and has at least one mark listed under
// MRCCCM. An item without such a mark fails just like an unknown one.
bool FPacOri::ValidaNartext_PAC(const std::string& item, std::string& errorNumber) {
    if (HayFila("SELECT 1 FROM ART A INNER JOIN MRK M ON A.IDDT = M.IDDT AND A.NART = M.NART "
                "INNER JOIN PTR P ON P.CTPT = 'MRCCCM' AND P.CPTRNAT = M.MARCA WHERE A.IDDT = ? "
                "AND A.NARTEXT = ?",
                {rt::Variant(Globales::gIddt), rt::Variant(item)}))
        return true;
    errorNumber = "2010";
    return false;
}

// All four cells make up the key. The same document may therefore stand under two items, or twice
// under one item with different export items.
bool FPacOri::lineaDup(const std::string& item, const std::string& codigo, const std::string& valor,
                       const std::string& itemDE) {
    return HayLinea(lstDATOS, item, codigo, valor, itemDE);
}

// Gives an empty string when the declaration has no such item. Callers pass that on as the
// country, so their lookups by country then run with an empty key.
std::string FPacOri::PaisItem(const std::string& item) {
    ado::RecordsetPtr rs;
    std::string pais;
    if (Globales::DataBase().GetRs("SELECT CARTPAYPRC FROM ART WHERE IDDT = ? AND NARTEXT = ?",
                                   {rt::Variant(Globales::gIddt), rt::Variant(item)}, rs))
        pais = UtilFnc::NzStr(rs->Value("CARTPAYPRC"));
    rs->Close();
    return pais;
}

// Runs after an insertion, after a refused duplicate and after an assignment whose main question
// was put. The last loop sets all four fields to indicator "F", the item field included.
void FPacOri::LimpiaDocumentos() {
    AcNartext.SetValue(rt::Variant(std::string()));
    for (dorquin::Dorquin* c : {&AcValor, &AcCodigo, &AcItemDE}) c->SetText("");
    for (dorquin::Dorquin* c : {&AcNartext, &AcValor, &AcCodigo, &AcItemDE})
        BMain::AplicaIndicador(*c, "F");
}

// Decides whether an item may take a document, and shows its own message when it refuses. An item
// without an MRCCCM mark is refused; if its first mark has the value 1, the document number must
// also fit the country's format; with another value the number is accepted as it is.
bool FPacOri::ControlaMarcaDoc(const std::string& item, const std::string& codigo,
                               const std::string& valor, const std::string& pais) {
    // The check runs only while some document code has no lptrnatobj.
    if (!HayFila("SELECT 1 FROM PTR WHERE CTPT = 'CCMLST' AND LPTRNATOBJ IS NULL", {})) return true;
    ado::RecordsetPtr rs;
    const bool hay = Globales::DataBase().GetRs(
        "SELECT M.VALOR AS VALOR FROM MRK M INNER JOIN ART A ON M.IDDT = A.IDDT AND M.NART = "
        "A.NART INNER JOIN PTR P ON P.CTPT = 'MRCCCM' AND P.CPTRNAT = M.MARCA WHERE M.IDDT = ? "
        "AND A.NARTEXT = ? ORDER BY M.rowid",
        {rt::Variant(Globales::gIddt), rt::Variant(item)}, rs);
    // The value is taken before Close, and only when a row came back, since it is needed after the
    // recordset is gone.
    const rt::Variant primero = hay ? rs->Value("VALOR") : rt::Variant();
    rs->Close();
    if (!hay) {
        CajaNovra("No es necesario ingresar para el item " + item + " el documento " + codigo + ".",
                  forms::mb::Critical);
        return false;
    }
    // Only the first mark by rowid counts. A null or non-numeric value skips the format check, and
    // the comparison as decimals makes 1 and 1.00 equal.
    if (!primero.IsNull() && primero.IsNumeric() && primero.ToDecimal() == rt::Decimal(1)) {
        std::string error;
        if (!BatchFnc::ValidaFormatoDocMercosur(valor, pais, error)) {
            CajaNovra(error, forms::mb::Critical);
            return false;
        }
    }
    return true;
}

// Every refusal returns before AgregaLinea, so the list stays unchanged, though AcItemDE may
// already have been rewritten. The typed fields are kept for correction, except after a duplicate,
// which clears them.
void FPacOri::aceptar_Click() {
    forms::PointerScope reloj(forms::MousePointer::Hourglass);
    // AcItemDE is left out of this test on purpose of the steps below: an empty one may still be
    // filled from the country's picture.
    if (AcCodigo.Text().empty() || AcValor.Text().empty() || AcNartext.Text().empty()) {
        Catalogo::MsgError(2002);
        Foco(aceptar);
        return;
    }
    const std::string item = Cuatro(AcNartext.Text());
    // A line whose item is no item of the declaration (an unassigned line edited and
    // inserted again) never reaches the list.
    if (Nart(item).empty()) {
        Catalogo::MsgError(9181);
        Foco(aceptar);
        return;
    }
    const std::string pais = PaisItem(item);
    {
        ado::RecordsetPtr rs;
        // The first FORMRC row by APTR gives the country's picture and its type letter. Without a
        // row, AcItemDE stays as typed and only has to be numeric.
        const bool hay = Globales::DataBase().GetRs(
            "SELECT LPTRNAT, LPTRORI FROM PTR WHERE CTPT = 'FORMRC' AND CPTRNAT = ? ORDER BY APTR",
            {rt::Variant(pais)}, rs);
        const std::string picture = hay ? UtilFnc::NzStr(rs->Value("LPTRNAT")) : "";
        const std::string tipo = hay ? UtilFnc::NzStr(rs->Value("LPTRORI")) : "";
        rs->Close();
        if (hay) {
            const std::string texto = AcItemDE.Text();
            // Type "O" is the one that ends the insertion here; it is tested before the defaulting
            // below, which would otherwise hide an empty field.
            if (tipo == "O" && !BatchFnc::ItemDEInformado(texto, picture)) {
                Catalogo::MsgError(1022);
                CajaNovra("El item del documento de exportación debe ser informado",
                          forms::mb::Critical);
                Foco(aceptar);
                return;
            }
            // With the picture "0000", an empty field becomes "0000". Type "P" replaces a typed
            // "0012" by "0000" after a notice and goes on, while type "V" turns "12" into "0012".
            // Other types keep the typed text.
            if (texto.empty()) {
                AcItemDE.SetText(picture);
            } else if (tipo == "P" && texto != picture) {
                CajaNovra("El item del documento de exportación no debe ser informado",
                          forms::mb::Information);
                AcItemDE.SetText(picture);
            } else if (tipo == "V") {
                AcItemDE.SetText(rt::Format(rt::Variant(texto), picture));
            }
        }
    }
    // Tested after the defaulting, so a field left empty passes when the picture that filled it is
    // numeric.
    if (!rt::IsNumeric(AcItemDE.Text())) {
        Catalogo::MsgError(814);
        Foco(aceptar);
        return;
    }
    // This has to follow the rewriting of AcItemDE: the list holds the formatted text, so a typed
    // "12" would not match a stored "0012".
    if (lineaDup(item, AcCodigo.Text(), AcValor.Text(), AcItemDE.Text())) {
        forms::SetScreenMousePointer(forms::MousePointer::Default);
        Catalogo::MsgError(2001);
        LimpiaDocumentos();
        Foco(aceptar);
        return;
    }
    // ControlaMarcaDoc has already told the user why, so only the focus is moved.
    if (!ControlaMarcaDoc(item, AcCodigo.Text(), AcValor.Text(), pais)) {
        Foco(AcValor);
        return;
    }
    std::string picture;
    // A country for which GetFormatoItemDE finds nothing skips this check, and the line goes in
    // with the numeric test alone.
    if (BatchFnc::GetFormatoItemDE(pais, picture)) {
        std::string error;
        if (!BatchFnc::ValidaItemDE(AcItemDE.Text(), pais, picture, error)) {
            CajaNovra(error, forms::mb::Critical);
            Foco(AcItemDE);
            return;
        }
    }
    // The cell order is a contract: lineaDup compares the cells in this order, cmdAsignar_Click
    // reads code and value as SubItem 1 and 2, and lstDATOS_DblClick puts the cells back by index.
    AgregaLinea(lstDATOS, {item, AcCodigo.Text(), AcValor.Text(), AcItemDE.Text()});
    LimpiaDocumentos();
}

void FPacOri::cmdAsignar_Click() {
    // The callback runs for each selected line while the line still shows its old item, which is
    // why the new one comes as an argument and the country is looked up from it. The fields are
    // also cleared when the user answers no to the assignment.
    const bool preguntada = Asigna(
        *this, lstDATOS, AcNartext, "1", [this](const std::string& nuevo, forms::ListItem& l) {
            return ControlaMarcaDoc(nuevo, l.SubItem(1), l.SubItem(2), PaisItem(nuevo));
        });
    if (preguntada) LimpiaDocumentos();
}

namespace {

bool HaySeleccion(const forms::ListView& l) {
    for (int i = 1; i <= l.ItemCount(); ++i)
        if (l.Item(i).Selected()) return true;
    return false;
}

void QuitaSeleccionadas(forms::ListView& l) {
    for (int i = l.ItemCount(); i >= 1; --i)
        if (l.Item(i).Selected()) l.RemoveItem(i);
}

}  // namespace

// Assignment, unassignment and deletion are the same on both tabs.
namespace pacori {

// "0000" in the first cell marks a line without an item, and Asigna tests for that same text. The
// other cells stay, so the line can be assigned again later.
void Desasigna(forms::ListView& lista) {
    if (lista.ItemCount() == 0) {
        Caja(kListaVacia);
        return;
    }
    if (!HaySeleccion(lista)) {
        Caja(kSinSeleccion);
        return;
    }
    if (!Pregunta("¿Desea desasignar los elementos seleccionados?", true)) return;
    for (int i = 1; i <= lista.ItemCount(); ++i)
        if (lista.Item(i).Selected()) lista.Item(i).SetText("0000");
    Caja("Finalizó la desasignación");
}

void Suprime(forms::ListView& lista) {
    if (lista.ItemCount() == 0) {
        Caja(kListaVacia);
        return;
    }
    // The test looks at the current line alone, while the deletion takes every selected line. If
    // the current line is not selected, nothing is removed even when others are.
    const forms::ListItem* actual = lista.SelectedItem();
    if (!actual || !actual->Selected()) {
        Caja(kSinSeleccion);
        return;
    }
    if (Pregunta("¿Desea suprimir los items seleccionados?", false)) QuitaSeleccionadas(lista);
}

// The current line's cells, after every selected line left the list; empty when there is
// no current line.
bool HayLinea(const forms::ListView& lista, const std::string& item, const std::string& uno,
              const std::string& dos, const std::string& tres) {
    // Exact text comparison over the first four cells. LstPAC has six, so there the unit and the
    // quantity take no part: a line that differs only in quantity counts as a duplicate.
    for (int i = 1; i <= lista.ItemCount(); ++i) {
        const forms::ListItem& l = lista.Item(i);
        if (l.Text() == item && l.SubItem(1) == uno && l.SubItem(2) == dos && l.SubItem(3) == tres)
            return true;
    }
    return false;
}

// The result tells the caller whether to clear its fields. It is false for an empty list, for no
// selection and when the user backs out over lines already assigned. It is true once the main
// question was put, whatever the answer and however many lines controla refused.
bool Asigna(forms::Form& form, forms::ListView& lista, dorquin::Dorquin& campo,
            const std::string& modo,
            const std::function<bool(const std::string& item, forms::ListItem& l)>& controla) {
    gModoPacOriBus = modo;
    if (lista.ItemCount() == 0) {
        Caja(kListaVacia);
        return false;
    }
    bool seleccion = false;
    bool asignada = false;
    // The search may stop at the first selected line that has an item, because seleccion is set
    // before asignada and so is already right by then.
    for (int i = lista.ItemCount(); i >= 1 && !asignada; --i) {
        const forms::ListItem& l = lista.Item(i);
        if (!l.Selected()) continue;
        seleccion = true;
        asignada = l.Text() != "0000";
    }
    if (!seleccion) {
        Caja(kSinSeleccion);
        return false;
    }
    // Here yes means cancel. The question appears only if a selected line holds something other
    // than "0000".
    if (asignada &&
        Pregunta("Existe al menos un elemento seleccionado con un item ya asignado. ¿Desea "
                 "Cancelar?",
                 false))
        return false;
    if (Pregunta("¿Desea asignar a un item los elementos seleccionados?", true)) {
        std::string resultado;
        // Cleared first, then given the result of the search form, so an empty text afterwards
        // means that no item was chosen.
        campo.SetText("");
        campo.SetText(later::PacOrigen::FPacOriBus(form, modo));
        if (campo.Text().empty()) {
            resultado = "Asignación no efectuada";
        } else {
            const std::string nuevo = Cuatro(campo.Text());
            for (int i = 1; i <= lista.ItemCount(); ++i) {
                forms::ListItem& l = lista.Item(i);
                if (!l.Selected()) continue;
                // The test runs against the list as it changes. If two selected lines hold the
                // same document, the first takes the new item and the second then finds it, gets
                // message 2001 and keeps its old one. A line that already has the new item matches
                // itself and is skipped too.
                if (HayLinea(lista, nuevo, l.SubItem(1), l.SubItem(2), l.SubItem(3))) {
                    Catalogo::MsgError(2001);
                    continue;
                }
                // A refusal affects this line only; it keeps its item and the loop goes on with
                // the next.
                if (!controla(nuevo, l)) continue;
                l.SetText(nuevo);
            }
            resultado = "Finalizó la asignación";
        }
        // The field lent to the search form is emptied only after the loop, since a callback may
        // still read the new item from it.
        campo.SetValue(rt::Variant(std::string()));
        Caja(resultado);
    }
    return true;
}

std::vector<std::string> Edita(forms::ListView& lista, int columnas) {
    const forms::ListItem* actual = lista.SelectedItem();
    if (!actual) return {};
    // The cells are copied before the removal, because actual points at a line that may be among
    // those removed.
    std::vector<std::string> c = Celdas(*actual, columnas);
    QuitaSeleccionadas(lista);
    return c;
}

}  // namespace pacori

void FPacOri::cmdDesasignar_Click() {
    Desasigna(lstDATOS);
}

void FPacOri::Suprimir_Click() {
    Suprime(lstDATOS);
}

// Editing moves the line out of the list and into the fields, so it is in no list until
// aceptar_Click inserts it again. The indexes 0 to 3 rely on the four cells asked for and on the
// check for an empty result.
void FPacOri::lstDATOS_DblClick() {
    const std::vector<std::string> c = Edita(lstDATOS, 4);
    if (c.empty()) return;
    AcNartext.SetValue(rt::Variant(c[0]));
    AcCodigo.SetText(c[1]);
    AcValor.SetText(c[2]);
    AcItemDE.SetText(c[3]);
}

}  // namespace certification
