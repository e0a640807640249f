#pragma once
// Workstations of an office at once on one database: each a child process with its own
// connection and installation identifier, repeating one job from a common start. A round
// whose result differs from the job done alone counts against that workstation.
//
//   auto r = coretest::EnPuestos({{"TK-0001", trabajoA, soloA}, {"TK-0002", trabajoB, soloB}},
//                                30, db->OperDate());
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/CDataBase.h"
#include "core/Globales.h"
#include "core/later/Farlo.h"
#include "rt/error.h"
#include "testsupport/process.h"

namespace coretest {

struct PuestoConcurrente {
    std::string tekalId;
    std::function<std::string()> trabajo;  // the job's result as a text
    std::string solo;                      // the same job's result done alone
};

// What a workstation came to: the rounds whose result differed, and the first of them.
struct ResultadoPuesto {
    int distintas = -1;  // -1: the workstation never reported
    std::string primera;
};

// Runs each workstation's job `rondas` times, all starting together; at most a minute in all.
inline std::vector<ResultadoPuesto> EnPuestos(const std::vector<PuestoConcurrente>& puestos,
                                              int rondas, const std::string& fechaOperacion) {
    namespace proc = testsupport::process;
    proc::Gate salida;
    std::vector<std::unique_ptr<proc::Child>> hijos;
    for (const PuestoConcurrente& p : puestos) {
        hijos.push_back(std::make_unique<proc::Child>([&](const proc::Child& yo) -> int {
            later::Farlo::TekalId.Install([id = p.tekalId] { return id; });
            auto propia = std::make_shared<CDataBase>();
            propia->SetOperDate(fechaOperacion);
            if (!propia->OpenDB("")) return 90;
            Globales::SetDataBase(propia);
            salida.Wait();
            int distintas = 0;
            std::string primera;
            for (int r = 0; r < rondas; ++r) {
                std::string obtenido;
                try {
                    obtenido = p.trabajo();
                } catch (const rt::Error& e) {
                    obtenido = "error " + std::to_string(e.Number()) + ": " + e.Description();
                }
                if (obtenido == p.solo) continue;
                if (distintas++ == 0)
                    primera =
                        "round " + std::to_string(r) + ":\n" + obtenido + "\nalone:\n" + p.solo;
            }
            yo.Send(std::to_string(distintas));
            yo.Send(primera);
            Globales::SetDataBase(nullptr);
            return 0;
        }));
    }
    std::vector<ResultadoPuesto> r(puestos.size());
    if (!salida.Arrived(static_cast<int>(puestos.size()))) return r;
    salida.Open();
    const auto fin = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    for (size_t i = 0; i < hijos.size(); ++i) {
        const auto queda = std::chrono::duration_cast<std::chrono::milliseconds>(
            fin - std::chrono::steady_clock::now());
        const std::string n = hijos[i]->Receive(queda);
        if (n.empty()) continue;
        r[i].distintas = std::stoi(n);
        r[i].primera = hijos[i]->Receive(queda);
        EXPECT_EQ(hijos[i]->Wait(queda), 0) << puestos[i].tekalId;
    }
    return r;
}

}  // namespace coretest
