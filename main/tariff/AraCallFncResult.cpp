// The third-agency requests of an item's budget against its cancellations.
#include <vector>

#include "core/CDataBase.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "forms/listview.h"
#include "rt/error.h"
#include "rt/text.h"
#include "tables/TiposDestino.h"
#include "tariff/AraCallFnc.h"

namespace AraCallFnc {

namespace {

// The check applies when the destination type is an exit at the operation date and the call
// carries at least one request. The pointer is tested first because Count() is read through it.
bool SitoAplica(const items::CAraCall& call) {
    if (!call.gSito) return false;
    if (!UtilFnc::EsDestSalida(Globales::gTipoDest, Globales::DataBase().OperDate())) return false;
    return call.gSito->Count() > 0;
}

// Each cited document informs at most one request of its destination type; the rest
// are refused in one message.
bool Informa(melquin::IVars& sito, const std::vector<std::string>& citados) {
    for (const std::string& citado : citados) {
        // The type is characters 6 to 9 of the cited text, Mid counting from 1: "24001EC01000123X"
        // looks for "EC01". A type that is not in the list is ignored.
        const int32_t i = sito.Find(rt::Mid(citado, 6, 4));
        // The match is taken out, so two requests of one type need two documents. The list is the
        // call's own, so a later check sees only what is left in it.
        if (i >= 0) sito.Remove(rt::Variant(i));
    }
    if (sito.Count() == 0) return true;
    std::string mensaje = "Falta informar las siguientes solicitudes :\r\n";
    for (int32_t i = 0; i < sito.Count(); ++i) {
        if (i > 0) mensaje += ", ";
        mensaje += sito.Item(rt::Variant(i))->Name().value_or("");
    }
    // Missing requests are raised as an error, so neither caller returns false for them.
    rt::Raise(-9999, "", mensaje);
}

}  // namespace

// Takes the documents from the first column of the screen list, whose items count from 1, while
// the request list counts from 0.
bool CheckSito(const forms::ListView& lstCancel, items::CAraCall& call) {
    return rt::Extending("AraCallFnc.CheckSito", [&] {
        if (!SitoAplica(call)) return true;
        std::vector<std::string> citados;
        for (int i = 1; i <= lstCancel.ItemCount(); ++i)
            citados.push_back(lstCancel.Item(i).Text());
        return Informa(*call.gSito, citados);
    });
}

// The same check as CheckSito, with the documents read from the item's DCN rows. An item without
// such rows raises its own message before the requests are compared.
bool CheckSito_DB(items::CAraCall& call) {
    return rt::Extending("AraCallFnc.CheckSito_DB", [&] {
        if (!SitoAplica(call)) return true;
        ado::RecordsetPtr rs;
        if (!Globales::DataBase().GetRs(
                "SELECT IDCNAPU FROM DCN WHERE NDCNART = ? AND IDCN = ? ORDER BY rowid",

                {rt::Variant(call.Nart), rt::Variant(call.Iddt)}, rs)) {
            rs->Close();
            rt::Raise(-9999, "GetRs", "No se encuentra la información de los cancelaciones");
        }
        std::vector<std::string> citados;
        for (; !rs->Eof(); rs->MoveNext()) citados.push_back(UtilFnc::NzStr(rs->Value("IDCNAPU")));
        // Closed before the comparison, since Informa may raise.
        rs->Close();
        return Informa(*call.gSito, citados);
    });
}

}  // namespace AraCallFnc
