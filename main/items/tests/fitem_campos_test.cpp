// The item form's header and amount fields in the scripted host: each check with the
// arguments its rule receives, what an accepted or refused value does to the other fields
// and to the item's state, the pick lists, the buttons and the focus moves. The rules and
// the members of other groups are stand-ins that record their calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/BMain.h"
#include "core/Globales.h"
#include "core/later/BCompartido.h"
#include "core/later/BatchFnc.h"
#include "core/later/Certificados.h"
#include "core/later/FItem.h"
#include "core/later/frmConPosAra.h"
#include "core/testing/core_db.h"
#include "core/testing/instalaciones.h"
#include "dorquin/frm_lista.h"
#include "dorquin/selectores.h"
#include "forms/host.h"
#include "items/FItem.h"
#include "rt/date.h"
#include "testsupport/item_fixtures.h"
#include "testsupport/scripted_host.h"

namespace {

using dorquin::CK_TypeUse;
using rt::Decimal;

constexpr const char* kIddtFitemCampos = "17001IC04000001K";

int32_t CodigoIndicador(const std::string& l) {
    if (l == "O") return 0;
    if (l == "F") return 1;
    if (l.size() == 1 && l[0] >= '1' && l[0] <= '5') return l[0] - '0' + 1;
    if (l == "V") return -10;
    if (l == "P") return -100;
    return -10000;
}

std::string Arg(const std::string& s) {
    return s;
}
std::string Arg(const Decimal& d) {
    return d.Normalized().ToString();
}
std::string Arg(int32_t n) {
    return std::to_string(n);
}

Decimal D(const char* s) {
    return Decimal::Parse(s);
}

class CamposBase : public coretest::CoreDb {
  protected:
    using coretest::CoreDb::CoreDb;
    void SetUp() override {
        coretest::CoreDb::SetUp();
        db->SetOperDate("15/03/2024");
        Globales::gIddt = kIddtFitemCampos;
        Globales::gTipoDest = "IC04";
        Globales::gCodSi = "S";
        Globales::gCodNo = "N";
        Globales::gCodValido = "V";
        Globales::gCodInvalido = "I";
        Ptr("STADDT", 1, "V", "VALIDO");
        Ptr("STADDT", 2, "I", "INVALIDO");
        in.Instala(later::BCompartido::CodigoIndicador, CodigoIndicador);
        in.Instala(later::BatchFnc::SetItemModif, [this](forms::Form& f, bool m) {
            if (m) static_cast<items::FItem&>(f).gNoUpdate = false;
            llamadas.push_back(m ? "modif" : "no modif");
        });
        for (auto* e : {&later::FItem::InvalidaLlamadoEDT, &later::FItem::InvalidaCancelaciones,
                        &later::FItem::HabilitarCancelaciones})
            in.Instala(*e, [this, e](forms::Form&) { llamadas.push_back(e->Nombre()); });
        f.Load();
    }
    void TearDown() override {
        dorquin::Selectores::Descarta();
        f.Unload();
        in.Quita();
        Globales::Reinicia();
        coretest::CoreDb::TearDown();
    }

    // A rule's stand-in: records "name(arguments|…)" and accepts unless the test
    // refuses it.
    template <class... A>
    void Regla(later::Entrada<bool(A...)>& e) {
        in.Instala(e, [this, &e](A... a) {
            std::string s;
            ((s += (s.empty() ? "" : "|") + Arg(a)), ...);
            llamadas.push_back(std::string(e.Nombre()) + "(" + s + ")");
            return !rechaza.count(e.Nombre());
        });
    }
    void Rechaza(const later::EntradaBase& e) { rechaza.insert(e.Nombre()); }
    // A rule not installed for this test, whatever an earlier one installed.
    template <class Sig>
    void SinRegla(later::Entrada<Sig>& e) {
        in.Instala(e, nullptr);
    }

    // Types the text and leaves the field: true when the value was accepted.
    static bool Escribe(dorquin::Dorquin& campo, const std::string& texto) {
        campo.CajaText().SetText(texto);
        bool cancel = false;
        campo.OnValidate(cancel);
        return !cancel;
    }
    static bool EscribeNumero(dorquin::Dorquin& campo, const char* numero) {
        campo.SetValue(D(numero));
        bool cancel = false;
        campo.OnValidate(cancel);
        return !cancel;
    }
    static Decimal Num(dorquin::Dorquin& c) { return c.Value().ToDecimal(); }
    void Pais(const char* codigo, const char* nombre, int fin = 3001) {
        tdb.Insert("PAY", {{"CPAY", codigo},
                           {"LPAYABR", nombre},
                           {"DPAYEFF", rt::Date(2000, 1, 1)},
                           {"DPAYFIN", rt::Date(fin, 1, 1)}});
    }
    std::vector<std::string> Cajas() const {
        std::vector<std::string> r;
        for (const auto& b : host.Boxes()) r.push_back(b.prompt);
        return r;
    }

    testsupport::ScriptedHost host;
    coretest::Instalaciones in;
    items::FItem f;
    std::vector<std::string> llamadas;
    std::set<std::string> rechaza;
};

class Campos : public testsupport::OnEngine<CamposBase> {};

// ---- Header -------------------------------------------------------------------------------

class CabeceraBase : public CamposBase {
  protected:
    using CamposBase::CamposBase;
    void SetUp() override {
        CamposBase::SetUp();
        tdb.Insert("ERR", {{"NUMERO", 2010}, {"MENSAJE", "El ítem no existe"}});
        Regla(later::BatchFnc::ValidaNartext);
        Regla(later::BatchFnc::ValidaCartTyp);
        for (auto* e :
             {&later::FItem::CargaCancel, &later::FItem::CargaVentajas, &later::FItem::CargaInfoAd,
              &later::FItem::CargaCtc, &later::FItem::CargaAfi, &later::FItem::CargoRtlyDSN,
              &later::FItem::SetItemIndicadoresCancs,
              &later::FItem::SetItemIndicadoresTercOrganismo, &later::FItem::SetItemIndicadoresVen})
            in.Instala(*e, [](forms::Form&) {});
        in.Instala(later::FItem::CargoSubItm, [this](forms::Form&) {
            if (conSubitems) f.LVSItem.AddItem("1");
        });
        for (auto* e : {&later::CMarcarDesp::LoadMarcas, &later::CMarcarDesp::LoadReglas})
            in.Instala(*e, [](const std::string&, const std::string&) {});
        in.Instala(later::FItem::SetDescValida, [](bool) {});
        for (auto* e : {&later::FItem::HabInfCpl, &later::FItem::HabCanc, &later::FItem::HabSBT})
            in.Instala(*e, [](forms::Form&, bool) {});
        in.Instala(later::BatchFnc::ProrrateaMontosItem,
                   [](const Decimal&, Decimal&, Decimal&, Decimal&, Decimal&, Decimal&,
                      const Decimal&, const std::string&) {});
        in.Instala(later::BatchFnc::ValidaPosicion,
                   [this](std::string& pos, std::string& est, std::string& suf, std::string& esp,
                          std::string& desc, std::string& error) {
                       llamadas.push_back("ValidaPosicion(" + pos + "|" + error + ")");
                       est = "07";
                       suf = "S";
                       esp = "N";
                       desc = "Máquinas";
                       return !rechaza.count("ValidaPosicion");
                   });
        in.Instala(later::BatchFnc::PartirTexto,
                   [](const std::string& t, std::vector<std::string>& p) { p.push_back(t); });
        testsupport::FilaGea(tdb, "IC04", "A",
                             {{"MARTFOB", "O"}, {"CARTPAYORI", "F"}, {"CARTPAYPRC", "F"}});
        testsupport::FilaGea(tdb, "IC04", "D", {{"MARTFOB", "O"}});
    }
    void Articulo(const char* estado) {
        tdb.Insert("ART", {{"IDDT", kIddtFitemCampos},
                           {"NART", "0003"},
                           {"NARTEXT", "0002"},
                           {"CARTTYP", "A"},
                           {"CARTETA", estado},
                           {"CARTSTUDEV", estado},
                           {"IESPNCE", "8471.30.00.100A"},
                           {"CARTCODEAN", "7791234567890"},
                           {"CARTPAYORI", "200"},
                           {"CARTPAYPRC", "203"},
                           {"MARTFOB", D("100")}});
        Pais("200", "ALEMANIA");
        Pais("203", "BRASIL");
    }
    bool conSubitems = false;
};

class Cabecera : public testsupport::OnEngine<CabeceraBase> {};

TEST_P(Cabecera, AnItemNumberNotInTheDeclarationIsRefusedWith2010) {
    Rechaza(later::BatchFnc::ValidaNartext);
    EXPECT_FALSE(Escribe(f.AcNartext, "0007"));
    EXPECT_EQ(Cajas(), std::vector<std::string>{"2010 - El ítem no existe"});
    EXPECT_EQ(llamadas, std::vector<std::string>{"BatchFnc.ValidaNartext(0007|)"});
    EXPECT_EQ(f.gAraCall.Nart, "");
}

TEST_P(Cabecera, InModifyModeAnAcceptedNumberLoadsTheItemAndChecksItsTypeAndPosition) {
    const std::string nartext = "BatchFnc.ValidaNartext(0002|)",
                      tipo = "BatchFnc.ValidaCartTyp(A|IC04|)",
                      posicion = "ValidaPosicion(8471.30.00.100A|)",
                      edt = "FItem.InvalidaLlamadoEDT", canc = "FItem.InvalidaCancelaciones";
    struct Caso {
        const char* estado;
        const char* rechazo;
        std::vector<std::string> llamadas;
    };
    for (const Caso& c :
         {Caso{"V", "", {nartext, tipo, posicion, edt, canc}},
          Caso{"I", "BatchFnc.ValidaCartTyp", {nartext, tipo}},
          // The focus that goes back to the position checks it once more.
          Caso{"V", "ValidaPosicion", {nartext, tipo, posicion, canc, posicion, canc}}}) {
        SCOPED_TRACE(c.rechazo);
        const std::string rechazo = c.rechazo;
        tdb.Exec("DELETE FROM ART");
        tdb.Exec("DELETE FROM PAY");
        Articulo(c.estado);
        rechaza = {rechazo};
        llamadas.clear();
        conSubitems = true;
        items::FItem g;
        host.OnModal("FItem", [&](forms::Form&) {
            g.gModo = 1;
            g.AcMartfob.SetTypeUse(CK_TypeUse::TStriking);  // as the modify set-up leaves it
            g.AcNartext.SetFocus();
            EXPECT_EQ(Escribe(g.AcNartext, "0002"), rechazo.empty());
            EXPECT_EQ(g.gAraCall.Nart, "0003");
            EXPECT_EQ(g.gIespnceAnt, "8471.30.00.100A");
            EXPECT_EQ(g.gCodEANAnt, "7791234567890");
            if (rechazo.empty()) {
                EXPECT_TRUE(g.AcCarttyp.IsTextOk());
                EXPECT_TRUE(g.BSufijos.Enabled());
                EXPECT_EQ(g.dqnCodEAN.TypeUse(), CK_TypeUse::TForbidden);
                EXPECT_EQ(g.lblPayori.Caption(), "ALEMANIA");
                EXPECT_EQ(g.lblPayPrc.Caption(), "BRASIL");
            } else if (rechazo == "ValidaPosicion") {
                EXPECT_FALSE(g.AcIespnce.IsTextOk());
                EXPECT_EQ(g.ActiveControl(), &g.AcIespnce);
            } else {
                EXPECT_FALSE(g.AcCarttyp.IsTextOk());  // as the invalid item loaded it
            }
            g.Unload();
        });
        g.Show(forms::ShowMode::Modal);
        std::vector<std::string> vistas;
        for (const std::string& l : llamadas)
            if (l != "modif" && l != "no modif") vistas.push_back(l);
        EXPECT_EQ(vistas, c.llamadas);
    }
}

// The item number's check runs the item type's: the certificate tabs the type opens stay
// open for a motive that requires certificates and a destination type that admits them.
TEST_P(Cabecera, InModifyModeTheLoadedItemKeepsItsCertificateTabs) {
    Ptr("TABON", 1, "S", "SI");
    tdb.Insert("STA", {{"ISTA", "IC04"},
                       {"DSTAEFF", rt::Date(2000, 1, 1)},
                       {"DSTAFIN", rt::Date(3001, 1, 1)},
                       {"CSTARCTC", "S"}});
    in.Instala(later::CtcFnc::VerifIngCtc, [](const std::string& iddt, const std::string&) {
        return iddt == kIddtFitemCampos;
    });
    Articulo("V");
    items::FItem g;
    host.OnModal("FItem", [&](forms::Form&) {
        g.gModo = 1;
        g.AcNartext.SetFocus();
        EXPECT_TRUE(Escribe(g.AcNartext, "0002"));
        EXPECT_TRUE(g.Solapas().TabEnabled(6));
        EXPECT_TRUE(g.Solapas().TabEnabled(7));
        EXPECT_FALSE(g.Solapas().TabEnabled(5));
        g.Unload();
    });
    g.Show(forms::ShowMode::Modal);
}

TEST_P(Cabecera, InDeleteModeLeavingTheNumberLocksTheTypeAndGoesToOk) {
    Rechaza(later::BatchFnc::ValidaNartext);
    host.OnModal("FItem", [this](forms::Form&) {
        f.gModo = 2;
        f.AcNartext.SetFocus();
        f.AcNartext.SetText("0009");
        EXPECT_FALSE(f.AcCarttyp.SetFocus());  // the number is refused, the focus goes to OK
        EXPECT_EQ(f.AcCarttyp.TypeUse(), CK_TypeUse::TStriking);
        EXPECT_EQ(f.ActiveControl(), &f.BOk);
        f.Unload();
    });
    f.Show(forms::ShowMode::Modal);
    EXPECT_EQ(host.LastBox().prompt, "2010 - El ítem no existe");
}

TEST_P(Cabecera, AnItemTypeAppliesItsIndicatorsClosesTheCatalogueTabsAndOpensCancellations) {
    struct Caso {
        const char* tipo;
        bool acepta;
        bool cancelaciones;
    };
    for (const Caso c : {Caso{"A", true, false}, {"D", true, true}, {"Z", false, false}}) {
        SCOPED_TRACE(c.tipo);
        llamadas.clear();
        f.gIndNalGat = 0;
        BMain::AplicaIndicador(f.AcCarttyp, "O");
        for (int tab : {5, 6, 7}) f.Solapas().SetTabEnabled(tab, true);
        EXPECT_EQ(Escribe(f.AcCarttyp, c.tipo), c.acepta);  // "Z" has no GEA row: 437
        for (int tab : {5, 6, 7}) EXPECT_FALSE(f.Solapas().TabEnabled(tab));
        EXPECT_EQ(f.gIndNalGat, 1);
        EXPECT_EQ(std::count(llamadas.begin(), llamadas.end(), "FItem.HabilitarCancelaciones"),
                  c.cancelaciones ? 1 : 0);
        EXPECT_EQ(llamadas.front(), "BatchFnc.ValidaCartTyp(" + std::string(c.tipo) + "|IC04|)");
    }
    EXPECT_EQ(host.LastBox().prompt, "No se encuentra la destinación en GEA.");

    llamadas.clear();
    Rechaza(later::BatchFnc::ValidaCartTyp);
    BMain::AplicaIndicador(f.AcCarttyp, "O");
    for (int tab : {5, 6, 7}) f.Solapas().SetTabEnabled(tab, true);
    EXPECT_FALSE(Escribe(f.AcCarttyp, "G"));
    EXPECT_TRUE(f.Solapas().TabEnabled(5));
    EXPECT_EQ(llamadas, std::vector<std::string>{"BatchFnc.ValidaCartTyp(G|IC04|)"});
    EXPECT_EQ(host.PointerHistory().back(), forms::MousePointer::Default);
}

TEST_P(Cabecera, LeavingTheTypeDecidesTheAssociatedItemAndDeleteModeMakesTheTypeObligatory) {
    host.OnModal("FItem", [this](forms::Form&) {
        f.AcCarttyp.SetFocus();
        f.AcCarttyp.SetText("D");
        f.AcCarttyp.OnLostFocus();
        EXPECT_EQ(f.AcNartprdfin.TypeUse(), CK_TypeUse::TObligatory);
        EXPECT_EQ(f.ActiveControl(), &f.AcNartprdfin);
        f.AcCarttyp.SetText("A");
        f.AcCarttyp.OnLostFocus();
        EXPECT_EQ(f.AcNartprdfin.TypeUse(), CK_TypeUse::TForbidden);

        BMain::AplicaIndicador(f.AcCarttyp, "V");
        f.AcCarttyp.OnGotFocus();
        EXPECT_EQ(f.AcCarttyp.TypeUse(), CK_TypeUse::TStriking);  // only in delete mode
        f.gModo = 2;
        f.AcCarttyp.OnGotFocus();
        EXPECT_EQ(f.AcCarttyp.TypeUse(), CK_TypeUse::TObligatory);
        f.Unload();
    });
    f.Show(forms::ShowMode::Modal);
}

TEST_P(Cabecera, LeavingThePositionCutsItToFifteenCharactersAndAppliesIt) {
    struct Caso {
        const char* tecleado;
        const char* queda;  // the entry control's check drops the trailing blank
        bool cambio;        // an earlier position was replaced: the item is changed
    };
    for (const Caso c :
         {Caso{"0101.10.00", "0101.10.00", false}, {"8471.30.00.100AB", "8471.30.00.100A", true}}) {
        SCOPED_TRACE(c.tecleado);
        llamadas.clear();
        ASSERT_TRUE(Escribe(f.AcIespnce, c.tecleado));
        EXPECT_EQ(f.AcIespnce.Text(), c.queda);
        EXPECT_TRUE(f.BSufijos.Enabled());
        std::vector<std::string> esperadas = {"ValidaPosicion(" + std::string(c.queda) + "|)",
                                              "FItem.InvalidaLlamadoEDT",
                                              "FItem.InvalidaCancelaciones"};
        if (c.cambio) esperadas.insert(esperadas.begin() + 1, "modif");
        EXPECT_EQ(llamadas, esperadas);
    }
    // Leaving it unchanged checks nothing again.
    llamadas.clear();
    bool cancel = false;
    f.AcIespnce.OnValidate(cancel);
    EXPECT_FALSE(cancel);
    EXPECT_TRUE(llamadas.empty());
    // A destination type without value suffixes disables the suffix button; a refused
    // position still invalidates the cancellations.
    Ptr("SINSUFVAL", 1, "IC04");
    rechaza = {"ValidaPosicion"};
    EXPECT_FALSE(Escribe(f.AcIespnce, "9999.99"));
    EXPECT_FALSE(f.BSufijos.Enabled());
    EXPECT_EQ(llamadas, (std::vector<std::string>{"ValidaPosicion(9999.99|)",
                                                  "FItem.InvalidaCancelaciones"}));
    EXPECT_EQ(f.AcIespnce.Text(), "9999.99");
}

TEST_P(Cabecera, ThePositionAndCertificateButtonsOpenTheirQueriesWithTheFieldsValue) {
    std::vector<std::string> respuestas = {"0101.10.00.100A", ""};
    in.Instala(later::frmConPosAra::EligePosicion, [&](forms::Form& owner, const std::string& pos) {
        EXPECT_EQ(&owner, &f);
        llamadas.push_back("posición " + pos);
        std::string r = respuestas.front();
        respuestas.erase(respuestas.begin());
        return r;
    });
    in.Instala(later::Certificados::EligeCtc, [&](forms::Form&, const std::string& ictc) {
        llamadas.push_back("certificado " + ictc);
        return std::string("24001CTC00002B");
    });
    f.AcIespnce.SetText("8471");
    f.AcIespnce.AccionBoton();
    EXPECT_EQ(f.AcIespnce.Text(), "0101.10.00.100A");
    f.AcIespnce.AccionBoton();
    EXPECT_EQ(f.AcIespnce.Text(), "0101.10.00.100A");
    f.AcCtc.SetText("24001CTC00001A");
    f.AcCtc.AccionBoton();
    EXPECT_EQ(f.AcCtc.Text(), "24001CTC00002B");
    // The focus comes back to the position, whose check runs on entering it.
    EXPECT_EQ(llamadas,
              (std::vector<std::string>{"posición 8471", "ValidaPosicion(0101.10.00.100A|)",
                                        "FItem.InvalidaLlamadoEDT", "FItem.InvalidaCancelaciones",
                                        "posición 0101.10.00.100A", "certificado 24001CTC00001A"}));
}

TEST_P(Cabecera, TheNaladisaGattCodeChoosesTheListsAndAsksForTheOriginAgain) {
    in.Instala(later::BatchFnc::ValidaIespNalgat,
               [this](const std::string& c, std::string& tipo, std::string& codigo) {
                   llamadas.push_back("ValidaIespNalgat(" + c + "|" + codigo + ")");
                   tipo = c.size() == 11 ? "G" : "N";
                   return !rechaza.count("ValidaIespNalgat");
               });
    struct Caso {
        const char* letra;
        const char* codigo;
        bool refusa;
        bool regla;
        int16_t listas;  // gIndNalGat afterwards
    };
    for (const Caso c : {Caso{"F", "84.71.30.00", false, true, 2},
                         {"1", "8471.30.00", false, true, 1},
                         {"1", "8471.30.01", true, true, 0},
                         {"O", "cualquiera", false, false, 0}}) {
        SCOPED_TRACE(std::string(c.letra) + " " + c.codigo + (c.refusa ? " refused" : ""));
        llamadas.clear();
        rechaza.clear();
        if (c.refusa) rechaza.insert("ValidaIespNalgat");
        f.gIndNalGat = 0;
        BMain::AplicaIndicador(f.AcIespnalgat, c.letra);
        BMain::AplicaIndicador(f.AcLista, "V");
        for (dorquin::Dorquin* p : {&f.AcCartpayori, &f.AcCartpayprc, &f.AcLista})
            p->SetIsTextOk(true);
        f.AcIespnalgat.SetIsTextOk(false);
        EXPECT_EQ(Escribe(f.AcIespnalgat, c.codigo), !c.refusa);
        EXPECT_EQ(f.gIndNalGat, c.listas);
        EXPECT_EQ(f.AcCartpayori.IsTextOk(), c.refusa);
        EXPECT_EQ(f.AcCartpayprc.IsTextOk(), c.refusa);
        EXPECT_EQ(f.AcLista.IsTextOk(), c.refusa);
        EXPECT_EQ(f.AcLista.TypeUse(),
                  c.regla && !c.refusa ? CK_TypeUse::TObligatory : CK_TypeUse::TStriking);
        std::vector<std::string> esperadas;
        if (c.regla) esperadas.push_back("ValidaIespNalgat(" + std::string(c.codigo) + "|)");
        if (!c.refusa) esperadas.push_back("modif");
        EXPECT_EQ(llamadas, esperadas);
    }
    // The list offers the lists of the code's kind; an empty code goes back to Naladisa.
    auto sql = [this] {
        std::string cs, q;
        int16_t sel = 0, des = 0;
        std::vector<dorquin::HFColList> cols(2);
        f.AcLista.OnBeforeList(cs, q, sel, des, cols);
        EXPECT_EQ(sel, 1);
        EXPECT_EQ(cols[1].ColCaption, "Lista");
        EXPECT_EQ(cols[0].ColWidth, 3500);
        return q;
    };
    f.gIndNalGat = 2;
    EXPECT_EQ(sql(), "SELECT DESCLISTA, CODLISTA FROM LST WHERE INDNALGAT = 'G'");
    BMain::AplicaIndicador(f.AcIespnalgat, "F");
    f.AcIespnalgat.SetIsTextOk(false);
    EXPECT_TRUE(Escribe(f.AcIespnalgat, ""));
    EXPECT_EQ(f.gIndNalGat, 1);
    EXPECT_EQ(sql(), "SELECT DESCLISTA, CODLISTA FROM LST WHERE INDNALGAT = 'N'");
}

TEST_P(Cabecera, EachHeaderRuleGetsItsArgumentsAndAnAcceptedValueItsFollowUps) {
    Pais("200", "ALEMANIA");
    Pais("203", "BRASIL");
    for (auto* e : {&later::BatchFnc::ValidaCartCalDst, &later::BatchFnc::ValidaCartPagReg,
                    &later::BatchFnc::ValidaNartPrdFin})
        Regla(*e);
    Regla(later::BatchFnc::ValidaCartUso);
    Regla(later::BatchFnc::ValidaCartPayOri);
    Regla(later::BatchFnc::ValidaCartPayPrc);
    Regla(later::BatchFnc::ValidaLista);
    f.AcIespnalgat.SetText("8471.30.00");
    struct Caso {
        dorquin::Dorquin* campo;
        const char* letra;
        const char* texto;
        const later::EntradaBase* regla;
        std::string llamada;
        std::vector<std::string> aceptado, rechazado;
    };
    const std::string edt = "FItem.InvalidaLlamadoEDT", canc = "FItem.InvalidaCancelaciones";
    const Caso casos[] = {
        {&f.acCartCalDst,
         "F",
         "S",
         &later::BatchFnc::ValidaCartCalDst,
         "BatchFnc.ValidaCartCalDst(S|)",
         {"modif", edt},
         {}},
        {&f.acCartPagReg,
         "F",
         "N",
         &later::BatchFnc::ValidaCartPagReg,
         "BatchFnc.ValidaCartPagReg(N|)",
         {"modif", edt},
         {}},
        {&f.AcCartuso,
         "O",
         "1",
         &later::BatchFnc::ValidaCartUso,
         "BatchFnc.ValidaCartUso(0|1|)",
         {"modif", edt, canc},
         {}},
        {&f.AcCartpayori,
         "1",
         "200",
         &later::BatchFnc::ValidaCartPayOri,
         "BatchFnc.ValidaCartPayOri(2|200|8471.30.00|)",
         {canc, "modif", edt},
         {}},
        {&f.AcCartpayprc,
         "F",
         "203",
         &later::BatchFnc::ValidaCartPayPrc,
         "BatchFnc.ValidaCartPayPrc(1|203|)",
         {canc, "modif", edt},
         {}},
        {&f.AcNartprdfin,
         "F",
         "0001",
         &later::BatchFnc::ValidaNartPrdFin,
         "BatchFnc.ValidaNartPrdFin(0001|)",
         {"modif"},
         {}},
        // The list's Validate marks the item changed whatever the rule said.
        {&f.AcLista,
         "O",
         "L1",
         &later::BatchFnc::ValidaLista,
         "BatchFnc.ValidaLista(0|L1|8471.30.00|)",
         {"modif"},
         {"modif"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.regla->Nombre());
        for (bool refusa : {true, false}) {
            llamadas.clear();
            rechaza.clear();
            if (refusa) rechaza.insert(c.regla->Nombre());
            BMain::AplicaIndicador(*c.campo, c.letra);
            c.campo->CajaText().SetText("");
            EXPECT_EQ(Escribe(*c.campo, c.texto), !refusa);
            std::vector<std::string> esperadas = {c.llamada};
            for (const std::string& s : refusa ? c.rechazado : c.aceptado) esperadas.push_back(s);
            EXPECT_EQ(llamadas, esperadas);
            EXPECT_EQ(c.campo->Text(), c.texto);
        }
    }
    EXPECT_TRUE(host.Boxes().empty());
}

TEST_P(Cabecera, ARuleNotInstalledRefusesTheValueWithThePlainFailure) {
    SinRegla(later::BatchFnc::ValidaCartUso);
    SinRegla(later::BatchFnc::ValidaCartCalDst);
    for (dorquin::Dorquin* c : {&f.AcCartuso, &f.acCartCalDst}) {
        host.ClearRecord();
        llamadas.clear();
        EXPECT_FALSE(Escribe(*c, "1"));
        EXPECT_EQ(c->Text(), "1");
        EXPECT_FALSE(c->IsTextOk());
        ASSERT_EQ(host.Boxes().size(), 1u);
        EXPECT_NE(host.LastBox().prompt.find("Error: 429 ("), std::string::npos);
        EXPECT_EQ(host.LastBox().icon, forms::mb::Critical);
        EXPECT_TRUE(llamadas.empty());
    }
}

TEST_P(Cabecera, TheCertificateIsCheckedOnTheServerWithTheImportersCuit) {
    tdb.Insert(
        "DDT",
        {{"IDDT", kIddtFitemCampos}, {"IDDTEXT", kIddtFitemCampos}, {"NDDTIMMIOE", "30123456789"}});
    in.Instala(later::CtcFnc::CallSdValCtc,
               [this](const std::string& ictc, const std::string& cuit, const std::string& pos,
                      const std::string& unidad, CCtc& ctc, std::string& codigo) {
                   llamadas.push_back(ictc + "|" + cuit + "|" + pos + "|" + unidad + "|" + codigo);
                   if (rechaza.count("ctc")) return false;
                   ctc.SetICTC(ictc);
                   ctc.SetVersion(3);
                   return true;
               });
    f.AcIespnce.SetText("8471.30.00.100A");
    f.AcCartuntdcl.SetText("07");
    EXPECT_TRUE(Escribe(f.AcCtc, "24001CTC00001A"));
    EXPECT_EQ(f.gAraCall.CTC.ICTC(), "24001CTC00001A");
    EXPECT_EQ(f.gAraCall.CTC.Version(), 3);
    rechaza.insert("ctc");
    EXPECT_FALSE(Escribe(f.AcCtc, "24001CTC00009Z"));
    EXPECT_EQ(llamadas, (std::vector<std::string>{
                            "24001CTC00001A|30123456789|8471.30.00.100A|07|", "modif",
                            "24001CTC00009Z|30123456789|8471.30.00.100A|07|", "modif"}));
    EXPECT_EQ(host.PointerHistory().back(), forms::MousePointer::Default);
}

TEST_P(Cabecera, TheEanCodeIsNeverRefusedAndAFailureShowsItsOwnBox) {
    in.Instala(later::BatchFnc::ValidaEAN, [this](std::string& ean, std::string&) {
        EXPECT_FALSE(f.Enabled());
        llamadas.push_back("ValidaEAN(" + ean + ")");
        return true;
    });
    EXPECT_TRUE(Escribe(f.dqnCodEAN, "7791234567890"));
    EXPECT_EQ(f.dqnCodEAN.Text(), "7791234567890");
    EXPECT_TRUE(f.Enabled());
    EXPECT_EQ(llamadas, (std::vector<std::string>{"modif", "ValidaEAN(7791234567890)", "modif"}));
    EXPECT_TRUE(host.Boxes().empty());

    in.Quita();
    in.Instala(later::BatchFnc::SetItemModif, [](forms::Form&, bool) {});
    EXPECT_FALSE(Escribe(f.dqnCodEAN, "123"));
    EXPECT_TRUE(f.Enabled());
    EXPECT_EQ(f.dqnCodEAN.Text(), "123");
    EXPECT_EQ(host.LastBox().prompt,
              "Error [429]: BatchFnc.ValidaEAN is not available in this build");
    EXPECT_EQ(host.LastBox().title, "VOR - Error");
    EXPECT_EQ(host.PointerHistory().back(), forms::MousePointer::Default);
}

TEST_P(Cabecera, ThePickListsOfTheNumberTheAssociatedItemTheOriginAndTheState) {
    tdb.Insert("ART", {{"IDDT", kIddtFitemCampos},
                       {"NART", "0002"},
                       {"NARTEXT", "0005"},
                       {"CARTTYP", "G"},
                       {"CARTETA", "V"},
                       {"IESPNCE", "0101.10.00"},
                       {"IEXT", "EXT5"}});
    tdb.Insert("ART", {{"IDDT", kIddtFitemCampos},
                       {"NART", "0001"},
                       {"NARTEXT", "0001"},
                       {"CARTTYP", "A"},
                       {"CARTETA", "I"}});
    tdb.Insert("ART", {{"IDDT", "17001IC04000002L"}, {"NART", "0001"}, {"NARTEXT", "0003"}});
    Pais("200", "ZAMBIA");
    Pais("201", "ARGELIA");
    Pais("299", "VENCIDO", 2020);
    tdb.Insert("PRV", {{"CPRV", "901"},
                       {"LPRV", "BUENOS AIRES"},
                       {"DPRVEFF", rt::Date(2000, 1, 1)},
                       {"DPRVFIN", rt::Date(3001, 1, 1)}});
    forms::ListView& lista = dorquin::Selectores::Lista().lstLista;
    // The rows the field's list receives, each as its cells joined by "|".
    auto filas = [&](dorquin::Dorquin& c, std::vector<dorquin::HFColList>& cols) {
        lista.Clear();
        std::string cs, sql;
        int16_t sel = -1, des = -1;
        c.OnBeforeList(cs, sql, sel, des, cols);
        EXPECT_EQ(sql, "");
        EXPECT_EQ(sel, 1);
        EXPECT_EQ(des, 0);
        std::vector<std::string> r;
        for (int i = 1; i <= lista.ItemCount(); ++i) {
            std::string s = lista.Item(i).Text();
            for (int j = 1; j < static_cast<int>(cols.size()); ++j)
                s += "|" + lista.Item(i).SubItem(j);
            r.push_back(s);
        }
        return r;
    };
    std::vector<dorquin::HFColList> cols(4);
    EXPECT_EQ(filas(f.AcNartext, cols),
              (std::vector<std::string>{"|0001|INVALIDO|", "0101.10.00|0005|VALIDO|EXT5"}));
    EXPECT_EQ(cols[0].ColCaption, "Posición Vedidozaria");
    EXPECT_EQ(cols[2].ColCaption, "Estado del Item");
    EXPECT_EQ(cols[3].ColWidth, 2500);
    EXPECT_EQ(filas(f.AcNartprdfin, cols),
              (std::vector<std::string>{"0101.10.00|0005|VALIDO|EXT5"}));

    f.AcCartpayori.SetObjDescription(nullptr);
    std::vector<dorquin::HFColList> dos(2);
    EXPECT_EQ(filas(f.AcCartpayori, dos), (std::vector<std::string>{"ARGELIA|201", "ZAMBIA|200"}));
    EXPECT_EQ(f.AcCartpayori.ObjDescription(), &f.lblPayori);
    EXPECT_EQ(dos[0].ColWidth, 3000);
    f.gAyuCARTPayOri = 1;
    EXPECT_EQ(filas(f.AcCartpayori, dos),
              (std::vector<std::string>{"ARGELIA|201", "ZAMBIA|200", "BUENOS AIRES|901"}));
    // Without provinces the countries stay and the label is not set.
    tdb.Exec("DELETE FROM PRV");
    f.AcCartpayori.SetObjDescription(nullptr);
    EXPECT_EQ(filas(f.AcCartpayori, dos).size(), 2u);
    EXPECT_EQ(f.AcCartpayori.ObjDescription(), nullptr);

    std::string cs, sql;
    int16_t sel = -1, des = -1;
    f.AcCartuso.OnBeforeList(cs, sql, sel, des, dos);
    EXPECT_EQ(sql, "SELECT LDESCRI, CESTCOD FROM EST");
    EXPECT_EQ(dos[1].ColCaption, "Código");
    EXPECT_EQ(dos[0].ColWidth, 4000);
    EXPECT_TRUE(f.AcCartuso.Connection() != nullptr);
}

// ---- Amounts and quantities --------------------------------------------------------------------

class MontosBase : public CamposBase {
  protected:
    using CamposBase::CamposBase;
    void SetUp() override {
        CamposBase::SetUp();
        f.AcCarttyp.SetText("A");
        f.AcNartext.SetText("0002");
        f.gAraCall.Nart = "0003";
        f.gAraCall.MDDTFOB = D("1000");
        f.gAraCall.MDdtAss = D("50");
        f.gAraCall.MDDTFLE = D("120");
        in.Instala(later::BatchFnc::ProrrateaMontosItem,
                   [this](const Decimal& fob, Decimal& seg, Decimal& fle, Decimal& inc,
                          Decimal& ded, Decimal& unit, const Decimal& cant, const std::string& n) {
                       llamadas.push_back("Prorratea(" + Arg(fob) + "|" + Arg(seg) + "|" +
                                          Arg(fle) + "|" + Arg(inc) + "|" + Arg(ded) + "|" +
                                          Arg(unit) + "|" + Arg(cant) + "|" + n + ")");
                       seg = D("16.67");
                       fle = D("40");
                       if (!f.gAraCall.PorcAJUINC.IsZero()) inc = fob * f.gAraCall.PorcAJUINC;
                       if (cant > Decimal(0)) unit = D("33.33333");
                   });
    }
};

class Montos : public testsupport::OnEngine<MontosBase> {};

TEST_P(Montos, EachAmountRuleGetsTheCoverAmountsAndAChangeMarksTheItem) {
    for (auto* e : {&later::BatchFnc::ValidaMartCoefic, &later::BatchFnc::ValidaMartAjuInc,
                    &later::BatchFnc::ValidaMartAjuDed, &later::BatchFnc::ValidaMartInsTmp,
                    &later::BatchFnc::ValidaMartInsCon})
        Regla(*e);
    Regla(later::BatchFnc::ValidaMartFob);
    Regla(later::BatchFnc::ValidaMartAss);
    Regla(later::BatchFnc::ValidaMartFle);
    Regla(later::BatchFnc::ValidaCartUntOfi);
    Regla(later::BatchFnc::ValidaUMM);
    struct Caso {
        dorquin::Dorquin* campo;
        const char* valor;  // a number, or the text of a code field
        std::string llamada;
        std::vector<std::string> aceptado, rechazado;
    };
    const std::string canc = "FItem.InvalidaCancelaciones";
    const Caso casos[] = {
        // A refused FOB marks the item changed all the same; an accepted one is prorated.
        {&f.AcMartfob,
         "333.33",
         "BatchFnc.ValidaMartFob(333.33|1000|A|0002|)",
         {"modif", "Prorratea(333.33|0|0|0|0|0|0|0002)"},
         {"modif"}},
        {&f.AcMartass, "16.67", "BatchFnc.ValidaMartAss(0|16.67|50|A|0002|)", {"modif"}, {}},
        {&f.AcMartfle, "40", "BatchFnc.ValidaMartFle(0|40|120|A|0002|)", {"modif"}, {}},
        // The coefficient's Validate marks the item whenever the field holds text.
        {&f.AcMartcoefic, "1.5", "BatchFnc.ValidaMartCoefic(1.5|)", {"modif", "modif"}, {"modif"}},
        {&f.AcMartajuinc, "2", "BatchFnc.ValidaMartAjuInc(2|)", {"modif"}, {}},
        {&f.AcMartjuded, "3", "BatchFnc.ValidaMartAjuDed(3|)", {"modif"}, {}},
        {&f.AcMartinstmp, "4", "BatchFnc.ValidaMartInsTmp(4|)", {"modif"}, {}},
        {&f.AcMartinscon, "5", "BatchFnc.ValidaMartInsCon(5|)", {"modif"}, {}},
        {&f.AcCartuntofi, "DOL", "BatchFnc.ValidaCartUntOfi(DOL|)", {"modif"}, {}},
        {&f.AcCartuntdcl, "07", "BatchFnc.ValidaUMM(07|)", {canc, "modif"}, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.llamada);
        for (bool refusa : {true, false}) {
            llamadas.clear();
            rechaza.clear();
            if (refusa) rechaza.insert(c.llamada.substr(0, c.llamada.find('(')));
            BMain::AplicaIndicador(*c.campo, "O");
            c.campo->SetIsTextOk(false);
            const bool numero = c.campo->TypeMask() == dorquin::CK_TIPOS::TDecimal;
            EXPECT_EQ(numero ? EscribeNumero(*c.campo, c.valor) : Escribe(*c.campo, c.valor),
                      !refusa);
            std::vector<std::string> esperadas = {c.llamada};
            for (const std::string& s : refusa ? c.rechazado : c.aceptado) esperadas.push_back(s);
            EXPECT_EQ(llamadas, esperadas);
            c.campo->CajaText().SetText("");
        }
    }
    // The official and the unit price have no rule and are never refused.
    for (dorquin::Dorquin* c : {&f.AcMartpreofi, &f.AcMartunitar}) {
        llamadas.clear();
        EXPECT_TRUE(EscribeNumero(*c, "7"));
        EXPECT_EQ(llamadas, std::vector<std::string>{"modif"});
    }
    EXPECT_TRUE(host.Boxes().empty());
}

TEST_P(Montos, AFobOrADeclaredQuantityProratesTheCoverAmountsOverTheItem) {
    in.Instala(later::BatchFnc::ValidaMartFob,
               [](const Decimal&, const Decimal&, const std::string&, const std::string&,
                  std::string&) { return true; });
    in.Instala(
        later::BatchFnc::ValidaQartUntDcl,
        [](const Decimal& d, const Decimal&, Decimal& p, const std::string&, const std::string&,
           Decimal&, Decimal&, const std::string&, Decimal&, std::string&) {
            p = D("33.33333");
            return d > Decimal(0);
        });
    in.Instala(later::FItem::InvalidaCancelaciones, [](forms::Form&) {});
    f.AcMartajuinc.SetValue(D("9"));
    f.AcMartjuded.SetValue(D("8"));
    f.AcQartuntdcl.SetValue(D("0"));
    ASSERT_TRUE(EscribeNumero(f.AcMartfob, "333.33"));
    EXPECT_EQ(Num(f.AcMartass), D("16.67"));
    EXPECT_EQ(Num(f.AcMartfle), D("40"));
    EXPECT_TRUE(f.AcMartass.IsTextOk());
    EXPECT_TRUE(f.AcMartfle.IsTextOk());
    EXPECT_EQ(f.AcMartunitar.Text(), "");  // no declared quantity: no unit price
    EXPECT_EQ(llamadas.back(), "Prorratea(333.33|0|0|9|8|0|0|0002)");

    // The declared quantity prorates with the adjustments empty and keeps them unless the
    // cover's ratio gives one.
    f.AcMartass.SetValue(D("1"));
    ASSERT_TRUE(EscribeNumero(f.AcQartuntdcl, "3"));
    EXPECT_EQ(llamadas.back(), "Prorratea(333.33|1|40|0|0|0|3|0002)");
    EXPECT_EQ(Num(f.AcMartunitar), D("33.33333"));
    EXPECT_EQ(Num(f.AcMartajuinc), D("9"));
    EXPECT_EQ(Num(f.AcMartjuded), D("8"));
    f.gAraCall.PorcAJUINC = D("0.1");
    f.AcQartuntdcl.SetIsTextOk(false);
    ASSERT_TRUE(EscribeNumero(f.AcQartuntdcl, "4"));
    EXPECT_EQ(Num(f.AcMartajuinc), D("33.33"));
    EXPECT_TRUE(f.AcMartajuinc.IsTextOk());
    EXPECT_EQ(Num(f.AcMartjuded), D("8"));

    // A declared quantity of 0 is refused and nothing is prorated.
    llamadas.clear();
    EXPECT_FALSE(EscribeNumero(f.AcQartuntdcl, "0"));
    EXPECT_TRUE(llamadas.empty());
}

// The quantities that follow a changed one when they share its unit ("01": net kilos).
TEST_P(Montos, TheQuantitiesFollowOneAnotherByTheirUnits) {
    in.Instala(
        later::BatchFnc::ValidaQartUntDcl,
        [](const Decimal& d, const Decimal& fob, Decimal& p, const std::string&, const std::string&,
           Decimal&, Decimal&, const std::string&, Decimal&, std::string&) {
            if (d <= Decimal(0)) return false;
            p = (fob / d).RoundHalfAwayFromZero(5);
            return true;
        });
    in.Instala(later::BatchFnc::ValidaQartUntEst,
               [](const Decimal& s, const std::string& u, const std::string& su, Decimal& k,
                  Decimal& d, std::string&) {
                   if (s <= Decimal(0)) return false;
                   d = su == u ? s : Decimal(0);
                   if (su == "01") k = s;
                   return true;
               });
    in.Instala(later::BatchFnc::ValidaQartKgrNet,
               [](const Decimal& k, const std::string&, const Decimal&, std::string&) {
                   return k > Decimal(0);
               });
    struct Caso {
        dorquin::Dorquin* campo;  // the quantity typed
        const char* valor;
        const char *u, *su, *eu;
        const char* antes[4];    // D, S, E, K before
        const char* despues[4];  // D, S, E, K after
    };
    dorquin::Dorquin* const cantidades[] = {&f.AcQartuntdcl, &f.AcQartuntest, &f.AcQartunde,
                                            &f.AcQartkgrnet};
    const Caso casos[] = {
        // Declared quantity.
        {&f.AcQartuntdcl,
         "12.5",
         "01",
         "01",
         "",
         {"1", "1", "1", "1"},
         {"12.5", "12.5", "1", "12.5"}},
        {&f.AcQartuntdcl,
         "12.5",
         "01",
         "07",
         "01",
         {"1", "1", "1", "1"},
         {"12.5", "1", "12.5", "12.5"}},
        {&f.AcQartuntdcl, "6", "07", "07", "07", {"1", "1", "1", "1"}, {"6", "6", "6", "1"}},
        {&f.AcQartuntdcl, "6", "07", "11", "11", {"1", "2", "1", "1"}, {"6", "2", "2", "1"}},
        // Statistical quantity.
        {&f.AcQartuntest, "8", "01", "01", "", {"1", "1", "1", "1"}, {"8", "8", "1", "8"}},
        {&f.AcQartuntest, "8", "07", "01", "", {"2", "1", "1", "3"}, {"2", "8", "1", "8"}},
        {&f.AcQartuntest, "8", "07", "11", "07", {"2", "1", "1", "3"}, {"2", "8", "8", "3"}},
        // Specific quantity.
        {&f.AcQartunde, "4.5", "01", "07", "01", {"1", "1", "1", "1"}, {"4.5", "1", "4.5", "4.5"}},
        {&f.AcQartunde, "2", "07", "11", "11", {"1", "1", "1", "1"}, {"1", "2", "2", "1"}},
        // Net kilos: the statistical quantity takes the old declared one, then the declared
        // quantity takes the kilos.
        {&f.AcQartkgrnet, "9", "01", "01", "", {"5", "0", "1", "1"}, {"9", "5", "1", "9"}},
        {&f.AcQartkgrnet, "9", "07", "11", "11", {"5", "1", "3", "1"}, {"5", "3", "3", "9"}},
        // Refused: nothing follows.
        {&f.AcQartuntdcl, "0", "01", "01", "01", {"1", "1", "1", "1"}, {"0", "1", "1", "1"}},
    };
    in.Instala(later::FItem::InvalidaCancelaciones, [](forms::Form&) {});
    in.Instala(later::BatchFnc::SetItemModif, [](forms::Form&, bool) {});
    f.AcMartfob.SetValue(D("100"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.campo->Name()) + " " + c.valor + " U " + c.u + " SU " + c.su +
                     " EU " + c.eu);
        f.AcCartuntdcl.SetText(c.u);
        f.LaCartuntestDesc.SetCaption(c.su);
        f.LaCartundeDesc.SetCaption(c.eu);
        for (int i = 0; i < 4; ++i) cantidades[i]->SetValue(D(c.antes[i]));
        bool cancel = false;
        c.campo->SetValue(D(c.valor));
        if (c.campo == &f.AcQartuntdcl) f.AcQartuntdcl_ValidateText(cancel);
        if (c.campo == &f.AcQartuntest) f.AcQartuntest_ValidateText(cancel);
        if (c.campo == &f.AcQartunde) f.AcQartunde_ValidateText(cancel);
        if (c.campo == &f.AcQartkgrnet) f.AcQartkgrnet_ValidateText(cancel);
        EXPECT_EQ(cancel, std::string(c.valor) == "0");
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(Num(*cantidades[i]), D(c.despues[i])) << cantidades[i]->Name();
    }
    // The unit price follows the declared quantity.
    EXPECT_EQ(Num(f.AcMartunitar), D("16.66667"));

    // With the declared quantity locked the net kilos lock themselves and copy nothing.
    f.AcCartuntdcl.SetText("01");
    f.LaCartuntestDesc.SetCaption("01");
    f.AcQartuntdcl.SetValue(D("5"));
    f.AcQartuntdcl.SetTypeUse(CK_TypeUse::TStriking);
    f.AcQartuntest.SetValue(D("2"));
    f.AcQartkgrnet.SetValue(D("7"));
    bool cancel = false;
    f.AcQartkgrnet_ValidateText(cancel);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(f.AcQartkgrnet.TypeUse(), CK_TypeUse::TStriking);
    EXPECT_EQ(Num(f.AcQartuntdcl), D("5"));
    EXPECT_EQ(Num(f.AcQartuntest), D("2"));
}

TEST_P(Montos, TheDeclaredUnitOfAnItemWithSubItemsSetsTheNetKilos) {
    Regla(later::BatchFnc::ValidaUMM);
    testsupport::FilaGea(tdb, "IC04", "A", {{"QARTKGRNET", "O"}});
    f.LVSItem.AddItem("1");
    f.AcQartuntdcl.SetValue(D("12.5"));
    BMain::AplicaIndicador(f.AcQartkgrnet, "F");
    ASSERT_TRUE(Escribe(f.AcCartuntdcl, "07"));
    EXPECT_EQ(f.AcQartkgrnet.TypeUse(), CK_TypeUse::TObligatory);
    ASSERT_TRUE(Escribe(f.AcCartuntdcl, "01"));
    EXPECT_EQ(Num(f.AcQartkgrnet), D("12.5"));
    EXPECT_EQ(f.AcQartkgrnet.TypeUse(), CK_TypeUse::TStriking);
    // Forbidden net kilos take nothing; a type without a GEA row shows 437 and keeps them.
    BMain::AplicaIndicador(f.AcQartkgrnet, "P");
    ASSERT_TRUE(Escribe(f.AcCartuntdcl, "01"));  // unchanged text: no new check, still applied
    EXPECT_EQ(f.AcQartkgrnet.TypeUse(), CK_TypeUse::TForbidden);
    f.AcCarttyp.SetText("Z");
    ASSERT_TRUE(Escribe(f.AcCartuntdcl, "07"));
    EXPECT_EQ(f.AcQartkgrnet.TypeUse(), CK_TypeUse::TForbidden);
    EXPECT_EQ(host.LastBox().prompt, "No se encuentra la destinación en GEA.");
    EXPECT_EQ(host.LastBox().title, "Sistema Informático Novra");
    EXPECT_EQ(host.Boxes().size(), 1u);
    // Without sub-items the net kilos are left alone.
    f.LVSItem.Clear();
    BMain::AplicaIndicador(f.AcQartkgrnet, "F");
    ASSERT_TRUE(Escribe(f.AcCartuntdcl, "01"));
    EXPECT_EQ(f.AcQartkgrnet.TypeUse(), CK_TypeUse::TOptional);
}

TEST_P(Montos, EveryAmountFieldBringsTheAmountsTabToTheFrontAndAMissingRuleRefuses) {
    for (dorquin::Dorquin* c : {&f.AcMartfob, &f.AcQartkgrnet, &f.AcCartuntofi}) {
        f.Solapas().SetTab(3);
        c->OnGotFocus();
        EXPECT_EQ(f.Solapas().Tab(), 0) << c->Name();
    }
    SinRegla(later::BatchFnc::ValidaMartAss);
    EXPECT_FALSE(EscribeNumero(f.AcMartass, "10"));
    EXPECT_EQ(Num(f.AcMartass), D("10"));
    EXPECT_EQ(host.LastBox().prompt,
              "Error: 429 (BatchFnc.ValidaMartAss is not available in this build)");
    EXPECT_TRUE(llamadas.empty());
}

TEKAL_ON_BOTH_ENGINES(Cabecera);
TEKAL_ON_BOTH_ENGINES(Montos);

}  // namespace
