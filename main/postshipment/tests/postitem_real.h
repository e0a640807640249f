#pragma once
// The item form's workstation with the real checks of the groups it calls: the items
// group's cancellation checks ("sd_canc" over loopback), the drawback group's ("sd_dbk"),
// the certificate group's ("sd_valctc") and the interface reader's number format. The
// export declaration's type EC01 is an exit type whose lines are checked; IT04 is a
// cancelled type without drawback, IT05 one whose lines are drawback imputations once
// EC01 carries the drawback code (Drawback()).
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "certification/Install.h"
#include "core/later/LeeArchivo.h"
#include "interface/LeeArchivo.h"
#include "items/Install.h"
#include "operations/Install.h"
#include "postshipment/tests/postitem_puesto.h"
#include "testsupport/customs_certificados.h"
#include "testsupport/customs_dbk.h"

namespace postitemtest {

using retrievaltest::ConLetra;

// Cancelled declarations of office 001.
inline const std::string kApu = ConLetra("26001IT04000002");         // 50 free on the server
inline const std::string kApuOtraPos = ConLetra("26001IT04000003");  // another position
inline const std::string kApuNueva = ConLetra("26001IT04000004");    // not among the originals
inline const std::string kApuDbk = ConLetra("26001IT05000005");      // drawback type IT05
inline constexpr const char* kPosItem = "0101.10.00.000A";           // item 0001's position
inline constexpr const char* kCuitExp = "30712345678";

class PostItemReal : public PostItem {
  protected:
    using PostItem::PostItem;
    void SetUp() override {
        PostItem::SetUp();
        items::Install();
        operations::Install();
        certification::Install();
        instalados.Instala(later::LeeArchivo::EsNumeroValido, LeeArchivo::EsNumeroValido);
        for (int n : {15, 16, 19, 154, 410, 491, 2001, 2002, 2003, 2051, 2055, 2064, 2077, 2112,
                      6005, 9084, 9145, 9147, 9148}) {
            tdb.Exec("DELETE FROM ERR WHERE NUMERO = ?", {n});
            tdb.Insert("ERR", {{"NUMERO", n}, {"MENSAJE", "Mensaje " + std::to_string(n)}});
        }
        Ptr("ESN", 2, "E2");
        Ptr("ESN", 3, "E3");
        Ptr("ETADDT", 6, "CANC");
        Ptr("PROCDDT", 3, "P3");
        Ptr("ETADBK", 1, "ED1");
        tdb.Exec("UPDATE STA SET CSTASAL = 'S' WHERE ISTA = 'EC01'");
        for (auto [tipo, dbk] : {std::pair{"IT04", ""}, {"IT05", "E2"}})
            tdb.Insert("STA", {{"ISTA", tipo},
                               {"CSTADBK", dbk},
                               {"DSTAEFF", rt::Date(2000, 1, 1)},
                               {"DSTAFIN", rt::Date(9999, 1, 1)}});
        for (const std::string& id : {kApu, kApuNueva})
            servicios.Responde("sd_canc", {id, "1", "1"},
                               testsupport::Ok({{"IT04", "CANC", "10001", "31/12/2026", kPosItem,
                                                 "", "N", "50", "7", kCuitExp}}));
        servicios.Responde("sd_canc", {kApuOtraPos, "1", "1"},
                           testsupport::Ok({{"IT04", "CANC", "10001", "31/12/2026",
                                             "0202.20.00.000B", "", "N", "50", "7", kCuitExp}}));
        // Item 0001 cancels line 1/1 of kApu, 4.5 units, as officialised.
        declaracion.tablas["DCN"] = {Original(kApu, "4.5")};
    }
    static std::map<std::string, std::string> Original(const std::string& id,
                                                       const std::string& q) {
        return {{"IDCN", kIddtExp},  {"NDCNART", "1"},         {"IDCNAPU", id}, {"NDCNARTAPU", "1"},
                {"NDCNSBTAPU", "1"}, {"IDCNESPNCE", kPosItem}, {"QDCNAPU", q},  {"CDCNNCM", "N"}};
    }
    // EC01 carries the drawback code: the lines of IT05 are drawback imputations.
    void Drawback() { tdb.Exec("UPDATE STA SET CSTADBK = 'E3' WHERE ISTA = 'EC01'"); }
    long Pedidos(const std::string& servicio) {
        return static_cast<long>(servicios.Pedidos(servicio).size());
    }
    std::string Caja() { return host.Boxes().empty() ? "" : Textos().back(); }
    // A list line as its 21 columns joined by "|".
    static std::string FilaCanc(const forms::ListItem& l) {
        std::string r = l.Text();
        for (int i = 1; i <= 20; ++i) r += "|" + l.SubItem(i);
        return r;
    }
    // Types a cancellation line into the seven fields (empty texts are left alone).
    static bool TipeaLinea(FPostItem& f, const std::string& id, const std::string& item,
                           const std::string& sbt, const std::string& q,
                           const std::string& expte = "", const std::string& orden = "",
                           const std::string& factor = "") {
        bool ok = true;
        for (auto [c, t] : {std::pair{&f.acIddtApu, &id},
                            {&f.acNartApu, &item},
                            {&f.acNSbtAPu, &sbt},
                            {&f.acQartuntApu, &q},
                            {&f.dqnExpte, &expte},
                            {&f.dqnNroOr, &orden},
                            {&f.dqnCertif, &factor}})
            if (!t->empty()) ok = Entra(f, *c, *t) && ok;
        return ok;
    }

    testsupport::DrawBackDbk dbk{server};
    testsupport::ValCtc valctc{server};
};

}  // namespace postitemtest
