// What a broker sees of the post-shipment cover: FPostCar shown by the Qt host as a load
// leaves it (identifier taken, dates, totals, freight enterable, insurance greyed), saved
// as a picture (copied to /tmp/postshipment-FPostCar.png).
#include <gtest/gtest.h>

#include <string>

#include "core/BMain.h"
#include "forms/host.h"
#include "postshipment/FPostCar.h"
#include "postshipment/tests/pantalla_puesto.h"
#include "qtui/qt_host.h"
#include "testsupport/captura_qt.h"

namespace {

class PantallaPost : public testsupport::OnEngine<pantallapost::Puesto> {};

TEST_P(PantallaPost, FPostCarCargada) {
    qtui::QtHost host;
    FPostCar cubierta;
    const auto llena = [&](forms::Form&) {
        cubierta.AcIddtext.SetText("26001EC01000123R");
        cubierta.AcIddtext.SetTypeUse(dorquin::CK_TypeUse::TStriking);
        const std::pair<forms::Label*, const char*> textos[] = {
            {&cubierta.LaCddtagrDesc, "20123456786"},
            {&cubierta.LaLddtagrDesc, "PEREZ JUAN"},
            {&cubierta.LaNddtimmioeDesc, "30712345678"},
            {&cubierta.LaExpDesc, "EXPORTADORA DEL SUR"},
            {&cubierta.LaDddtoficiaDesc, "01/12/2026"},
            {&cubierta.LaDddtvenembDesc, "30/12/2026"},
            {&cubierta.LaDddtembarqDesc, "10/12/2026"},
            {&cubierta.LaPagDesc, "250,75"},
            {&cubierta.LaGarDesc, "50,00"},
            {&cubierta.LaReintDesc, "12,50"},
            {&cubierta.LaMddtfobDesc, "4.000,00"},
            {&cubierta.LaBulDecDesc, "15"},
            {&cubierta.LaBulCumpDesc, "13"},
            {&cubierta.LaCtrlUnidDesc, "N"}};
        for (auto [l, t] : textos) l->SetCaption(t);
        BMain::AplicaIndicador(cubierta.dqnMddtFle, "O");
        cubierta.dqnMddtFle.SetText("100,00");
        BMain::AplicaIndicador(cubierta.dqnMddtAss, "P");
        cubierta.BPresItem.SetEnabled(true);
    };
    testsupport::CapturaAlMostrar(
        host, root.Path(), "postshipment-", "FPostCar", llena, [](forms::Form& f) { f.Unload(); },
        [&] { cubierta.InitForm(nullptr); });
}

TEKAL_ON_BOTH_ENGINES(PantallaPost);

}  // namespace
