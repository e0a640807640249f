// What a broker sees of the post-shipment item form: FPostItem shown by the Qt host on
// an item (declared and shipped quantities, FOB, adjustments), its reminder box accepted,
// the item's values as a load shows them, saved as a picture (copied to
// /tmp/postshipment-FPostItem.png).
#include <gtest/gtest.h>

#include <string>

#include "postshipment/FPostCar.h"
#include "postshipment/FPostItem.h"
#include "postshipment/tests/pantalla_puesto.h"
#include "qtui/qt_host.h"
#include "testsupport/cajas_qt.h"
#include "testsupport/captura_qt.h"

namespace {

class PantallaPostItem : public testsupport::OnEngine<pantallapost::PuestoItem> {};

TEST_P(PantallaPostItem, FPostItemPrimerItem) {
    qtui::QtHost host;
    testsupport::AceptaCajasQt cajas;  // accepts the reminder box once it is up
    FPostCar cubierta;
    std::string visto;
    const auto llena = [&](forms::Form& f) {
        // The values of an item as its load shows them.
        auto& p = static_cast<FPostItem&>(f);
        const std::pair<forms::Label*, const char*> textos[] = {
            {&p.LaIddtextDesc, "26001EC01000123R"},
            {&p.LaNartextDesc, "0001"},
            {&p.LaCarttypDesc, "A"},
            {&p.LaIespnceDesc, "0101.10.00.000A"},
            {&p.LaCartetaDesc, "INVALIDO"},
            {&p.LaCartuntdclDesc, "07"},
            {&p.LaCartuntestDesc, "07"},
            {&p.LaQartuntdclDesc, "100,000"},
            {&p.LaQartuntestDesc, "100,000"},
            {&p.LaQartdeDesc, "0,000"},
            {&p.LaMartfobDesc, "1.000,00"},
            {&p.LaMartFleDesc, "25,00"},
            {&p.LaMartAssDesc, "0,00"},
            {&p.LaMartunitarDesc, "10,00000"}};
        for (auto [l, t] : textos) l->SetCaption(t);
        for (auto [c, t] : {std::pair{&p.AcMartajuinc, "20,00"},
                            {&p.AcMartjuded, "0,00"},
                            {&p.AcQartuntdcl, "100,00"},
                            {&p.AcQartuntest, "100,00"},
                            {&p.AcQartkgrnet, "80,0000"},
                            {&p.AcMartinstmp, "0,00"},
                            {&p.AcMartinscon, "0,00"}})
            c->SetText(t);
        p.BItemSig.SetEnabled(true);
        visto = p.LaNartextDesc.Caption();
    };
    testsupport::CapturaAlMostrar(
        host, root.Path(), "postshipment-", "FPostItem", llena,
        [](forms::Form& f) { static_cast<FPostItem&>(f).BCancelar.UserClick(); },
        [&] {
            FPostItem::Abre(cubierta, "SRVEXP0000000123", "26001EC01000123R", "V", "01/12/2026");
        });
    EXPECT_EQ(visto, "0001");
}

TEKAL_ON_BOTH_ENGINES(PantallaPostItem);

}  // namespace
