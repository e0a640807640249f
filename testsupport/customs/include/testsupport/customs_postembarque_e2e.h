#pragma once
// The post-shipment export declaration of customs_postembarque_items.h as a whole
// post-shipment needs it on loopback: its amounts in dollars (FOB, freight and insurance
// currency "DOL", the liquidation currency), no freight, every item amount given (0 where
// the base fixture leaves it out), the payment of 5 as duty 010 paid in dollars, and no
// PAC/ROM lines, so that the officialisation skips that step.
#include <string>

#include "testsupport/customs_postembarque_items.h"

namespace testsupport::postembarque {

inline DeclaracionNrec ExportacionCompleta(const std::string& iddtext, const std::string& iddt,
                                           const std::string& oficializada = "01/12/2026") {
    DeclaracionNrec d = ExportacionItems(iddtext, iddt, oficializada);
    auto& ddt = d.tablas["DDT"][0];
    ddt["CDDTDEVFOB"] = "DOL";
    ddt["CDDTDEVFLE"] = "DOL";
    ddt["CDDTDEVASS"] = "DOL";
    // No freight, and every amount of the items as the server sends them (none left out):
    // an item the post-shipment leaves alone compares equal to its stored row.
    ddt["MDDTFLE"] = "0";
    for (auto& art : d.tablas["ART"])
        for (const char* c : {"MARTFLE", "MARTASS", "MARTAJUINC", "MARTAJUDED", "MARTINSTMP",
                              "MARTINSCON", "QARTDE"})
            if (!art.count(c)) art[c] = "0";
    for (auto& sbt : d.tablas["SBT"])
        if (!sbt.count("QSBTDE")) sbt["QSBTDE"] = "0";
    auto& apt = d.tablas["APT"][0];
    apt["CAPTMON"] = "DOL";
    apt["CAPTTAX"] = "010";
    apt["CAPTTIP"] = "P";
    d.tablas.erase("DCM");
    return d;
}

}  // namespace testsupport::postembarque
