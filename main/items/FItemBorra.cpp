// The item delete and the field set-ups of the modes that load a stored item (modify,
// delete).
#include <initializer_list>
#include <string>

#include "core/BMain.h"
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "declaration/BCompartido.h"
#include "items/FItem.h"

namespace items {
namespace {

// The letters both set-ups give to the header, the amounts and the tabs' fields.
void Letras(std::initializer_list<dorquin::Dorquin*> campos, const char* letra) {
    for (dorquin::Dorquin* c : campos) BMain::AplicaIndicador(*c, letra);
}

}  // namespace

bool FItem::ItemGrupoReferenciado() {
    if (AcCarttyp.Value().ToString() != "G") return false;
    ado::RecordsetPtr rs;
    const bool hay =
        Globales::DataBase().GetRs("SELECT NART FROM ART WHERE IDDT = ? AND NARTPRDFIN = ?",
                                   {Globales::gIddt, AcNartext.Text()}, rs);
    rs->Close();
    return hay;
}

bool FItem::BorraItem() {
    if (ItemGrupoReferenciado()) {
        Catalogo::MsgError(6003);
        return false;
    }
    CDataBase& db = Globales::DataBase();
    // The rows and the budget state go together.
    CDataBase::Transaccion tx(db);
    db.ClearParamSP();
    db.AddParamSP("RETURN_VALUE", 3, 4, 0, {});
    db.AddParamSP("@NART_1", 200, 1, 4, rt::Variant(gAraCall.Nart));
    db.AddParamSP("@IDDT_2", 200, 1, 16, rt::Variant(Globales::gIddt));
    if (!db.ExecSP("sp_delete_ART")) return false;
    BCompartido::ActualizaStuDev(Globales::gIddt, false);
    tx.Confirma();
    return true;
}

void FItem::SetValsIndsModif() {
    BMain::AplicaIndicador(AcNartext, "O");
    BMain::AplicaIndicador(AcCarttyp, "O");
    BMain::AplicaIndicador(dqnCodEAN, "F");
    SoloLectura();
    BOk.SetEnabled(false);
}

void FItem::SetValsIndsSupr() {
    BMain::AplicaIndicador(AcNartext, "O");
    BMain::AplicaIndicador(AcCarttyp, "F");
    BMain::AplicaIndicador(dqnCodEAN, "V");
    BMain::AplicaIndicador(dqnInfCat, "V");
    SoloLectura();
    BOk.SetEnabled(true);
    BCancel.SetEnabled(true);
}

void FItem::SoloLectura() {
    Letras({&AcNartprdfin, &AcIespnce, &AcIespnalgat, &AcLista, &AcCartuso, &AcCartpayori,
            &AcCartpayprc, &acCartPagReg, &acCartCalDst},
           "V");
    Letras({&AcMartfob, &AcMartass, &AcMartfle, &AcMartcoefic, &AcMartajuinc, &AcMartjuded,
            &AcMartunitar, &AcMartinstmp, &AcMartinscon, &AcMartpreofi, &AcCartuntdcl,
            &AcQartuntdcl, &AcQartuntest, &AcQartunde, &AcCartuntofi, &AcQartkgrnet},
           "V");
    Letras({&AcCzcp, &AcMcpl, &AcCVen}, "V");
    Letras({&acIddtApu, &acNartApu, &acNSbtAPu, &acQartuntApu, &dqnNroOr, &dqnExpte, &dqnCertif},
           "V");
    Letras({&AcSCant, &AcSCantEsp, &acFob, &dqnQsbtUntEst, &dqnCodEANSBT}, "V");
    for (forms::CommandButton* b :
         {&BPresup, &BAlmacenar, &BBaja, &BBajaVen, &BBajSbt, &BInsSbt, &BInsertar, &BInsVen,
          &BSufijos, &BSufItem, &cmdCopySuf, &cmdDelCanc, &cmdDesc, &cmdInsCanc})
        b->SetEnabled(false);
}

}  // namespace items
