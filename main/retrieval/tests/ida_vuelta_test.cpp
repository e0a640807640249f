// The round trip on loopback: a declaration uploaded part by part to the test customs
// server, officialised by "&Oficializar" (its local copy deleted), then reprinted by
// "&Reimpresión" from the server's recorded uploads. In the recording print entry the
// local tables equal, table by table, what the server recorded as sent, on every column
// both the upload block and the column map carry.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/Globales.h"
#include "core/Inicio.h"
#include "core/MenuFnc.h"
#include "core/TekalInfo.h"
#include "core/later/Impresion.h"
#include "core/later/ItemDb.h"
#include "core/later/TekalOfic.h"
#include "items/ItemDb.h"
#include "retrieval/Mapas.h"
#include "retrieval/Reimpresion.h"
#include "retrieval/frmReimpresion.h"
#include "retrieval/tests/retrieval_puesto.h"
#include "rt/text.h"
#include "upload/Install.h"
#include "upload/tests/declaracion.h"
#include "upload/tests/declaracion_oficial.h"

namespace {

using Reimpresion::Conversion;

// One identifier serves the whole trip: the officialisation fixture grants it, the record the
// reprint fetches is filed under it, and the test types it into the form. Its IC04 is also the
// ISTA of the STA row added in SetUp.
const std::string kIdaOficial = retrievaltest::ConLetra("24001IC04000777");

// Asks about the local column and not about the text sent: the same "0001" has to compare as 1 in
// a numeric column and as "0001" in a text one. A type outside this list is compared as text.
bool IdaNumerica(long tipo) {
    return tipo == ado::adSmallInt || tipo == ado::adInteger || tipo == ado::adNumeric ||
           tipo == ado::adDecimal || tipo == ado::adDouble || tipo == ado::adBigInt;
}

// Normalising removes differences of scale, so that a column giving back 1.5000 still equals the
// "1.5" that was sent.
std::string IdaDecimal(const rt::Variant& v) {
    return v.ToDecimal().Normalized().ToString();
}

// A value in one form for both sides: "NULL", a normalised decimal, a date, or the text.
std::string IdaLocal(const rt::Variant& v) {
    if (v.IsNull() || v.IsEmpty()) return "NULL";
    if (v.Type() == rt::VarType::Date) return v.ToDate().ToDmy();
    if (v.IsNumericType()) return IdaDecimal(v);
    return v.ToString();
}
// Predicts what the reprint should have stored for a text sent, in the same form as IdaLocal, so
// the two strings can be compared directly. The column map's conversion decides first and the
// column's type second: with Formato, "1" gives "0001" for a text column and "1" for a numeric
// one.
std::string IdaEnviado(const std::string& t, Conversion c, long tipo) {
    switch (c) {
        case Conversion::Numero:
            return t.empty() ? "NULL" : IdaDecimal(rt::Variant(rt::Decimal::Parse(t)));
        case Conversion::Fecha:
            return t.empty() ? "NULL" : rt::Date::Parse(t).ToDmy();
        case Conversion::Ceros:
            return Reimpresion::NroConCeros(t);
        case Conversion::Formato: {  // a whole-number column keeps the number of "0001"
            const std::string f = Reimpresion::Formato0000(t);
            if (!IdaNumerica(tipo)) return f;
            return f.empty() ? "NULL" : IdaDecimal(rt::Variant(rt::Decimal::Parse(f)));
        }
        case Conversion::NuloVacio:
            return t.empty() ? "NULL" : t;
        // A blank here is stored as the four-letter word "NULO", which is real text. It must not
        // be confused with "NULL", the mark both helpers use for a database null.
        case Conversion::Nulo:
            return t.empty() ? "NULO" : t;
        case Conversion::Texto:
            break;
    }
    // Plain text sent to a numeric column arrives as a number, and a blank as null. In a text
    // column a blank stays an empty string, so a null stored there would show up as a difference.
    if (IdaNumerica(tipo))
        return t.empty() ? "NULL" : IdaDecimal(rt::Variant(rt::Decimal::Parse(t)));
    return t;
}

// Fixture for both halves of the trip. Sube sends the parts, and the replaced print entry notes
// its arguments and, for the reprint, runs Compara while the local rows still exist. The test then
// reads the results from the members, since the rows are gone once the command returns.
class IdaVueltaBase : public retrievaltest::Puesto {
  protected:
    using retrievaltest::Puesto::Puesto;
    void SetUp() override {
        retrievaltest::Puesto::SetUp();
        upload::Install();
        uploadtest::Salida();
        Ptr("ESTAAUX", 1, "AUX");
        Ptr("TABON", 1, "S");
        // CSTAORG equals the CAGE of the ORG row below, whose LAGE is the organisation name the
        // test expects among the reprint's print arguments.
        tdb.Insert("STA", {{"ISTA", "IC04"},
                           {"DSTAEFF", rt::Date(2000, 1, 1)},
                           {"DSTAFIN", rt::Date(3001, 1, 1)},
                           {"CSTAENT", "S"},
                           {"CSTAORG", "SEN"}});
        tdb.Insert("ORG", {{"CAGE", "SEN"}, {"LAGE", "SERVICIO NACIONAL DE SANIDAD"}});
        provider.Answer("AUTO!", testsupport::FarloProvider::Ok({"AUT5"}));
        provider.Answer("OFIC!", "OK");
        // Forwards to the real item check, with the output flag set to false beforehand so that it
        // has a known value on entry.
        instalados.Instala(later::ItemDb::EstadoItems, [](const std::string& iddt, bool& inv) {
            inv = false;
            return ItemDb::EstadoItems(iddt, inv);
        });
        // The PAC/origin part goes by its own upload.
        instalados.Instala(later::TekalOfic::EnviarPAC, [] { return true; });
        // Stands in for printing: it returns true without producing paper, which lets the calling
        // command run to its end.
        instalados.Instala(
            later::Impresion::ImprimirDeclaracion,
            [this](int16_t op, const std::string& canal, const std::string& ramo,
                   const std::string& color, const std::string& id, const std::string& prov,
                   const std::string& fecha, const std::string& org, const std::string& eta) {
                // Nine values joined by bars. A blank one leaves two bars together, or a bar at
                // the end, so the expected text also pins which arguments are empty.
                argumentos.push_back(std::to_string(op) + "|" + canal + "|" + ramo + "|" + color +
                                     "|" + id + "|" + prov + "|" + fecha + "|" + org + "|" + eta);
                // The comparison has to happen inside this call. By the time the menu command
                // returns, the local copy has been deleted and there would be nothing to compare.
                if (op == 4) Compara();
                return true;
            });
        uploadtest::Declaracion(tdb);
        Globales::gIddt = uploadtest::kId;
    }
    // The slots are shared by the whole process, so those cleared here would otherwise still be
    // filled when the next test starts. The base class takes down its own part last.
    void TearDown() override {
        uploadtest::Quita();
        later::TekalOfic::EnviarSegmento.Install(nullptr);
        later::TekalOfic::EnviarPACPost.Install(nullptr);
        later::TekalOfic::BorraPagos.Install(nullptr);
        retrievaltest::Puesto::TearDown();
    }

    // Uploads the declaration as the program does, in five calls: part 0, part 1 once for each of
    // the two items, then parts 2 and 3. A failed ASSERT leaves just this helper, and the test
    // that called it goes on.
    void Sube() {
        const std::string idRed = FMain::Principal().TekalSp().IdRed();
        struct Parte {
            int16_t tipo;
            const char* nart;
        };
        for (const Parte p : {Parte{0, "0000"}, Parte{1, "0001"}, Parte{1, "0002"},
                              Parte{2, "0000"}, Parte{3, "0000"}}) {
            // Declared inside the loop so that the text shown on a failure belongs to the part
            // that failed.
            std::string err;
            ASSERT_TRUE(later::TekalOfic::EnviarSegmento(uploadtest::kId, p.nart, p.tipo, idRed,
                                                         err, true, true))
                << p.tipo << " " << p.nart << " " << err;
        }
    }

    // The local tables against the server's record of the uploads.
    void Compara() {
        // Set before anything can return early, so the test can tell "the comparison was not
        // reached" from "it ran and found differences".
        comparada = true;
        for (const auto& [tabla, filas] : enviada.tablas) {
            const Reimpresion::Mapa* mapa = nullptr;
            for (const auto& m : Reimpresion::Mapas())
                if (tabla == m.tabla) mapa = &m;
            // The reprint's header carries no LCF, APT, APL, ARL, TDB.
            const std::set<std::string> soloOtros = {"LCF", "APT", "APL", "ARL", "TDB"};
            // Tables without a column map, without sent rows or in the list above are passed over
            // in silence. The count in tablas is what stops the test from passing with next to
            // nothing compared.
            if (!mapa || filas.empty() || soloOtros.count(tabla)) continue;
            auto rs = tdb.Query(std::string("SELECT * FROM ") + tabla);
            // Multisets ignore the order in which the database returns the rows but still count
            // repeated ones, so a row stored twice is a difference.
            std::multiset<std::string> locales, enviadas;
            std::vector<const Reimpresion::Columna*> comunes;
            // The first sent row decides which columns are compared. The rows after it need the
            // same fields, since f.at() below throws on a missing one. The record's field names
            // are in upper case, hence UCase.
            for (const auto& c : mapa->columnas)
                if (filas.front().count(rt::UCase(c.nombre))) comunes.push_back(&c);
            for (; !rs->Eof(); rs->MoveNext()) {
                std::string s;
                // The bar after each value keeps neighbours apart: "1" and "23" must not read the
                // same as "12" and "3". Both sides walk comunes in the same order, which makes the
                // strings comparable.
                for (const auto* c : comunes) s += IdaLocal(rs->Value(c->nombre)) + "|";
                locales.insert(s);
            }
            // A query without rows still describes its columns, and IdaEnviado needs their types
            // to know how a blank or a zero-padded text was stored.
            auto vacia = tdb.Query(std::string("SELECT * FROM ") + tabla + " WHERE 1 = 0");
            for (const auto& f : filas) {
                std::string s;
                for (const auto* c : comunes)
                    s += IdaEnviado(f.at(rt::UCase(c->nombre)), c->conversion,
                                    vacia->Fields().Item(c->nombre).Type()) +
                         "|";
                enviadas.insert(s);
            }
            EXPECT_EQ(locales, enviadas) << tabla << " on " << comunes.size() << " columns";
            ++tablas;
        }
        // These columns must be null in every local row, so a reader that started to fill one of
        // them would be noticed here.
        for (const auto& [tabla, columna] :
             std::vector<std::pair<const char*, const char*>>{{"ART", "CARTCATAL"},
                                                              {"ART", "CARTCRC"},
                                                              {"ART", "CARTREGLA"},
                                                              {"CIB", "CCIBSTUIB"},
                                                              {"DCN", "QETI"},
                                                              {"DCN", "QIIM"},
                                                              {"BNF", "CBNF_"}}) {
            EXPECT_EQ(tdb.Count(tabla, std::string(columna) + " IS NOT NULL"), 0)
                << tabla << "." << columna;
        }
        // The one column the reply does not fill: this installation holds its copy.
        EXPECT_EQ(tdb.Count("DDT", "CDDTTEKALID = ?", {TekalInfo::GetTekalId()}), 1);
        // Kept as one string because the row will not outlive the print call. If the row is
        // missing, the ASSERT ends Compara with otorgada empty, and the test's own check on it
        // fails too.
        auto ddt = tdb.Query("SELECT IDDTEXT, CDDTCIRVIS, DDDTOFICIA, CDDTETA FROM DDT");
        ASSERT_FALSE(ddt->Eof());
        otorgada = ddt->Value("IDDTEXT").ToString() + "|" + ddt->Value("CDDTCIRVIS").ToString() +
                   "|" + ddt->Value("DDDTOFICIA").ToDate().ToDmy() + "|" +
                   ddt->Value("CDDTETA").ToString();
    }

    testsupport::Subidas subidas{server};
    // Filled between the two halves from the uploads received. Compara reads it from inside the
    // print call, so it must be set before the reprint is started.
    testsupport::DeclaracionNrec enviada;
    std::vector<std::string> argumentos;
    bool comparada = false;
    int tablas = 0;
    std::string otorgada;
};

class IdaVuelta : public testsupport::OnEngine<IdaVueltaBase> {};

TEST_P(IdaVuelta, OfficialisedThenReprintedFromWhatTheServerRecorded) {
    Sube();
    // The answer the customs fixture gives for the uploaded declaration. Identifier, "R", "07" and
    // date come back in the record built below and in the expected print arguments, so the values
    // must be changed together.
    farlos.Fixture().declaraciones[uploadtest::kId] = {kIdaOficial, "R",          "07",
                                                       "N",         "17/12/2026", {}};
    MenuFnc::MenuDeclaracionLista();
    FMain::Principal().Comando("MnuOfic");
    ASSERT_EQ(argumentos.size(), 1u) << (Cajas().empty() ? "" : Cajas().back());
    // The local tables have to be empty here. Rows left from the first half would let the
    // comparison succeed without the reprint having written anything.
    EXPECT_EQ(ConFilas(), "");

    enviada = testsupport::DesdeSubidas(subidas.Recibidas(), uploadtest::kId,
                                        {kIdaOficial, "R", "07", "17/12/2026", "OFI"});
    // One per part of type 1 sent by Sube, "0001" and "0002".
    ASSERT_EQ(testsupport::ItemsNrec(enviada).size(), 2u);
    nrec.Agrega(enviada);
    // Forgets the boxes of the first half, so the final check for no boxes speaks of the reprint
    // alone.
    host.ClearRecord();
    // The handler is registered before the command because the modal form opens and closes within
    // Comando. Typing needs the focus on the identifier first, and Return is what sends the query.
    host.OnModal("frmReimpresion", [](forms::Form& f) {
        auto& r = static_cast<frmReimpresion&>(f);
        r.dqnID.SetFocus();
        r.UserType(kIdaOficial);
        r.UserPressKey(forms::key::Return);
    });
    FMain::Principal().Comando("MnuReimp");

    ASSERT_EQ(argumentos.size(), 2u) << (Cajas().empty() ? "" : Cajas().back());
    // Option 4, channel R, branch 07, no colour, the identifier, no provider, the date, the
    // organisation from the ORG row and a blank last argument.
    EXPECT_EQ(argumentos[1],
              "4|R|07||" + kIdaOficial + "||17/12/2026|SERVICIO NACIONAL DE SANIDAD|");
    EXPECT_TRUE(comparada);
    EXPECT_GE(tablas, 20);
    EXPECT_EQ(otorgada, kIdaOficial + "|R|17/12/2026|OFI");
    // The header is asked for once, then an ART and SBT pair for each of the two items.
    EXPECT_EQ(SdNrec(), (std::vector<std::string>{"DDT", "ART", "SBT", "ART", "SBT"}));
    EXPECT_EQ(Rofc(), 1);
    EXPECT_EQ(ConFilas(), "");
    EXPECT_TRUE(Globales::gIddt.empty());
    EXPECT_TRUE(Cajas().empty()) << Cajas().front();
}

TEKAL_ON_BOTH_ENGINES(IdaVuelta);

}  // namespace
