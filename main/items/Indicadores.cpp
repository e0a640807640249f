/*
 * Turns the form's mode and a GEA row into usage letters for the item form's fields and into
 * enabled or disabled tabs and buttons. The form is reached only through IFItem, by field name,
 * and BMain::AplicaIndicador applies the letters. SetItemIndicadoresCab finds the row and sets the
 * header; it leaves the recordset open so that SetItemIndicadoresMon can read the amounts from it,
 * and the caller closes it afterwards. Codes kept in a field's Tag are read back to decide related
 * fields, so a field's letter has to be applied before its code is asked for.
 */
#include "items/Indicadores.h"

#include <initializer_list>

#include "core/BMain.h"
#include "core/CDataBase.h"
#include "core/Globales.h"
#include "core/Recursos.h"
#include "core/UtilFnc.h"
#include "dorquin/dorquin.h"
#include "forms/host.h"
#include "items/ItemDb.h"

namespace items {

namespace {

// The value of IFItem::Modo() for deletion, in which the amounts are locked and the item number is
// opened.
constexpr int16_t kModoBaja = 2;
constexpr int16_t kTabInfCat = 5;

// The field is found by name at run time, so a misspelt name compiles and raises only when this
// line runs.
void Letra(IFItem& form, std::string_view campo, const std::string& letra) {
    BMain::AplicaIndicador(form.Campo(campo), letra);
}

// Applies the letter in list order; a name that the form lacks raises halfway, with the earlier
// fields already changed.
void LetrasIndicador(IFItem& form, std::initializer_list<std::string_view> campos,
                     const std::string& letra) {
    for (std::string_view c : campos) Letra(form, c, letra);
}

// The usage code a field keeps in its Tag.
long Codigo(IFItem& form, std::string_view campo) {
    return rt::Variant(form.Campo(campo).Tag()).ToLong();
}

std::string ColumnaIndicador(ado::RecordsetPtr& gea, const char* columna) {
    return UtilFnc::NzStr(gea->Value(columna));
}

}  // namespace

// Runs before an item type is known, so there is no GEA row to consult and the letters are fixed
// here. AplicaTipoItem replaces many of them once a type is given.
void IndicadoresAlta(IFItem& form) {
    std::string nart, nartext;
    // Yields two numbers: nartext is shown in AcNartext, while nart goes to the item in memory.
    // gIddt has to hold the declaration by now.
    ItemDb::NuevoNart(Globales::gIddt, nart, nartext);
    Letra(form, "AcNartext", "V");
    form.Campo("AcNartext").SetText(nartext);
    form.SetNart(nart);
    form.SetItemModif(true);
    Letra(form, "AcCarttyp", "O");
    Letra(form, "dqnCodEAN", "F");
    LetrasIndicador(form,
                    {"AcCartpayori", "AcCartpayprc", "AcCartuntdcl", "AcCartuntofi", "acCartCalDst",
                     "acCartPagReg", "AcCartuso", "AcCVen", "AcCzcp", "acIddtApu", "AcIespnalgat"},
                    "V");
    Letra(form, "AcIespnce", "O");
    LetrasIndicador(
        form, {"AcLista",      "AcMartajuinc",  "AcMartass",    "AcMartcoefic", "AcMartfle",
               "AcMartfob",    "AcMartinscon",  "AcMartinstmp", "AcMartjuded",  "AcMartpreofi",
               "AcMartunitar", "AcMcpl",        "acNartApu",    "AcNartprdfin", "AcQartkgrnet",
               "AcQartunde",   "AcQartuntdcl",  "AcQartuntest", "acNSbtAPu",    "acQartuntApu",
               "acFob",        "dqnQsbtUntEst", "AcSCant",      "AcSCantEsp",   "dqnExpte",
               "dqnNroOr",     "dqnCertif",     "dqnCodEANSBT"},
        "V");
    // These stay off until a type is applied: AplicaTipoItem then enables BInsertar, BBaja,
    // BInsSbt and BBajSbt, and SetItemIndicadoresVen enables BInsVen and BBajaVen outside delete
    // mode.
    for (std::string_view b :
         {"BPresup", "BAlmacenar", "BOk", "BBaja", "BBajaVen", "BBajSbt", "BInsSbt", "BInsertar",
          "BInsVen", "BSufijos", "BSufItem", "BDescMerca", "BDescSub", "cmdCopySuf", "cmdDelCanc",
          "cmdDesc", "cmdInsCanc"})
        form.HabilitaBoton(b, false);
}

bool SetItemIndicadoresCab(IFItem& form, ado::RecordsetPtr& gea) {
    Letra(form, "AcNartext", form.Modo() == kModoBaja ? "O" : "V");
    CDataBase& db = Globales::DataBase();
    std::string hoy;
    if (!db.ValidaRefCompuestos("GEA", "ISTA", Globales::gTipoDest, "CARTTYP",
                                form.Campo("AcCarttyp").Text(), hoy, "DGEAEFF", "DGEAFIN", gea)) {
        forms::MsgBox(Recursos::LoadResString(437), forms::mb::OKOnly | forms::mb::Critical,
                      Recursos::LoadResString(Recursos::kSistema));
        // Without a row nothing says which fields the type admits, so header, amounts and the two
        // cancellation fields are locked rather than left with the usage of the previous type.
        BloqueaCabecera(form);
        BloqueaMontos(form);
        LetrasIndicador(form, {"acIddtApu", "acNartApu"}, "V");
        return false;
    }
    Letra(form, "AcIespnce", ColumnaIndicador(gea, "IESPNCE"));
    const std::string nalgat = ColumnaIndicador(gea, "IESPNALGAT");
    Letra(form, "AcIespnalgat", nalgat);
    // Only code "1" is reconsidered. It stands when ValidaPaisNaladisa returns 0 and gCddtImpExp
    // equals the first IMPEXP value; a result other than 0, or a different gCddtImpExp, changes
    // the letter to "F".
    if (nalgat == "1") {
        const bool paisNoAdmitido =
            ItemDb::ValidaPaisNaladisa(form.CDdtPaiDst(), form.Campo("AcIespnalgat").Text()) != 0;
        if (paisNoAdmitido || Globales::gCddtImpExp != db.PtrCNat("IMPEXP", 1))
            Letra(form, "AcIespnalgat", "F");
    }
    Letra(form, "AcCartuso", ColumnaIndicador(gea, "CARTUSO"));
    const std::string origen = ColumnaIndicador(gea, "CARTPAYORI");
    Letra(form, "AcCartpayori", origen);
    // The pick list offers the provinces too for codes "1" and "3"; with "2", for instance, the
    // value is 0.
    form.SetAyuCartPayOri(origen == "1" || origen == "3" ? 1 : 0);
    Letra(form, "AcCartpayprc", ColumnaIndicador(gea, "CARTPAYPRC"));
    Letra(form, "acCartPagReg", ColumnaIndicador(gea, "CARTPAGREGS"));
    Letra(form, "acCartCalDst", ColumnaIndicador(gea, "CARTCALDST"));
    Letra(form, "dqnCodEAN", ColumnaIndicador(gea, "CARTCODEAN"));
    // Reads the Tag of dqnCodEAN, so it has to follow the Letra call above. The answer governs
    // both the sub-item's product code and the catalogued-information tab.
    const bool conCatalogo = Codigo(form, "dqnCodEAN") > -100;
    Letra(form, "dqnCodEANSBT", conCatalogo ? "F" : "P");
    // Emptied whether or not the tab stays enabled, so that entries of the former type do not
    // remain.
    form.VaciaInfCat();
    form.HabilitaTab(kTabInfCat, conCatalogo);

    const std::string prohibido = db.PtrCNat("FP", 2);
    if (ColumnaIndicador(gea, "ICPL") == prohibido)
        form.DesHab_InfCpl();
    else
        form.Hab_InfCpl();
    std::string idal;
    // GetIdalCanbi is asked only when the row prohibits cancellations, and can still open the tab;
    // its idal result is not used afterwards.
    if (ColumnaIndicador(gea, "IAPU") != prohibido || ItemDb::GetIdalCanbi(idal))
        form.Hab_Canc();
    else
        form.DesHab_Canc();
    if (ColumnaIndicador(gea, "ISBT") == prohibido)
        form.DesHab_SBT();
    else
        form.Hab_SBT();
    Letra(form, "AcLista", ColumnaIndicador(gea, "CLISTA"));
    return true;
}

void SetItemIndicadoresMon(IFItem& form, ado::RecordsetPtr& gea) {
    // Delete mode returns before the row is read, so the letters in gea play no part there.
    if (form.Modo() == kModoBaja) {
        BloqueaMontos(form);
        return;
    }
    Letra(form, "AcMartfob", ColumnaIndicador(gea, "MARTFOB"));
    // Code 0 in AcMartfob is replaced by TObligatoryAtEnd; the letter must be applied first, since
    // the code is read from the Tag.
    if (Codigo(form, "AcMartfob") == 0)
        form.Campo("AcMartfob").SetTypeUse(dorquin::CK_TypeUse::TObligatoryAtEnd);
    Letra(form, "AcMartass", ColumnaIndicador(gea, "MARTASS"));
    Letra(form, "AcMartfle", ColumnaIndicador(gea, "MARTFLE"));
    Letra(form, "AcMartcoefic", ColumnaIndicador(gea, "MARTCOEFIC"));
    // The row decides only while the cover holds no such adjustment. With MDdtAjuInc at 150 the
    // field is read-only whatever MARTAJUINC says; at 0 it takes the column's letter. The
    // deduction below follows the same rule.
    Letra(form, "AcMartajuinc",
          form.MDdtAjuInc().IsZero() ? ColumnaIndicador(gea, "MARTAJUINC") : "V");
    Letra(form, "AcMartjuded",
          form.MDdtAjuDed().IsZero() ? ColumnaIndicador(gea, "MARTAJUDED") : "V");
    // AcCartuntofi and AcMartpreofi share the MARTPREOFI column, so the two always open or close
    // together here.
    Letra(form, "AcCartuntofi", ColumnaIndicador(gea, "MARTPREOFI"));
    Letra(form, "AcMartpreofi", ColumnaIndicador(gea, "MARTPREOFI"));
    Letra(form, "AcMartunitar", ColumnaIndicador(gea, "MARTUNITAR"));
    Letra(form, "AcCartuntdcl", ColumnaIndicador(gea, "CARTUNTDCL"));
    Letra(form, "AcQartuntdcl", ColumnaIndicador(gea, "QARTUNTDCL"));
    // Fixed, whatever the row says.
    Letra(form, "AcQartuntest", "O");
    Letra(form, "AcQartkgrnet", ColumnaIndicador(gea, "QARTKGRNET"));
    Letra(form, "AcMartinstmp", ColumnaIndicador(gea, "MARTINSTMP"));
    Letra(form, "AcMartinscon", ColumnaIndicador(gea, "MARTINSCON"));
}

void BloqueaCabecera(IFItem& form) {
    LetrasIndicador(form,
                    {"AcNartext", "AcCarttyp", "AcIespnce", "AcIespnalgat", "AcLista", "AcCartuso",
                     "AcCartpayori", "AcCartpayprc", "AcNartprdfin", "dqnCodEAN"},
                    "V");
}

// Includes AcQartunde, which SetItemIndicadoresMon does not set from the row; code that unlocks
// the amounts has to give that field its letter separately.
void BloqueaMontos(IFItem& form) {
    LetrasIndicador(
        form,
        {"AcMartfob", "AcMartass", "AcMartfle", "AcMartcoefic", "AcMartajuinc", "AcMartjuded",
         "AcCartuntofi", "AcMartpreofi", "AcMartunitar", "AcCartuntdcl", "AcQartuntdcl",
         "AcQartuntest", "AcQartkgrnet", "AcMartinstmp", "AcMartinscon", "AcQartunde"},
        "V");
}

}  // namespace items
