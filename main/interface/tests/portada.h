/*
 * Prepares the database, the customs server and the validators, then lets a test stage an
 * interface file record by record without parsing one. SetUp leaves `rs` newly created; Limpia, D
 * and Trc add records to it, and Quita and Cambia turn a clean cover into a faulty one. After a
 * phase has run, Valor shows what became of a record and Filas lists the errors collected. Gen and
 * Persona can be called again in a test to change the type's rules or add a person.
 */
#pragma once
// A workstation whose reference rows let a clean interface file pass the cover phase:
// office 001, destination type IC04 with its GEN row, country, currencies, sale
// conditions, a motive, the parties' document types and the importer on the test
// customs server.
#include <gtest/gtest.h>

#include <functional>

#include "core/UtilFnc.h"
#include "core/later/ItemDb.h"
#include "core/later/LeeArchivo.h"
#include "interface/Comun.h"
#include "interface/tests/fixture.h"
#include "items/ItemDb.h"
#include "rt/error.h"
#include "testsupport/customs_services.h"

namespace interfacetest {

using testsupport::Ok;

// The last digit is the CUIT check digit, so the number also passes a format check: the weights 5
// 4 3 2 7 6 5 4 3 2 over the first ten digits sum to 47, 47 mod 11 is 3, and 11 - 3 gives 8.
inline constexpr const char* kImportador = "30111111118";

class Portada : public Cubierta {
  protected:
    using Cubierta::Cubierta;
    void SetUp() override {
        Cubierta::SetUp();
        // State of an earlier reading is kept by LeeArchivo itself, not by the fixture, so it is
        // reset before this test begins.
        LeeArchivo::ReiniciaCorrida();
        Mensajes({440, 492, 510, 2003, 2005, 9045, 2135, 452, 451, 77,  800, 801,  802,
                  803, 804, 805, 806,  807,  808,  809,  810, 811, 812, 813, 9096, 9097});
        Ptrs({{"NUMCENT", 1, "N"},
              {"ETAIPR", 1, "AC", "ACTIVO"},
              {"ETAIPR", 2, "BA", "BAJA"},
              {"CONTRI", 1, "RI", "INSCRIPTO"},
              {"DOCTRC", 6, "80", "CUIT"},
              {"DOCTRC", 1, "96", "DNI"},
              // Package lines: the packaging code, its types and the control of the type.
              {"IMPEXP", 1, "I"},
              {"TIPEMB", 1, "1"},
              {"CTRLTRBE", 1, "IC04"}});
        Fila("NEB", "DNEBEFF", "DNEBFIN", kDesde, kHasta, {{"TNEBNATEMB", "CJ"}});
        Fila("BUR", "DBUREFF", "DBURFIN", kDesde, kHasta, {{"CBUR", "001"}, {"CBURGOPER", "N"}});
        Fila("STA", "DSTAEFF", "DSTAFIN", kDesde, kHasta,
             {{"ISTA", "IC04"},
              {"LSTA", "Tipo"},
              {"CSTAENT", "N"},
              {"CSTAIMPEXP", "I"},
              {"CSTAGOPER", "N"},
              {"CSTATIN", "T1"},
              {"CSTAINGBT", "S"}});
        Fila("JRD", "DJRDEFF", "DJRDFIN", kDesde, kHasta, {{"CJRD", "901"}, {"CJRDINDADH", "S"}});
        Gen({});
        Fila("PAY", "DPAYEFF", "DPAYFIN", kDesde, kHasta, {{"CPAY", "200"}});
        Fila("DEV", "DDEVEFF", "DDEVFIN", kDesde, kHasta, {{"CDEV", "DOL"}});
        // VIE ended yesterday and CIF, below, ends today. Both codes exist but sit at the edge of
        // their validity, beside DOL and FOB, which run on to kHasta.
        Fila("DEV", "DDEVEFF", "DDEVFIN", kDesde, kAyer, {{"CDEV", "VIE"}});
        Fila("INC", "DINCEFF", "DINCFIN", kDesde, kHasta, {{"CINC", "FOB"}});
        Fila("INC", "DINCEFF", "DINCFIN", kDesde, kHoy, {{"CINC", "CIF"}});
        Fila("MOT", "DMOTEFF", "DMOTFIN", kDesde, kHasta,
             {{"CMOTMOT", "M1"}, {"CMOTIMPEXP", "I"}, {"NMOTPLA", 30}});
        Persona(kImportador, "AC", "IMPORTADORA SA", "CALLE 1");
        LeeArchivo::CreaRsArchivo(rs);
        instalaciones.Instala(later::LeeArchivo::FormateaNroInscripcion,
                              LeeArchivo::FormateaNumIns);
        instalaciones.Instala(later::LeeArchivo::ValidaFormatoNroInscripcion,
                              LeeArchivo::ValidaFormatoNumIns);
        // The package rule asks the parameter groups of the destination type.
        instalaciones.Instala(later::ItemDb::ExistePtr, ItemDb::ExistePtr);
    }
    void TearDown() override {
        // The destination type is a global; cleared here, it does not carry over into the next
        // test.
        Globales::gTipoDest.clear();
        Cubierta::TearDown();
    }
    // Replaces the rule row of IC04. The old rows are deleted first, so one row is in force
    // however often this is called. The columns in `extra` are merged over the defaults, so a test
    // names just what differs, as in Gen({{"IBUL", "P"}}) to forbid packages.
    void Gen(Columnas extra) {
        tdb.Exec("DELETE FROM GEN");
        FilaColumnas c = {{"ISTA", "IC04"}, {"CDDTPRD", "PRD1"}, {"IBUL", "F"},      {"ITRC", "F"},
                          {"IDAL", "F"},    {"DDDTDJV", "F"},    {"CDDTFACPAG", "F"}};
        // The cover fields of the samples are used by the type.
        for (const char* campo : {"CDDTBUR", "NDDTIMMIOE", "CDDTAGR", "CDDTPAIDST", "CDDTDEVFOB",
                                  "MDDTFOB", "CDDTDEVFLE", "MDDTFLE", "CDDTINCOTE", "CDDTDEVASS",
                                  "MDDTASS", "CDDTMOT", "QDDTREGSUS", "CDDTBURDST"})
            c.emplace_back(campo, rt::Variant("O"));
        Fila("GEN", "DGENEFF", "DGENFIN", kDesde, kHasta, ConCambios(c, FilaColumnas(extra)));
    }
    // The answer is tied to this number and office 001; a request from another office does not
    // match it. Name, address and state are the sixth to eighth columns, and most of the other
    // columns hold just their own index as filler.
    void Persona(const char* cuit, const char* estado, const char* nombre, const char* dom) {
        servicios.Responde("sd_ipr", {cuit, "001"},
                           Ok({{"0", "N", "2", "3", "4", nombre, dom, estado, "", "S"}}));
    }
    // A clean cover: office, type, importer, broker, country and amounts.
    void Limpia() {
        int linea = 2;
        for (auto [campo, valor] :
             std::initializer_list<std::pair<const char*, const char*>>{{"CDDTBUR", "001"},
                                                                        {"ISTA", "ic04"},
                                                                        {"NDDTIMMIOE", kImportador},
                                                                        {"CDDTAGR", "20123456789"},
                                                                        {"CDDTPAIDST", "200"},
                                                                        {"CDDTDEVFOB", "DOL"},
                                                                        {"MDDTFOB", "1500,50"},
                                                                        {"CDDTPRD", "ZZZ"}})
            D(campo, valor, linea++);
    }
    void D(const char* campo, const char* valor, int linea) {
        LeeArchivo::AgregaRegistro(rs, "DDT", campo, rt::Variant(std::string(valor)), 1, 0,
                                   std::to_string(linea), 200);
    }
    // One party takes three consecutive lines: with `linea` 10 its records are at 10, 11 and 12,
    // so the next block should start at 13 to keep the line numbers apart.
    void Trc(int bloque, const char* tipo, const char* numero, int linea) {
        LeeArchivo::AgregaRegistro(rs, "TRC", "CTRCTIPDOC", rt::Variant(std::string(tipo)), bloque,
                                   0, std::to_string(linea), 200);
        LeeArchivo::AgregaRegistro(rs, "TRC", "CTRCNUMDOC", rt::Variant(std::string(numero)),
                                   bloque, 0, std::to_string(linea + 1), 200);
        LeeArchivo::AgregaRegistro(rs, "TRC", "LTRCNOMBRE", rt::Variant(std::string("ARCHIVO")),
                                   bloque, 0, std::to_string(linea + 2), 200);
    }
    void Quita(const char* campo) {
        // Matches on the field name alone, so the field goes from every table and block that has
        // it.
        for (const auto& r : LeeArchivo::detail::Registros(rs))
            if (r.campo == campo) LeeArchivo::detail::Borra(rs, r);
    }
    void Cambia(const char* campo, const char* valor) {
        for (auto& r : LeeArchivo::detail::Registros(rs))
            if (r.campo == campo) {
                // CambiaValor gets a copy, which leaves the element being looped over as it was
                // read.
                auto copia = r;
                LeeArchivo::detail::CambiaValor(rs, copia, valor);
            }
    }
    // Gives value and line in one string so that a single comparison checks both: after Limpia,
    // MDDTFOB reads "1500,50@8". A missing record gives "-". `regs` has to be a named variable
    // because Busca returns a pointer into it.
    std::string Valor(const char* tabla, const char* campo) {
        const auto regs = LeeArchivo::detail::Registros(rs);
        const auto* r = LeeArchivo::detail::Busca(regs, tabla, campo);
        return r ? r->valor + "@" + r->linea : "-";
    }
    static std::vector<std::string> Filas() { return ErroresComo({"ERRNRO", "SOURCE", "DESC"}); }

    // Created in SetUp; a derived fixture that overrides SetUp must call this one before it stages
    // any record.
    ado::RecordsetPtr rs;
};

}  // namespace interfacetest
