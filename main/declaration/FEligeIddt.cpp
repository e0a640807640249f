// The declaration picker: the list of the broker's declarations at the office, OK in the
// modify mode (lock, modification check, cover sheet or menus) and in the delete mode (at
// most 20 rows, check and lock pass, confirmation, deletion), Cancel and the column sort.
#include "declaration/FEligeIddt.h"

#include <memory>
#include <vector>

#include "core/BCompartido.h"
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/FMain.h"
#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/Inicio.h"
#include "core/MenuFnc.h"
#include "core/TekalInfo.h"
#include "core/UtilFnc.h"
#include "core/later/FCaratula.h"
#include "declaration/BCompartido.h"
#include "declaration/SeleccionTextos.h"
#include "forms/host.h"
#include "rt/error.h"
#include "rt/text.h"

namespace declaration {

namespace {

std::unique_ptr<FEligeIddt> gInstancia;
// An instance released while one of its handlers ran (the cover its OK opened has
// closed): it is destroyed at the next opening, once nothing of it runs any more.
std::unique_ptr<FEligeIddt> gRetirada;
int gEnHandler = 0;

constexpr int kMaximoSupresion = 20;

void LimpiaActual() {
    Globales::gIddt.clear();
    Globales::gCddtImpExp.clear();
}

// Whether a declaration is still there after its delete gave false: one that another
// workstation deleted or left out of a restore meanwhile is not, and its delete said
// nothing. Unreadable counts as there: the delete has shown its box.
bool SigueEnLaBase(const std::string& iddtext) {
    try {
        return Catalogo::HayDeclaracion(iddtext);
    } catch (const rt::Error&) {
        return true;
    }
}

}  // namespace

void FEligeIddt::QuitaSiNoEsta(const std::string& iddtext) {
    if (SigueEnLaBase(iddtext)) return;
    for (int i = LVDdt.ItemCount(); i >= 1; --i)
        if (LVDdt.Item(i).Text() == iddtext) LVDdt.RemoveItem(i);
}

FEligeIddt::FEligeIddt() : forms::Form("FEligeIddt") {
    SetCaption("Declaracion");
    SetBorderStyle(forms::FormBorder::FixedSingle);
    SetControlBox(false);
    SetMinButton(false);
    SetMaxButton(false);
    SetStartUpPosition(forms::StartUpPosition::CenterScreen);
    SetClientSize(7980, 4530);
    BCancel.SetCancel(true);
    BCancel.SetCausesValidation(false);
    OnLoad.Connect([this] { Form_Load(); });
    BOk.OnClick.Connect([this] { BOk_Click(); });
    BCancel.OnClick.Connect([this] { BCancel_Click(); });
    LVDdt.OnDblClick.Connect([this] { BOk_Click(); });
    LVDdt.OnKeyDown.Connect([this](int& k, int& s) { LVDdt_KeyDown(k, s); });
    LVDdt.OnColumnClick.Connect([this](forms::ColumnHeader& c) { LVDdt_ColumnClick(c); });
}

FEligeIddt& FEligeIddt::Instancia() {
    if (!gInstancia) {
        gRetirada.reset();
        gInstancia = std::make_unique<FEligeIddt>();
    }
    return *gInstancia;
}

void FEligeIddt::Libera() {
    if (!gInstancia) return;
    if (gInstancia->IsLoaded()) gInstancia->Unload();
    if (gEnHandler > 0)
        gRetirada = std::move(gInstancia);
    else
        gInstancia.reset();
}

void FEligeIddt::Form_Load() {
    LVDdt.SetView(forms::ListViewMode::Report);
    LVDdt.SetSorted(false);
    LVDdt.SetFullRowSelect(true);
    LVDdt.SetHideSelection(false);
    BOk.SetCaption(seleccion::kAceptar);
    BCancel.SetCaption(seleccion::kCancelar);
}

void FEligeIddt::InitForm() {
    Instancia().Abre();
}

void FEligeIddt::Abre() {
    Load();
    {
        forms::Hourglass reloj;
        UtilFnc::LimpiaForm(*this);
        switch (gModo) {
            case 0:
                SetCaption(seleccion::kCaptionGrabar);
                break;
            case 1:
                SetCaption(seleccion::kCaptionModificar);
                break;
            default:
                SetCaption(seleccion::kCaptionSuprimir);
                break;
        }
        LVDdt.SetSorted(false);
        LVDdt.ClearColumns();
        LVDdt.AddColumn(seleccion::kColIdentificador, 1635, forms::Alignment::Left);
        LVDdt.AddColumn(seleccion::kColImportador, 1170, forms::Alignment::Left);
        LVDdt.AddColumn(seleccion::kColVendedor, 2940, forms::Alignment::Left);
        LVDdt.AddColumn(seleccion::kColExterno, 1680, forms::Alignment::Left);
        CargaLista();
        LVDdt.SetMultiSelect(gModo == 2);
    }
    Show(forms::ShowMode::Modal, &FMain::Principal());
}

void FEligeIddt::CargaLista() {
    CDataBase& db = Globales::DataBase();
    std::string sql = "SELECT * FROM DDT WHERE CDDTAGR = ? AND CDDTBUR = ?";
    if (gModo != 2) sql += " AND CDDTETA IS NULL";
    sql += " ORDER BY IDDTEXT";
    ado::RecordsetPtr rs;
    db.GetRs(sql, {rt::Variant(Globales::gCuit), rt::Variant(Globales::gAduanaActual)}, rs);
    for (; !rs->Eof(); rs->MoveNext()) {
        forms::ListItem& fila = LVDdt.AddItem(UtilFnc::NzStr(rs->Value("IDDTEXT")));
        fila.SetSubItem(1, UtilFnc::NzStr(rs->Value("NDDTIMMIOE")));
        fila.SetSubItem(2, UtilFnc::NzStr(rs->Value("LDDTNOMFOD")));
        fila.SetSubItem(3, UtilFnc::NzStr(rs->Value("IEXT")));
        fila.SetTag(UtilFnc::NzStr(rs->Value("CDDTIMPEXP")));
    }
    rs->Close();
    if (LVDdt.ItemCount() > 0) LVDdt.SetSelectedItem(&LVDdt.Item(1));
}

void FEligeIddt::BOk_Click() {
    ++gEnHandler;
    struct Sale {
        ~Sale() { --gEnHandler; }
    } sale;
    try {
        forms::ListItem* fila = LVDdt.SelectedItem();
        if (LVDdt.ItemCount() == 0 || !fila) {
            Hide();
            return;
        }
        BCompartido::gModoEligeIddt = gModo;
        if (gModo == 1)
            Modifica(*fila);
        else if (gModo == 2)
            Suprime();
    } catch (const rt::Error& e) {
        Frontera::MuestraError(e);
    }
}

void FEligeIddt::Modifica(const forms::ListItem& fila) {
    const std::string id = fila.Text();
    Globales::gIddt = id;
    Globales::gCddtImpExp = fila.Tag();
    int16_t resultado = 0;
    {
        forms::Hourglass reloj;
        std::string titular;
        if (!BCompartido::LockDDT(id, TekalInfo::GetTekalId(), titular)) {
            // Held by another that is there, or no longer there at all: never opened.
            if (titular.empty()) {
                BCompartido::MuestraAusente(id);
                QuitaSiNoEsta(id);
            } else {
                BCompartido::MuestraBloqueo(id, titular);
            }
            LimpiaActual();
            MenuFnc::MenuConectado();
            return;
        }
        try {
            resultado = BCompartido::VerifModifDDT(id);
        } catch (const rt::Error&) {
            // Taken but never checked: nothing is opened, so the declaration is let go.
            BCompartido::UnlockDDT(id);
            LimpiaActual();
            MenuFnc::MenuConectado();
            throw;
        }
        if (resultado < 0) {
            BCompartido::UnlockDDT(id);
            QuitaSiNoEsta(id);
            LimpiaActual();
            MenuFnc::MenuConectado();
            return;
        }
    }
    if (resultado == 0) {
        Hide();
        later::FCaratula::InitForm();
        return;
    }
    Globales::gTipoDest = rt::Mid(id, 6, 4);
    Inicio::ArmaCaption(FMain::Principal());
    if (resultado == 1)
        MenuFnc::MenuDeclaracion();
    else
        MenuFnc::MenuDeclaracionLista();
    Hide();
}

void FEligeIddt::Suprime() {
    std::vector<forms::ListItem*> elegidas;
    for (int i = 1; i <= LVDdt.ItemCount(); ++i) {
        if (!LVDdt.Item(i).Selected()) continue;
        elegidas.push_back(&LVDdt.Item(i));
        if (static_cast<int>(elegidas.size()) > kMaximoSupresion) {
            forms::MsgBox(seleccion::kMasDeVeinte, forms::mb::Information, Caption());
            LVDdt.SetFocus();
            return;
        }
    }
    // The locks this pass takes; released again when the deletion does not take place.
    std::vector<std::string> tomadas;
    auto suelta = [&tomadas] {
        for (const std::string& id : tomadas) BCompartido::UnlockDDT(id);
    };
    std::string texto = std::string(seleccion::kSuprimirPregunta) + "\n";
    // Those no longer there (deleted elsewhere, or left out of a restore): nothing to
    // delete, they only leave the list, as at the deletion below.
    std::vector<std::string> idas;
    try {
        forms::Hourglass reloj;
        for (forms::ListItem* fila : elegidas) {
            const std::string id = fila->Text();
            Globales::gIddt = id;
            Globales::gCddtImpExp = fila->Tag();
            std::string titular;
            const int16_t verificada = BCompartido::VerifModifDDT(id);
            if (verificada >= 0 && BCompartido::LockDDT(id, TekalInfo::GetTekalId(), titular)) {
                tomadas.push_back(id);
                texto += "\t" + id + "\n";
                continue;
            }
            if ((verificada < 0 || titular.empty()) && !SigueEnLaBase(id)) {
                idas.push_back(id);
                continue;
            }
            // Held by another that is there: its holder's box, as the modify gives it.
            if (verificada >= 0 && !titular.empty())
                BCompartido::MuestraBloqueo(id, titular);
            else if (verificada >= 0)
                forms::MsgBox(seleccion::kLaDestinacion + id + seleccion::kEnUso,
                              forms::mb::Critical, Globales::kTitulo);
            LimpiaActual();
            MenuFnc::MenuConectado();
            suelta();
            for (const std::string& ida : idas) QuitaSiNoEsta(ida);
            return;
        }
    } catch (const rt::Error&) {
        suelta();
        LimpiaActual();
        throw;
    }
    for (const std::string& ida : idas) QuitaSiNoEsta(ida);
    if (tomadas.empty()) {
        LimpiaActual();
        return;
    }
    if (forms::MsgBox(texto, forms::mb::Question | forms::mb::YesNo, seleccion::kSuprimirTitulo) !=
        forms::Answer::Yes) {
        suelta();
        LimpiaActual();
        LVDdt.SetFocus();
        return;
    }
    forms::Hourglass reloj;
    for (int i = LVDdt.ItemCount(); i >= 1; --i) {
        forms::ListItem& fila = LVDdt.Item(i);
        if (!fila.Selected()) continue;
        const std::string id = fila.Text();
        if (Catalogo::BorraDetallado(id, "") || !SigueEnLaBase(id))
            LVDdt.RemoveItem(i);
        else
            BCompartido::UnlockDDT(id);  // it stays listed, free as before
    }
    LVDdt.SetSelectedItem(nullptr);
    LimpiaActual();
}

void FEligeIddt::BCancel_Click() {
    Globales::gIddt.clear();
    Globales::gTipoDest.clear();
    Hide();
}

void FEligeIddt::LVDdt_KeyDown(int& tecla, int&) {
    if ((tecla == 13 && gModo == 1) || (tecla == 46 && gModo == 2)) BOk_Click();
}

void FEligeIddt::LVDdt_ColumnClick(forms::ColumnHeader& columna) {
    UtilFnc::OrdenaLista(LVDdt, static_cast<int16_t>(columna.Index()));
}

}  // namespace declaration
