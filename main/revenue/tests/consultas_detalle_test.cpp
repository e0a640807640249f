// The guarantee detail opened by a double click in the guarantee query, over the scripted
// host and the test customs server's "sd_consgar": the block of CGAR.TMP it shows, the
// descriptions, the formatted amounts, the hand-back and the cases where nothing shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ado/recordset.h"
#include "core/UtilFnc.h"
#include "core/later/frmConGtias.h"
#include "revenue/frmConGtias.h"
#include "revenue/frmDetGar.h"
#include "revenue/tests/consulta_gtias.h"

namespace {

// The 17 fields of one guarantee, in the order in which its block of CGAR.TMP holds them. The
// motive is "M" plus the last character of the id, so "GAR0003" carries "M3"; the id must
// therefore not be empty.
std::vector<std::string> DetalleCampos(const std::string& id, const std::string& tipo,
                                       const std::string& importe, const std::string& disponible,
                                       const std::string& moneda) {
    return {id,        "CL1",  tipo,       "M" + id.substr(id.size() - 1), "G01",
            "E-" + id, importe, "10/12/2026", "VIG",  "N",
            "",        "12",   disponible, "30999999994", moneda,
            "11/12/2026", "GARANTE " + id};
}

class DetalleGtiaBase : public revenuetest::PuestoGtias {
  protected:
    using revenuetest::PuestoGtias::PuestoGtias;
    void SetUp() override {
        PuestoGtias::SetUp();
        // One row goes into each table. Type "2" and motives "M2" and "M3" get no row here, and
        // the tests rely on that when they expect an empty description beside a code that is still
        // shown.
        Ptr("CLAGAR", 1, "CL1", "Clase uno");
        Ptr("TIPGAR", 4, "4", "Efectivo");
        Ptr("MOTGAR", 1, "M1", "Motivo uno");
        Ptr("ETAGAR", 1, "VIG", "Vigente");
        const std::string cuit = Globales::gCuit;
        // The three guarantees cover the amount cases: "1234.5" needs a thousands point and a
        // second decimal, while the empty available total of the second and the text "abc" of the
        // third must both show as "0,00".
        recaudacion.Garantia(cuit, "001", DetalleCampos("GAR0001", "4", "1234.5", "0", "DOL"));
        recaudacion.Garantia(cuit, "001", DetalleCampos("GAR0002", "2", "10", "", "XXX"));
        recaudacion.Garantia(cuit, "001", DetalleCampos("GAR0003", "4", "abc", "1000.25", "DOL"));
    }
    // The query of the type given; `usuario` acts on it after the query ran.
    void Consulta(const std::string& tipo, std::function<void(frmConGtias&)> usuario) {
        // The handler runs inside InitForm below, while the query is modal, so it has to be
        // registered before that call.
        host.OnModal("frmConGtias", [usuario](forms::Form& f) {
            auto& c = static_cast<frmConGtias&>(f);
            c.dqnDde.SetText("01/12/2026");
            c.dqnDisp.SetText("S");
            c.cmdCons.UserClick();
            usuario(c);
            // The query is closed here only if `usuario` left it open; without a close the modal
            // call would not end.
            if (c.IsLoaded() && c.Visible()) c.cmdExit.UserClick();
        });
        later::frmConGtias::InitForm("", tipo, principal);
    }
    // Every label of the detail, by name, as it was shown; the detail closed with "&Salir".
    void AlDetalle(std::map<std::string, std::string>& vistos) {
        // The map is filled when the detail opens, which is later than this call, so the caller's
        // map has to outlive the query.
        host.OnModal("frmDetGar", [&vistos](forms::Form& f) {
            auto& d = static_cast<frmDetGar::Ventana&>(f);
            vistos["caption"] = d.Caption();
            for (const forms::Control* c : d.Controls())
                if (auto* l = dynamic_cast<const forms::Label*>(c)) vistos[l->Name()] = l->Caption();
            vistos["cmdExit"] = d.cmdExit.Caption();
            d.cmdExit.UserClick();
        });
    }
    // Rows count from 1. An id that is not listed gives nullptr, and the tests dereference the
    // result at once, so they ask only for guarantees their type filter lets through.
    static forms::ListItem* FilaDetalle(frmConGtias& c, const std::string& id) {
        for (int i = 1; i <= c.lstDec.ItemCount(); ++i)
            if (c.lstDec.Item(i).Text() == id) return &c.lstDec.Item(i);
        return nullptr;
    }
};

class DetalleGtia : public testsupport::OnEngine<DetalleGtiaBase> {};

TEST_P(DetalleGtia, ShowsTheBlockOfTheSelectedGuaranteeAndHandsItBack) {
    std::map<std::string, std::string> vistos;
    AlDetalle(vistos);
    long registros = 0;
    std::string registro18, igar, mot, totald;
    Consulta("4", [&](frmConGtias& c) {
        auto rs = ado::Recordset::Create();
        // A static cursor is needed here: a forward-only one would not report the record count.
        rs->Open(frmConGtias::RutaCgar().string(), nullptr, ado::adOpenStatic,
                 ado::adLockReadOnly, ado::adCmdFile);
        registros = rs->RecordCount();
        // Positions count from 1. With 17 records a guarantee, the first block takes 1 to 17 and
        // the second begins at 18.
        rs->SetAbsolutePosition(18);
        registro18 = UtilFnc::NzStr(rs->Fields().Item("CONTENIDO"));
        rs->Close();
        c.lstDec.UserDblClickItem(*FilaDetalle(c, "GAR0003"));
        // The handed-back fields are copied while the query form is still open, after the detail
        // has closed inside the double click.
        igar = c.gpCGAR_IGAR;
        mot = c.gpCGAR_CGARMOT;
        totald = c.gpCGAR_TOTALD;
    });
    // The type filter leaves GAR0002 out: two blocks, the second one starts at record 18.
    EXPECT_EQ(registros, 34);
    EXPECT_EQ(registro18, "GAR0003");
    EXPECT_EQ(vistos["caption"], "Detalle de Garantías");
    EXPECT_EQ(vistos["lblGar"], "Garantía");
    EXPECT_EQ(vistos["lblClase"], "Clase de la Garantía:");
    EXPECT_EQ(vistos["lblFecBloqueo"], "Fecha de Bloqueo:");
    EXPECT_EQ(vistos["cmdExit"], "&Salir");
    // Codes and texts are checked in pairs: "M3" shows with an empty description, the amount "abc"
    // as "0,00", "12" as "12,00" and "1000.25" as "1.000,25". The blocking date is empty in the
    // block and stays empty.
    const std::map<std::string, std::string> esperados = {
        {"lblIGAR", "GAR0003"},      {"lblCGARCLA", "CL1"},        {"lblDCGARCLA", "Clase uno"},
        {"lblCGARTIP", "4"},         {"lblDCGARTIP", "Efectivo"},  {"lblCGARMOT", "M3"},
        {"lblDCGARMOT", ""},         {"lblCGARGTE", "G01"},        {"lblNGAREXT", "E-GAR0003"},
        {"lblMGAR", "0,00"},         {"lblDGARCRE", "10/12/2026"}, {"lblCGARETA", "VIG"},
        {"lblDCGARETA", "Vigente"},  {"lblCGARBLO", "N"},          {"lblDCGARBLO", "No"},
        {"lblDGARBLO", ""},          {"lblMGARAFE", "12,00"},      {"lblMGARDIS", "1.000,25"},
        {"lblCIMPEXP", "30999999994"}, {"lblCGARMON", "DOL"},      {"lblDCGARMON", "Dólar"},
        {"lblDGARETA", "11/12/2026"}, {"lblDCGARGTE", "GARANTE GAR0003"}};
    for (const auto& [nombre, valor] : esperados) EXPECT_EQ(vistos[nombre], valor) << nombre;
    EXPECT_EQ(igar, "GAR0003");
    EXPECT_EQ(mot, "M3");
    EXPECT_EQ(totald, "1.000,25");
    EXPECT_TRUE(Cajas().empty());
}

TEST_P(DetalleGtia, FormatsAmountsAndLeavesUnknownCodesUndescribed) {
    std::map<std::string, std::string> vistos;
    AlDetalle(vistos);
    // An empty type filters nothing, so GAR0002, of type "2", is listed here although the previous
    // test leaves it out.
    Consulta("", [&](frmConGtias& c) { c.lstDec.UserDblClickItem(*FilaDetalle(c, "GAR0002")); });
    EXPECT_EQ(vistos["lblMGAR"], "10,00");
    EXPECT_EQ(vistos["lblMGARDIS"], "0,00");
    EXPECT_EQ(vistos["lblCGARMON"], "XXX");
    EXPECT_EQ(vistos["lblDCGARMON"], "");
    EXPECT_EQ(vistos["lblDCGARTIP"], "");
    // Cleared so that a label the second detail failed to fill could not pass with the text of the
    // first.
    vistos.clear();
    AlDetalle(vistos);
    Consulta("", [&](frmConGtias& c) { c.lstDec.UserDblClickItem(*FilaDetalle(c, "GAR0001")); });
    EXPECT_EQ(vistos["lblMGAR"], "1.234,50");
    EXPECT_EQ(vistos["lblMGARDIS"], "0,00");
    EXPECT_EQ(vistos["lblDCGARMOT"], "Motivo uno");
}

// The starting "x" matters: the final check for an empty id can only hold if the handler ran and
// read the form's field, not because the variable was never written.
TEST_P(DetalleGtia, WithoutItsFileOrItsGuaranteeNothingShows) {
    // No action for the detail: the scripted host fails the test if it opens.
    std::string igar = "x";
    Consulta("", [&](frmConGtias& c) {
        // The file holds other guarantees than the one selected.
        c.lstDec.Item(1).SetText("GAR0099");
        c.lstDec.UserDblClickItem(c.lstDec.Item(1));
        // No file at all.
        std::filesystem::remove(frmConGtias::RutaCgar());
        // Row 2 still carries a real id, so the missing file is the sole reason why no detail
        // opens for it.
        c.lstDec.UserDblClickItem(c.lstDec.Item(2));
        igar = c.gpCGAR_IGAR;
    });
    EXPECT_EQ(igar, "");
    EXPECT_TRUE(Cajas().empty());
}

TEKAL_ON_BOTH_ENGINES(DetalleGtia);

}  // namespace
