/*
 * Edits the export document codes (table CCM) and the PAC/ROM certificate lines (table DCM) of the
 * declaration in Globales::gIddt. Loading enables each tab according to the declaration's marks
 * and fills its list; from then on the lists are the working copy, and the tables are rewritten
 * from them on acceptance. Acceptance checks and writes the enabled tabs in one transaction and
 * reports the outcome through Globales::gPacOri, "S" or "N". The pacori helpers carry the rules
 * for lines, items and quantities, and work on whatever list or declaration they are given. Lists
 * show an item's external number while the tables store the internal one, so every write
 * translates it.
 */
#include "certification/FPacOri.h"

#include <vector>

#include "certification/CajaError.h"
#include "certification/FPacOriComun.h"
#include "certification/PacOriAcceso.h"
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "core/later/PacOrigen.h"
#include "forms/host.h"
#include "forms/msgbox.h"
#include "rt/decimal.h"
#include "rt/error.h"
#include "rt/format.h"
#include "rt/variant.h"

namespace certification {

using dorquin::CK_List;
using dorquin::CK_TIPOS;
using dorquin::CK_TypeUse;

namespace pacori {

// Item numbers are compared and looked up as text, so they need one width: "7" becomes "0007".
std::string Cuatro(const std::string& texto) {
    return rt::Format(rt::Variant(texto), "0000");
}

// The count includes the first column, which is the line's own text: with 6 the result holds the
// text and sub-items 1 to 5.
std::vector<std::string> Celdas(const forms::ListItem& l, int columnas) {
    std::vector<std::string> r{l.Text()};
    for (int i = 1; i < columnas; ++i) r.push_back(l.SubItem(i));
    return r;
}

// The reverse of Celdas: the first cell becomes the line's text and the rest its sub-items. At
// least one cell is required, since at(0) throws on an empty vector.
void AgregaLinea(forms::ListView& lista, const std::vector<std::string>& celdas) {
    forms::ListItem& l = lista.AddItem(celdas.at(0));
    for (size_t i = 1; i < celdas.size(); ++i) l.SetSubItem(static_cast<int>(i), celdas[i]);
}

void Caja(const std::string& texto) {
    // The pointer goes back to normal first, so the user does not face a message box under an
    // hourglass left by the running command.
    forms::SetScreenMousePointer(forms::MousePointer::Default);
    forms::MsgBox(texto, forms::mb::OKOnly, Globales::kTitulo);
}

void CajaNovra(const std::string& texto, int icono) {
    forms::SetScreenMousePointer(forms::MousePointer::Default);
    forms::MsgBox(texto, icono, kTituloNovra);
}

// True only for an explicit Yes. The flag merely picks the button that Enter presses, so pass
// false where an unthinking Enter should change nothing.
bool Pregunta(const std::string& texto, bool siPorDefecto) {
    return forms::MsgBox(texto,
                         forms::mb::YesNo |
                             (siPorDefecto ? forms::mb::DefaultButton1 : forms::mb::DefaultButton2),
                         Globales::kTitulo) == forms::Answer::Yes;
}

void CajaError(const rt::Error& e) {
    CajaErrorComando(e, true);
}

// Runs a command handler and turns its rt::Error into a box. Other exception types pass through.
void Atrapa(const std::function<void()>& comando) {
    try {
        comando();
    } catch (const rt::Error& e) {
        CajaError(e);
    }
}

// Tells whether the query finds a row. LIMIT 1 is appended to the text, so the caller's SQL must
// end where such a clause may follow and must not carry a LIMIT of its own.
bool HayFila(const std::string& sql, const std::vector<rt::Variant>& args) {
    ado::RecordsetPtr rs;
    const bool hay = Globales::DataBase().GetRs(sql + " LIMIT 1", args, rs);
    // Closed whether or not a row was found.
    rs->Close();
    return hay;
}

// Translates an item's external number into the internal one used as key by the other tables. The
// number is padded first, so "12" finds the item stored as "0012"; an unknown item gives an empty
// string, not an error.
std::string NartDe(const std::string& iddt, const std::string& item) {
    ado::RecordsetPtr rs;
    std::string nart;
    if (Globales::DataBase().GetRs("SELECT NART FROM ART WHERE IDDT = ? AND NARTEXT = ?",
                                   {rt::Variant(iddt), rt::Variant(Cuatro(item))}, rs))
        nart = UtilFnc::NzStr(rs->Value("NART"));
    rs->Close();
    return nart;
}

std::string Nart(const std::string& item) {
    // The short form for the declaration being edited.
    return NartDe(Globales::gIddt, item);
}

namespace {

// The item's internal number; a line whose item names no item of the declaration raises.
std::string NartObligado(const std::string& iddt, const std::string& item, const char* fuente) {
    // The writers use this instead of NartDe so that an unknown item stops the save; an empty key
    // would otherwise go into the table and match no item on the next load.
    const std::string nart = NartDe(iddt, item);
    if (nart.empty()) rt::Raise(3021, fuente, "El item " + item + " no pertenece a la declaración");
    return nart;
}

}  // namespace

// No quantity shows as an empty cell, not as a zero. Other values pass through a decimal, so their
// text does not depend on the type the database returned.
std::string TextoCantidad(const rt::Variant& cantidad) {
    if (cantidad.IsNull() || cantidad.IsEmpty()) return "";
    return rt::Variant(cantidad.ToDecimal()).ToString();
}

// Adds up the quantity column for one item. The item is compared as text, so it must come in the
// four-digit form of the lines: "0007" matches and "7" does not.
rt::Decimal SumaCantidades(const forms::ListView& lista, const std::string& item) {
    rt::Decimal suma;
    for (int i = 1; i <= lista.ItemCount(); ++i) {
        const forms::ListItem& l = lista.Item(i);
        // Each quantity is rounded to two decimals before it is added, not the total afterwards:
        // 1.006 and 2.006 count as 1.01 + 2.01 = 3.02, while their raw sum would round to 3.01.
        if (l.Text() == item)
            suma = suma + Catalogo::ValorDecimal(
                              rt::Format(Catalogo::ValorDecimal(l.SubItem(5)), "#,##0.00"));
    }
    return suma;
}

// Replaces the declaration's DCM rows with the lines of the list. The caller supplies the test
// that decides DESARROLLO, and fuente names the caller in the error for an unknown item.
void EscribeDcm(const std::string& iddt, const forms::ListView& lista, const char* fuente,
                const std::function<bool(const std::string& nart)>& rom) {
    CDataBase& db = Globales::DataBase();
    // The delete and the inserts stand or fall together: if a line halfway down names an unknown
    // item, the old rows remain.
    CDataBase::Transaccion tx(db);
    db.ExecuteSQL("DELETE FROM DCM WHERE IDDT = ?", {rt::Variant(iddt)});
    // List items count from 1. Rows are inserted in list order, which the loaders rely on when
    // they sort by rowid.
    for (int i = 1; i <= lista.ItemCount(); ++i) {
        // Cells by position: item, destination, PAC/ROM item, country, unit, quantity. AgregaPac
        // and MuestraLineaPac use the same order, so a change to one must be made in all three.
        const auto c = Celdas(lista.Item(i), 6);
        const std::string nart = NartObligado(iddt, c[0], fuente);
        // DESARROLLO is 2 when the caller's test holds for the item's internal number and 1
        // otherwise.
        db.ExecuteSQL(
            "INSERT INTO DCM (IDDT, NART, CIDCM, CDCMNART, CDCMPAYPAC, DESARROLLO, "
            "CDCMUNTEST, QDCMUNTEST) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
            {rt::Variant(iddt), rt::Variant(nart), rt::Variant(c[1]), rt::Variant(c[2]),
             rt::Variant(c[3]), rt::Variant(int16_t(rom(nart) ? 2 : 1)), rt::Variant(c[4]),
             rt::Variant(Catalogo::ValorDecimal(c[5]))});
    }
    tx.Confirma();
}

// Gives the fields of a PAC/ROM line their masks and sizes, here rather than in the form so that
// they apply to whatever set of controls is passed.
void AjustaCamposPac(const CamposPac& c) {
    for (dorquin::Dorquin* f : {&c.item, &c.pais, &c.unidad}) {
        f->SetTypeOfList(CK_List::TValuesWithoutDB);
        f->SetTypeMask(CK_TIPOS::TIntCero);
        f->SetNDecimals(0);
        f->SetNFormat(true);
        f->SetAlignment(forms::Alignment::Center);
        f->SetNColumns(2);
    }
    c.item.SetNIntegers(4);
    // Has to follow the loop, which set two columns for all three lists; the item list shows four.
    c.item.SetNColumns(4);
    c.pais.SetNIntegers(3);
    c.unidad.SetNIntegers(2);
    c.destino.SetTypeMask(CK_TIPOS::TText);
    c.destino.SetMaxLength(16);
    c.destino.SetNColumns(2);
    c.itemPacRom.SetTypeMask(CK_TIPOS::TText);
    c.itemPacRom.SetMaxLength(18);
    c.itemPacRom.SetNColumns(2);
    c.cantidad.SetTypeMask(CK_TIPOS::TDecimal);
    c.cantidad.SetMaxLength(21);
    c.cantidad.SetNIntegers(14);
    // Two decimals, the same precision to which SumaCantidades rounds each line.
    c.cantidad.SetNDecimals(2);
}

// Copies a line back into the edit fields, in the cell order of the list. Fewer than six cells
// makes at() throw.
void MuestraLineaPac(const CamposPac& c, const std::vector<std::string>& celdas) {
    c.item.SetText(celdas.at(0));
    c.destino.SetText(celdas.at(1));
    c.itemPacRom.SetText(celdas.at(2));
    c.pais.SetText(celdas.at(3));
    c.unidad.SetText(celdas.at(4));
    c.cantidad.SetText(celdas.at(5));
}

}  // namespace pacori

using namespace pacori;

// Builds the fixed part of the form. What depends on the declaration, such as enabled tabs, field
// masks and lines, is left to Form_Load.
FPacOri::FPacOri() : forms::Form("FPacOri") {
    SetCaption("CERTIFICACION PAC/ORIGEN");
    SetBorderStyle(forms::FormBorder::FixedSingle);
    SetControlBox(false);
    SetMinButton(false);
    SetMaxButton(false);
    SetStartUpPosition(forms::StartUpPosition::CenterScreen);
    SetClientSize(11175, 6360);
    SSTab1.SetTabs(2);
    SSTab1.SetTabsPerRow(2);
    SSTab1.SetTabCaption(0, "DOCUMENTOS EXPORTACION");
    SSTab1.SetTabCaption(1, "CERTIFICADO PAC/ROM");
    lblNartext.SetCaption("Item Destinacion");
    lblCodigo.SetCaption("Código");
    lblValor.SetCaption("Valor");
    lblItemDE.SetCaption("Item Doc. Exportacion");
    lblNartextPAC.SetCaption("Item Destinacion");
    lblDest.SetCaption("Destinacion PAC/ROM");
    lblItem.SetCaption("Item PAC/ROM");
    lblPais.SetCaption("Pais PAC/ROM");
    lblUEst.SetCaption("Unidad Estadistica");
    lblCEst.SetCaption("Cant.Estadistica");
    for (forms::CommandButton* b : {&aceptar, &aceptarPAC}) b->SetCaption("Insertar");
    for (forms::CommandButton* b : {&Suprimir, &suprimirPAC}) b->SetCaption("Suprimir");
    for (forms::CommandButton* b : {&cmdAsignar, &cmdAsignarPAC}) b->SetCaption("Asignar Items");
    for (forms::CommandButton* b : {&cmdDesasignar, &cmdDesasignarPAC})
        b->SetCaption("Desasignar Items");
    AceptarForm.SetCaption("Aceptar");
    CancelarForm.SetCaption("Cancelar");
    AceptarForm.SetCausesValidation(false);
    CancelarForm.SetCausesValidation(false);
    // Several lines can be selected at once, and the selection stays visible while the focus is in
    // an edit field.
    for (forms::ListView* l : {&lstDATOS, &LstPAC}) {
        l->SetView(forms::ListViewMode::Report);
        l->SetFullRowSelect(true);
        l->SetHideSelection(false);
        l->SetMultiSelect(true);
    }
    // The four columns are the cells that CargarCcm writes and GrabarCcm reads by position.
    for (const char* c : {"Item", "Codigo", "Valor", "Item DCEXP"}) lstDATOS.AddColumn(c, 2000);
    // Same order as the cells in EscribeDcm. The quantity is sub-item 5, which SumaCantidades
    // reads, and the unit sub-item 4, which ValidaUnidadesPAC compares.
    for (const char* c : {"Item", "Destinacion PAC/ROM", "Item PAC/ROM", "Pais PAC/ROM",
                          "Unidad Estadistica PAC/ROM", "Cantidad Estadistica PAC/ROM"})
        LstPAC.AddColumn(c, 1440);
    // Free-text and quantity fields have no list.
    for (dorquin::Dorquin* c : {&AcValor, &AcItemDE, &acDest, &AcItem, &AcCEst}) {
        c->SetTypeOfList(CK_List::TWithoutList);
        c->SetButtonVisible(false);
    }
    ConectaEventos();
}

void FPacOri::ConectaEventos() {
    OnLoad.Connect([this] { Form_Load(); });
    AceptarForm.OnClick.Connect([this] { AceptarForm_Click(); });
    CancelarForm.OnClick.Connect([this] { CancelarForm_Click(); });
    ConectaDocumentos();
    ConectaPac();
    ConectaItems();
}

void FPacOri::Foco(forms::Control& c) {
    // The test avoids setting the focus on a control that cannot take it, for instance one on a
    // disabled tab.
    if (c.CanFocus()) c.SetFocus();
}

// ---- Loading ----------------------------------------------------------------------------

void FPacOri::Form_Load() {
    // Starts as refused, so that closing the form in any way other than a successful acceptance
    // does not count as one.
    Globales::gPacOri = "N";
    const bool codigos = MenuFnc::ExisteMarcaCcm();
    const bool pacrom = MenuFnc::ExisteMarcaPacRom();
    // Each tab is prepared before its lines are read, and a tab without its mark is not read at
    // all.
    PreparaDocumentos(codigos);
    if (codigos) CargarCcm();
    PreparaPac(pacrom);
    if (pacrom) CargarDcm();
    // The documents tab comes to the front when it is enabled, even if both are.
    SSTab1.SetTab(codigos ? 0 : 1);
}

void FPacOri::PreparaDocumentos(bool habilitada) {
    // The enabled state is more than appearance: AceptarForm_Click reads it to decide whether CCM
    // is checked and rewritten. A disabled tab leaves its table untouched.
    SSTab1.SetTabEnabled(0, habilitada);
    for (forms::CommandButton* b : {&aceptar, &Suprimir, &cmdAsignar, &cmdDesasignar})
        b->SetEnabled(habilitada);
    for (dorquin::Dorquin* c : {&AcCodigo, &AcNartext, &AcValor, &AcItemDE})
        c->SetTypeUse(habilitada ? CK_TypeUse::TOptional : CK_TypeUse::TStriking);
    // The fields of a disabled tab are only struck out; masks and sizes would serve no purpose
    // there.
    if (!habilitada) return;
    AcNartext.SetTypeOfList(CK_List::TValuesWithoutDB);
    AcNartext.SetTypeMask(CK_TIPOS::TIntCero);
    AcNartext.SetNIntegers(4);
    AcNartext.SetNDecimals(0);
    AcNartext.SetNFormat(true);
    AcNartext.SetNColumns(4);
    AcNartext.SetAlignment(forms::Alignment::Center);
    AcCodigo.SetTypeOfList(CK_List::TValuesWithoutDB);
    AcCodigo.SetTypeMask(CK_TIPOS::TText);
    AcCodigo.SetMaxLength(5);
    AcCodigo.SetAlignment(forms::Alignment::Center);
    AcCodigo.SetNColumns(2);
    AcCodigo.SetNFormat(true);
    AcValor.SetTypeMask(CK_TIPOS::TText);
    AcValor.SetMaxLength(40);
    AcValor.SetNColumns(2);
    AcItemDE.SetTypeMask(CK_TIPOS::TText);
    AcItemDE.SetMaxLength(18);
    AcItemDE.SetNColumns(2);
}

void FPacOri::PreparaPac(bool habilitada) {
    // As with the first tab, this state decides at acceptance whether DCM is checked and
    // rewritten.
    SSTab1.SetTabEnabled(1, habilitada);
    for (forms::CommandButton* b : {&aceptarPAC, &suprimirPAC, &cmdAsignarPAC, &cmdDesasignarPAC})
        b->SetEnabled(habilitada);
    for (dorquin::Dorquin* c : {&AcNartextPAC, &acDest, &AcItem, &AcPais, &AcUEst, &AcCEst})
        c->SetTypeUse(habilitada ? CK_TypeUse::TOptional : CK_TypeUse::TStriking);
    if (!habilitada) return;
    // The controls must be given in the order of CamposPac. All six have the same type, so the
    // compiler would not notice two that were swapped.
    AjustaCamposPac({AcNartextPAC, acDest, AcItem, AcPais, AcUEst, AcCEst});
}

// Fills the list in two passes: first the rows tied to an item of the declaration, then those
// stored under item 0000. Within each pass rowid keeps the order in which they were saved.
void FPacOri::CargarCcm() {
    rt::Extending("FPacOri.CargarCcm", [this] {
        lstDATOS.Clear();
        CDataBase& db = Globales::DataBase();
        const rt::Variant iddt(Globales::gIddt);
        ado::RecordsetPtr rs;
        // The join replaces the internal item number with the external one that the user knows.
        db.GetRs(
            "SELECT A.NARTEXT AS NARTEXT, C.CCCM AS CCCM, C.MCCM AS MCCM, C.CCCMNART AS "
            "CCCMNART FROM CCM C INNER JOIN ART A ON C.IDDT = A.IDDT AND C.NART = A.NART "
            "WHERE C.IDDT = ? ORDER BY C.rowid",
            {iddt}, rs);
        for (; !rs->Eof(); rs->MoveNext())
            AgregaLinea(
                lstDATOS,
                {Cuatro(UtilFnc::NzStr(rs->Value("NARTEXT"))), UtilFnc::NzStr(rs->Value("CCCM")),
                 UtilFnc::NzStr(rs->Value("MCCM")), UtilFnc::NzStr(rs->Value("CCCMNART"))});
        rs->Close();
        // These rows belong to no particular item, so they are read without the join and listed
        // under their own number.
        db.GetRs("SELECT * FROM CCM WHERE IDDT = ? AND NART = '0000' ORDER BY rowid", {iddt}, rs);
        for (; !rs->Eof(); rs->MoveNext())
            AgregaLinea(
                lstDATOS,
                {Cuatro(UtilFnc::NzStr(rs->Value("NART"))), UtilFnc::NzStr(rs->Value("CCCM")),
                 UtilFnc::NzStr(rs->Value("MCCM")), UtilFnc::NzStr(rs->Value("CCCMNART"))});
        rs->Close();
    });
}

namespace {

// The item is passed apart from the record because the two queries of CargarDcm obtain it
// differently; the other five cells come from the same columns in both.
void AgregaPac(forms::ListView& lista, const std::string& item, ado::Recordset& rs) {
    AgregaLinea(lista,
                {item, UtilFnc::NzStr(rs.Value("CIDCM")), UtilFnc::NzStr(rs.Value("CDCMNART")),
                 UtilFnc::NzStr(rs.Value("CDCMPAYPAC")), UtilFnc::NzStr(rs.Value("CDCMUNTEST")),
                 TextoCantidad(rs.Value("QDCMUNTEST"))});
}

}  // namespace

// Works in two passes like CargarCcm, with lines of an item first and those under 0000 after them.
void FPacOri::CargarDcm() {
    rt::Extending("FPacOri.CargarDcm", [this] {
        LstPAC.Clear();
        CDataBase& db = Globales::DataBase();
        const rt::Variant iddt(Globales::gIddt);
        ado::RecordsetPtr rs;
        db.GetRs(
            "SELECT A.NARTEXT AS NARTEXT, D.CIDCM AS CIDCM, D.CDCMNART AS CDCMNART, D.CDCMPAYPAC "
            "AS CDCMPAYPAC, D.CDCMUNTEST AS CDCMUNTEST, D.QDCMUNTEST AS QDCMUNTEST FROM DCM D "
            "INNER JOIN ART A ON D.IDDT = A.IDDT AND D.NART = A.NART WHERE D.IDDT = ? "
            "ORDER BY D.rowid",
            {iddt}, rs);
        for (; !rs->Eof(); rs->MoveNext())
            AgregaPac(LstPAC, Cuatro(UtilFnc::NzStr(rs->Value("NARTEXT"))), *rs);
        rs->Close();
        db.GetRs("SELECT * FROM DCM WHERE IDDT = ? AND NART = '0000' ORDER BY rowid", {iddt}, rs);
        // The item can be a constant because the query selects just the rows under 0000.
        for (; !rs->Eof(); rs->MoveNext()) AgregaPac(LstPAC, "0000", *rs);
        rs->Close();
    });
}

// ---- Writers ----------------------------------------------------------------------------

void FPacOri::GrabarCcm() {
    // Rewrites the declaration's CCM rows from the list. Deleting first means that lines removed
    // on screen need no tracking of their own.
    rt::Extending("FPacOri.GrabarCcm", [this] {
        CDataBase& db = Globales::DataBase();
        const rt::Variant iddt(Globales::gIddt);
        // During acceptance this runs inside the transaction of AceptarForm_Click, so a refusal on
        // the other tab still undoes these rows.
        CDataBase::Transaccion tx(db);
        db.ExecuteSQL("DELETE FROM CCM WHERE IDDT = ?", {iddt});
        for (int i = 1; i <= lstDATOS.ItemCount(); ++i) {
            const auto c = Celdas(lstDATOS.Item(i), 4);
            // The item shown is translated to its internal number row by row. DESARROLLO is always
            // 1 here, whereas in DCM it depends on the item's marks.
            db.ExecuteSQL(
                "INSERT INTO CCM (IDDT, NART, CCCM, MCCM, DESARROLLO, CCCMNART) "
                "VALUES (?, ?, ?, ?, 1, ?)",
                {iddt, rt::Variant(NartObligado(Globales::gIddt, c[0], "FPacOri.GrabarCcm")),
                 rt::Variant(c[1]), rt::Variant(c[2]), rt::Variant(c[3])});
        }
        tx.Confirma();
    });
}

void FPacOri::GrabarDCM() {
    rt::Extending("FPacOri.GrabarDCM", [this] {
        const rt::Variant iddt(Globales::gIddt);
        // The test runs once per line with the internal number. An item with CCROMIZ set to 1 is
        // stored with DESARROLLO 2, and one with none of the three marks set gets 1.
        EscribeDcm(Globales::gIddt, LstPAC, "FPacOri.GrabarDCM", [&](const std::string& nart) {
            return HayFila(
                "SELECT 1 FROM MRK WHERE IDDT = ? AND NART = ? AND MARCA IN ('CCROMCO', "
                "'CCROMIZ', 'CCROMEX') AND VALOR = 1",
                {iddt, rt::Variant(Cuatro(nart))});
        });
    });
}

// ---- Checks of the PAC/ROM lines --------------------------------------------------------

bool FPacOri::ValidaUnidadesPAC(std::string& mensaje) {
    // Compares the unit of each PAC/ROM line with the one declared for its item, and stops at the
    // first difference with the message filled in. Lines whose item is not in the declaration are
    // not met here; EscribeDcm rejects them when writing.
    ado::RecordsetPtr rs;
    Globales::DataBase().GetRs(
        "SELECT NARTEXT, CARTUNTEST, QARTUNTEST FROM ART WHERE IDDT = ? ORDER BY NARTEXT",
        {rt::Variant(Globales::gIddt)}, rs);
    for (; !rs->Eof(); rs->MoveNext()) {
        const rt::Variant unidad = rs->Value("CARTUNTEST");
        // An item without a declared unit sets no requirement, so its lines may carry any unit.
        if (unidad.IsNull()) continue;
        const std::string item = Cuatro(UtilFnc::NzStr(rs->Value("NARTEXT")));
        for (int i = 1; i <= LstPAC.ItemCount(); ++i) {
            const forms::ListItem& l = LstPAC.Item(i);
            // The comparison is on text, so a unit entered as "7" differs from a declared "07".
            if (l.Text() == item && l.SubItem(4) != unidad.ToString()) {
                // The record set is closed on this early way out as well as after the loop.
                rs->Close();
                mensaje =
                    "Solapa 'Certificado PAC/ROM'. Error en el codigo de unidad estadistica.Item:" +
                    item;
                return false;
            }
        }
    }
    rs->Close();
    return true;
}

// Requires the lines of an item to add up to its declared quantity. Only items with an active mark
// from group MRCMER, other than codes EE and RC, are checked; the rest may have any total.
bool FPacOri::ValidaCantidadesPAC(std::string& mensaje) {
    ado::RecordsetPtr rs;
    Globales::DataBase().GetRs(
        "SELECT A.NARTEXT AS NARTEXT, A.CARTUNTEST AS CARTUNTEST, A.QARTUNTEST AS QARTUNTEST "
        "FROM ART A INNER JOIN MRK M ON A.IDDT = M.IDDT AND A.NART = M.NART INNER JOIN PTR P "
        "ON P.LPTRNAT = M.MARCA WHERE A.IDDT = ? AND M.VALOR = 1 AND P.CTPT = 'MRCMER' AND "
        "P.CPTRNAT <> 'EE' AND P.CPTRNAT <> 'RC' ORDER BY A.NARTEXT",
        {rt::Variant(Globales::gIddt)}, rs);
    for (; !rs->Eof(); rs->MoveNext()) {
        const rt::Variant cantidad = rs->Value("QARTUNTEST");
        const std::string item = Cuatro(UtilFnc::NzStr(rs->Value("NARTEXT")));
        const rt::Decimal suma = SumaCantidades(LstPAC, item);
        // Without a declared quantity there is nothing to compare the sum with.
        if (cantidad.IsNull()) continue;
        // The match must be exact: with 100 declared, lines of 60 and 40 pass, while 60 and 39.50
        // are refused. An item with no lines sums to zero and is refused unless zero is declared.
        if (cantidad.ToDecimal() != suma) {
            rs->Close();
            mensaje =
                "Solapa 'Certificado PAC/ROM'. Error en las cantidades estadisticas para el Item:" +
                item;
            return false;
        }
    }
    rs->Close();
    return true;
}

// ---- Acceptance and cancellation --------------------------------------------------------

void FPacOri::AceptarForm_Click() {
    CDataBase& db = Globales::DataBase();
    std::string mensaje;
    bool pasa = true;
    try {
        // Every check and write of the acceptance is one transaction: a refusal or a
        // failure leaves CCM, MMC and DCM as they were.
        CDataBase::Transaccion tx(db);
        // Documents come first. If they are refused, the PAC/ROM tab is not examined, and the user
        // sees one message at a time.
        if (SSTab1.TabEnabled(0)) {
            pasa = ValidaSolapaDocumentos(mensaje);
            if (pasa) GrabarCcm();
        }
        if (pasa && SSTab1.TabEnabled(1)) {
            pasa = ValidaSolapaPAC(mensaje);
            if (pasa) {
                // The MMC marks are written before the checks, inside the open transaction, so a
                // refusal by any of them takes the marks back too.
                MenuFnc::GrabaMarcasMMC();
                // Evaluation stops at the first check that fails, so mensaje holds the text of
                // that one.
                pasa = ValidaValoresMMC(mensaje) && ValidaUnidadesPAC(mensaje) &&
                       ValidaCantidadesPAC(mensaje);
                if (pasa) GrabarDCM();
            }
        }
        // A refusal leaves the block without confirming, and that is what undoes the rows already
        // written.
        if (pasa) tx.Confirma();
    } catch (const rt::Error& e) {
        // Nothing was kept; the form stays open.
        CajaError(e);
        // gPacOri is still "N" here, since only the end of a successful acceptance changes it.
        return;
    }
    // The box is shown after the block has ended, so no transaction stays open while the user
    // reads it.
    if (!pasa) {
        Caja(mensaje);
        return;
    }
    // Set only once everything is confirmed, and before unloading, so the answer is in place when
    // the form closes.
    Globales::gPacOri = "S";
    Unload();
}

void FPacOri::CancelarForm_Click() {
    // Writes nothing to the tables: edits made to the lists are dropped with the form.
    Globales::gPacOri = "N";
    Unload();
}

}  // namespace certification
