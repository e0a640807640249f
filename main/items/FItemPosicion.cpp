// Applying a tariff position to the item form: its units, whether it takes value
// suffixes, and, when it changes, dropping what depended on the old position.
#include <string>

#include "core/BMain.h"
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/Recursos.h"
#include "core/UtilFnc.h"
#include "core/later/FItem.h"
#include "forms/msgbox.h"
#include "items/FItem.h"
#include "items/Indicadores.h"
#include "items/LineaCancel.h"

namespace items {
namespace {

constexpr const char* kEliminaSubitems = "¿Desea eliminar la información de los sub ítems?";
constexpr const char* kEliminaInfCompl =
    "¿Desea eliminar la información complementaria y las ventajas?";
constexpr const char* kEliminaDrawback =
    "¿Desea eliminar la información sobre las cancelaciones de drawback?";

// Only Yes counts as consent; any other answer keeps the data.
bool Pregunta(const char* texto) {
    return forms::MsgBox(texto, forms::mb::YesNo | forms::mb::Question,
                         Recursos::LoadResString(Recursos::kSistema)) == forms::Answer::Yes;
}

// Disables the form while it lives; every way out enables it again.
class FormDeshabilitado {
  public:
    explicit FormDeshabilitado(forms::Form& f) : f_(f) { f_.SetEnabled(false); }
    // Enables the form whatever its state was before. The early returns of AplicaPosicion rely on
    // this to avoid leaving it disabled.
    ~FormDeshabilitado() { f_.SetEnabled(true); }

  private:
    forms::Form& f_;
};

}  // namespace

// On false, what was already written to the form stays written. gIespnceAnt is updated only at the
// very end, so after a failure the next call still sees the position as changed and runs the
// dependent steps again.
bool FItem::AplicaPosicion(std::string& error) {
    FormDeshabilitado deshabilitado(*this);
    CDataBase& db = Globales::DataBase();
    std::string posicion = AcIespnce.Text();
    std::string unidadEst, conSufijos, unidadEsp, descripcion;
    if (!later::BatchFnc::ValidaPosicion(posicion, unidadEst, conSufijos, unidadEsp, descripcion,
                                         error))
        return false;
    gDescPosicion.clear();
    later::BatchFnc::PartirTexto(descripcion, gDescPosicion);
    gAraCall.DescVOR = descripcion;
    // The check takes posicion as a variable and the field is rewritten from it, so the comparison
    // with gIespnceAnt below uses the text the field then shows.
    AcIespnce.SetValue(posicion);

    LaCartuntestDesc.SetCaption(unidadEst);
    gAraCall.CArtUntEst = unidadEst;
    // "N" means that the position has no specific unit, and a value of 1 for IMPEXP rules it out
    // as well. The caption set below is what the sub-item code tests to know whether a specific
    // quantity applies.
    const bool conEspecifica = unidadEsp != "N" && db.NatPtr("IMPEXP", Globales::gCstaImpExp) != 1;
    if (conEspecifica) {
        LaCartundeDesc.SetCaption(unidadEsp);
        BMain::AplicaIndicador(AcQartunde, "O");
        BMain::AplicaIndicador(AcSCantEsp, "");
        ado::RecordsetPtr umm;
        std::string fecha;
        if (!db.ValidaRef("UMM", "cummuntmsr", unidadEsp, fecha, "dummeff", "dummfin", umm)) {
            // error chooses the way to report: if it is empty the message is shown here, otherwise
            // its text is replaced by the code "2101" for the caller.
            if (error.empty())
                Catalogo::MsgError(2101);
            else
                error = "2101";
            return false;
        }
        LaCartdeDesc.SetCaption(UtilFnc::NzStr(umm->Value("LUMMUNTMSR")));
    } else {
        LaCartundeDesc.SetCaption("");
        BMain::AplicaIndicador(AcQartunde, "P");
        AcSCantEsp.SetTypeUse(dorquin::CK_TypeUse::TForbidden);
        LaCartdeDesc.SetCaption("");
    }
    // "*" is stored when there is no specific unit, while the label stays empty.
    gAraCall.CArtUnDE = LaCartundeDesc.Caption().empty() ? "*" : LaCartundeDesc.Caption();

    ado::RecordsetPtr sinSuf;
    // Only without a SINSUFVAL row for this destination type does conSufijos decide the suffix
    // buttons and PosTieneSuf.
    if (!db.GetRs("SELECT APTR FROM PTR WHERE CTPT = 'SINSUFVAL' AND CPTRNAT = ?",
                  {Globales::gTipoDest}, sinSuf)) {
        cmdDesc.SetEnabled(true);
        if (conSufijos == "S") {
            BSufijos.SetEnabled(true);
            BSufItem.SetEnabled(true);
            gAraCall.PosTieneSuf = true;
        } else {
            BSufijos.SetEnabled(false);
            BSufItem.SetEnabled(false);
            gAraCall.SufijosIng.clear();
            gAraCall.PosTieneSuf = false;
            gSufijos.clear();
        }
    }
    sinSuf->Close();

    const std::string actual = AcIespnce.Text();
    // The units and suffix state above are refreshed even for the same position; the questions and
    // deletions are for a changed one.
    if (actual == gIespnceAnt) return true;
    // Empty means the item had no position yet. In that case the item is not marked here, and the
    // lists at the end are cleared without asking.
    const bool habiaPosicion = !gIespnceAnt.empty();
    if (habiaPosicion) SetItemModif(true);
    gAraCall.SufijosIng.clear();
    if (LVSItem.ItemCount() == 0) {
        gAraCall.CArtSBItem = Globales::gCodNo;
        BSufijos.SetEnabled(gAraCall.PosTieneSuf);
    } else if (Pregunta(kEliminaSubitems)) {
        LVSItem.Clear();
        gAraCall.CArtSBItem = Globales::gCodNo;
        gCantEstSbt = "0";
        gTotCantEst = rt::Decimal(0);
        ado::RecordsetPtr gea;
        std::string fecha;
        if (!db.ValidaRefCompuestos("GEA", "ista", Globales::gTipoDest, "carttyp", AcCarttyp.Text(),
                                    fecha, "dgeaeff", "dgeafin", gea)) {
            forms::MsgBox(Recursos::LoadResString(437), forms::mb::OKOnly | forms::mb::Critical,
                          Recursos::LoadResString(Recursos::kSistema));
            return false;
        }
        SetItemIndicadoresMon(*this, gea);
        // Applied after SetItemIndicadoresMon, so that "O" is the last indicator given to the
        // specific quantity.
        if (conEspecifica) BMain::AplicaIndicador(AcQartunde, "O");
        for (forms::Label* l : {&LaCantTotDesc, &lblTOTFOB, &LaCantEspTotDesc}) l->SetCaption("");
    } else {
        // The lines are kept but lose their suffixes (column 10), which belonged to the old
        // position. ValidaSubItems then refuses them until they have new ones, if the new position
        // takes suffixes.
        for (int i = 1; i <= LVSItem.ItemCount(); ++i) LVSItem.Item(i).SetSubItem(10, "");
    }
    if (habiaPosicion) {
        if ((LVVen.ItemCount() > 0 || LVInfAd.ItemCount() > 0) && Pregunta(kEliminaInfCompl)) {
            LVVen.Clear();
            LVInfAd.Clear();
            for (dorquin::Dorquin* c : {&AcQartuntdcl, &AcQartuntest, &AcCartuntdcl, &AcQartkgrnet})
                BMain::AplicaIndicador(*c, "");
            gAraCall.CArtSBItem = Globales::gCodNo;
        }
        if (gAraCall.CStaDbk == "S" && Pregunta(kEliminaDrawback))
            for (int i = lstCancel.ItemCount(); i >= 1; --i)
                if (cancel::Columna(lstCancel.Item(i), cancel::kDrawback) == Globales::gCodSi)
                    lstCancel.RemoveItem(i);
    } else {
        LVInfAd.Clear();
        LVVen.Clear();
    }
    gIespnceAnt = actual;
    return true;
}

}  // namespace items
