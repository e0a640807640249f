/*
 * Builds a form whose controls can be reached by name and logs the calls made on it. The
 * constructor fills the form from two name tables, and Control and Etiqueta later look those
 * entries up by name and type, raising error 730 when nothing fits. The Indicadores methods only
 * append a line to llamadas, so a test can compare the sequence of calls without any control
 * changing.
 */
#include "interface/tests/caratula_prueba.h"

#include "core/UtilFnc.h"
#include "interface/LeeArchivo.h"
#include "rt/error.h"

namespace interfacetest {

namespace {

constexpr const char* kControles[] = {
    "AcIsta",       "AcOrganismo",  "AcNddtimmioe", "AcCddtiva", "AcLddtnomfod", "AcIdal",
    "AcCddtBurdst", "AcCddtpaidst", "AcNddtnumcvt", "AcCddtmot", "AcQddtregsus", "AcDddtdjv",
    "AcMddtfle",    "AcMddtfob",    "AcMddtass",    "AcPorcen",  "AcCddtdevass", "AcCddtdevfle",
    "AcCddtdevfob", "AcCzcp",       "AcMcpl",
};
constexpr const char* kEtiquetas[] = {"LaIstaDesc", "lblDecOrganismo", "LaCddtprdDesc",
                                      "LaIddtextDesc", "LaLddtnomioeDesc"};

}  // namespace

CaratulaPrueba::CaratulaPrueba() : Form("FCaratula") {
    int fila = 0;
    for (const char* nombre : kControles) {
        // Three controls to a row: the remainder picks the column and the quotient the row. Entry
        // 4 gets 120 + 1 * 3000 = 3120 and 120 + 1 * 330 = 450.
        Add<dorquin::Dorquin>(nombre, {120 + (fila % 3) * 3000, 120 + (fila / 3) * 330, 2880, 315});
        ++fila;
    }
    fila = 0;
    for (const char* nombre : kEtiquetas) {
        Add<forms::Label>(nombre, {120 + fila * 1800, 2100, 1700, 255});
        ++fila;
    }
    TInfo_.SetEnabled(false);
    // The motive's validation, as the cover sheet wires it.
    Control("AcCddtmot").OnValidateText.Connect([this](bool& cancel) {
        // Logged before the validator runs, so the entry is there even when the validation
        // cancels.
        llamadas.push_back("AcCddtmot.ValidateText");
        std::string mensaje;
        LeeArchivo::ValidaCddtmot(Control("AcCddtmot").Text(), cancel, plazoMotivo, this, mensaje);
    });
}

dorquin::Dorquin& CaratulaPrueba::Control(const std::string& nombre) {
    // The cast also gives null for a control of another type, so asking for a label's name here
    // raises as well.
    auto* c = dynamic_cast<dorquin::Dorquin*>(Find(nombre));
    if (!c) rt::Raise(730, "CaratulaPrueba", "No such control: " + nombre);
    return *c;
}

forms::Label& CaratulaPrueba::Etiqueta(const std::string& nombre) {
    auto* c = dynamic_cast<forms::Label*>(Find(nombre));
    if (!c) rt::Raise(730, "CaratulaPrueba", "No such label: " + nombre);
    return *c;
}

void CaratulaPrueba::IndicadoresInfGral(ado::Recordset& gen) {
    llamadas.push_back("IndicadoresInfGral " + UtilFnc::NzStr(gen.Value("ISTA")));
}
void CaratulaPrueba::IndicadoresMontos(ado::Recordset& gen) {
    llamadas.push_back("IndicadoresMontos " + UtilFnc::NzStr(gen.Value("ISTA")));
}
void CaratulaPrueba::IndicadoresTerceros(ado::Recordset& gen) {
    llamadas.push_back("IndicadoresTerceros " + UtilFnc::NzStr(gen.Value("ISTA")));
}
void CaratulaPrueba::IndicadoresInfCompl(ado::Recordset& gen) {
    llamadas.push_back("IndicadoresInfCompl " + UtilFnc::NzStr(gen.Value("ISTA")));
}

}  // namespace interfacetest
