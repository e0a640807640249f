// The suffix check of an item before it is priced (ItemDb.CheckSuf0000).
#include <memory>

#include "core/BMain.h"
#include "core/CDataBase.h"
#include "core/Globales.h"
#include "core/Recursos.h"
#include "core/later/SufVal.h"
#include "forms/host.h"
#include "items/ItemDb.h"
#include "rt/error.h"
#include "rt/text.h"

namespace ItemDb {

namespace {

bool EnBlanco(const std::string& errOut) {
    return rt::Trim(errOut).empty();
}

// Prepares the validator for the position and starts it. A failure is shown, or its
// description and "[number]" handed back in errOut, and gives false.
bool IniciaSufijos(later::ISufVal& val, const std::string& posicion, std::string& errOut) {
    try {
        CDataBase& db = Globales::DataBase();
        val.SetCodAdu(Globales::gNodoActual);
        val.SetConnectionString(db.GetSConnectAdo("", "", "", ""));
        val.SetFechaOper(BMain::FechaYmd(db.OperDate()));
        val.SetPosVedidozaria(posicion);
        int32_t resultado = 0;
        val.Inicio(resultado);
        return true;
    } catch (const rt::Error& e) {
        const std::string texto = e.Description() + "[" + std::to_string(e.Number()) + "]";
        if (EnBlanco(errOut))
            forms::MsgBox(texto, forms::mb::OKOnly, Recursos::LoadResString(Recursos::kSistema));
        else
            errOut = texto;
        return false;
    }
}

// Hands the suffixes to the validator and takes back its checked list. A failure is
// shown or its description handed back in errOut, and gives false.
bool ProcesarSufijos(std::string& sufijos, later::ISufVal& val, std::string& errOut) {
    try {
        val.SetSufijos(sufijos);
        sufijos = val.ProcesarSufijos();
        return true;
    } catch (const rt::Error& e) {
        if (EnBlanco(errOut))
            forms::MsgBox(e.Description(), forms::mb::OKOnly | forms::mb::Critical,
                          Recursos::LoadResString(Recursos::kSistema));
        else
            errOut = e.Description();
        return false;
    }
}

}  // namespace

bool CheckSuf0000(const std::string& posicion, std::string& sufijos, bool& tieneSufijos,
                  std::string& errOut) {
    if (!tieneSufijos) {
        sufijos.clear();
        return true;
    }
    std::shared_ptr<later::ISufVal> val;
    try {
        val = later::SufVal::Nuevo();
        if (!IniciaSufijos(*val, posicion, errOut)) rt::Raise(-9999, "InitTiravo", errOut);
        const std::string tipo =
            Globales::gIddt.size() >= 10 ? Globales::gIddt.substr(5, 4) : std::string();
        std::string clave;
        if (!ExistePtr("SINSUFVAL", tipo, "", clave, 0) &&
            !ProcesarSufijos(sufijos, *val, errOut)) {
            val->Finalizar();
            rt::Raise(-9999, "InitTiravo", errOut);
        }
        sufijos = val->Sufijos();
        val->Finalizar();
        return true;
    } catch (rt::Error& e) {
        sufijos.clear();
        val.reset();
        throw e.Extend("ItemDB.CheckSuf0000");
    }
}

}  // namespace ItemDb
