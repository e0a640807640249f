#pragma once
// An officialised export declaration as the reprint service "sd_nrec" serves it for a
// post-shipment: office 001, exporter "EXPORTADORA DEL SUR", FOB 4 000 over two items
// (1 000 and 3 000), freight 100 and no insurance, paid 250,75 and guaranteed 50, a
// declaration-level benefit of 12,50, packages declared 10 + 5 and fulfilled 8 + 5, and
// for each item sub-items, cancellation lines and imported inputs. Dates are
// dd/mm/yyyy; each may be changed before the declaration is added to the service.
#include <string>

#include "testsupport/customs_reimpresion.h"

namespace testsupport::postembarque {

inline DeclaracionNrec Exportacion(const std::string& iddtext, const std::string& iddt,
                                   const std::string& oficializada = "01/12/2026",
                                   const std::string& cumplida = "15/12/2026") {
    DeclaracionNrec d;
    d.iddtext = iddtext;
    d.iddt = iddt;
    d.fecha = oficializada;
    const std::string& i = iddt;
    auto& t = d.tablas;
    t["DDT"] = {{{"IDDTEXT", iddtext},
                 {"IDDT", i},
                 {"ISTA", iddtext.substr(5, 4)},
                 {"ILIQ", i},
                 {"CDDTBUR", "001"},
                 {"CDDTETA", "OFI"},
                 {"CDDTIMPEXP", "E"},
                 {"CDDTCIRVIS", "V"},
                 {"CDDTAGR", "20123456786"},
                 {"NDDTIMMIOE", "30712345678"},
                 {"LDDTNOMIOE", "EXPORTADORA DEL SUR"},
                 {"MDDTFOB", "4000"},
                 {"MDDTFLE", "100"},
                 {"MDDTASS", "0"},
                 {"CDDTECO", "N"},
                 {"DDDTOFICIA", oficializada},
                 {"DDDTCUMPLI", cumplida},
                 {"DDDTVENEMB", "30/12/2026"},
                 {"DDDTEMBARQ", "10/12/2026"}}};
    t["LIQ"] = {{{"ILIQ", i}, {"CLIQBUR", "001"}, {"MLIQ", "250.75"}, {"MLIQGAR", "50"}}};
    t["APT"] = {{{"ILIQ", i}, {"CAPTCOM", "C"}, {"NAPTCOM", "1"}, {"MAPTPAG", "5"}}};
    t["BUL"] = {{{"IDDT", i}, {"NBULLIG", "1"}, {"QBULDECLAR", "10"}, {"QBULCANCUM", "8"}},
                {{"IDDT", i}, {"NBULLIG", "2"}, {"QBULDECLAR", "5"}, {"QBULCANCUM", "5"}}};
    t["BNF"] = {{{"IBNF", i}, {"NART", "0"}, {"CBNFTAX", "060"}, {"MBNF", "12.5"}}};
    const char* fob[] = {"1000", "3000"};
    for (int n = 1; n <= 2; ++n) {
        const std::string nart = std::to_string(n);
        t["ART"].push_back({{"NART", nart},
                            {"NARTEXT", "000" + nart},
                            {"IDDT", i},
                            {"CARTTYP", "A"},
                            {"MARTFOB", fob[n - 1]},
                            {"QARTKGRNET", "100"},
                            {"QARTUNTEST", "10"},
                            {"CARTNORMA", "N" + nart}});
        t["BNF"].push_back({{"IBNF", i}, {"NART", nart}, {"CBNFTAX", "061"}, {"MBNF", "3"}});
        t["DCN"].push_back({{"IDCN", i},
                            {"NDCNART", nart},
                            {"IDCNAPU", "26001IT04" + std::string("SEN") + "000" + nart},
                            {"QDCNAPU", "1"}});
        t["AFI"].push_back({{"IDDT", i}, {"NART", nart}, {"CAFIPARA", "P"}, {"QAFICANC", "1"}});
        t["SBT"].push_back({{"IDDT", i}, {"NART", nart}, {"ISBT", "1"}, {"MSBTFOB", fob[n - 1]}});
    }
    return d;
}

}  // namespace testsupport::postembarque
