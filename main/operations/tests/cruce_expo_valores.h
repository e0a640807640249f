/*
 * Pairs labels of a cross-check form with the literal text expected in each. It only builds the
 * table and neither reads nor writes a caption. The label pointers lead into the form the caller
 * passes, so the table must not be used after that form is gone.
 */
#pragma once
// The values the cross-check shows, label by label, for the fixtures' export kExpo: what the
// chain of queries puts on the screen, and what the pictures of its tabs are filled with.
#include <string>
#include <utility>
#include <vector>

#include "operations/frmCruceExpo.h"

namespace crucetest {

// The form comes in by non-const reference because its labels are handed out as mutable pointers;
// a caller can read a caption through them or set one.
inline std::vector<std::pair<forms::Label*, std::string>> ValoresExpo(frmCruceExpo& f) {
    // The texts are meant for exact comparison, not as numbers: LaMontosRein is grouped as
    // 1.234,56 while Laqbulpescum is 1500.5 with a point. The empty text of LAdddtpost is an
    // expectation too, since a leftover caption there would differ from it.
    return {{&f.LAcddteta, "OFICIALIZADA"},
            {&f.LAista, "EC01"},
            {&f.LADescDest, "EXPORTACION A CONSUMO"},
            {&f.LAnddtimmoie, "30-50000000-9"},
            {&f.LADescImpExp, "EXPORTADORA SA"},
            {&f.LAcddtagr, "20-12345678-9"},
            {&f.LADescDespachante, "PEREZ JUAN"},
            {&f.LAddtoficia, "05/03/2005"},
            {&f.LAdddtpost, ""},
            {&f.LAdddtpresen, "06/03/2005"},
            {&f.Ladddtprecum, "07/03/2005"},
            {&f.LAdddtcumpli, "08/03/2005"},
            {&f.Ladddtcantra, "09/03/2005"},
            {&f.LARamo, "R1/VER"},
            {&f.LACanal, "VERDE"},
            {&f.LabulConf, "SI"},
            {&f.LAcddtcumpli, "SI"},
            {&f.Lacddtprecum, "SI"},
            {&f.Lacddtciecum, "SI"},
            {&f.Lacddtciepcu, "NO"},
            {&f.Lacddtrutrem, "RUTA 1"},
            {&f.LAdddtcruser, "11/03/2005"},
            {&f.LAcddtbloqop, "NO"},
            {&f.Ladddtbloqop, "15/03/2005"},
            {&f.Lacddteco, "SI"},
            {&f.LaLapso, "5"},
            {&f.Lacddtdevfob, "DOL"},
            {&f.LaMontosRein, "1.234,56"},
            {&f.Lacddtpagore, "PAGADO"},
            {&f.LAddeocre, "10/03/2005"},
            {&f.Laqbulcancum, "10"},
            {&f.Laqbulpescum, "1500.5"},
            {&f.Laqbulcanpcu, "8"},
            {&f.Laqbulpespcu, "1200"},
            {&f.Ladjcuprecum, "12/03/2005"},
            {&f.Ladjcudate, "13/03/2005"},
            {&f.Lanjcucancum, "10"},
            {&f.Lanjcupescum, "1500.5"},
            {&f.Lanjcucanpcu, "8"},
            {&f.Lanjcupespcu, "1200"},
            {&f.Ladjcucantra, "15/03/2005"},
            {&f.Lacjcucumpli, "SI"},
            {&f.Lacjcuciecum, "NO"},
            {&f.Lacjcuprecum, "SI"},
            {&f.Lacjcuciepcu, "NO"},
            {&f.Ladjcucumpli, "14/03/2005"},
            {&f.Laljcuresol, "RES 1"},
            {&f.Lacjcurutrem, "RUTA B"}};
}

}  // namespace crucetest
