// The item form's cancellations tab in the scripted host: adding a line by each of its four
// server checks (the ordinary and agency ones over loopback), the order of the local rules,
// the list's load, marks, removal and note, the fields' usage and the tab's switch, the
// weighting factor, and the DCN writer with its drawback rows.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "core/later/BCompartido.h"
#include "core/later/BatchFnc.h"
#include "core/later/FItem.h"
#include "core/later/LeeArchivo.h"
#include "core/testing/instalaciones.h"
#include "declaration/BCompartido.h"
#include "interface/LeeArchivo.h"
#include "items/BCompartido.h"
#include "items/BatchFnc.h"
#include "items/FItem.h"
#include "items/Install.h"
#include "items/LineaCancel.h"
#include "rt/date.h"
#include "server/tests/servidor.h"
#include "testsupport/customs_cancelaciones.h"
#include "testsupport/customs_canito.h"
#include "testsupport/item_fixtures.h"

namespace {

namespace canc = testsupport::cancelaciones;
using dorquin::CK_TypeUse;
using items::cancel::Columna;
using Fila = std::vector<std::string>;

constexpr const char* kEnCurso = "24001IC04000001K";  // an entry type (IC04)
constexpr const char* kSalida = "24001EC01000001K";   // an exit type (EC01)
constexpr const char* kAgencia = "24001IC04100001K";  // of IC04, which names agency AG1
// The EsImputacionDbk double below recognises this identifier and the next one as drawback
// imputations, and no others.
constexpr const char* kImputacion = "23001IT01000200B";
constexpr const char* kImputacion2 = "23001IT01000201C";
constexpr const char* kCtc = "CTC00000000001";

// A reply record set of the drawback or certificate service: one row of those fields.
ado::RecordsetPtr Respuesta(const std::vector<std::pair<const char*, rt::Variant>>& campos) {
    // The fields have to be appended before Open, and their type follows the value: a Decimal
    // gives a decimal field, anything else a text one. MoveFirst leaves the set on its only row,
    // as the reader expects it.
    ado::RecordsetPtr rs = ado::Recordset::Create();
    for (const auto& [nombre, valor] : campos)
        rs->Fields().Append(
            nombre, valor.Type() == rt::VarType::Decimal ? ado::adDecimal : ado::adVarChar, 100);
    rs->Open();
    rs->AddNew();
    for (const auto& [nombre, valor] : campos) rs->SetValue(nombre, valor);
    rs->Update();
    rs->MoveFirst();
    return rs;
}

// A line of all 21 columns: those given, every other one empty.
Fila Columnas(std::initializer_list<std::pair<int, std::string>> dadas) {
    // Built at full width so that a comparison also proves the columns not named are empty. The
    // index is not checked, so it must lie between 0 and kColumnas - 1.
    Fila f(items::cancel::kColumnas);
    for (const auto& [c, v] : dadas) f[static_cast<size_t>(c)] = v;
    return f;
}

// A drawback line as the entry adds it from the drawback service's reply below.
Fila LineaDrawback() {
    // Mixes what was typed with the reply's values: C2 gives column 3, C1 column 11, C3 and Q630
    // the first tax pair (12 and 13), TAX632 and Q632 the second (14 and 15), QETI column 18 and
    // QIIM column 19. Amounts are shown with grouping and two decimals, so 1234.5 becomes
    // "1.234,50".
    return Columnas({{0, kImputacion},
                     {1, "0007"},
                     {2, "0002"},
                     {3, "8471.30.12.000M"},
                     {4, "1,500000"},
                     {5, "EXP-1"},
                     {6, "3"},
                     {7, "50,00"},
                     {8, "S"},
                     {10, "S"},
                     {11, "24001IT01000077Z"},
                     {12, "TX1"},
                     {13, "1.234,50"},
                     {14, "TX2"},
                     {15, "10,00"},
                     {18, "4,00"},
                     {19, "3,00"}});
}

// Joins the real form and a loopback server to recording doubles for the drawback and certificate
// services. EscritorBase extends it, so a change to the rows or the typed values here reaches the
// writer's counts as well.
class CancelacionesBase : public servertest::Servidor {
  protected:
    using servertest::Servidor::Servidor;
    void SetUp() override {
        servertest::Servidor::SetUp();
        testsupport::LineasCancelacion(tdb);
        canc::Responde(servicios);
        // The operation date is fixed, so the due-date checks and the date stamps written to the
        // tables don't depend on the day of the run.
        db->SetOperDate(canc::kHoy);
        Globales::gCodSi = "S";
        Globales::gCodNo = "N";
        Globales::gIddt = kEnCurso;
        Globales::gTipoDest = "IC04";
        // The two declarations differ in nothing but their identifier, so a different path between
        // them comes from the type in it.
        for (const char* iddt : {kEnCurso, kSalida})
            tdb.Insert("DDT", {{"IDDT", iddt},
                               {"IDDTEXT", iddt},
                               {"NDDTIMMIOE", canc::kCuit},
                               {"CDDTIMPEXP", "E"},
                               {"CDDTINCOTE", "FOB"},
                               {"CDDTPAIDST", "203"},
                               {"cddtdevfob", "DOL"}});
        tdb.Insert("STA", {{"ISTA", "EC01"},
                           {"DSTAEFF", rt::Date(2000, 1, 1)},
                           {"DSTAFIN", rt::Date(3001, 1, 1)},
                           {"CSTASAL", "S"}});
        for (int n : {157, 200, 410, 2001, 2002, 2135})
            tdb.Insert("ERR", {{"NUMERO", n}, {"MENSAJE", "Mensaje " + std::to_string(n)}});
        // Codes that come back in later checks: EC1 as the state of a DCN row, ED1 as the state of
        // a TDB row, and P1 as the procedure sent to both services.
        Ptr("TIPECA", 1, "EC1");
        Ptr("ETADBK", 1, "ED1");
        Ptr("PROCDDT", 1, "P1");

        // Called before the Instala lines, so that the functions installed below are the ones left
        // in place.
        items::Install();
        in.Instala(later::LeeArchivo::EsNumeroValido, LeeArchivo::EsNumeroValido);
        in.Instala(later::BCompartido::CodigoIndicador, BCompartido::CodigoIndicador);
        in.Instala(later::BatchFnc::SetItemModif,
                   [this](forms::Form&, bool m) { modif.push_back(m); });
        // Accepts every identifier and gives its kind by length alone: the twelve characters of
        // "001IT0100012" give 1, a full sixteen-character identifier gives 0.
        in.Instala(later::BatchFnc::ValidaIddtApu,
                   [](const std::string& id, std::string&, int16_t& tipo) {
                       tipo = id.size() == 12 ? 1 : 0;
                       return true;
                   });
        // Refuses zero and anything below it with message 2135, so a test sees the rule's box
        // without the real function.
        in.Instala(later::BatchFnc::ValidaQartUntApu, [](const rt::Decimal& q, std::string&) {
            if (q > rt::Decimal(0)) return true;
            Catalogo::MsgError(2135);
            return false;
        });
        in.Instala(later::BatchFnc::ExisteCancel,
                   [](forms::Form& f, const std::string& id, const std::string& nart,
                      const std::string& nsbt) {
                       // The cast holds because the only form that reaches this hook in these
                       // tests is an FItem.
                       const forms::ListView& l = static_cast<items::FItem&>(f).lstCancel;
                       // The three texts are compared as they stand, so a typed "1" matches a
                       // listed "0001" only if the caller has padded it to four digits first.
                       for (int i = 1; i <= l.ItemCount(); ++i)
                           if (l.Item(i).Text() == id && l.Item(i).SubItem(1) == nart &&
                               l.Item(i).SubItem(2) == nsbt)
                               return true;
                       return false;
                   });
        in.Instala(
            later::DrawBack::EsImputacionDbk,
            [this](const std::string& dbk, const std::string& id, int16_t tipo, std::string&) {
                // Each question is noted before it is answered, so the tests can check the
                // drawback code and the kind that were passed, also for an identifier that is no
                // imputation.
                imputaciones.push_back(dbk + " " + id + " " + std::to_string(tipo));
                return id == kImputacion || id == kImputacion2;
            });
        // The imputation's DBK rows by tax code, as the drawback group reads them.
        in.Instala(later::DrawBack::LeeDBK,
                   [](const std::string& idbk, const std::string& arte, const std::string& apu,
                      const std::string& arti, const std::string& sbti, std::string& tax1,
                      rt::Variant& m1, std::string& tax2, rt::Variant& m2, std::string& ncm) {
                       ado::RecordsetPtr rs;
                       // Ordered by tax code, so the first row found fills the first pair and the
                       // second row the second pair. A line stored with only its second tax
                       // therefore comes back in the first pair.
                       Globales::DataBase().GetRs(
                           "SELECT CDBKTAX, MDBKTAX, CDBKNCM FROM DBK WHERE IDBK = ? AND "
                           "NDBKARTE = ? AND IDBKAPU = ? AND NDBKARTI = ? AND NDBKSBTI = ? "
                           "ORDER BY CDBKTAX",
                           {idbk, arte, apu, arti, sbti}, rs);
                       // With no row the output arguments stay as the caller set them, and with a
                       // single row the second pair does.
                       if (rs->Eof()) return;
                       ncm = UtilFnc::NzStr(rs->Value("CDBKNCM"));
                       tax1 = UtilFnc::NzStr(rs->Value("CDBKTAX"));
                       m1 = rs->Value("MDBKTAX");
                       rs->MoveNext();
                       if (rs->Eof()) return;
                       tax2 = UtilFnc::NzStr(rs->Value("CDBKTAX"));
                       m2 = rs->Value("MDBKTAX");
                   });
        in.Instala(
            later::DrawBack::VerificaApuDbk,
            [this](const std::string& id, const std::string& nart, const std::string& nsbt,
                   const rt::Decimal& q, const std::string& expte, int16_t orden,
                   const std::string& factor, ado::RecordsetPtr& r, const std::string& cuit,
                   const std::string& pos, const std::string& unidad, const rt::Decimal& qdcl,
                   const std::string& proc, const rt::Decimal& qori, std::string&) {
                // The thirteen values are kept as text in the order of the call. A Decimal goes
                // through Variant, whose text has a decimal comma: 1.5 is kept as "1,5".
                pedidos.push_back(Fila{id, nart, nsbt, rt::Variant(q).ToString(), expte,
                                       std::to_string(orden), factor, cuit, pos, unidad,
                                       rt::Variant(qdcl).ToString(), proc,
                                       rt::Variant(qori).ToString()});
                // The function returns true even for a refusal; the verdict is in the field OK,
                // which a test changes through okServicio.
                r = Respuesta({{"OK", okServicio},
                               {"C1", "24001IT01000077Z"},
                               {"C2", "8471.30.12.000M"},
                               {"C3", "TX1"},
                               {"Q630", rt::Decimal::Parse("1234.5")},
                               {"TAX632", "TX2"},
                               {"Q632", rt::Decimal(10)},
                               {"NCMS", "S"},
                               {"QIIM", rt::Decimal(3)},
                               {"QETI", rt::Decimal(4)}});
                return true;
            });
        in.Instala(
            later::CtcFnc::VerificaCanCtc,
            [this](const std::string& id, const std::string& nart, const std::string& nsbt,
                   const rt::Decimal& q, const std::string& ictc, ado::RecordsetPtr& r,
                   const std::string& cuit, const std::string& pos, const std::string& unidad,
                   const std::string& proc, const rt::Decimal& qori, std::string&) {
                pedidos.push_back(Fila{id, nart, nsbt, rt::Variant(q).ToString(), ictc, cuit, pos,
                                       unidad, proc, rt::Variant(qori).ToString()});
                // C5 is the marker that ends in the line's last column, and C2's part as the
                // tariff position is played here by C4.
                r = Respuesta({{"OK", okServicio}, {"C4", "8471.30.12.000M"}, {"C5", "M1"}});
                return true;
            });
        // The form is loaded only once the hooks and rows are in place, since its loading and its
        // field checks may use both.
        f.Load();
        // Mode 1 leaves the tab open for entry; mode 2, set in a later test, strikes its fields
        // and disables its buttons.
        f.gModo = 1;
        // Declaration and item 0003 are the key under which the list is loaded and the DCN rows
        // are written.
        f.gAraCall.Iddt = kEnCurso;
        f.gAraCall.Nart = "0003";
        // The position, unit "07" and quantity of the item itself travel with each drawback
        // request, and unit and quantity also end in the TDB rows.
        f.AcIespnce.SetText(canc::kPosicion);
        f.AcCartuntdcl.SetText("07");
        f.AcQartuntdcl.SetText("4,00");
        f.SetItemIndicadoresCancs();
    }
    void TearDown() override {
        // The form goes while the hooks are still installed, because unloading may call them.
        f.Unload();
        in.Quita();
        servertest::Servidor::TearDown();
    }
    // Leaves a field with this text, as the broker does; false when the field refused it.
    bool Deja(dorquin::Dorquin& campo, const std::string& texto) {
        campo.SetText(texto);
        bool cancel = false;
        // The check is called directly, without moving the focus, so nothing that belongs to
        // entering the next field happens here.
        campo.OnValidate(cancel);
        return !cancel;
    }
    // Types a line's declaration, item, sub-item and quantity.
    void Escribe(const std::string& iddt, const char* nart = "1", const char* nsbt = "1",
                 const char* cantidad = "2") {
        // The declaration comes first, because accepting it sets the kind of line and makes the
        // other three fields obligatory. The quantity goes last, and each field has to be accepted
        // before the next is typed.
        ASSERT_TRUE(Deja(f.acIddtApu, iddt));
        ASSERT_TRUE(Deja(f.acNartApu, nart));
        ASSERT_TRUE(Deja(f.acNSbtAPu, nsbt));
        ASSERT_TRUE(Deja(f.acQartuntApu, cantidad));
    }
    Fila Linea(int i) {
        Fila r;
        // Reads all the columns, so that a value landing in the wrong one fails the comparison
        // too.
        for (int c = 0; c < items::cancel::kColumnas; ++c)
            r.push_back(Columna(f.lstCancel.Item(i), c));
        return r;
    }
    std::vector<std::string> Prompts() {
        std::vector<std::string> r;
        // Only the prompt is kept here, without the title; tests that care about the title read it
        // from the box.
        for (const auto& b : host.Boxes()) r.push_back(b.prompt);
        return r;
    }

    coretest::Instalaciones in;
    items::FItem f;
    std::vector<bool> modif;
    std::vector<std::string> imputaciones;
    std::vector<Fila> pedidos;
    // The text the two doubles answer in OK; anything other than "OK" makes the line refused.
    std::string okServicio = "OK";
};

class Cancelaciones : public testsupport::OnEngine<CancelacionesBase> {};

// ---- Adding a line ------------------------------------------------------------------------

TEST_P(Cancelaciones, EachServerCheckGivesTheNewLineItsColumns) {
    struct Camino {
        const char* nombre;
        std::function<void()> prepara;
        Fila linea;
        Fila pedido;  // what the recording service got ({} for the loopback ones)
    };
    const std::string pos = canc::kPosicion;
    const Camino caminos[] = {
        {"ordinary: sd_canc over loopback",
         [&] { Escribe(canc::kDisponible); },
         Columnas({{0, canc::kDisponible},
                   {1, "0001"},
                   {2, "0001"},
                   {3, pos},
                   {4, "2,000000"},
                   {6, " "},
                   {8, "N"},
                   {9, "100,500000"},
                   {10, "N"}}),
         {}},
        {"agency: an exit type cancelling an agency's entry type, sd_canito over loopback",
         [&] {
             // The current declaration becomes an exit one, which together with the agency's
             // identifier sends the check to sd_canito in place of sd_canc.
             Globales::gIddt = kSalida;
             Escribe(kAgencia, "3", "10");
         },
         Columnas({{0, kAgencia},
                   {1, "0003"},
                   {2, "0010"},
                   {3, pos},
                   {4, "2,000000"},
                   {6, " "},
                   {10, "N"}}),
         {}},
        {"certificate: the item's certificate goes to the certificate service",
         [&] {
             // A certificate on the item is enough to send the same declaration as in the first
             // case to the certificate service.
             f.AcCtc.SetText(kCtc);
             Escribe(canc::kDisponible);
         },
         Columnas({{0, canc::kDisponible},
                   {1, "0001"},
                   {2, "0001"},
                   {3, "8471.30.12.000M"},
                   {4, "2,000000"},
                   {6, " "},
                   {10, "N"},
                   {20, "M1"}}),
         {canc::kDisponible, "1", "1", "2", kCtc, canc::kCuit, pos, "07", "P1", "2"}},
        {"drawback: an imputation goes to the drawback service with its three fields",
         [&] {
             // The service gets item and sub-item as typed, "7" and "2", while the new line shows
             // them padded, "0007" and "0002". The factor has already been rewritten by its own
             // check when it is sent, so "50" arrives as "50,00".
             Escribe(kImputacion, "7", "2", "1,5");
             ASSERT_TRUE(Deja(f.dqnExpte, "EXP-1"));
             ASSERT_TRUE(Deja(f.dqnNroOr, "3"));
             ASSERT_TRUE(Deja(f.dqnCertif, "50"));
         },
         LineaDrawback(),
         {kImputacion, "7", "2", "1,5", "EXP-1", "3", "50,00", canc::kCuit, pos, "07", "4", "P1",
          "1,5"}},
    };
    // One agency double serves the whole loop, so the count after it proves that only the agency
    // case asked it.
    testsupport::Canito canito{server};
    for (const Camino& c : caminos) {
        SCOPED_TRACE(c.nombre);
        // The agency case changes this global and the certificate case fills AcCtc, so both are
        // put back before each case; otherwise the following ones would take the wrong path.
        Globales::gIddt = kEnCurso;
        f.lstCancel.Clear();
        f.AcCtc.SetText("");
        pedidos.clear();
        modif.clear();
        host.ClearRecord();
        c.prepara();
        f.cmdInsCanc_Click();
        EXPECT_TRUE(host.Boxes().empty()) << Prompts()[0];
        ASSERT_EQ(f.lstCancel.ItemCount(), 1);
        EXPECT_EQ(Linea(1), c.linea);
        // The mark "S" sets a line added in this session apart from a loaded one, whose tag is
        // empty.
        EXPECT_EQ(f.lstCancel.Item(1).Tag(), "S");
        // The loopback cases never reach the recording doubles, so they have no request to
        // compare.
        if (!c.pedido.empty()) {
            ASSERT_EQ(pedidos.size(), 1u);
            EXPECT_EQ(pedidos[0], c.pedido);
        }
        // The entry starts again: empty fields, the line's fields optional, the drawback
        // ones forbidden, the focus on the declaration, the pointer back to normal.
        for (dorquin::Dorquin* campo : {&f.acIddtApu, &f.acNartApu, &f.acNSbtAPu, &f.acQartuntApu,
                                        &f.dqnExpte, &f.dqnNroOr, &f.dqnCertif})
            EXPECT_EQ(campo->Text(), "") << campo->Name();
        EXPECT_EQ(f.acNartApu.TypeUse(), CK_TypeUse::TOptional);
        EXPECT_EQ(f.dqnNroOr.TypeUse(), CK_TypeUse::TForbidden);
        EXPECT_EQ(f.dqnCertif.TypeUse(), CK_TypeUse::TForbidden);
        // Adding a line has to report the item as modified.
        EXPECT_EQ(modif.back(), true);
        ASSERT_FALSE(host.PointerHistory().empty());
        EXPECT_EQ(host.PointerHistory().back(), forms::MousePointer::Default);
    }
    ASSERT_EQ(canito.Pedidos().size(), 1u);
    // On the wire the quantity has a decimal point and two decimals, "2.00", unlike the comma used
    // on screen.
    EXPECT_EQ(canito.Pedidos()[0][1],
              (std::vector<std::string>{kAgencia, "3", "10", "2.00", "2.00"}));
}

TEST_P(Cancelaciones, TheLocalRulesRefuseInTheirOrderBeforeAnyServer) {
    // A loaded line of the same declaration, item and sub-item (four digits).
    forms::ListItem& cargada = f.lstCancel.AddItem(canc::kDisponible);
    cargada.SetSubItem(1, "0001");
    cargada.SetSubItem(2, "0001");
    // IC04 needs a certificate for the item; its associated declaration is another one
    // and CANBI lists IC04 with neither "S" nor "C".
    testsupport::FilaPtr(tdb, "QITEMC", "Q1");
    testsupport::FilaPtr(tdb, "QITEMC", "Q2");
    tdb.Exec("UPDATE STA SET CSTARCTC = 'S', CSTAQITEMC = 'Q2' WHERE ISTA = 'IC04'");
    testsupport::FilaPtr(tdb, "CANBI", "IC04");
    testsupport::FilaPtr(tdb, "ECANBI", "IT01");
    tdb.Exec("UPDATE DDT SET IDAL = ? WHERE IDDT = ?", {"23001IT01000999Z", kEnCurso});

    Escribe(canc::kDisponible, "1", "1", "2");
    // Each click below puts right what the one before refused, so the four boxes show in which
    // order the rules are asked: empty field, repeated line, certificate, associated declaration.
    f.acQartuntApu.SetText("");
    f.cmdInsCanc_Click();  // a required field is empty
    f.acQartuntApu.SetText("2");
    f.cmdInsCanc_Click();  // 0001/0001 is listed: typed "1" is the same sub-item
    // Sub-item 2 is no longer the listed one, so the repeated-line rule passes and the next one is
    // reached.
    ASSERT_TRUE(Deja(f.acNSbtAPu, "2"));
    f.cmdInsCanc_Click();  // the certificate is missing
    f.AcCtc.SetText(kCtc);
    f.cmdInsCanc_Click();  // not the associated declaration
    EXPECT_EQ(Prompts(), (std::vector<std::string>{"2002 - Mensaje 2002", "2001 - Mensaje 2001",
                                                   "157 - Mensaje 157", "200 - Mensaje 200"}));
    EXPECT_EQ(f.lstCancel.ItemCount(), 1);
    // Neither the recording services nor sd_canc saw a request: a local refusal stops before any
    // traffic.
    EXPECT_TRUE(pedidos.empty());
    EXPECT_EQ(servicios.Pedidos("sd_canc").size(), 0u);
    EXPECT_EQ(f.acQartuntApu.Text(), "2");  // the typed values stay

    // A drawback imputation is not held to the associated declaration.
    host.ClearRecord();
    // The rows that caused the last refusal are still in place, so it is the imputation alone that
    // makes the difference. The same 1 and 1 as the listed line are no repetition, because the
    // declaration differs.
    Escribe(kImputacion, "1", "1", "2");
    ASSERT_TRUE(Deja(f.dqnExpte, "EXP-1"));
    ASSERT_TRUE(Deja(f.dqnNroOr, "4"));
    f.cmdInsCanc_Click();
    EXPECT_TRUE(host.Boxes().empty()) << Prompts()[0];
    EXPECT_EQ(f.lstCancel.ItemCount(), 2);
}

TEST_P(Cancelaciones, RefusalsAndWarningsOfTheServerChecks) {
    testsupport::Canito canito{server};
    // The agency answers "ok" in lower case, which has to count as a refusal with that text as its
    // message.
    canito.Rechaza(kAgencia, "ok");
    struct Caso {
        const char* nombre;
        std::function<void()> prepara;
        int lineas;
        const char* caja;  // "" for none
        int icono;
    };
    const Caso casos[] = {
        {"past its due date: refused, the due date and available quantity stay on screen",
         [&] { Escribe(canc::kVencida); }, 0, "2052", forms::mb::Critical},
        {"another tariff position: added with the check's warning",
         [&] { Escribe(canc::kOtraPosicion); }, 1, "Advertencia - 2064", forms::mb::Exclamation},
        {"the agency's reply OK not exactly \"OK\"",
         [&] {
             Globales::gIddt = kSalida;
             Escribe(kAgencia);
         },
         0, "ok", forms::mb::Critical},
        {"the drawback service refuses the line",
         [&] {
             // The double itself still returns true; only the text in OK refuses, and that text is
             // what the box must show.
             okServicio = "Orden inexistente";
             Escribe(kImputacion);
             ASSERT_TRUE(Deja(f.dqnExpte, "EXP-1"));
             ASSERT_TRUE(Deja(f.dqnNroOr, "9"));
         },
         0, "Orden inexistente", forms::mb::Critical},
        {"a drawback line without its order number",
         [&] {
             // The refused line of the case before left its "9" in the field, since a refusal
             // keeps what was typed.
             f.dqnNroOr.SetText("");
             Escribe(kImputacion);
             ASSERT_TRUE(Deja(f.dqnExpte, "EXP-1"));
         },
         0, "2002 - Mensaje 2002", forms::mb::Critical},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Globales::gIddt = kEnCurso;
        okServicio = "OK";
        f.lstCancel.Clear();
        // The labels are emptied by hand because a refusal leaves them filled for the broker to
        // read, which would carry over into the next case.
        f.lblDDDTVenSus.SetCaption("");
        f.lblQARTUNTDSP.SetCaption("");
        host.ClearRecord();
        c.prepara();
        f.cmdInsCanc_Click();
        EXPECT_EQ(f.lstCancel.ItemCount(), c.lineas);
        ASSERT_EQ(host.Boxes().size(), 1u);
        EXPECT_NE(host.Boxes()[0].prompt.find(c.caja), std::string::npos) << host.Boxes()[0].prompt;
        EXPECT_EQ(host.Boxes()[0].icon, c.icono);
        // The missing field is refused by a local rule, whose box has another title, so only the
        // server checks are held to this one.
        if (c.caja != std::string("2002 - Mensaje 2002")) {
            EXPECT_EQ(host.Boxes()[0].title, "Cancelaciones...");
        }
        // The pointer must return to normal on refusals too, not only after a line is added.
        EXPECT_EQ(host.PointerHistory().back(), forms::MousePointer::Default);
    }
}

TEST_P(Cancelaciones, AnOrdinaryRefusalShowsTheDueDateAndTheAvailableQuantity) {
    // Asks for 200 where 100,5 are available, so the refusal is about the quantity and the labels
    // have something to show.
    Escribe(canc::kDisponible, "1", "1", "200");
    f.cmdInsCanc_Click();
    EXPECT_NE(host.LastBox().prompt.find("2112"), std::string::npos) << host.LastBox().prompt;
    EXPECT_EQ(f.lblDDDTVenSus.Caption(), canc::kHoy);
    EXPECT_EQ(f.lblQARTUNTDSP.Caption(), "100,500000");
    EXPECT_EQ(f.acIddtApu.Text(), canc::kDisponible);

    host.ClearRecord();
    Escribe(canc::kOtraPosicion);
    f.cmdInsCanc_Click();
    ASSERT_EQ(f.lstCancel.ItemCount(), 1);
    // Another position is accepted but leaves "S" in this column, where a line of the same
    // position has "N".
    EXPECT_EQ(Columna(f.lstCancel.Item(1), items::cancel::kIndicadorNcm), "S");
    // Once the line is added, the labels of the earlier refusal are empty again.
    EXPECT_EQ(f.lblDDDTVenSus.Caption(), "");
}

// ---- The list ------------------------------------------------------------------------------

TEST_P(Cancelaciones, TheLoadShowsTheStoredLinesWithTheirDrawbackTaxes) {
    f.lstCancel.AddItem("previa");
    f.CargaCancel();  // no row: the list stays
    ASSERT_EQ(f.lstCancel.ItemCount(), 1);

    // Item "7" is stored unpadded and has to be shown as "0007", and the quantity 1234.5 as
    // "1.234,500000".
    tdb.Insert("DCN", {{"IDCN", kEnCurso},
                       {"NDCNART", "0003"},
                       {"IDCNAPU", kImputacion},
                       {"NDCNARTAPU", "7"},
                       {"NDCNSBTAPU", "0012"},
                       {"IDCNESPNCE", "8471.30.12.000M"},
                       {"QDCNAPU", rt::Decimal::Parse("1234.5")},
                       {"CDCNEXPAPU", "EXP-1"},
                       {"NDCNORDEN", 3},
                       {"CDCNRESOL", "50,00"},
                       {"CDCNNCM", "S"},
                       {"QETI", rt::Decimal(4)},
                       {"QIIM", rt::Decimal::Parse("2.5")}});
    // Has no order number, position or amounts: the list then shows "0" for the order and "0,00"
    // for the last two amounts, and leaves the position empty.
    tdb.Insert("DCN", {{"IDCN", kEnCurso},
                       {"NDCNART", "0003"},
                       {"IDCNAPU", canc::kDisponible},
                       {"NDCNARTAPU", "0001"},
                       {"NDCNSBTAPU", "0001"},
                       {"QDCNAPU", 2},
                       {"CDCNNCM", "N"},
                       {"IDCNCTC", kCtc}});
    // Belongs to item 0004 and must not appear in the list of 0003.
    tdb.Insert("DCN", {{"IDCN", kEnCurso}, {"NDCNART", "0004"}, {"IDCNAPU", "otro item"}});
    // Keyed with the padded "0007" and "0012", while the DCN row has "7": the tax is found only if
    // the load asks with four digits.
    tdb.Insert("DBK", {{"IDBK", kEnCurso},
                       {"NDBKARTE", "0003"},
                       {"IDBKAPU", kImputacion},
                       {"NDBKARTI", "0007"},
                       {"NDBKSBTI", "0012"},
                       {"CDBKTAX", "TX1"},
                       {"MDBKTAX", rt::Decimal::Parse("1234.5")}});
    f.gAraCall.CStaDbk = "E3";
    f.CargaCancel();
    // With rows to show, the load replaces the list, so "previa" is gone.
    ASSERT_EQ(f.lstCancel.ItemCount(), 2);
    EXPECT_EQ(Linea(1), (Columnas({{0, kImputacion},
                                   {1, "0007"},
                                   {2, "0012"},
                                   {3, "8471.30.12.000M"},
                                   {4, "1.234,500000"},
                                   {5, "EXP-1"},
                                   {6, "3"},
                                   {7, "50,00"},
                                   {8, "S"},
                                   {10, "S"},
                                   {12, "TX1"},
                                   {13, "1234,5"},
                                   {18, "4,00"},
                                   {19, "2,50"}})));
    EXPECT_EQ(Linea(2), (Columnas({{0, canc::kDisponible},
                                   {1, "0001"},
                                   {2, "0001"},
                                   {4, "2,000000"},
                                   {6, "0"},
                                   {8, "N"},
                                   {10, "N"},
                                   {18, "0,00"},
                                   {19, "0,00"},
                                   {20, kCtc}})));
    // A stored line carries no mark, which is how it differs from one just added.
    for (int i = 1; i <= 2; ++i) EXPECT_EQ(f.lstCancel.Item(i).Tag(), "");
    // Each line asked with the kind of its identifier.
    auto pregunta = [](const char* id) {
        // The expected kind is worked out by the real function, so this checks that the load
        // passes it on and not which number it is.
        return "E3 " + std::string(id) + " " +
               std::to_string(BCompartido::VerifIddtCancelada("", id));
    };
    EXPECT_EQ(imputaciones,
              (std::vector<std::string>{pregunta(kImputacion), pregunta(canc::kDisponible)}));

    // Marks, look-ups, the note and removal.
    EXPECT_TRUE(f.ExisteRegEnCanc(kImputacion));
    // The look-up tells upper case from lower case.
    EXPECT_FALSE(f.ExisteRegEnCanc("23001it01000200b"));
    f.InvalidaCancelaciones();
    // Invalidating marks the loaded lines with "N"; the mark must also survive the removal of
    // other lines, checked at the end.
    EXPECT_EQ(f.lstCancel.Item(2).Tag(), "N");

    f.lstCancel.Item(1).SetSubItem(items::cancel::kNota, "Saldo insuficiente");
    f.lstCancel.SetSelectedItem(&f.lstCancel.Item(2));
    f.lstCancel_DblClick();
    EXPECT_TRUE(host.Boxes().empty());  // no note, nothing shown
    f.lstCancel.SetSelectedItem(&f.lstCancel.Item(1));
    f.lstCancel_DblClick();
    ASSERT_EQ(host.Boxes().size(), 1u);
    EXPECT_EQ(host.LastBox().prompt, "Saldo insuficiente");
    EXPECT_EQ(host.LastBox().title, kImputacion);
    EXPECT_EQ(host.LastBox().icon, forms::mb::Exclamation);

    modif.clear();
    // With nothing selected the removal deletes no line, yet it still reports the item as modified
    // once.
    for (int i = 1; i <= 2; ++i) f.lstCancel.Item(i).SetSelected(false);
    f.cmdDelCanc_Click();
    EXPECT_EQ(f.lstCancel.ItemCount(), 2);
    EXPECT_EQ(modif, std::vector<bool>{true});
    f.lstCancel.AddItem("tercera");
    // The first and the last of three are selected, so a removal that loses its place when the
    // rows shift would delete the wrong line or leave one behind.
    f.lstCancel.Item(1).SetSelected(true);
    f.lstCancel.Item(3).SetSelected(true);
    // Key 46 does the same removal as the button. The handler takes both arguments by reference,
    // hence the variables.
    int tecla = 46, shift = 0;
    f.lstCancel_KeyDown(tecla, shift);
    ASSERT_EQ(f.lstCancel.ItemCount(), 1);
    EXPECT_EQ(f.lstCancel.Item(1).Text(), canc::kDisponible);
    EXPECT_EQ(f.lstCancel.Item(1).Tag(), "N");
}

TEST_P(Cancelaciones, TheFieldsUsageFollowsTheModeAndTheDrawbackCode) {
    using U = CK_TypeUse;
    // A drawback code on the item strikes the file and order fields; with the code empty, the next
    // call makes the file field forbidden.
    f.gAraCall.CStaDbk = "E3";
    f.SetItemIndicadoresCancs();
    EXPECT_EQ(f.acIddtApu.TypeUse(), U::TOptional);
    EXPECT_EQ(f.dqnExpte.TypeUse(), U::TStriking);
    EXPECT_EQ(f.dqnNroOr.TypeUse(), U::TStriking);
    EXPECT_TRUE(f.cmdInsCanc.Enabled());
    f.gAraCall.CStaDbk = "";
    f.SetItemIndicadoresCancs();
    EXPECT_EQ(f.dqnExpte.TypeUse(), U::TForbidden);

    // An accepted identifier makes the line's fields obligatory and keeps its kind; leaving
    // it opens the drawback fields by the kind of line.
    ASSERT_TRUE(Deja(f.acIddtApu, "001IT0100012"));
    EXPECT_EQ(f.cmdInsCanc.Tag(), "1");
    EXPECT_EQ(f.acNartApu.TypeUse(), U::TObligatory);
    EXPECT_EQ(f.dqnExpte.TypeUse(), U::TOptional);
    EXPECT_EQ(f.dqnCertif.TypeUse(), U::TOptional);
    EXPECT_EQ(f.dqnNroOr.TypeUse(), U::TForbidden);
    // A sixteen-character imputation is kind 0 and opens the order number as well.
    ASSERT_TRUE(Deja(f.acIddtApu, kImputacion));
    EXPECT_EQ(f.dqnNroOr.TypeUse(), U::TOptional);
    // The item has no drawback code at this point, so the recorded question begins with an empty
    // text before the blank.
    EXPECT_EQ(imputaciones.back(), " " + std::string(kImputacion) + " 0");
    // A quantity of 0 is refused by its rule.
    EXPECT_FALSE(Deja(f.acQartuntApu, "0"));
    EXPECT_EQ(host.LastBox().prompt, "2135 - Mensaje 2135");

    // Mode 2 strikes the fields and closes both buttons, so nothing can be added or removed.
    f.gModo = 2;
    f.SetItemIndicadoresCancs();
    for (dorquin::Dorquin* c :
         {&f.acIddtApu, &f.acNartApu, &f.acNSbtAPu, &f.acQartuntApu, &f.dqnExpte, &f.dqnNroOr})
        EXPECT_EQ(c->TypeUse(), U::TStriking) << c->Name();
    EXPECT_FALSE(f.cmdInsCanc.Enabled());
    EXPECT_FALSE(f.cmdDelCanc.Enabled());
}

TEST_P(Cancelaciones, TheTabFollowsTheItemTypeStrAndExtemp) {
    struct Caso {
        const char* tipo;
        bool extemp;
        bool antes;  // the tab enabled before
        bool despues;
        int lineas;  // of the one line there was
    };
    // LineasCancelacion: STR of IC04 and item type "G" says "N"; "A" here says "S".
    tdb.Insert("STR", {{"ISTA", "IC04"},
                       {"CSTRTYPART", "A"},
                       {"DSTREFF", rt::Date(2000, 1, 1)},
                       {"DSTRFIN", rt::Date(3001, 1, 1)},
                       {"CSTRCANDDT", "S"}});
    // Each case starts with one line in the list. Where the tab is closed the line goes with it;
    // where it is opened or left as it was the line stays.
    const Caso casos[] = {
        {"D", false, true, false, 0}, {"G", false, true, false, 0},
        {"A", false, false, true, 1}, {"B", false, false, false, 1},  // no STR row: unchanged
        {"D", true, false, true, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + (c.extemp ? " EXTEMP" : ""));
        // The row stays in the table once inserted. Its case is the last one, so the others run
        // without it, and the "D" that closed the tab in the first case now opens it.
        if (c.extemp) testsupport::FilaPtr(tdb, "EXTEMP", "IC04");
        f.Solapas().SetTabEnabled(3, c.antes);
        f.lstCancel.Clear();
        f.lstCancel.AddItem("linea");
        f.AcCarttyp.SetText(c.tipo);
        f.HabilitarCancelaciones();
        EXPECT_EQ(f.Solapas().TabEnabled(3), c.despues);
        EXPECT_EQ(f.lstCancel.ItemCount(), c.lineas);
    }
    // With the tab disabled the declaration field sends the focus on to the sub-items.
    f.Solapas().SetTabEnabled(3, false);
    f.acIddtApu_GotFocus();
    EXPECT_EQ(f.Solapas().Tab(), 4);
}

TEST_P(Cancelaciones, TheWeightingFactorIsRewrittenOrRefusedWithItsText) {
    struct Caso {
        const char* texto;
        const char* resultado;  // the rewritten text, or the refusal's
    };
    const char* rango = "El valor ingresado debe ser mayor a cero y menor o igual a 100.";
    // A single point counts as the decimal sign, so "1.000" is one and not a thousand. "0,001" is
    // refused although it is above zero, since at two decimals nothing is left of it. The eleven
    // characters of "12345678901" fail on length before their value matters.
    const Caso casos[] = {
        {"100", "100,00"},
        {"12.5", "12,50"},
        {"12,5", "12,50"},
        {"1.000", "1,00"},
        {"0,5", "0,50"},
        {"100,01", rango},
        {"0", rango},
        {"0,001", rango},
        {"1000", rango},
        {"12345678901", "Longitud máxima del campo excedida. Máx. 10."},
        {"abc", "El campo solo admite valores numéricos."},
        {"1.2.3,4", "Formato numérico incorrecto.( Formato NNN,NN )"},
    };
    f.dqnCertif.SetTypeUse(CK_TypeUse::TOptional);
    // The field's own limit is lifted so that the eleven-character text reaches the rule whole.
    f.dqnCertif.SetMaxLength(0);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        host.ClearRecord();
        f.dqnCertif.SetText(c.texto);
        bool cancel = false;
        f.dqnCertif_ValidateText(cancel);
        // Whether a box appeared chooses the check. A text wrongly accepted or refused still
        // fails, because the expected result is then compared with the other kind of text.
        if (host.Boxes().empty()) {
            EXPECT_FALSE(cancel);
            EXPECT_EQ(f.dqnCertif.Text(), c.resultado);
        } else {
            EXPECT_TRUE(cancel);
            EXPECT_EQ(host.LastBox().prompt, c.resultado);
            EXPECT_EQ(host.LastBox().title, "Error");
            EXPECT_EQ(host.LastBox().icon, forms::mb::Critical);
        }
    }
}

// ---- The DCN writer ----------------------------------------------------------------------

class EscritorBase : public CancelacionesBase {
  protected:
    using CancelacionesBase::CancelacionesBase;
    void SetUp() override {
        CancelacionesBase::SetUp();
        // The writer's error boxes take the form's caption as their title, which the failure test
        // compares.
        f.SetCaption("Item - Modificar");
        f.gAraCall.CStaDbk = "E3";
        // The certificate and its version are written only with the line that carries the marker
        // in its last column.
        f.gAraCall.CTC.SetICTC(kCtc);
        f.gAraCall.CTC.SetVersion(2);
        // Rows of another item, which no write of this one may touch.
        tdb.Insert("DCN", {{"IDCN", kEnCurso}, {"NDCNART", "0009"}, {"IDCNAPU", "ajena"}});
        tdb.Insert("DBK", {{"IDBK", kEnCurso}, {"NDBKARTE", "0009"}, {"CDBKTAX", "T"}});
        tdb.Insert("TDB", {{"ITDBIDDTE", kEnCurso}, {"NTDBARTE", "0009"}});
    }
    void Agrega(const Fila& columnas) {
        // Fills the columns after the first as sub-items and marks the line "S", as the entry
        // does, so the writer sees it as newly added.
        forms::ListItem& l = f.lstCancel.AddItem(columnas[0]);
        for (int c = 1; c < items::cancel::kColumnas; ++c) l.SetSubItem(c, columnas[c]);
        l.SetTag("S");
    }
    // The counts of the three tables.
    std::vector<long> Filas() { return {tdb.Count("DCN"), tdb.Count("DBK"), tdb.Count("TDB")}; }
    // Three lines as the entry adds them: ordinary, drawback with both taxes, drawback with
    // the second tax only.
    void TresLineas() {
        // The texts are chosen for their reading: "1.234,5" has a grouping point, the order number
        // here is a blank and in the third line "12x", and that third line has its tax only in the
        // second pair.
        Agrega(Columnas({{0, canc::kDisponible},
                         {1, "0001"},
                         {2, "0001"},
                         {3, canc::kPosicion},
                         {4, "1.234,5"},
                         {6, " "},
                         {8, "N"},
                         {9, "100,500000"},
                         {10, "N"},
                         {20, "M1"}}));
        Agrega(LineaDrawback());
        Agrega(Columnas({{0, kImputacion2},
                         {1, "0008"},
                         {2, "0001"},
                         {3, "8471.30.12.000M"},
                         {4, "1,000000"},
                         {5, "EXP-2"},
                         {6, "12x"},
                         {8, "S"},
                         {10, "S"},
                         {11, "24001IT01000078Z"},
                         {14, "TX2"},
                         {15, "5,00"}}));
    }
};

class Escritor : public testsupport::OnEngine<EscritorBase> {};

TEST_P(Escritor, SaveAndReloadGiveTheSameLinesWithTheirDrawbackRows) {
    TresLineas();
    ASSERT_TRUE(BatchFnc::Actualiza_DCN(f));
    EXPECT_TRUE(host.Boxes().empty());
    // One foreign row stands in each table. The three lines add three DCN rows, three DBK rows
    // (two taxes and one tax) and two TDB rows, one for each drawback line: 4, 4 and 3.
    EXPECT_EQ(Filas(), (std::vector<long>{4, 4, 3}));
    // DBK: one row per tax pair, four-digit item and sub-item, the NCM's 10 characters.
    EXPECT_EQ(tdb.Count("DBK",
                        "NDBKARTE = '0003' AND IDBKAPU = ? AND NDBKARTI = '0007' AND "
                        "NDBKSBTI = '0002' AND CDBKNCM = '8471.30.12' AND DDBKREG = ?",
                        {kImputacion, rt::Date(2024, 3, 15)}),
              2);
    // The pair with no first tax gives a single row, not an empty one beside it.
    EXPECT_EQ(tdb.Count("DBK", "IDBKAPU = '23001IT01000201C' AND CDBKTAX = 'TX2' AND MDBKTAX = 5"),
              1);
    EXPECT_EQ(tdb.Count("TDB",
                        "NTDBARTE = '0003' AND ITDBEXTI = ? AND ITDBIDDTI = '24001IT01000077Z' "
                        "AND NTDBARTI = '0007' AND NTDBSBTI = '0002' AND CTDBNCM = '8471.30.12' "
                        "AND QTDB = 1.5 AND MTDBDER = 1234.5 AND MTDBEST = 10 AND CTDBUMME = '07' "
                        "AND QTDBDCLE = 4 AND CTDBPOSE = '8471.30.12' AND CTDBETA = 'ED1' AND "
                        "ITDBEXTE IS NULL",
                        {kImputacion}),
              1);
    // DCN: the state stamp, the order number read from its start, the certificate only on
    // the marked ordinary line, QETI/QIIM only on drawback lines.
    EXPECT_EQ(tdb.Count("DCN", "NDCNART = '0003' AND CDCNETA = 'EC1' AND DDCNETA = ?",
                        {rt::Date(2024, 3, 15)}),
              3);
    // The blank order number is stored as 0, and the "M1" in the list is replaced by the form's
    // certificate and version.
    EXPECT_EQ(tdb.Count("DCN",
                        "IDCNAPU = ? AND QDCNAPU = 1234.5 AND NDCNORDEN = 0 AND "
                        "IDCNCTC = ? AND NDCNVER = 2 AND QETI IS NULL",
                        {canc::kDisponible, kCtc}),
              1);
    // The order number "12x" is stored as 12, and the amounts the line leaves empty become 0 and
    // not null, because it is a drawback line.
    EXPECT_EQ(tdb.Count("DCN",
                        "IDCNAPU = '23001IT01000201C' AND NDCNORDEN = 12 AND QETI = 0 "
                        "AND QIIM = 0 AND IDCNCTC IS NULL"),
              1);

    // Copied before the list is cleared, as the starting point for what the reload should give.
    const std::vector<Fila> guardadas = [&] {
        std::vector<Fila> r;
        for (int i = 1; i <= 3; ++i) r.push_back(Linea(i));
        return r;
    }();
    f.lstCancel.Clear();
    f.CargaCancel();
    ASSERT_EQ(f.lstCancel.ItemCount(), 3);
    // What the list keeps of each stored line comes back; the server check's quantity,
    // the internal identifier and the note are not stored, the order number comes back as
    // the number it was read as, the amounts as plain numbers, the marker as the item's
    // certificate.
    std::vector<Fila> esperadas = guardadas;
    esperadas[0][4] = "1.234,500000";
    esperadas[0][6] = "0";
    esperadas[0][18] = esperadas[0][19] = "0,00";
    esperadas[0][20] = kCtc;
    esperadas[1][13] = "1234,5";
    esperadas[1][15] = "10";
    esperadas[2][6] = "12";
    // The only stored tax was typed in the second pair but comes back in the first, because the
    // DBK rows are read by tax code and the first one found fills that pair.
    esperadas[2][12] = "TX2";
    esperadas[2][13] = "5";
    esperadas[2][14] = esperadas[2][15] = "";
    esperadas[2][18] = esperadas[2][19] = "0,00";
    for (Fila& e : esperadas) e[9] = e[11] = "";
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(Linea(i), esperadas[i - 1]) << i;

    // Saved again from the reloaded list after the store's clearing, the same rows.
    ASSERT_TRUE(BCompartido::BorraComplement(kEnCurso, "0003"));
    EXPECT_EQ(Filas(), (std::vector<long>{1, 1, 1}));
    ASSERT_TRUE(BatchFnc::Actualiza_DCN(f));
    EXPECT_EQ(Filas(), (std::vector<long>{4, 4, 3}));
    f.lstCancel.Clear();
    f.CargaCancel();
    // A second round gives the same lines, so what the first reload changed in form is stable from
    // then on.
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(Linea(i), esperadas[i - 1]) << i;
}

TEST_P(Escritor, AFailureLeavesEveryTableAsItWas) {
    struct Caso {
        const char* nombre;
        std::function<void()> prepara;
        const char* caja;
    };
    const Caso casos[] = {
        {"the TDB rows cannot be written",
         [&] { tdb.Refuse("sin_tdb", "BEFORE INSERT", "TDB", "", "no"); },
         "Errores en Draw Back - TDB"},
        {"the DBK rows cannot be written",
         [&] { tdb.Refuse("sin_dbk", "BEFORE INSERT", "DBK", "", "no"); },
         "Errores en Draw Back - DBK"},
        {"a drawback line's item is no number", [&] { f.lstCancel.Item(3).SetSubItem(1, "ocho"); },
         ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Lifted at the start of each round, so that the last case fails through its own line and
        // not through an earlier refusal.
        tdb.Unrefuse("sin_tdb");
        tdb.Unrefuse("sin_dbk");
        f.lstCancel.Clear();
        TresLineas();
        host.ClearRecord();
        // Runs after TresLineas, because the last case changes the third line of the list it has
        // just filled.
        c.prepara();
        const std::vector<long> antes = Filas();
        {
            // Inside the item store's transaction, whose own work stays.
            CDataBase::Transaccion tx(*db);
            // Stands for the item store's own work: this row must survive the failed writer and be
            // there after Confirma.
            db->ExecuteSQL("INSERT INTO DCN (IDCN, NDCNART) VALUES (?, '0005')", {kEnCurso});
            EXPECT_FALSE(BatchFnc::Actualiza_DCN(f));
            tx.Confirma();
        }
        // Only the caller's row is added, and the other two tables have the counts they had
        // before.
        EXPECT_EQ(Filas(), (std::vector<long>{antes[0] + 1, antes[1], antes[2]}));
        // The rows of the first lines are gone as well, also when the failure came at the third.
        EXPECT_EQ(tdb.Count("DCN", "NDCNART = '0003'"), 0);
        // Takes the caller's row out again so that the next round starts from the same counts.
        tdb.Exec("DELETE FROM DCN WHERE NDCNART = '0005'");
        ASSERT_EQ(host.Boxes().size(), 1u);
        // The third case has no fixed text to compare, so for it only the single box, its title
        // and its icon are checked.
        if (*c.caja) {
            EXPECT_EQ(host.LastBox().prompt, c.caja);
        }
        EXPECT_EQ(host.LastBox().title, "Item - Modificar");
        EXPECT_EQ(host.LastBox().icon, forms::mb::Critical);
    }
    EXPECT_EQ(Filas(), (std::vector<long>{1, 1, 1}));
}

TEST_P(Escritor, AnEmptyListWritesNothing) {
    // Called through the hook and not directly, so it also shows that items::Install has connected
    // the writer. An empty list counts as success.
    ASSERT_TRUE(later::BatchFnc::Actualiza_DCN(f));
    EXPECT_EQ(Filas(), (std::vector<long>{1, 1, 1}));
}

// Gives the parameterised suites their engines; without these lines their TEST_P cases would have
// nothing to run on.
TEKAL_ON_BOTH_ENGINES(Cancelaciones);
TEKAL_ON_BOTH_ENGINES(Escritor);

}  // namespace
