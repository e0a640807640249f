// The item budget call: the request through the host's load events, the dialogue with
// the tariff server and the answers copied into the record.
#include <vector>

#include "com/com.h"
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "core/later/Cupos.h"
#include "forms/host.h"
#include "items/ItemDb.h"
#include "rt/error.h"
#include "server/TekalSrv.h"
#include "tariff/CAraCall.h"

namespace tariff {

using aracall::Falla;
using aracall::FallaMensaje;
using aracall::Texto;
using Host = items::CAraCallHost;

namespace {

constexpr const char* kErrorZozerur = "Error al invocar al Zozerur.";

// Whether the code is among the "@"-ended codes of the text.
bool TieneCodigo(const std::string& lista, const std::string& codigo) {
    // Compares whole segments, so "12" is not found in "112@". A last code without its "@" is
    // still read.
    size_t inicio = 0;
    while (inicio < lista.size()) {
        size_t fin = lista.find('@', inicio);
        if (fin == std::string::npos) fin = lista.size();
        if (lista.compare(inicio, fin - inicio, codigo) == 0) return true;
        inicio = fin + 1;
    }
    return false;
}

}  // namespace

// Runs the whole budget in a fixed order: amounts, taxable date, totals, first server call,
// quotas, models and manual liquidation. A step that returns false ends it quietly, while errors
// are raised.
bool CAraCall::PresupuestarItem() {
    return rt::Extending("CAraCall.PresupuestarItem", [&] {
        CallNumber = 0;
        Control().ClearAllData();
        RaiseProgress("Verificando Sufijos...", 1);
        if (CArtSBItem != Globales::gCodSi && PosTieneSuf) {
            std::string mensaje = "0";
            if (!ItemDb::CheckSuf0000(Iespnce, SufijosIng, PosTieneSuf, mensaje))
                FallaMensaje(mensaje, 0, "CheckSuf0000");
        }
        RaiseProgress("Conviertiendo Montos...", 5);
        // With a zero FOB nothing is converted, and the converted amounts and CotDivisa keep the
        // values they had.
        if (!MARTFOB.IsZero() && !MontosVedidoz()) return false;
        RaiseProgress("Calculando Momento Imponible...", 10);
        CalcMomentoImponible();
        if (Dartimponi.empty()) rt::Raise(2217, "MontosVedidoz", Catalogo::GetMensaje(2217));
        RaiseProgress("Calculando Totales...", 15);
        // A true from Raise means stop; the other host events are read the same way.
        if (Raise(&Host::LoadTotals)) return false;
        RaiseProgress("Llamando al Zozerur...", 20);
        Documentos()->RemoveAll();
        Conceptos()->RemoveAll();
        Beneficios()->RemoveAll();
        if (!ExecVedidoz()) return false;
        if (!GetAraMem()) return false;

        // The quota switch: its row must be there.
        ado::RecordsetPtr rs;
        Globales::DataBase().GetRs("SELECT CPTRNAT FROM PTR WHERE CTPT = ? AND APTR = ?",
                                   {rt::Variant("CTRCUPO"), rt::Variant(int16_t(1))}, rs);
        const std::string control = UtilFnc::NzStr(rs->Value("CPTRNAT"));
        rs->Close();
        // Placed after GetAraMem, which fetches the quotas from the answer, and before the models,
        // whose calls do not fetch them again.
        if (control == "S" &&
            !later::Cupos::ControlCupos(Cupos(), CupoV, DescCupoV, CupoL, DescCupoL, CodAcu,
                                        CodAcuV, Cartuntdcl, Qartuntdcl, ConvMARTFOB, CuitImp,
                                        Globales::gCuit, Iespnce, Globales::gCstaImpExp))
            return false;

        if (!TratarModelos()) return false;
        // Has to follow the models, because merging one can set LiqM and clear LMan.
        if (!CallLiqM_LMan()) return false;
        RaiseProgress("Finalizando", 100);
        return true;
    });
}

// The item's own call. Loading comes first, then the state of the previous budget is reset, and
// CallNumber becomes 1 only after the server has answered.
bool CAraCall::ExecVedidoz() {
    return rt::Extending("CAraCall.ExecVedidoz", [&] {
        if (!FillAraMem()) return false;
        RaiseProgress("Presupuestando...", 70);
        // GetInfoAraItem sets these two only if the answer carries them, so a value from an
        // earlier budget would otherwise survive.
        LMan.clear();
        LiqM.clear();
        CallNumber = 0;
        if (!Globales::gMarcasValidas) Falla("Marcas despacho", "Error de Vigencias de MARCAS");
        // Makes the next GetInfoAraItem drop the old message codes once; the model calls then add
        // to the list.
        gReiniciarMsgs = true;
        forms::Hourglass reloj;  // the host's loop runs on while the server answers
        if (!Control().ExecAra(hWndForm)) {
            const std::string msg = Control().MsgError();
            Falla("ExecAra", msg.empty() ? kErrorZozerur : msg);
        }
        CallNumber = 1;
        return true;
    });
}

// Configures the control, empties the item's collections and lets the host load the request event
// by event. The collections must be emptied here because several are later merged into and not
// replaced.
bool CAraCall::FillAraMem() {
    return rt::Extending("CAraCall.FillAraMem", [&] {
        RaiseProgress("Preparando Envío de Datos", 35);
        std::string mensaje = "0";
        if (!TekalSrv::ConfigVedidoz(Control(), mensaje)) FallaMensaje(mensaje, 14, "InitVedidoz");
        Documentos()->RemoveAll();
        Conceptos()->RemoveAll();
        MarcaDesp()->Marcas()->RemoveAll();
        MarcaDesp()->Reglas()->RemoveAll();
        MsgsDeclarante()->MsgGrl()->RemoveAll();
        Beneficios()->RemoveAll();
        Modelos()->RemoveAll();
        Cupos()->RemoveAll();
        // One load step: its caption, its progress figure and the host event to raise. The steps
        // run in table order.
        struct Carga {
            const char* caption;
            int16_t porcentaje;
            void (Host::*evento)(bool&);
        };
        static const Carga kCargas[] = {
            {"Enviando Inf. Complementaria", 40, &Host::LoadInfoCpl},
            {"Enviando Inf. de Ventajas", 45, &Host::LoadVentajas},
            {"Enviando Inf. de Carátula", 50, &Host::LoadDDTData},
            {"Enviando Inf. del Item", 55, &Host::LoadItemData},
            {"Enviando Inf. de Cancelaciones", 60, &Host::LoadCancelaciones},
            {"Enviando Inf. de Ing. Brutos", 65, &Host::LoadIngBrutos},
            {"Enviando Inf. de Marcas", 68, &Host::LoadInfoMarcas},
        };
        for (const Carga& c : kCargas) {
            RaiseProgress(c.caption, c.porcentaje);
            // The first event that asks to stop ends the loading; the later ones are not raised
            // and the server is not called.
            if (Raise(c.evento)) return false;
        }
        return true;
    });
}

// Reads the answer of the item's call and of each model's. Complementary information, suffixes and
// concepts are replaced every time; documents, rules, third-party requests, general messages and
// models accumulate; benefits, marks and quotas come from the first answer only.
bool CAraCall::GetAraMem() {
    return rt::Extending("CAraCall.GetAraMem", [&] {
        arancel::IVedidoz& c = Control();
        RaiseProgress("Obteniendo Datos del Item", 22);
        if (!GetInfoAraItem()) return false;
        RaiseProgress("Obteniendo Inf. Complementaria", 24);
        SetInfoCpl(c.RInfCom()->Clone());
        RaiseProgress("Obteniendo Sufijos del Zozerur", 26);
        SetSufAra(c.RSuf()->Clone());
        RaiseProgress("Obteniendo Documentos", 28);
        if (!GetInfoAraDocs()) return false;
        RaiseProgress("Obteniendo Conceptos", 30);
        // Replaces the whole concept list, which is why TratarModelos takes hold of the earlier
        // one before calling.
        if (!GetInfoAraConcepts()) return false;
        if (CallNumber == 1) {
            RaiseProgress("Obteniendo Beneficios", 32);
            SetBeneficios(c.RBnf()->Clone());
            gBeneficios->RemoveZero(rt::Variant(int32_t(2)));
        }
        RaiseProgress("Obteniendo Marcas y Reglas", 34);
        // The marks are set on the first answer only, so those that CalcLiqModelos adds are not
        // overwritten by a later model.
        if (CallNumber == 1) MarcaDesp()->SetMarcas(c.RMDes()->Clone());
        if (!GetInfoAraRgd()) return false;
        RaiseProgress("Obteniendo Solicitudes de Terceros Organismos", 35);
        if (!GetInfoSIto()) return false;
        if (CallNumber == 1) {
            RaiseProgress("Obteniendo Cupos", 36);
            SetCupos(c.RCupo()->Clone());
            // Two quotas are accepted; a third raises.
            if (gCupos->Count() > 2)
                Falla("Cupos", "Se superaron la cantidad de cupos permitido, verifique en aduana.");
        }
        RaiseProgress("Obteniendo Mensajes Al Declarante", 38);
        MsgsDeclarante()->MsgGrl()->Merge(c.RMsgGral());
        RaiseProgress("Obteniendo Datos", 40);
        return GetInfoAraMod();
    });
}

// Copies the answer's variables into members by name. Unknown names are ignored, and a member
// whose variable is absent keeps its value.
bool CAraCall::GetInfoAraItem() {
    return rt::Extending("CAraCall.GetInfoAraItem", [&] {
        arancel::IVedidoz& c = Control();
        auto item = c.RItem();
        const int32_t n = item->Count();
        for (int32_t i = 0; i < n; ++i) {
            auto v = item->Item(rt::Variant(i));
            const std::string nombre = Texto(v->Name());
            const std::string valor = Texto(v->Value());
            if (nombre == "CANAL") {
                CArtCirvis = valor;
            } else if (nombre == "DERECHOESPECIFI") {
                // Taken only for IMPEXP entry 0; otherwise the value is set to zero even though
                // the server sent one.
                Martvalde = Globales::DataBase().NatPtr("IMPEXP", Globales::gCstaImpExp) == 0
                                ? UtilFnc::DecimalPunto(valor)
                                : rt::Decimal();
            } else if (nombre == "CARTPRO") {
                // The answer counts only when Iespnalgat is filled.
                CArtPro = Iespnalgat.empty() ? std::string() : valor;
            } else if (nombre == "LMAN") {
                LMan = valor;
            } else if (nombre == "LIQM") {
                LiqM = valor;
            } else if (nombre == "VERIF") {
                CArtVerif = valor;
            } else if (nombre == "RGLID") {
                CArtRegla = valor;
            }
        }
        if (gReiniciarMsgs) {
            LArtTXT.clear();
            gReiniciarMsgs = false;
        }
        auto msgs = c.RMsgs();
        const int32_t m = msgs->Count();
        for (int32_t i = 0; i < m; ++i) {
            const std::string codigo = Texto(msgs->Item(rt::Variant(i))->Name());
            // Keeps each code once over all the calls: "12@" followed by the codes 12 and 7
            // becomes "12@7@".
            if (!TieneCodigo(LArtTXT, codigo)) LArtTXT += codigo + "@";
        }
        return true;
    });
}

// Takes over the server's concepts and replaces MArtBasDiv, first computed by MontosVedidoz, with
// the base the server used for the main tax. An empty list leaves the computed value.
bool CAraCall::GetInfoAraConcepts() {
    return rt::Extending("CAraCall.GetInfoAraConcepts", [&] {
        SetConceptos(Control().RLqa()->Clone());
        gConceptos->RemoveZero(rt::Variant(int32_t(2)));
        const int32_t n = gConceptos->Count();
        if (n == 0) return true;
        CDataBase& db = Globales::DataBase();
        const std::string liq = db.PtrCNat("DEVLIQ", 1);
        // The main tax is CODTAX entry 1 for IMPEXP entry 0, and entry 15 otherwise.
        const std::string principal = Globales::gCstaImpExp == db.PtrCNat("IMPEXP", 0)
                                          ? db.PtrCNat("CODTAX", 1)
                                          : db.PtrCNat("CODTAX", 15);
        for (int32_t i = 0; i < n; ++i) {
            auto con = gConceptos->Item(rt::Variant(i));
            // Concepts with a zero base are passed over. If several carry the main code, the last
            // one decides.
            if (con->Base() == 0 || Texto(con->Name()) != principal) continue;
            const rt::Decimal base = rt::Decimal::FromDouble(con->Base());
            // The server's base is in the liquidation currency: 1160 at a CotDivisa of 1.1 gives
            // about 1054.55. A zero rate yields zero instead of a division by it.
            if (cddtdevfob == liq)
                MArtBasDiv = base;
            else if (!CotDivisa.IsZero())
                MArtBasDiv = base / CotDivisa;
            else
                MArtBasDiv = rt::Decimal();
        }
        return true;
    });
}

bool CAraCall::GetInfoAraDocs() {
    return rt::Extending("CAraCall.GetInfoAraDocs", [&] {
        // Merged, so the documents asked for by earlier calls remain when a model is read.
        Documentos()->Merge(Control().RDocs());
        return true;
    });
}

bool CAraCall::GetInfoAraRgd() {
    return rt::Extending("CAraCall.GetInfoAraRgd", [&] {
        auto marcas = MarcaDesp();
        // The first answer starts a new rule list; later ones append to it.
        if (CallNumber == 1) marcas->SetReglas(com::Create<melquin::IVars>(melquin::kProgIdVars));
        auto reglas = marcas->Reglas();
        auto copia = Control().RRegla()->Clone();
        const int32_t n = copia->Count();
        const std::string corrida = std::to_string(CallNumber);
        for (int32_t i = 0; i < n; ++i) {
            auto v = copia->Item(rt::Variant(i));
            // The call number goes along as the third field, which tells the rules of the item's
            // call, "1", from those of a model, "2" and up.
            reglas->AddVar(v->Name(), v->Value(), corrida);
        }
        return true;
    });
}

bool CAraCall::GetInfoSIto() {
    return rt::Extending("CAraCall.GetInfoSIto", [&] {
        // An unset gSito is also filled by cloning, since there is nothing to merge into yet.
        if (CallNumber == 1 || !gSito)
            gSito = Control().RSol()->Clone();
        else
            gSito->Merge(Control().RSol());
        return true;
    });
}

// LMan is tested first, so if both flags are set only the Pendrix branch runs. With neither set,
// the budget ends without manual liquidation.
bool CAraCall::CallLiqM_LMan() {
    return rt::Extending("CAraCall.CallLiqM_LMan", [&] {
        if (LMan == Globales::gCodSi) {
            // The host hands the manual-liquidation control over in LoadInfoPendrix; it is
            // configured once it is there.
            RaiseProgress("Recopilando Datos Pendrix", 55);
            if (Raise(&Host::LoadInfoPendrix)) return false;
            RaiseProgress("Llamando al Pendrix", 55);
            // The host may leave the object unset; configuration is then skipped and
            // GetPendrixInfo has nothing to read.
            if (PendrixObj) {
                std::string mensaje = "0";
                if (!TekalSrv::ConfigPendrix(*PendrixObj, mensaje))
                    FallaMensaje(mensaje, 0, "InitPendrix");
            }
            RaiseProgress("Liquidación Manual", 58);
            if (Raise(&Host::CallLiqMan)) return false;
            RaiseProgress("Recuperando Datos", 60);
            return GetPendrixInfo();
        }
        if (LiqM == Globales::gCodSi) {
            RaiseProgress("Liquidación Manual", 58);
            // Negated because true from the event means stop, while true from this method means go
            // on.
            return !Raise(&Host::CallLiqM);
        }
        return true;
    });
}

// Adds to the item what the manual liquidation brought back. Values the item already has are not
// overwritten.
bool CAraCall::GetPendrixInfo() {
    return rt::Extending("CAraCall.GetPendrixInfo", [&] {
        if (!PendrixObj) return true;
        auto info = PendrixObj->RInfCom();
        auto propia = InfoCpl();
        const int32_t n = info->Count();
        for (int32_t i = 0; i < n; ++i) {
            auto v = info->Item(rt::Variant(i));
            if (propia->FindObj(v->Name())) continue;
            ado::RecordsetPtr rs;
            // A row with NART '0000' means the declaration already holds this code at header
            // level, so it is not repeated in the item.
            const bool enCaratula = Globales::DataBase().GetRs(
                "SELECT CCPL FROM CPL WHERE ICPL = ? AND NART = '0000' AND CCPL = ?",
                {rt::Variant(Iddt), rt::Variant(Texto(v->Name()))}, rs);
            rs->Close();
            if (!enCaratula) propia->Add(v);
        }
        return true;
    });
}

}  // namespace tariff
