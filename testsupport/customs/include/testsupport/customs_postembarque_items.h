#pragma once
// The post-shipment export declaration of customs_postembarque_nrec.h with what its item
// form works on: item 0001 (no sub-items) 100 units "07" of FOB 1 000, statistical unit
// "07", no specific-duty unit, 80 net kilograms, an inclusion adjustment of 20; item 0002
// with sub-items 0001 and 0002 (2 and 3 units "07" at 600,00000, FOB 1 200 and 1 800),
// 5 units declared. The cancellation lines and the inputs bought locally of the base
// fixture are left out, so that each test adds the ones it needs.
#include <string>

#include "testsupport/customs_postembarque_nrec.h"

namespace testsupport::postembarque {

inline DeclaracionNrec ExportacionItems(const std::string& iddtext, const std::string& iddt,
                                        const std::string& oficializada = "01/12/2026") {
    DeclaracionNrec d = Exportacion(iddtext, iddt, oficializada);
    auto& t = d.tablas;
    auto& a1 = t["ART"][0];
    a1["QARTUNTDCL"] = "100";
    a1["QARTUNTDSP"] = "100";
    a1["CARTUNTDCL"] = "07";
    a1["CARTUNTEST"] = "07";
    a1["QARTUNTEST"] = "100";
    a1["QARTKGRNET"] = "80";
    a1["MARTAJUINC"] = "20";
    a1["MARTUNITAR"] = "10";
    a1["CARTSBITEM"] = "N";
    a1["IESPNCE"] = "0101.10.00.000A";
    auto& a2 = t["ART"][1];
    a2["QARTUNTDCL"] = "5";
    a2["CARTUNTDCL"] = "07";
    a2["CARTUNTEST"] = "07";
    a2["QARTUNTEST"] = "5";
    a2["QARTKGRNET"] = "50";
    a2["MARTUNITAR"] = "600";
    a2["CARTSBITEM"] = "S";
    t["DCN"].clear();
    t["AFI"].clear();
    t["SBT"] = {{{"IDDT", iddt}, {"NART", "1"}, {"ISBT", "0000"}, {"MSBTFOB", "1000"}},
                {{"IDDT", iddt}, {"NART", "2"}, {"ISBT", "0000"}, {"MSBTFOB", "3000"}},
                {{"IDDT", iddt},
                 {"NART", "2"},
                 {"ISBT", "0001"},
                 {"MSBTUNITAR", "600"},
                 {"QSBTUNTDCL", "2"},
                 {"QSBTUNTDSP", "2"},
                 {"MSBTFOB", "1200"},
                 {"QSBTUNTEST", "2"}},
                {{"IDDT", iddt},
                 {"NART", "2"},
                 {"ISBT", "0002"},
                 {"MSBTUNITAR", "600"},
                 {"QSBTUNTDCL", "3"},
                 {"QSBTUNTDSP", "3"},
                 {"MSBTFOB", "1800"},
                 {"QSBTUNTEST", "3"}}};
    return d;
}

}  // namespace testsupport::postembarque
