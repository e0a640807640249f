// The transfer form's records and checks: the items and the certificate lines kept per
// item, the list of the item shown, and the checks before leaving an item or sending. The
// certificate services are stand-ins here that answer as the verification service does.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "certification/TrfCtc.h"
#include "certification/tests/textos_fixture.h"
#include "core/Globales.h"
#include "core/later/Certificados.h"
#include "core/testing/core_db.h"
#include "core/testing/instalaciones.h"
#include "forms/form.h"
#include "forms/listview.h"
#include "testsupport/scripted_host.h"

namespace {

using certification::TrfCtc;

constexpr const char* kCtcA = "24001CTC00001A";
constexpr const char* kCtcB = "24001CTC00002B";

// The part of the transfer form the records read: its caption, its list and the item shown.
class VistaTrf : public forms::Form, public certification::ITrfDecVista {
  public:
    // The list is declared further down, but members are initialised before the constructor's
    // body, so its columns can be set here. The caption matters: it is the title expected on the
    // box for refused lines.
    VistaTrf() : forms::Form("FTrfDec") {
        SetCaption("Transferencia de declaracion");
        TrfCtc::ColumnasLVCtc(lista);
    }
    forms::Form& Form() override { return *this; }
    forms::ListView& lVCtc() override { return lista; }
    // These three fixed answers open each logged verification call, as in
    // "30500010912|8471.30.12.000M|07|".
    std::string CuitDeclaracion() override { return "30500010912"; }
    std::string PosicionItem() override { return "8471.30.12.000M"; }
    std::string UnidadItem() override { return "07"; }
    // Counts the requests for focus instead of moving it, so a test can tell that an empty list
    // asked for it once.
    void FocoIdentificador() override { ++focos; }

    forms::ListView& lista = Add<forms::ListView>("lVCtc", {120, 120, 6000, 2000});
    int focos = 0;
};

class TransferenciaBase : public coretest::CoreDb {
  protected:
    using coretest::CoreDb::CoreDb;
    void SetUp() override {
        coretest::CoreDb::SetUp();
        // The mark of a verified line. Linea uses the same "S" by default, so lines entered that
        // way need no check.
        Globales::gCodSi = "S";
        tdb.Insert("ERR", {{"NUMERO", 152}, {"MENSAJE", "Mensaje 152"}});
        // The record sets must exist before any test adds items or lines to them.
        trf.CreaRsTrf();
    }
    void TearDown() override {
        in.Quita();
        Globales::Reinicia();
        coretest::CoreDb::TearDown();
    }

    // A line of the list as the broker enters it: verified, residue "0".
    forms::ListItem& Linea(const std::string& ictc, const std::string& orden,
                           const std::string& marca = "S") {
        // Subitem 1 is the line number, 2 the version and 3 the residue; the tag holds the mark.
        // Passing "" as the mark gives a line that still has to be verified.
        forms::ListItem& l = vista.lista.AddItem(ictc);
        l.SetSubItem(1, orden);
        l.SetSubItem(2, "3");
        l.SetSubItem(3, "0");
        l.SetTag(marca);
        return l;
    }
    // The item's lines in gRsCtc: "ICTC/ORDEN/VERSION", in record order.
    std::vector<std::string> Lineas(const std::string& nart) {
        std::vector<std::string> r;
        auto& rs = *trf.gRsCtc;
        // MoveFirst raises an error on an empty ADO record set, so that case returns an empty list
        // first. Otherwise the walk leaves the cursor at the end.
        if (rs.Bof() && rs.Eof()) return r;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            if (rs.Value("NART").ToString() == nart)
                r.push_back(rs.Value("ICTC").ToString() + "/" + rs.Value("ORDEN").ToString() + "/" +
                            rs.Value("VERSION").ToString());
        return r;
    }

    // The verification service as stand-ins: each request line is answered by `respuestas`
    // (identifier/line → reason, "OK" when absent), plus the rows of `extra`.
    void Verificacion() {
        in.Instala(later::CtcFnc::CreaRsVerCtc, [](ado::RecordsetPtr& p, ado::RecordsetPtr& r) {
            p = ado::Recordset::Create();
            p->Fields().Append("ICTC", ado::adVarChar, 14);
            p->Fields().Append("NLINS", ado::adInteger);
            p->Open();
            r = ado::Recordset::Create();
            // The reply fields accept null because the rows below fill only OK, C1 and C2. C3
            // therefore stays null, and the test on refusals relies on it to show that a line
            // keeps its version.
            r->Fields().Append("OK", ado::adVarChar, 100, ado::adFldIsNullable);
            r->Fields().Append("C1", ado::adVarChar, 14, ado::adFldIsNullable);
            r->Fields().Append("C2", ado::adInteger, 0, ado::adFldIsNullable);
            r->Fields().Append("C3", ado::adInteger, 0, ado::adFldIsNullable);
            r->Fields().Append("C4", ado::adDouble, 0, ado::adFldIsNullable);
            r->Open();
        });
        in.Instala(later::CtcFnc::AgregaLineaVerCtc,
                   [](const std::string& ictc, int16_t linea, ado::Recordset& p) {
                       p.AddNew({"ICTC", "NLINS"}, {ictc, linea});
                   });
        in.Instala(later::CtcFnc::CallSdVerCtc, [this](const std::string& cuit,
                                                       const std::string& pos,
                                                       const std::string& uni, ado::Recordset& p,
                                                       ado::Recordset& r, std::string& error) {
            // The error text is logged as it comes in. It is empty in this call, which gives the
            // double bar after the unit: "|07||".
            std::string l = cuit + "|" + pos + "|" + uni + "|" + error;
            std::vector<std::vector<rt::Variant>> filas;
            // Needs at least one request row, since MoveFirst fails on an empty set. The form's
            // records call the service only when some line is unverified.
            for (p.MoveFirst(); !p.Eof(); p.MoveNext()) {
                const std::string ictc = p.Value("ICTC").ToString();
                const std::string nlins = p.Value("NLINS").ToString();
                l += "|" + ictc + "/" + nlins;
                // The line number has passed through an integer field, so a line typed as "05" is
                // looked up as "/5", and the keys of `motivos` must be written that way.
                const auto m = motivos.find(ictc + "/" + nlins);
                filas.push_back({m == motivos.end() ? "OK" : m->second, ictc, p.Value("NLINS")});
            }
            llamadas.push_back(l);
            // Comes after the call is logged, so a failed call is still counted. The error text is
            // left as it was.
            if (!responde) return false;
            for (auto& f : extra) filas.push_back(f);
            for (auto& f : filas) r.AddNew({"OK", "C1", "C2"}, f);
            r.MoveFirst();
            return true;
        });
        in.Instala(later::CtcFnc::BuscaLineaCtc,
                   [](const std::string& ictc, int16_t linea, forms::Form& f) -> int32_t {
                       auto* lista = dynamic_cast<forms::ListView*>(f.Find("lVCtc"));
                       for (int i = 1; i <= lista->ItemCount(); ++i)
                           if (lista->Item(i).Text() == ictc &&
                               rt::Variant(lista->Item(i).SubItem(1)).ToLong() == linea)
                               return i;
                       return lista->ItemCount() + 1;
                   });
    }

    std::vector<std::string> Cajas() const { return certificaciontest::Cajas(host); }

    testsupport::ScriptedHost host;
    coretest::Instalaciones in;
    VistaTrf vista;
    // Holds a reference to the view, so `vista` must be declared before it; it is then also
    // destroyed after it.
    TrfCtc trf{vista};
    std::map<std::string, std::string> motivos;
    std::vector<std::vector<rt::Variant>> extra;
    std::vector<std::string> llamadas;
    bool responde = true;
};

class Transferencia : public testsupport::OnEngine<TransferenciaBase> {};

TEST_P(Transferencia, AnItemsLinesAreShownMarkedAndTheRecordSetKeepsTheOthers) {
    trf.AgregaItem("0001", "0001", "8471.30.12.000M", "07", rt::Variant(10.0), rt::Null);
    trf.AgregaLineaCtc("0001", kCtcA, 3, 1, rt::Variant(0.0));
    // A line of another item between the two of "0001" shows that lines are chosen by item and not
    // by their place in the record set.
    trf.AgregaLineaCtc("0002", kCtcB, 2, 4, rt::Null);
    trf.AgregaLineaCtc("0001", kCtcB, 2, 12, rt::Variant(2.5));
    EXPECT_EQ(trf.gRsItems->Value("TIENECTC").ToString(), "N");
    EXPECT_TRUE(trf.gRsItems->Value("QARTUNTDSP").IsNull());

    trf.CargaLVCtc("0001");
    ASSERT_EQ(vista.lista.ItemCount(), 2);
    EXPECT_EQ(vista.lista.Item(1).Text(), kCtcA);
    EXPECT_EQ(vista.lista.Item(2).SubItem(1), "12");
    EXPECT_EQ(vista.lista.Item(2).SubItem(2), "2");
    // The residue is shown with a decimal comma, 2.5 as "2,5", and a null one as empty text rather
    // than zero.
    EXPECT_EQ(vista.lista.Item(2).SubItem(3), "2,5");
    EXPECT_EQ(vista.lista.Item(2).Tag(), "S");
    trf.CargaLVCtc("0002");
    EXPECT_EQ(vista.lista.Item(1).SubItem(3), "");
    // Every selection leaves the whole record set visible.
    EXPECT_EQ(trf.gRsCtc->RecordCount(), 3);
    EXPECT_TRUE(trf.ExisteCtcNart("0002"));
    EXPECT_FALSE(trf.ExisteCtcNart("0003"));
    // Removes the two lines of "0001" out of three; the one left is that of "0002".
    trf.BorraCtcNart("0001");
    EXPECT_EQ(trf.gRsCtc->RecordCount(), 1);
    EXPECT_EQ(Lineas("0002"), std::vector<std::string>{std::string(kCtcB) + "/4/2"});
}

TEST_P(Transferencia, StoringTheListReplacesTheItemsLinesAndAnEmptyListKeepsThem) {
    Linea(kCtcA, "1");
    Linea(kCtcB, "2");
    trf.AgregaCTCNart("0001");
    // Storing the same list a second time must not double the lines, as happens when the broker
    // leaves an item and comes back, or sends again after a refusal.
    trf.AgregaCTCNart("0001");
    EXPECT_EQ(Lineas("0001"),
              (std::vector<std::string>{std::string(kCtcA) + "/1/3", std::string(kCtcB) + "/2/3"}));
    vista.lista.Clear();
    // An empty list is not taken as an order to delete: the two stored lines stay.
    trf.AgregaCTCNart("0001");
    EXPECT_EQ(Lineas("0001").size(), 2u);
    // An item key holding a quote selects its own lines only.
    Linea(kCtcA, "7");
    // A quote ends a text value in a record set filter unless it is escaped, so this key would
    // break a plain filter. The list was cleared before, so one line is stored for it and "0001"
    // keeps its two.
    trf.AgregaCTCNart("0'01");
    EXPECT_EQ(Lineas("0'01"), std::vector<std::string>{std::string(kCtcA) + "/7/3"});
    EXPECT_EQ(Lineas("0001").size(), 2u);
}

TEST_P(Transferencia, ALineThatCannotBeReadIsRaisedWithTheTagAndLeavesTheRecords) {
    Linea(kCtcA, "1");
    trf.AgregaCTCNart("0001");
    // The line number is no longer a number, so storing the list fails midway. The line stored
    // earlier must survive, although storing normally replaces it.
    vista.lista.Item(1).SetSubItem(1, "X");
    try {
        trf.AgregaCTCNart("0001");
        ADD_FAILURE() << "no error";
    } catch (const rt::Error& e) {
        // The routine adds its tag to the end of the error's source, and what stands before it is
        // left open.
        EXPECT_TRUE(coretest::EndsWith(e.Source(), " - FTrfDec.AgregarCTCNart"));
    }
    EXPECT_EQ(Lineas("0001"), std::vector<std::string>{std::string(kCtcA) + "/1/3"});
}

TEST_P(Transferencia, EveryItemNeedsALineBeforeSending) {
    // With no items the check passes, as there is none without a line. It does not by itself stop
    // the sending of an empty form; the check for an empty list does that.
    EXPECT_TRUE(trf.ValidaItemsWCtc());
    trf.AgregaItem("0001", "0001", "8471.30.12.000M", "07", rt::Null, rt::Null);
    trf.AgregaItem("0003", "0003", "8471.30.12.000M", "07", rt::Null, rt::Null);
    trf.AgregaLineaCtc("0001", kCtcA, 3, 1, rt::Variant(0.0));
    // One item without a line is enough to refuse, though "0001" already has one.
    EXPECT_FALSE(trf.ValidaItemsWCtc());
    trf.AgregaLineaCtc("0003", kCtcA, 3, 2, rt::Variant(0.0));
    EXPECT_TRUE(trf.ValidaItemsWCtc());
}

TEST_P(Transferencia, AnEmptyListCannotBeLeft) {
    // Installed although no call is expected: the empty log then proves that the list was refused
    // before the service was asked.
    Verificacion();
    EXPECT_FALSE(trf.ValidaTrfCtc());
    ASSERT_EQ(host.Boxes().size(), 1u);
    EXPECT_EQ(host.LastBox().prompt, "152 - Mensaje 152");
    EXPECT_EQ(vista.focos, 1);
    EXPECT_TRUE(llamadas.empty());
}

TEST_P(Transferencia, OnlyUnverifiedLinesAreSentAndRefusalsAreMarked) {
    Verificacion();
    Linea(kCtcA, "1");
    // The only line is marked "S", so the check passes without a call.
    EXPECT_TRUE(trf.ValidaTrfCtc());
    EXPECT_TRUE(llamadas.empty());

    Linea(kCtcB, "2", "");
    Linea(kCtcB, "05", "");
    motivos[std::string(kCtcB) + "/5"] = "Linea inexistente";
    // A reply row that names no line of the list changes nothing.
    extra.push_back({"Otro motivo", "24001CTC00099Z", int32_t(1)});
    // One refused line makes the whole check fail, even though the other was accepted.
    EXPECT_FALSE(trf.ValidaTrfCtc());
    // The request holds the two unmarked lines, with "05" sent as 5; the line of kCtcA, already
    // verified, is absent.
    EXPECT_EQ(llamadas, std::vector<std::string>{"30500010912|8471.30.12.000M|07||" +
                                                 std::string(kCtcB) + "/2|" + kCtcB + "/5"});
    EXPECT_EQ(Cajas(),
              std::vector<std::string>{"Transferencia de declaracion|Errores en los Certificado de "
                                       "tipificacion y clasificacion"});
    // References to the list's own items, so the second check below is seen through them without
    // fetching the items again.
    const forms::ListItem& aceptada = vista.lista.Item(2);
    const forms::ListItem& rechazada = vista.lista.Item(3);
    EXPECT_EQ(aceptada.Tag(), "S");
    EXPECT_FALSE(aceptada.Bold());
    EXPECT_EQ(rechazada.Tag(), "");
    EXPECT_TRUE(rechazada.Bold());
    EXPECT_EQ(rechazada.SubItem(TrfCtc::kSubItemError), "Linea inexistente");
    EXPECT_EQ(rechazada.ToolTipText(), "Linea inexistente");
    EXPECT_EQ(rechazada.SubItem(2), "3");  // the version stays

    // Accepted on the next try: the error text goes, the bold face stays.
    motivos.clear();
    extra.clear();
    llamadas.clear();
    host.ClearRecord();
    EXPECT_TRUE(trf.ValidaTrfCtc());
    // This time only the refused line goes out, because the accepted one was marked "S" in the
    // first round.
    EXPECT_EQ(llamadas.size(), 1u);
    EXPECT_EQ(rechazada.Tag(), "S");
    EXPECT_EQ(rechazada.SubItem(TrfCtc::kSubItemError), "");
    EXPECT_EQ(rechazada.ToolTipText(), "");
    EXPECT_TRUE(rechazada.Bold());
    EXPECT_TRUE(host.Boxes().empty());
}

TEST_P(Transferencia, AFailedVerificationAnswersFalseWithoutABoxOfItsOwn) {
    Verificacion();
    responde = false;
    Linea(kCtcB, "2", "");
    // False covers both a refusal and a call that failed; here the missing box tells them apart,
    // as refused lines do show one.
    EXPECT_FALSE(trf.ValidaTrfCtc());
    EXPECT_EQ(llamadas.size(), 1u);
    EXPECT_TRUE(host.Boxes().empty());
}

TEST_P(Transferencia, AnErrorIsShownAndTheCheckAnswersFalse) {
    // The certificate services not installed: not available.
    Linea(kCtcB, "2", "");
    EXPECT_FALSE(trf.ValidaTrfCtc());
    ASSERT_EQ(host.Boxes().size(), 1u);
    EXPECT_EQ(host.LastBox().title, "VOR - Error");
    // Only the start of the prompt is fixed. The error is caught inside the check, so the caller
    // gets false and not an exception.
    EXPECT_EQ(host.LastBox().prompt.rfind("Error: [429] - ", 0), 0u);
}

TEKAL_ON_BOTH_ENGINES(Transferencia);

}  // namespace
