/*
 * Builds the fixture on which tests drive the packages form against a seeded database. SetUp
 * starts the server fixture, sets the globals, fills the service entries with lambdas, writes the
 * reference rows and only then shows the main window; TearDown takes these down again. A test
 * adjusts rows through Gen, Sta, Ptr or Bul, hands its action to Abre, and reads the outcome from
 * Textos, Lineas, envios or the tables. Some lambdas read the fixture's own members, so a row
 * inserted or a flag flipped before the call changes what the service answers.
 */
#pragma once
// A workstation with the packages form: the main window, the test customs server behind the
// service calls, reference rows around the operation date 15/03/2024 (destination type IC04
// of office 001 with its GEN and STA rows), the message texts, a stored declaration with its
// DDT, TPR, DVD and BUL rows, and stand-ins of what later groups build: the manifest services,
// the manifest picker, the list loaders and the upload (recording what it was given).
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ado/recordset.h"
#include "core/Catalogo.h"
#include "core/FMain.h"
#include "core/Registry.h"
#include "core/later/Componentes.h"
#include "core/later/FEligeIdso.h"
#include "core/later/Inicio.h"
#include "core/later/ItemDb.h"
#include "core/later/LeeArchivo.h"
#include "core/later/TekalOfic.h"
#include "core/testing/cliente_farlo.h"
#include "core/testing/instalaciones.h"
#include "declaration/Install.h"
#include "packages/FBultos.h"
#include "server/tests/servidor.h"

namespace bultostest {

// Key shared by gIddt and by the DDT, TPR, DVD and BUL rows that Declaracion writes; the form and
// the stored rows meet only through it.
inline constexpr const char* kIddt = "24001IC04000001A";
// The last digit is the modulo 11 check: the first ten digits weighted 5,4,3,2,7,6,5,4,3,2 add up
// to 74, 74 mod 11 is 8, and 11 - 8 gives 3. Changing any other digit means working it out again.
inline constexpr const char* kCuit = "20222222223";  // a valid CUIT
// Validity range given to the dated reference rows. It must enclose the operation date that SetUp
// sets, or lookups by date would not find them.
inline const rt::Date kDesde(2000, 1, 1);
inline const rt::Date kHasta(3001, 1, 1);

using Fila = std::vector<std::pair<std::string, rt::Variant>>;

// The fields of the titles record set of "sd_mani", in order.
inline const char* const kCamposTitulo[] = {
    "ititdecper",  "ltitmarbul",  "nageimm",  "medio",  "ddsoarvdpt",
    "tdsomdetrn",  "cdsontn",     "ctiteta",  "ievs",   "ttitindfra",
    "ntitnumfra",  "ctitltcfra",  "igco",     "clma",   "ttitindcie",
    "ttitietgrp",  "ctitorgtit",  "cdsoeta",  "lage",   "evsingreso",
    "haytraslado", "etatraslado", "ttitcori", "haytld", "idtld"};

// State lives in the database and in static entries, not only in the object, so SetUp rebuilds it
// for each test and TearDown has to release what would outlive the fixture.
class BultosBase : public servertest::Servidor {
  protected:
    using servertest::Servidor::Servidor;  // the engine, the embedded file by default
    // The base runs first because db and tdb are used from here on. A failed ASSERT leaves SetUp
    // at once and the test body is skipped, but TearDown still runs, so it has to cope with a
    // half-built workstation.
    void SetUp() override {
        servertest::Servidor::SetUp();
        db->SetOperDate("15/03/2024");
        // These codes agree with the TABON and STADDT rows inserted by Referencias; change both
        // sides together.
        Globales::gCodSi = "S";
        Globales::gCodNo = "N";
        Globales::gCodValido = "V";
        Globales::gCodInvalido = "I";
        Globales::gIddt = kIddt;
        Globales::gTipoDest = "IC04";
        Globales::gCstaImpExp = "E";
        ASSERT_EQ(Registry::InstallDefaults(Globales::gAppKey), 0);
        // Ending the program becomes an exception, so a test can expect it and the test process
        // stays alive.
        Catalogo::SetFinPrograma([] { throw std::runtime_error("fin del programa"); });
        declaration::Install();
        // Each call hands out a new client, so no session state passes from one caller to the
        // next.
        in.Instala(later::Componentes::TekalSp,
                   [] { return std::make_shared<coretest::ClienteFarlo>("TK-PRUEBA", "T"); });
        // A code exists when the PTR table holds a row with that group and code, whatever its
        // option number. A test makes a code known by calling Ptr, with no need to replace this
        // lambda.
        in.Instala(later::ItemDb::ExistePtr, [this](const std::string& g, const std::string& c,
                                                    const std::string&, std::string&, int16_t) {
            return tdb.Count("PTR", "CTPT = ? AND CPTRNAT = ?", {g, c}) > 0;
        });
        // Each upload leaves one text: declaration, article, type and the number of BUL rows
        // stored at that moment. With the two seeded lines the text ends in 2, so a test can tell
        // whether the form saved its lines before or after uploading.
        in.Instala(later::TekalOfic::EnviarSegmento,
                   [this](const std::string& iddt, const std::string& nart, int16_t tipo,
                          const std::string&, std::string&, bool, bool) {
                       // What the server would receive: the stored rows at upload time.
                       envios.push_back(iddt + " " + nart + " " + std::to_string(tipo) + " " +
                                        std::to_string(tdb.Count("BUL", "IDDT = ?", {iddt})));
                       // Read at call time through the captured fixture, so a test can set the
                       // flag to false at any point before the upload to have it refused.
                       return subidaAceptada;
                   });
        in.Instala(later::ItemDb::EstadoItems, [](const std::string&, bool& invalido) {
            invalido = false;
            return false;
        });
        // Only 073 counts as a linked office; the first argument plays no part.
        in.Instala(later::LeeArchivo::EsAduanaVinculada,
                   [](const std::string&, const std::string& otra) { return otra == "073"; });
        // The rows go in before the main window is shown, so that whatever it reads on opening is
        // already there.
        Referencias();
        FMain::Principal().Show();
    }
    void TearDown() override {
        FMain::Reinicia();
        // The installed lambdas hold a pointer to this fixture and query tdb, so they are removed
        // before the base takes the database down.
        in.Quita();
        Catalogo::SetFinPrograma(nullptr);
        servertest::Servidor::TearDown();
    }

    // Without a description the code is stored as its own description, so Ptr("MODTRN", 1, "1")
    // gives the text "1". The test reads desc[0], so desc may be empty but not null.
    void Ptr(const char* grupo, int opcion, const char* codigo, const char* desc = "") {
        tdb.Insert("PTR", {{"ctpt", grupo},
                           {"aptr", int16_t(opcion)},
                           {"cptrnat", codigo},
                           {"lptrnat", desc[0] ? desc : codigo}});
    }
    // Builds one INSERT from the pairs, in their order: for IDVD and NART the text becomes "(IDVD,
    // NART) VALUES (?, ?)". Values travel as parameters, while table and column names are pasted
    // in as written. The row needs at least one field.
    void Inserta(const char* tabla, const Fila& fila) {
        std::string cols, marcas;
        std::vector<rt::Variant> valores;
        for (const auto& [c, v] : fila) {
            cols += (cols.empty() ? "" : ", ") + c;
            marcas += marcas.empty() ? "?" : ", ?";
            valores.push_back(v);
        }
        db->ExecuteSQL(
            "INSERT INTO " + std::string(tabla) + " (" + cols + ") VALUES (" + marcas + ")",
            valores);
    }
    // Runs one UPDATE per field. A key that matches nothing adds no row, so the row must be
    // inserted beforehand, and the key column itself should not be among the fields, since later
    // updates would then miss the row.
    void Actualiza(const char* tabla, const char* clave, const std::string& valor,
                   const Fila& fila) {
        for (const auto& [c, v] : fila)
            db->ExecuteSQL(
                "UPDATE " + std::string(tabla) + " SET " + c + " = ? WHERE " + clave + " = ?",
                {v, rt::Variant(valor)});
    }

    // Parameter groups, messages, the destination type IC04 (lines entered by hand, cites a
    // title), an office working the maritime and the air modes, packagings and depots.
    void Referencias() {
        Ptr("TABON", 1, "S", "SI");
        Ptr("TABON", 2, "N", "NO");
        Ptr("STADDT", 1, "V", "VALIDO");
        Ptr("STADDT", 2, "I", "INVALIDO");
        Ptr("IMPEXP", 1, "I", "IMPORTACION");
        Ptr("IMPEXP", 2, "E", "EXPORTACION");
        // Options 1 to 10 get the codes 1 to 9 and then 0, because 10 % 10 is 0.
        for (int o = 1; o <= 10; ++o) Ptr("MODTRN", o, std::to_string(o % 10).c_str());
        Ptr("TIPEMB", 1, "A", "A GRANEL");
        Ptr("TIPEMB", 2, "B", "BULTOS");
        Ptr("TIPEMB", 4, "C", "CONTENEDOR");
        Ptr("EMBTRN", 0, "T0", "TODOS");
        Ptr("EMBTRN", 1, "4", "MARITIMO");
        Ptr("ESN", 3, "D", "DEPOSITO");
        Ptr("OFP", 3, "N", "NO");
        Ptr("CODDOC", 2, "TRA", "TRANSPORTE");
        Ptr("POSTAL", 1, "PST", "POSTAL");
        Ptr("TYPAGR", 2, "AT", "AGENTE DE TRANSPORTE");
        Ptr("PROCDDT", 2, "P2", "PROCEDIMIENTO 2");
        Ptr("ETADSO", 3, "E3", "PRESENTADO");
        tdb.Insert("DOC",
                   {{"CDOC", "740"}, {"CDOCINT", "TRA"}, {"DDOCINI", kDesde}, {"DDOCFIN", kHasta}});
        // Each number gets the text "Mensaje n", which is what M expects. A test that meets a
        // message outside this list needs its number added here.
        for (int n : {110,  111,  112,  113,  120,  122,  123,  130,  204,  207,  208,  210,  212,
                      213,  220,  221,  222,  223,  224,  227,  235,  236,  402,  492,  1101, 2003,
                      2150, 5003, 5006, 5010, 5011, 5012, 5013, 5015, 5016, 5017, 5018, 5019, 5021,
                      5022, 5024, 5025, 5029, 8000, 9069, 9083, 9084, 9106, 9150, 9206})
            tdb.Insert("ERR", {{"NUMERO", n}, {"MENSAJE", "Mensaje " + std::to_string(n)}});
        Inserta("STA", {{"ISTA", "IC04"},
                        {"DSTAEFF", kDesde},
                        {"DSTAFIN", kHasta},
                        {"CSTAIMPEXP", "E"},
                        {"CSTACANDSO", "N"},
                        {"CSTADEPALM", "N"},
                        {"CSTATIT", "S"}});
        Inserta("GEN", {{"ISTA", "IC04"}, {"DGENEFF", kDesde}, {"DGENFIN", kHasta}});
        // Gen only updates, so it has to follow the insertion of the IC04 row just above.
        Gen({{"CDDTPRFTIT", "F"},
             {"CDDTCRPZN1", "F"},
             {"CDDTMRQNUM", "F"},
             {"CDDTDEP", "F"},
             {"CDDTMDETRN", "F"},
             {"CDDTPAYTRN", "F"},
             {"DDDTVENEMB", "F"},
             {"NDDTIMMTRN", "F"},
             {"CDDTTRANSP", "F"},
             {"DDDTARVTRN", "F"},
             {"IBUL", "S"}});
        // An office that works the maritime and the air modes.
        tdb.Insert("BUR", {{"CBUR", "001"},
                           {"DBUREFF", kDesde},
                           {"DBURFIN", kHasta},
                           {"CBURTRN1", rt::Decimal(2)},
                           {"CBURTRN2", rt::Decimal(3)}});
        for (const char* c : {"01", "05", "32", "99"})
            tdb.Insert("NEB", {{"TNEBNATEMB", c},
                               {"LNEBNATEMB", std::string("EMBALAJE ") + c},
                               {"CNEBNATEMB", "T0"},
                               {"DNEBEFF", kDesde},
                               {"DNEBFIN", kHasta}});
        // Unlike the four codes before it, which carry the class T0, this one belongs to class 4
        // and has no description, giving tests a packaging tied to one EMBTRN code.
        tdb.Insert(
            "NEB",
            {{"TNEBNATEMB", "07"}, {"CNEBNATEMB", "4"}, {"DNEBEFF", kDesde}, {"DNEBFIN", kHasta}});
        tdb.Insert("MAG", {{"CMAGCODBUR", "001"},
                           {"CMAG", "D01"},
                           {"LMAG", "DEPOSITO UNO"},
                           {"DMAGEFF", kDesde},
                           {"DMAGFIN", kHasta},
                           {"CMAGINDZF", "N"}});
        // Differs from D01 in CMAGINDZF, S against N, so both outcomes of that flag can be tried;
        // the stored declaration uses D01.
        tdb.Insert("MAG", {{"CMAGCODBUR", "001"},
                           {"CMAG", "ZF1"},
                           {"LMAG", "ZONA FRANCA"},
                           {"DMAGEFF", kDesde},
                           {"DMAGFIN", kHasta},
                           {"CMAGINDZF", "S"}});
        tdb.Insert("PAY", {{"CPAY", "032"}, {"DPAYEFF", kDesde}, {"DPAYFIN", kHasta}});
        Declaracion();
    }
    void Gen(const Fila& fila) { Actualiza("GEN", "ISTA", "IC04", fila); }
    void Sta(const Fila& fila) { Actualiza("STA", "ISTA", "IC04", fila); }

    // The stored declaration: its cover row, the transport row, the transport document and
    // two package lines.
    void Declaracion() {
        // The 9 packages of the cover are the sum of the two lines below, 4 and 5. A test that
        // adds or changes lines through Bul upsets that balance unless it updates this row too.
        Inserta("DDT", {{"IDDT", kIddt},
                        {"IDDTEXT", kIddt},
                        {"CDDTSTUBUL", "I"},
                        {"CDDTSTUDEV", "V"},
                        {"CDDTPRD", "P2"},
                        {"CDDTPFXTIT", "BUE"},
                        {"CDDTCRPZN1", "12345"},
                        {"IDSO", "24001MANI000002Y"},
                        {"CDDTCRPZN2", "2"},
                        {"CDDTCRPZN3", "Y"},
                        {"CDDTMRQNUM", "MARCAS"},
                        {"CDDTDEP", "D01"},
                        {"CDDTMDETRN", "3"},
                        {"CDDTFRAC", "S"},
                        {"CDDTFRAAFE", "S"},
                        {"CDDTFALSOB", "S"},
                        {"QDDTBULTOS", 9},
                        {"QDDTPDSBRT", rt::Decimal(120)}});
        Inserta("TPR", {{"IDDT", kIddt},
                        {"CTPRIGCO", "G1"},
                        {"LTPRTRANSP", "TRANSPORTES DEL SUR"},
                        {"CTPRDAPREG", "N"},
                        {"CTPRTLD", ""},
                        {"NLDSMSRBRT", rt::Decimal(75)}});
        Inserta("DVD", {{"IDVD", kIddt},
                        {"NART", "0000"},
                        {"CDVDDOC", "740"},
                        {"CDVDPRSDOC", "S"},
                        {"LDVDREFDOC", "VIEJA"}});
        Bul(1, "01", "B", 4, rt::Decimal(100), 4);
        // The weight is parsed from text to keep the fraction as an exact decimal.
        Bul(2, "05", "B", 5, rt::Decimal::Parse("1234.5"), 5);
    }
    // The numbering text runs from 1 to the available quantity, so disp 4 gives "1-4". The
    // declared quantity is written twice, as an integer in QBULDECLAR and as a decimal in QBULDSP.
    void Bul(int n, const char* codigo, const char* tipo, int disp, const rt::Decimal& peso,
             int decl) {
        Inserta("BUL", {{"IDDT", kIddt},
                        {"NBULLIG", int16_t(n)},
                        {"CBULNATEMB", codigo},
                        {"CBULEXT", tipo},
                        {"QBULDSO", disp},
                        {"QBULUMMBRT", peso},
                        {"LBULNUMCLS", "1-" + std::to_string(disp)},
                        {"CBULUNTMSR", "61"},
                        {"QBULDECLAR", decl},
                        {"QBULDSP", rt::Decimal(decl)}});
    }

    // Opens the form from F12's entry and runs the action on it; the form is cancelled
    // afterwards when the action left it open.
    void Abre(std::function<void(packages::FBultos&)> accion) {
        // Registered before InitForm, since the form opens modally and the action has to run while
        // it is open. The cast is unchecked and relies on the name FBultos belonging to that
        // class.
        host.OnModal("FBultos", [accion](forms::Form& f) {
            auto& b = static_cast<packages::FBultos&>(f);
            accion(b);
            // An ASSERT that fails inside the action returns from the action alone, so this
            // closing step still runs. A form the action already closed is left as it is.
            if (b.IsLoaded() && b.Visible()) b.BCancel_Click();
        });
        packages::FBultos::InitForm();
    }
    // Types a field's text and leaves it, as the user does with Tab.
    static bool Escribe(dorquin::Dorquin& campo, const std::string& texto) {
        // Setting the text does not count as leaving the field, so the validation is raised by
        // hand. True means the handler accepted the text.
        campo.SetText(texto);
        bool cancel = false;
        campo.OnValidate(cancel);
        return !cancel;
    }
    // The prompts of the boxes shown.
    std::vector<std::string> Textos() const {
        std::vector<std::string> r;
        for (const auto& b : host.Boxes()) r.push_back(b.prompt);
        return r;
    }
    static std::string M(int n) { return std::to_string(n) + " - Mensaje " + std::to_string(n); }
    // The list's lines, their nine cells joined by "|".
    static std::vector<std::string> Lineas(packages::FBultos& f) {
        // Items count from 1. Empty cells still add their bar, so the position of a value in the
        // joined line shows its column.
        std::vector<std::string> r;
        for (int i = 1; i <= f.LVBul.ItemCount(); ++i) {
            const forms::ListItem& l = f.LVBul.Item(i);
            std::string s = l.Text();
            for (int c = 1; c <= 8; ++c) s += "|" + l.SubItem(c);
            r.push_back(s);
        }
        return r;
    }

    // A titles record set as "sd_mani" fills it.
    static ado::RecordsetPtr Titulos() {
        // The fields are appended before Open, as a record set built in memory requires. The date
        // field takes size 0 because its type fixes the length; the others hold up to 81
        // characters.
        auto rs = ado::Recordset::Create();
        for (const char* c : kCamposTitulo)
            rs->Fields().Append(c, std::string(c) == "ddsoarvdpt" ? ado::adDate : ado::adVarChar,
                                std::string(c) == "ddsoarvdpt" ? 0 : 81);
        rs->Fields().Append("Primera_Fraccion", ado::adBoolean);
        rs->Open();
        return rs;
    }
    // Primera_Fraccion is set first, so a row that names it overrides the default true. Fields the
    // row leaves out are not assigned.
    static void Titulo(const ado::RecordsetPtr& rs, const Fila& fila) {
        rs->AddNew();
        rs->SetValue("Primera_Fraccion", rt::Variant(true));
        for (const auto& [c, v] : fila) rs->SetValue(c, v);
        rs->Update();
    }

    coretest::Instalaciones in;
    std::vector<std::string> envios;
    bool subidaAceptada = true;
};
// The workstation on the suite's engine (the suite is instantiated in forma_test.cpp).
class Bultos : public testsupport::OnEngine<BultosBase> {};

// Takes back every entry packages::InstallManifiesto installs, so that no later test meets
// the real manifest services or loaders.
inline void QuitaManifiesto() {
    // TearDown does not call this function, so a test that runs InstallManifiesto has to call it
    // itself.
    later::ItemDb::ConsultaMani.Install(nullptr);
    later::ItemDb::ConsultaLineas.Install(nullptr);
    later::FEligeIdso::InitForm.Install(nullptr);
    later::FEligeIdso::Show.Install(nullptr);
    later::FEligeIdso::Unload.Install(nullptr);
    later::Inicio::RecargaBultos.Install(nullptr);
    later::Inicio::CargaBultosLineas.Install(nullptr);
}

}  // namespace bultostest
