// The item form's header fields: the pick list each offers, the check it runs when a
// typed value is validated, its button and focus handling, and what an accepted change
// does to the other fields and to the item's state.
#include <string>
#include <vector>

#include "core/BMain.h"
#include "core/CDataBase.h"
#include "core/Campos.h"
#include "core/Catalogo.h"
#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "core/later/BatchFnc.h"
#include "core/later/Certificados.h"
#include "core/later/FItem.h"
#include "core/later/frmConPosAra.h"
#include "declaration/BCompartido.h"
#include "declaration/Deshabilitada.h"
#include "forms/host.h"
#include "forms/msgbox.h"
#include "items/CamposItem.h"
#include "items/FItem.h"
#include "items/ItemDb.h"
#include "rt/text.h"
#include "tables/TipoDest.h"

namespace items {
namespace {

using campos::Atrapa;
using campos::Texto;
using campos::Uso;
using Columnas = std::vector<dorquin::HFColList>;

constexpr int16_t kModoModificar = 1;
constexpr int16_t kModoSuprimir = 2;

// Headings of the item lists (the item number and the associated item).
constexpr const char* kColPosicion = "Posición Vedidozaria";
constexpr const char* kColItem = "Item";
constexpr const char* kColEstado = "Estado del Item";
constexpr const char* kColIdExterno = "Ident. Externo";
constexpr const char* kColCodigo = "Código";
constexpr const char* kColDescripcion = "Descripción";
constexpr const char* kColLista = "Lista";

void Columna(Columnas& cols, size_t i, const char* titulo, int32_t ancho) {
    if (cols.size() <= i) cols.resize(i + 1);
    cols[i] = {titulo, ancho, 0, titulo};
}

// The items of the current declaration by their shown number (only the group items when
// asked), added one by one: position, number, state text, external identifier.
void ListaItems(dorquin::Dorquin& c, bool soloGrupos, int16_t& sel, int16_t& des, Columnas& cols) {
    sel = 1;
    des = 0;
    Columna(cols, 0, kColPosicion, 2500);
    Columna(cols, 1, kColItem, 1000);
    Columna(cols, 2, kColEstado, 2000);
    Columna(cols, 3, kColIdExterno, 2500);
    ado::RecordsetPtr rs;
    const std::string sql = std::string(
                                "SELECT IESPNCE, NARTEXT, CARTETA, IEXT FROM ART WHERE "
                                "IDDT = ?") +
                            (soloGrupos ? " AND CARTTYP = 'G'" : "") + " ORDER BY NARTEXT";
    if (!Globales::DataBase().GetRs(sql, {Globales::gIddt}, rs)) return;
    for (; !rs->Eof(); rs->MoveNext()) {
        using UtilFnc::NzStr;
        c.AddItem({rt::Variant(NzStr(rs->Value("IESPNCE"))),
                   rt::Variant(NzStr(rs->Value("NARTEXT"))),
                   rt::Variant(Globales::DataBase().NatLNat("STADDT", NzStr(rs->Value("CARTETA")))),
                   rt::Variant(NzStr(rs->Value("IEXT")))});
    }
}

// The rows of a reference table valid at the operation date, added one by one as
// (description, code) in the description's order; false when there is none.
bool AgregaVigentes(dorquin::Dorquin& c, const char* tabla, const char* codigo, const char* desc,
                    const char* desde, const char* hasta) {
    std::string fecha;
    const std::string f = Globales::DataBase().DBDate(fecha);
    ado::RecordsetPtr rs;
    if (!Globales::DataBase().GetRs(std::string("SELECT ") + desc + ", " + codigo + " FROM " +
                                        tabla + " WHERE " + desde + " <= " + f + " AND " + hasta +
                                        " > " + f + " ORDER BY " + desc,
                                    rs))
        return false;
    for (; !rs->Eof(); rs->MoveNext())
        c.AddItem({rt::Variant(UtilFnc::NzStr(rs->Value(desc))),
                   rt::Variant(UtilFnc::NzStr(rs->Value(codigo)))});
    return true;
}

void ListaGrupo(dorquin::Dorquin& c, const char* grupo) {
    c.OnBeforeList.Connect(
        [&c, grupo](std::string&, std::string& sql, int16_t& sel, int16_t& des, Columnas& cols) {
            BCompartido::ListaPtr(c, grupo, sql, sel, des, cols, 800, 2000);
        });
}

// Wires a field's ValidateText to its handler under the error trap.
template <class H>
void AlValidarTexto(dorquin::Dorquin& c, FItem* f, H handler) {
    c.OnValidateText.Connect(
        [f, handler](bool& cancel) { Atrapa(cancel, [&] { (f->*handler)(cancel); }); });
}

// Wires a field's Validate: its own handler, or only NewValidate.
template <class H>
void AlValidar(dorquin::Dorquin& c, FItem* f, H handler) {
    c.OnValidate.Connect(
        [f, handler](bool& cancel) { Atrapa(cancel, [&] { (f->*handler)(cancel); }); });
}
void SoloNewValidate(dorquin::Dorquin& c) {
    c.OnValidate.Connect([&c](bool& cancel) { Atrapa(cancel, [&] { c.NewValidate(cancel); }); });
}

// A rule's outcome: accepted runs the follow-ups in order, refused sets Cancel.
template <class... Despues>
void Resultado(bool aceptado, bool& cancel, Despues&&... despues) {
    cancel = !aceptado;
    if (aceptado) (despues(), ...);
}

}  // namespace

void FItem::ConectaCampos() {
    ConectaCabecera();
    ConectaMontos();
}

void FItem::Enfoca(forms::Control& destino) {
    if (!destino.CanReachFocus()) return;
    auto* campo = dynamic_cast<dorquin::Dorquin*>(&destino);
    MoveFocus(campo ? static_cast<forms::Control*>(&campo->CajaText()) : &destino, false);
}

void FItem::ConectaCabecera() {
    // The position and the certificate open their query through the field's button.
    AcIespnce.SetTypeOfList(dorquin::CK_List::TButton);
    AcCtc.SetTypeOfList(dorquin::CK_List::TButton);

    AcNartext.OnBeforeList.Connect(
        [this](std::string&, std::string& sql, int16_t& sel, int16_t& des, Columnas& cols) {
            sql.clear();
            ListaItems(AcNartext, false, sel, des, cols);
        });
    AlValidarTexto(AcNartext, this, &FItem::AcNartext_ValidateText);
    AlValidar(AcNartext, this, &FItem::AcNartext_Validate);

    AcNartprdfin.OnBeforeList.Connect(
        [this](std::string&, std::string& sql, int16_t& sel, int16_t& des, Columnas& cols) {
            sql.clear();
            ListaItems(AcNartprdfin, true, sel, des, cols);
        });
    AlValidarTexto(AcNartprdfin, this, &FItem::AcNartprdfin_ValidateText);
    SoloNewValidate(AcNartprdfin);

    ListaGrupo(AcCarttyp, "TYPART");
    AlValidarTexto(AcCarttyp, this, &FItem::AcCarttyp_ValidateText);
    SoloNewValidate(AcCarttyp);
    AcCarttyp.OnGotFocus.Connect([this] { Atrapa([this] { AcCarttyp_GotFocus(); }); });
    AcCarttyp.OnLostFocus.Connect([this] { Atrapa([this] { AcCarttyp_LostFocus(); }); });

    AcIespnce.OnGotFocus.Connect([this] { Atrapa([this] { AcIespnce_GotFocus(); }); });
    AlValidar(AcIespnce, this, &FItem::AcIespnce_Validate);
    AlValidarTexto(AcIespnce, this, &FItem::AcIespnce_ValidateText);
    AcIespnce.OnClickButton.Connect([this] { Atrapa([this] { AcIespnce_ClickButton(); }); });

    AlValidar(AcIespnalgat, this, &FItem::AcIespnalgat_Validate);
    AlValidarTexto(AcIespnalgat, this, &FItem::AcIespnalgat_ValidateText);

    AcLista.OnBeforeList.Connect(
        [this](std::string&, std::string& sql, int16_t& sel, int16_t& des, Columnas& cols) {
            sql = std::string("SELECT DESCLISTA, CODLISTA FROM LST WHERE INDNALGAT = '") +
                  (gIndNalGat == 1 ? "N" : "G") + "'";
            sel = 1;
            des = 0;
            Columna(cols, 1, kColLista, 2000);
            Columna(cols, 0, kColDescripcion, 3500);
            AcLista.SetConnection(Globales::DataBase().Connection());
        });
    AlValidar(AcLista, this, &FItem::AcLista_Validate);
    AlValidarTexto(AcLista, this, &FItem::AcLista_ValidateText);

    // Headings "Código" and "Descripción" (the texts of strings 202 and 576).
    Campos::ConectaLista(
        AcCartuso, {[] { return std::string("SELECT LDESCRI, CESTCOD FROM EST"); }, 800, 4000});
    AlValidarTexto(AcCartuso, this, &FItem::AcCartuso_ValidateText);
    SoloNewValidate(AcCartuso);

    AlValidarTexto(AcCtc, this, &FItem::AcCtc_ValidateText);
    SoloNewValidate(AcCtc);
    AcCtc.OnClickButton.Connect([this] { Atrapa([this] { AcCtc_ClickButton(); }); });

    AcCartpayori.OnBeforeList.Connect(
        [this](std::string&, std::string& sql, int16_t& sel, int16_t& des, Columnas& cols) {
            sql.clear();
            sel = 1;
            des = 0;
            Columna(cols, 1, kColCodigo, 800);
            Columna(cols, 0, kColDescripcion, 3000);
            if (!AgregaVigentes(AcCartpayori, "PAY", "CPAY", "LPAYABR", "DPAYEFF", "DPAYFIN"))
                return;
            if (gAyuCARTPayOri == 1 &&
                !AgregaVigentes(AcCartpayori, "PRV", "CPRV", "LPRV", "DPRVEFF", "DPRVFIN"))
                return;
            AcCartpayori.SetObjDescription(&lblPayori);
        });
    AlValidarTexto(AcCartpayori, this, &FItem::AcCartpayori_ValidateText);
    SoloNewValidate(AcCartpayori);

    AcCartpayprc.OnBeforeList.Connect(
        [this](std::string&, std::string& sql, int16_t& sel, int16_t& des, Columnas& cols) {
            std::string fecha;
            TipoDest::ListaVigentes(AcCartpayprc, "PAY", "CPAY", "LPAYABR", fecha, "DPAYEFF",
                                    "DPAYFIN", sql, sel, des, cols, 800, 3000, 1, 0);
        });
    AlValidarTexto(AcCartpayprc, this, &FItem::AcCartpayprc_ValidateText);
    SoloNewValidate(AcCartpayprc);

    ListaGrupo(acCartPagReg, "TABON");
    AlValidarTexto(acCartPagReg, this, &FItem::acCartPagReg_ValidateText);
    SoloNewValidate(acCartPagReg);
    ListaGrupo(acCartCalDst, "TABON");
    AlValidarTexto(acCartCalDst, this, &FItem::acCartCalDst_ValidateText);
    SoloNewValidate(acCartCalDst);

    AlValidarTexto(dqnCodEAN, this, &FItem::dqnCodEAN_ValidateText);
    AlValidar(dqnCodEAN, this, &FItem::dqnCodEAN_Validate);
}

// ---- Item number -------------------------------------------------------------------------

void FItem::AcNartext_ValidateText(bool& cancel) {
    std::string codigo;
    if (!later::BatchFnc::ValidaNartext(AcNartext.Text(), codigo)) {
        Catalogo::MsgError(2010);
        cancel = true;
        return;
    }
    CargaItem();
    gIespnceAnt = AcIespnce.Text();
    gCodEANAnt = Texto(dqnCodEAN);
    if (gModo != kModoModificar) return;
    HabilitaModif();
    AcCarttyp_ValidateText(cancel);
    if (cancel) return;
    AcCarttyp.SetIsTextOk(true);
    AcIespnce_ValidateText(cancel);
    if (cancel) {
        AcIespnce.SetIsTextOk(false);
        Enfoca(AcIespnce);
        return;
    }
    AcCartpayori.SetDescription();
    AcCartpayprc.SetDescription();
    BSufijos.SetEnabled(gAraCall.PosTieneSuf);
    if (LVSItem.ItemCount() > 0)
        dqnCodEAN.SetTypeUse(dorquin::CK_TypeUse::TForbidden);
    else
        BMain::AplicaIndicador(dqnCodEAN, "");
}

void FItem::AcNartext_Validate(bool& cancel) {
    AcNartext.NewValidate(cancel);
    if (gModo != kModoSuprimir) return;
    BMain::AplicaIndicador(AcCarttyp, "V");
    Enfoca(BOk);
}

void FItem::AcNartprdfin_ValidateText(bool& cancel) {
    std::string codigo;
    Resultado(later::BatchFnc::ValidaNartPrdFin(AcNartprdfin.Text(), codigo), cancel,
              [this] { SetItemModif(true); });
}

// ---- Item type ---------------------------------------------------------------------------

void FItem::AcCarttyp_ValidateText(bool& cancel) {
    forms::Hourglass reloj;
    const std::string tipo = Texto(AcCarttyp);
    std::string codigo;
    if (!later::BatchFnc::ValidaCartTyp(tipo, Globales::gTipoDest, codigo)) {
        cancel = true;
        return;
    }
    cancel = !AplicaTipoItem();
    // The certificate tabs stay as the item type's step left them, so that a motive
    // requiring certificates can have its lines; without a rule row they close.
    if (cancel)
        for (int16_t tab : {7, 6}) HabilitaTab(tab, false);
    HabilitaTab(5, false);
    if (tipo == "D" || tipo == "G") later::FItem::HabilitarCancelaciones(*this);
    gIndNalGat = 1;
}

void FItem::AcCarttyp_GotFocus() {
    if (gModo == kModoSuprimir) BMain::AplicaIndicador(AcCarttyp, "O");
}

void FItem::AcCarttyp_LostFocus() {
    if (AcCarttyp.Text() == "D") {
        BMain::AplicaIndicador(AcNartprdfin, "O");
        Enfoca(AcNartprdfin);
    } else {
        BMain::AplicaIndicador(AcNartprdfin, "P");
    }
}

// ---- Tariff position -----------------------------------------------------------------------

void FItem::AcIespnce_GotFocus() {
    bool descartado = false;
    AcIespnce.NewValidate(descartado);
}

void FItem::AcIespnce_Validate(bool& cancel) {
    // Written into the box itself, so that the typed text is still checked; the entry
    // control's own check then drops the trailing blank.
    const std::string texto = rt::Left(AcIespnce.Text(), 15) + " ";
    if (texto != AcIespnce.Text()) AcIespnce.CajaText().SetText(texto);
    ado::RecordsetPtr rs;
    const bool sinSufijos = Globales::DataBase().GetRs(
        "SELECT APTR FROM PTR WHERE CTPT = 'SINSUFVAL' AND CPTRNAT = ?", {Globales::gTipoDest}, rs);
    rs->Close();
    BSufijos.SetEnabled(!sinSufijos);
    AcIespnce.NewValidate(cancel);
}

void FItem::AcIespnce_ValidateText(bool& cancel) {
    forms::Hourglass reloj;
    std::string error;
    cancel = !AplicaPosicion(error);
    if (!cancel) later::FItem::InvalidaLlamadoEDT(*this);
    later::FItem::InvalidaCancelaciones(*this);
}

void FItem::AcIespnce_ClickButton() {
    const std::string elegida = later::frmConPosAra::EligePosicion(*this, Texto(AcIespnce));
    if (!elegida.empty()) AcIespnce.SetValue(elegida);
}

// ---- Naladisa-Gatt code and agreement list -------------------------------------------------

void FItem::AcIespnalgat_Validate(bool& cancel) {
    BMain::AplicaIndicador(AcLista, "");
    AcIespnalgat.NewValidate(cancel);
    if (cancel) return;
    AcCartpayori.SetIsTextOk(false);
    AcCartpayprc.SetIsTextOk(false);
    if (Texto(AcIespnalgat).empty())
        gIndNalGat = 1;
    else
        AcLista.SetIsTextOk(false);
}

void FItem::AcIespnalgat_ValidateText(bool& cancel) {
    const int32_t uso = Uso(AcIespnalgat);
    if (uso == 1 || uso == 2) {
        cancel = true;
        std::string tipo, codigo;
        if (!later::BatchFnc::ValidaIespNalgat(AcIespnalgat.Text(), tipo, codigo)) return;
        cancel = false;
        AcLista.SetTypeUse(dorquin::CK_TypeUse::TObligatory);
        AcLista.SetIsTextOk(false);
        gIndNalGat = tipo == "N" ? 1 : 2;
    }
    AcCartpayori.SetIsTextOk(false);
    SetItemModif(true);
}

void FItem::AcLista_Validate(bool& cancel) {
    AcLista.NewValidate(cancel);
    SetItemModif(true);
}

void FItem::AcLista_ValidateText(bool& cancel) {
    std::string codigo;
    cancel =
        !later::BatchFnc::ValidaLista(Uso(AcLista), Texto(AcLista), AcIespnalgat.Text(), codigo);
}

// ---- State of the goods, countries, the two yes/no fields ------------------------------------

void FItem::AcCartuso_ValidateText(bool& cancel) {
    std::string codigo;
    Resultado(
        later::BatchFnc::ValidaCartUso(Uso(AcCartuso), AcCartuso.Text(), codigo), cancel,
        [this] { SetItemModif(true); }, [this] { later::FItem::InvalidaLlamadoEDT(*this); },
        [this] { later::FItem::InvalidaCancelaciones(*this); });
}

void FItem::AcCartpayori_ValidateText(bool& cancel) {
    std::string codigo;
    Resultado(
        later::BatchFnc::ValidaCartPayOri(Uso(AcCartpayori), Texto(AcCartpayori),
                                          AcIespnalgat.Text(), codigo),
        cancel, [this] { later::FItem::InvalidaCancelaciones(*this); },
        [this] { SetItemModif(true); }, [this] { later::FItem::InvalidaLlamadoEDT(*this); });
}

void FItem::AcCartpayprc_ValidateText(bool& cancel) {
    std::string codigo;
    Resultado(
        later::BatchFnc::ValidaCartPayPrc(Uso(AcCartpayprc), AcCartpayprc.Text(), codigo), cancel,
        [this] { later::FItem::InvalidaCancelaciones(*this); }, [this] { SetItemModif(true); },
        [this] { later::FItem::InvalidaLlamadoEDT(*this); });
}

void FItem::acCartPagReg_ValidateText(bool& cancel) {
    std::string codigo;
    Resultado(
        later::BatchFnc::ValidaCartPagReg(Texto(acCartPagReg), codigo), cancel,
        [this] { SetItemModif(true); }, [this] { later::FItem::InvalidaLlamadoEDT(*this); });
}

void FItem::acCartCalDst_ValidateText(bool& cancel) {
    std::string codigo;
    Resultado(
        later::BatchFnc::ValidaCartCalDst(Texto(acCartCalDst), codigo), cancel,
        [this] { SetItemModif(true); }, [this] { later::FItem::InvalidaLlamadoEDT(*this); });
}

// ---- Classification certificate --------------------------------------------------------------

void FItem::AcCtc_ValidateText(bool& cancel) {
    forms::Hourglass reloj;
    std::string codigo;
    const bool aceptado =
        later::CtcFnc::CallSdValCtc(Texto(AcCtc), ItemDb::GetImportador(Globales::gIddt),
                                    Texto(AcIespnce), Texto(AcCartuntdcl), gAraCall.CTC, codigo);
    cancel = !aceptado;
    SetItemModif(true);
}

void FItem::AcCtc_ClickButton() {
    const std::string elegido = later::Certificados::EligeCtc(*this, Texto(AcCtc));
    if (!elegido.empty()) AcCtc.SetValue(elegido);
}

// ---- EAN code
// ------------------------------------------------------------------------------------

void FItem::dqnCodEAN_ValidateText(bool& cancel) {
    forms::Hourglass reloj;
    cancel = true;
    try {
        Deshabilitada deshabilitada(*this);
        SetItemModif(true);
        std::string ean = Texto(dqnCodEAN), texto;
        later::BatchFnc::ValidaEAN(ean, texto);
        dqnCodEAN.SetValue(ean);
        cancel = false;
    } catch (const rt::Error& e) {
        reloj.Normal();
        if (BatchFnc::EsErrorDeBase(e)) throw;  // no refusal: the form's own way
        Frontera::MuestraErrorNumero(e);
    }
}

void FItem::dqnCodEAN_Validate(bool& cancel) {
    dqnCodEAN.NewValidate(cancel);
    if (!cancel) SetItemModif(true);
}

}  // namespace items
