/*
 * Edits the PAC/ROM lines of a declaration in a list and writes them back to DCM on acceptance.
 * Form_Load fills the list through CargarDCM; a double click moves a line to the fields, and
 * aceptarPAC_Click returns it after the local checks and, for an item with an active MMC mark, the
 * server's answer. AceptarForm_Click then compares the list's totals with the quantities in ART,
 * and GrabarDCM stores the lines. The list and the six fields are the shared state, and gOkPostPac
 * carries the outcome to the caller.
 */
#include "certification/FPostPac.h"

#include <string>
#include <utility>
#include <vector>

#include "certification/FPacOriComun.h"
#include "core/BMain.h"
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "core/later/FPostCar.h"
#include "forms/host.h"
#include "forms/msgbox.h"
#include "rt/decimal.h"
#include "rt/error.h"
#include "rt/format.h"
#include "rt/text.h"
#include "rt/variant.h"

namespace certification {

using dorquin::CK_List;
using dorquin::CK_TIPOS;
using dorquin::CK_TypeUse;
using namespace pacori;

namespace {

constexpr const char* kTituloCantidades = "SISTEMA INFORMATICO NOVRA";

}  // namespace

FPostPac::FPostPac() : forms::Form("FPostPac") {
    SetCaption("Certificacion PAC/ROM");
    SetBorderStyle(forms::FormBorder::FixedSingle);
    SetMinButton(false);
    SetMaxButton(false);
    SetStartUpPosition(forms::StartUpPosition::CenterOwner);
    SetClientSize(12300, 5175);
    lblNartextPac.SetCaption("Item Destinacion");
    lblDest.SetCaption("Destinacion PAC/ROM");
    lblItem.SetCaption("Item PAC/ROM");
    lblPais.SetCaption("Pais PAC/ROM");
    lblUEst.SetCaption("Unidad Estadistica");
    lblCEst.SetCaption("Cant.Estadistica");
    aceptarPAC.SetCaption("Insertar");
    AceptarForm.SetCaption("Aceptar");
    CancelarForm.SetCaption("Cancelar");
    // Without this, leaving a field by clicking one of these buttons would first run that field's
    // validation, which could hold the user in the form.
    AceptarForm.SetCausesValidation(false);
    CancelarForm.SetCausesValidation(false);
    LstPAC.SetView(forms::ListViewMode::Report);
    LstPAC.SetFullRowSelect(true);
    LstPAC.SetHideSelection(false);
    LstPAC.SetMultiSelect(true);
    // The column order is a contract: CargarDCM and aceptarPAC_Click supply their cells in this
    // order, and LstPAC_DblClick hands the six cells to the fields in the same order. Moving a
    // column means changing all of them.
    const std::pair<const char*, int> columnas[] = {{"Item", 900},
                                                    {"Destinacion PAC/ROM", 2100},
                                                    {"Item PAC/ROM", 1800},
                                                    {"Pais PAC/ROM", 1500},
                                                    {"Unidad Estadistica PAC/ROM", 2700},
                                                    {"Cantidad Estadistica PAC/ROM", 2900}};
    for (const auto& [titulo, ancho] : columnas) LstPAC.AddColumn(titulo, ancho);
    // Free-text and quantity fields have no list.
    for (dorquin::Dorquin* c : {&acDest, &AcItem, &AcCEst}) {
        c->SetTypeOfList(CK_List::TWithoutList);
        c->SetButtonVisible(false);
    }
    // Loading and cancelling are connected directly, while the other three handlers run inside
    // Atrapa. An error raised by CargarDCM therefore leaves through OnLoad.
    OnLoad.Connect([this] { Form_Load(); });
    aceptarPAC.OnClick.Connect([this] { Atrapa([this] { aceptarPAC_Click(); }); });
    LstPAC.OnDblClick.Connect([this] { Atrapa([this] { LstPAC_DblClick(); }); });
    AceptarForm.OnClick.Connect([this] { Atrapa([this] { AceptarForm_Click(); }); });
    CancelarForm.OnClick.Connect([this] { CancelarForm_Click(); });
}

std::string FPostPac::Iddt() {
    // Availability is tested first, so the cover's key is read only when the cover offers one.
    return later::FPostCar::gIddt.Disponible() ? later::FPostCar::gIddt() : std::string();
}

// ---- Loading ----------------------------------------------------------------------------

void FPostPac::Form_Load() {
    // Cleared on loading so that the result of an earlier showing cannot be taken for this one.
    gOkPostPac = false;
    aceptarPAC.SetEnabled(true);
    Ajusta();
    CargarDCM(Iddt());
    for (dorquin::Dorquin* c : {&AcNartextPac, &acDest, &AcItem, &AcPais, &AcUEst, &AcCEst})
        c->SetTypeUse(CK_TypeUse::TStriking);
}

void FPostPac::Ajusta() {
    AjustaCamposPac({AcNartextPac, acDest, AcItem, AcPais, AcUEst, AcCEst});
}

void FPostPac::CargarDCM(const std::string& iddt) {
    rt::Extending("FPostPac.CargarDCM", [&] {
        // Emptying the list first makes a second load replace the lines instead of adding to them.
        LstPAC.Clear();
        ado::RecordsetPtr rs;
        // The inner join supplies the item text, so a DCM row without its ART row is not listed.
        // Sorting by rowid within an item keeps the stored order of its lines.
        Globales::DataBase().GetRs(
            "SELECT A.NARTEXT AS NARTEXT, D.NART AS NART, D.CIDCM AS CIDCM, D.CDCMNART AS "
            "CDCMNART, D.CDCMPAYPAC AS CDCMPAYPAC, D.CDCMUNTEST AS CDCMUNTEST, D.QDCMUNTEST AS "
            "QDCMUNTEST FROM DCM D INNER JOIN ART A ON D.IDDT = A.IDDT AND D.NART = A.NART "
            "WHERE D.IDDT = ? ORDER BY D.NART, D.rowid",

            {rt::Variant(iddt)}, rs);
        for (; !rs->Eof(); rs->MoveNext()) {
            AgregaLinea(
                LstPAC,
                {Cuatro(UtilFnc::NzStr(rs->Value("NARTEXT"))), UtilFnc::NzStr(rs->Value("CIDCM")),
                 UtilFnc::NzStr(rs->Value("CDCMNART")), UtilFnc::NzStr(rs->Value("CDCMPAYPAC")),
                 UtilFnc::NzStr(rs->Value("CDCMUNTEST")), TextoCantidad(rs->Value("QDCMUNTEST"))});
        }
        rs->Close();
    });
}

// ---- Lines ------------------------------------------------------------------------------

void FPostPac::aceptarPAC_Click() {
    // The hourglass while the line is checked; the default pointer after, whatever the end.
    struct Puntero {
        // Setting the pointer in a constructor and destructor covers each early return below as
        // well as an exception.
        Puntero() { forms::SetScreenMousePointer(forms::MousePointer::Hourglass); }
        ~Puntero() {
            // An exception that escaped a destructor would end the program, so a failure to reset
            // the pointer is swallowed.
            try {
                forms::SetScreenMousePointer(forms::MousePointer::Default);
            } catch (...) {
                // A host that is gone has no pointer to set.
            }
        }
    } puntero;
    // An empty quantity is refused here, before the conversion, so that it is not taken for a
    // zero, which is a valid entry.
    if (AcCEst.Text().empty()) {
        Catalogo::MsgError(2002);
        return;
    }
    // Only negative quantities stop here: -1 is refused, 0 goes on as the value for goods not
    // shipped.
    if (Catalogo::ValorDecimal(AcCEst.Text()) < rt::Decimal(0)) {
        CajaErrores(
            "La cantidad estadistica debe ser mayor a cero o igual a cero para los no embarcados");
        return;
    }
    // A line needs an item of the declaration: DCM is rewritten by its NART.
    if (AcNartextPac.Text().empty()) {
        Catalogo::MsgError(2002);
        return;
    }
    const std::string item = Cuatro(UtilFnc::NzStr(AcNartextPac.Value()));
    if (NartDe(Iddt(), item).empty()) {
        Catalogo::MsgError(9182);
        return;
    }
    std::string mensaje;
    if (!ControlesPACPost(mensaje, item)) return;  // the fields stay for correction
    // The quantity enters the list with two decimals, so 5 is stored as 5.00. The totals in
    // AceptarForm_Click are taken from the list, hence from this rounded text.
    AgregaLinea(LstPAC, {item, acDest.Text(), AcItem.Text(), AcPais.Text(), AcUEst.Text(),
                         rt::Format(Catalogo::ValorDecimal(AcCEst.Text()), "#,##0.00")});
    // Clearing and locking the fields ends the edit; the next one has to start with a double click
    // on a line.
    for (dorquin::Dorquin* c : {&AcNartextPac, &acDest, &AcItem, &AcPais, &AcUEst, &AcCEst}) {
        c->SetText("");
        BMain::AplicaIndicador(*c, "F");
        c->SetTypeUse(CK_TypeUse::TStriking);
    }
}

void FPostPac::LstPAC_DblClick() {
    // An empty result means there was no line to edit. Otherwise the line now exists only in the
    // fields, and accepting the form before inserting it again would leave it out of both the
    // totals and DCM.
    const std::vector<std::string> c = Edita(LstPAC, 6);
    if (c.empty()) return;
    MuestraLineaPac({AcNartextPac, acDest, AcItem, AcPais, AcUEst, AcCEst}, c);
    for (dorquin::Dorquin* f : {&AcNartextPac, &acDest, &AcItem, &AcPais, &AcUEst})
        f->SetTypeUse(CK_TypeUse::TStriking);
    // Only the quantity opens for typing. The other five fields go back to the list as they came
    // from it.
    AcCEst.SetTypeUse(CK_TypeUse::TOptional);
}

// ---- Line check -------------------------------------------------------------------------

bool FPostPac::ControlesPACPost(std::string& /*mensaje*/, const std::string& item) {
    // The item's mark as MMC stores it, "CCPAC" or "CCROM".
    ado::RecordsetPtr rs;
    // When several MMC rows of the item have value 1, the oldest by rowid decides which mark is
    // sent.
    const bool hay = Globales::DataBase().GetRs(
        "SELECT M.MARCA FROM MMC M INNER JOIN ART A ON A.IDDT = M.IDDT AND A.NART = M.NART "
        "WHERE M.IDDT = ? AND A.NARTEXT = ? AND M.VALOR = 1 ORDER BY M.rowid LIMIT 1",
        {rt::Variant(Iddt()), rt::Variant(item)}, rs);
    const std::string marca = hay ? UtilFnc::NzStr(rs->Value("MARCA")) : "";
    rs->Close();
    // An item without an active mark enters the list without asking the server.
    if (marca.empty()) return true;
    if (SrvSdPacPost(marca)) return true;
    forms::SetScreenMousePointer(forms::MousePointer::Default);
    return false;
}

bool FPostPac::SrvSdPacPost(const std::string& marca) {
    // Read once, since the request needs the key twice: whole in its first member and cut to 16
    // characters in its last. The structure is filled by position, so its values must stay in the
    // order of its members.
    const std::string iddt = Iddt();
    // The importer/exporter switch has no part here: the server's codes other than
    // "NODSP" accept the line.
    const LineaSdPac linea{iddt,
                           Cuatro(UtilFnc::NzStr(AcNartextPac.Value())),
                           acDest.Text(),
                           AcItem.Text(),
                           AcPais.Text(),
                           AcUEst.Text(),
                           AcCEst.Text(),
                           marca,
                           rt::Left(iddt, 16)};
    std::string codigo;
    // A call that failed gives no code to judge, so it refuses the line just as "NODSP" does.
    if (!LlamaSdPac(linea, codigo)) return false;
    if (codigo != "NODSP") return true;
    CajaErrores(MensajeSdPac(codigo, false, AcItem.Text(), acDest.Text()));
    return false;
}

// ---- Acceptance and cancellation --------------------------------------------------------

void FPostPac::AceptarForm_Click() {
    // Lowered before any work, so that a mismatch or an exception leaves it false.
    gOkPostPac = false;
    const std::string iddt = Iddt();
    ado::RecordsetPtr rs;
    // One row per stored DCM row: the items that had lines when the form was loaded.
    Globales::DataBase().GetRs(
        "SELECT A.NARTEXT AS NARTEXT, A.CARTUNTEST AS CARTUNTEST, A.QARTUNTEST AS QARTUNTEST "
        "FROM ART A INNER JOIN DCM D ON A.IDDT = D.IDDT AND A.NART = D.NART WHERE A.IDDT = ? "
        "ORDER BY A.NARTEXT",
        {rt::Variant(iddt)}, rs);
    for (; !rs->Eof(); rs->MoveNext()) {
        const rt::Variant cantidad = rs->Value("QARTUNTEST");
        // An item without a declared quantity has nothing to compare with and is skipped.
        if (cantidad.IsNull() || cantidad.IsEmpty()) continue;
        const std::string item = Cuatro(UtilFnc::NzStr(rs->Value("NARTEXT")));
        // The lines of an item must add up exactly: with 100 in ART, lines of 60 and 40 pass and
        // lines of 60 and 30 stop the acceptance. As DCM is not yet rewritten, an item whose lines
        // were all taken out of the list is still checked.
        if (cantidad.ToDecimal() != SumaCantidades(LstPAC, item)) {
            rs->Close();
            forms::SetScreenMousePointer(forms::MousePointer::Default);
            forms::MsgBox(
                "Solapa 'Certificado PAC/ROM'. Error en las cantidades estadisticas para el Item:" +
                    item,
                forms::mb::OKOnly | forms::mb::Critical, kTituloCantidades);
            return;
        }
    }
    rs->Close();
    // Writing comes before the flag and before hiding. If it raises, the flag stays false and the
    // form stays open with the list intact.
    GrabarDCM();
    gOkPostPac = true;
    Hide();
}

void FPostPac::CancelarForm_Click() {
    gOkPostPac = false;
    Hide();
}

void FPostPac::GrabarDCM() {
    rt::Extending("FPostPac.GrabarDCM", [this] {
        const rt::Variant iddt(Iddt());
        // The callback tells EscribeDcm, for a given NART, whether the item has an active CCROM
        // row in MMC. It captures by reference, which holds because iddt outlives the call.
        EscribeDcm(Iddt(), LstPAC, "FPostPac.GrabarDCM", [&](const std::string& nart) {
            return HayFila(
                "SELECT 1 FROM MMC WHERE IDDT = ? AND NART = ? AND MARCA = 'CCROM' AND VALOR = 1",
                {iddt, rt::Variant(Cuatro(nart))});
        });
    });
}

}  // namespace certification
