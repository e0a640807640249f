#pragma once
// A workstation with the cover sheet: the main window, the test customs server behind the
// service calls, reference rows around the operation date 15/03/2024 (destination type
// IC04 of office 001 with its GEN rules), the message texts, and stand-ins of the
// cover-field validators and of the upload that the interface and upload groups build.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/BMain.h"
#include "core/Catalogo.h"
#include "core/FMain.h"
#include "core/Registry.h"
#include "core/UtilFnc.h"
#include "core/later/Componentes.h"
#include "core/later/FEligeIddt.h"
#include "core/later/Farlo.h"
#include "core/later/ItemDb.h"
#include "core/later/LeeArchivo.h"
#include "core/later/TekalOfic.h"
#include "core/testing/cliente_farlo.h"
#include "core/testing/instalaciones.h"
#include "declaration/FCaratula.h"
#include "declaration/Install.h"
#include "declaration/InstallCaratula.h"
#include "server/tests/servidor.h"

namespace caratulatest {

inline constexpr const char* kTekalId = "TK-PRUEBA";
inline constexpr const char* kCuitImp = "20222222223";  // a valid CUIT
inline constexpr const char* kNuevo = "24001IC04000001@";

class Caratula : public servertest::Servidor {
  protected:
    using servertest::Servidor::Servidor;
    void SetUp() override {
        servertest::Servidor::SetUp();
        db->SetOperDate("15/03/2024");
        Globales::gCodSi = "S";
        Globales::gCodNo = "N";
        Globales::gCodValido = "V";
        Globales::gCodInvalido = "I";
        Globales::gCuit = "20111111112";
        Globales::gDescHabil = "DESPACHANTE DE PRUEBA";
        ASSERT_EQ(Registry::InstallDefaults(Globales::gAppKey), 0);
        Catalogo::SetFinPrograma([] { throw std::runtime_error("fin del programa"); });
        declaration::Install();
        declaration::InstallCaratula();
        in.Instala(later::FEligeIddt::SetModo, [](int16_t) {});
        in.Instala(later::ItemDb::EstadoItems, [](const std::string&, bool& invalido) {
            invalido = false;
            return false;
        });
        in.Instala(later::Farlo::TekalId, [] { return std::string(kTekalId); });
        in.Instala(later::Componentes::TekalSp,
                   [] { return std::make_shared<coretest::ClienteFarlo>(kTekalId, "T"); });
        in.Instala(later::ItemDb::ExistePtr, [this](const std::string& g, const std::string& c,
                                                    const std::string&, std::string&, int16_t) {
            return tdb.Count("PTR", "CTPT = ? AND CPTRNAT = ?", {g, c}) > 0;
        });
        in.Instala(later::TekalOfic::EnviarSegmento,
                   [this](const std::string& iddt, const std::string&, int16_t tipo,
                          const std::string& red, std::string&, bool, bool) {
                       envios.push_back(iddt + " " + std::to_string(tipo) + " " + red);
                       return subidaAceptada;
                   });
        InstalaValidadores();
        Referencias();
        FMain::Principal().Show();
    }
    void TearDown() override {
        FMain::Reinicia();
        in.Quita();
        caratula::gFactElect = false;
        caratula::gImpExp.clear();
        Catalogo::SetFinPrograma(nullptr);
        servertest::Servidor::TearDown();
    }

    // The reference rows of the operation date: parameter groups, messages, the
    // destination type IC04 with its rules, an office, a currency, a motive.
    void Referencias() {
        // Gathered and sent in one statement a table.
        testsupport::RowBatch filas(tdb);
        const auto ptr = [&filas](const char* grupo, int opcion, const char* codigo,
                                  const char* desc) {
            filas.Insert("PTR", {{"ctpt", grupo},
                                 {"aptr", int16_t(opcion)},
                                 {"cptrnat", codigo},
                                 {"lptrnat", desc}});
        };
        ptr("TABON", 1, "S", "SI");
        ptr("TABON", 2, "N", "NO");
        ptr("STADDT", 1, "V", "VALIDO");
        ptr("STADDT", 2, "I", "INVALIDO");
        ptr("FP", 2, "N", "NO");
        ptr("IMPEXP", 0, "I", "IMPORTACION");
        ptr("DOCTRC", 6, "CUIT", "CUIT");
        ptr("DOCTRC", 1, "DNI", "DNI");
        ptr("ETAIPR", 1, "A", "ACTIVO");
        ptr("ETAIPR", 2, "B", "BAJA");
        ptr("ETAIPR", 3, "S", "SUSPENDIDO");
        ptr("CODDOC", 1, "FAC", "FACTURA");
        ptr("ESN", 2, "S", "SI");
        ptr("ETADDT", 5, "ANU", "ANULADA");
        // The electronic-invoice tables are loaded (for an export type of their own).
        ptr("FACTELEIMP", 0, "EC01", "1");
        ptr("FACTELECNF", 0, "EC01", "1");
        ptr("FACTELECNI", 0, "EC01", "1");
        filas.Insert("DOC", {{"CDOC", "380"},
                             {"CDOCINT", "FAC"},
                             {"DDOCINI", rt::Date(2000, 1, 1)},
                             {"DDOCFIN", rt::Date(3001, 1, 1)}});
        for (int n : {20,   300,  410,  420,  450,  452,  484,  485,  487,  814,  1700,  1701, 1704,
                      2001, 2002, 2003, 2005, 2020, 2063, 2150, 2202, 9045, 9076, 10671, 10672})
            filas.Insert("ERR", {{"NUMERO", n}, {"MENSAJE", "Mensaje " + std::to_string(n)}});
        filas.Insert("BUR", {{"CBUR", "001"},
                             {"LBUR", "ADUANA DE PRUEBA"},
                             {"DBUREFF", rt::Date(2000, 1, 1)},
                             {"DBURFIN", rt::Date(3001, 1, 1)}});
        filas.Send();
        Sta("IC04", "IMPORTACION A CONSUMO", "N");
        InsertaGen(Gen("IC04", "F", "N"));
    }
    void Ptr(const char* grupo, int opcion, const char* codigo, const char* desc = "") {
        tdb.Insert(
            "PTR",
            {{"ctpt", grupo}, {"aptr", int16_t(opcion)}, {"cptrnat", codigo}, {"lptrnat", desc}});
    }
    void Sta(const char* tipo, const char* desc, const char* facturas) {
        tdb.Insert("STA", {{"ISTA", tipo},
                           {"LSTA", desc},
                           {"DSTAEFF", rt::Date(2000, 1, 1)},
                           {"DSTAFIN", rt::Date(3001, 1, 1)},
                           {"CSTAFAC", facturas},
                           {"CSTAIMPEXP", "I"},
                           {"CSTADEPALM", "N"}});
    }
    // A rule row: every general and amount field with the given letter, complementary
    // information and third parties open (not the closing code "N") unless told.
    static std::vector<std::pair<std::string, rt::Variant>> Gen(const char* tipo, const char* letra,
                                                                const char* cierre) {
        std::vector<std::pair<std::string, rt::Variant>> fila = {
            {"ISTA", tipo},
            {"DGENEFF", rt::Date(2000, 1, 1)},
            {"DGENFIN", rt::Date(3001, 1, 1)},
            {"CDDTPRD", "PRD1"},
            {"ITRC", std::string("T") + cierre},
            {"ICPL", std::string("C") + cierre},
            {"NDDTIMMIOE", "O"},
            {"LDDTNOMFOD", "F"},
            {"CDDTBURDST", "F"},
            {"CDDTPAIDST", "F"}};
        for (const char* c : {"CDDTMOT", "NDDTNUMCVT", "QDDTREGSUS", "IDAL", "DDDTDJV"})
            fila.push_back({c, "P"});
        for (const char* c : {"CDDTDEVFOB", "MDDTFOB", "CDDTDEVASS", "MDDTASS", "CDDTDEVFLE",
                              "MDDTFLE", "CDDTFACPAG", "CDDTINCOTE"})
            fila.push_back({c, letra});
        return fila;
    }

    void InsertaGen(const std::vector<std::pair<std::string, rt::Variant>>& fila) {
        std::string cols, marcas;
        std::vector<rt::Variant> valores;
        for (const auto& [c, v] : fila) {
            cols += (cols.empty() ? "" : ", ") + c;
            marcas += marcas.empty() ? "?" : ", ?";
            valores.push_back(v);
        }
        db->ExecuteSQL("INSERT INTO GEN (" + cols + ") VALUES (" + marcas + ")", valores);
    }

    // The validators as the interface group builds them, reduced to what the cover
    // relies on: the destination type prepares the cover from STA and GEN; the other
    // checks accept, except the values listed in `refusados` (field name → message).
    void InstalaValidadores() {
        using namespace later::LeeArchivo;
        in.Instala(ValidaIsta, [this](std::string& tipo, bool& cancel, ICaratula* f,
                                      const std::string& iddt, std::string&, std::string&,
                                      std::string& impExp, std::string&, const std::string&) {
            f->gDDTModif = true;
            ado::RecordsetPtr sta, gen;
            std::string fecha;
            if (!db->ValidaRef("STA", "ISTA", tipo, fecha, "DSTAEFF", "DSTAFIN", sta)) {
                Catalogo::MsgError(410);
                cancel = true;
                return;
            }
            impExp = UtilFnc::NzStr((*sta)["CSTAIMPEXP"]);
            f->Etiqueta("LaIstaDesc").SetCaption(UtilFnc::NzStr((*sta)["LSTA"]));
            fecha.clear();
            db->ValidaRef("GEN", "ISTA", tipo, fecha, "DGENEFF", "DGENFIN", gen);
            f->Etiqueta("LaCddtprdDesc").SetCaption(UtilFnc::NzStr((*gen)["CDDTPRD"]));
            for (const char* campo : {"AcNddtimmioe", "AcCddtiva"})
                BMain::AplicaIndicador(f->Control(campo), UtilFnc::NzStr((*gen)["NDDTIMMIOE"]));
            BMain::AplicaIndicador(f->Control("AcLddtnomfod"),
                                   UtilFnc::NzStr((*gen)["LDDTNOMFOD"]));
            BMain::AplicaIndicador(f->Control("AcCddtBurdst"),
                                   UtilFnc::NzStr((*gen)["CDDTBURDST"]));
            BMain::AplicaIndicador(f->Control("AcCddtpaidst"),
                                   UtilFnc::NzStr((*gen)["CDDTPAIDST"]));
            f->IndicadoresInfGral(*gen);
            f->IndicadoresMontos(*gen);
            f->IndicadoresTerceros(*gen);
            f->IndicadoresInfCompl(*gen);
            f->IndicadoresFactura();
            f->Control("AcOrganismo").SetTypeUse(dorquin::CK_TypeUse::TStriking);
            f->Control("AcIsta").SetTypeUse(dorquin::CK_TypeUse::TStriking);
            f->Etiqueta("LaIddtextDesc")
                .SetCaption(iddt.empty() ? Catalogo::ArmaIddtext("24", "001", tipo, 1, "@") : iddt);
            f->TInfo().SetEnabled(true);
        });
        in.Instala(ValidaNddtimmioe, [this](std::string& cuit, bool& cancel, bool&, std::string&,
                                            std::string&, ICaratula* f, std::string&, bool&) {
            if (Rehusa("AcNddtimmioe", cancel)) return;
            // A person other than the one shown changes the cover.
            forms::Label& nombre = f->Etiqueta("LaLddtnomioeDesc");
            if (nombre.Caption() != "IMPORTADORA " + cuit) f->gDDTModif = true;
            nombre.SetCaption("IMPORTADORA " + cuit);
        });
        for (ValidaCodigo* e :
             {&ValidaCddtiva, &ValidaCddtpaidst, &ValidaCddtBurdst, &ValidaCddtdevfob,
              &ValidaCddtdevfle, &ValidaCddtdevass, &ValidaCddtincote, &ValidaCddtfacpag})
            in.Instala(*e, [](const std::string&, bool&, ICaratula*, std::string&) {});
        in.Instala(ValidaIdal, [](std::string&, bool&, ICaratula*, std::string&) {});
        in.Instala(ValidaCddtmot,
                   [](const std::string&, bool&, int16_t&, ICaratula*, std::string&) {});
        in.Instala(ValidaCmotaut, [](const std::string&, const std::string&) { return 0; });
        in.Instala(ValidaQddtregsus, [](const rt::Variant&, std::string&) { return true; });
        in.Instala(ValidaDddtdjv, [](const rt::Variant&, bool&, ICaratula*, std::string&) {});
        in.Instala(ValidaMddtass, [](const rt::Variant&, bool&, ICaratula*, std::string&) {});
        for (ValidaMontoMoneda* e : {&ValidaMddtfob, &ValidaMddtfle})
            in.Instala(*e, [](const rt::Variant&, bool&, ICaratula* f, dorquin::Dorquin*,
                              dorquin::Dorquin*, std::string&) { f->Montos_Porcent(); });
        for (ValidaMonto* e : {&ValidaPorcen, &ValidaAjuInc, &ValidaAjuDed})
            in.Instala(*e, [](const rt::Variant&, bool&, ICaratula*) {});
        in.Instala(ValidaCzcp, [](std::string&, bool&, ICaratula* f, std::string& letra, int32_t&,
                                  int16_t&, std::string&) {
            f->gDDTModif = true;
            letra = "T";
            f->gICPLDIFF = "N";
        });
        in.Instala(ValidaMcpl,
                   [](dorquin::Dorquin*, bool&, std::string&, std::string&, ICaratula* f, int32_t&,
                      int16_t&, std::string&) { f->gDDTModif = true; });
    }
    bool Rehusa(const std::string& campo, bool& cancel) {
        auto it = refusados.find(campo);
        if (it == refusados.end()) return false;
        Catalogo::MsgError(it->second);
        cancel = true;
        return true;
    }

    // Opens a new cover from F3 and runs the action on it.
    void NuevaCaratula(std::function<void(FCaratula&)> accion) {
        host.OnModal("FCaratula", [accion](forms::Form& f) { accion(static_cast<FCaratula&>(f)); });
        FMain::Principal().FindMenu("MnuIng")->SetEnabled(true);
        for (forms::Menu* m = FMain::Principal().FindMenu("MnuIng"); m; m = m->Parent())
            m->SetEnabled(true);
        ASSERT_TRUE(FMain::Principal().FindMenu("MnuIng")->UserClick());
    }
    // Types a field's text and leaves it, as the user does with Tab.
    static bool Escribe(dorquin::Dorquin& campo, const std::string& texto) {
        campo.SetText(texto);
        bool cancel = false;
        campo.OnValidate(cancel);
        return !cancel;
    }
    // The header of a valid new cover: destination type IC04 and the importer.
    static void Encabezado(FCaratula& f) {
        ASSERT_TRUE(Escribe(f.AcIsta, "IC04"));
        ASSERT_TRUE(Escribe(f.AcNddtimmioe, kCuitImp));
        ASSERT_TRUE(Escribe(f.AcCddtiva, "1"));
    }
    // Enters a complementary datum as the user does: the code, then the value.
    static void Dato(FCaratula& f, const std::string& codigo, const std::string& valor) {
        f.TInfo().SetTab(2);
        f.AcCzcp.SetFocus();
        f.AcCzcp.SetText(codigo);
        f.AcMcpl.SetFocus();
        f.AcMcpl.SetText(valor);
    }
    std::vector<std::string> Textos() const {
        std::vector<std::string> r;
        for (const auto& b : host.Boxes()) r.push_back(b.prompt);
        return r;
    }

    coretest::Instalaciones in;
    std::map<std::string, int> refusados;
    std::vector<std::string> envios;
    bool subidaAceptada = true;
};

}  // namespace caratulatest
