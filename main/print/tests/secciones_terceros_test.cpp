// The third-parties section's lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "secciones_fixture.h"

namespace {

using seccionestest::kIddtSecciones;

class TercerosSeccionBase : public seccionestest::Seccion {
  protected:
    using seccionestest::Seccion::Seccion;
    void Tercero(const rt::Variant& tipo, const char* numero, const char* nombre,
                 const rt::Variant& domicilio) {
        tdb.Insert("TRC", {{"IDDT", kIddtSecciones},
                           {"CTRCTIPDOC", tipo},
                           {"CTRCNUMDOC", numero},
                           {"LTRCNOMBRE", nombre},
                           {"LTRCDOMIC", domicilio}});
    }
};

class TercerosSeccion : public testsupport::OnEngine<TercerosSeccionBase> {};

TEST_P(TercerosSeccion, WithoutThirdPartiesNothingIsAppended) {
    tdb.Insert("TRC", {{"IDDT", "OTRA"}, {"LTRCNOMBRE", "x"}});
    EXPECT_FALSE(comp.CargarTerceros(kIddtSecciones));
    EXPECT_EQ(comp.Terceros().lineas.Count(), 0);
}

TEST_P(TercerosSeccion, StatementOnceThenFourLinesEachAndTheClosingLine) {
    Tercero("CUIT", "20123456789", "O'Brien SA", "Calle 1");
    Tercero(rt::Null, "555", "Otro", rt::Null);
    ASSERT_TRUE(comp.CargarTerceros(kIddtSecciones));
    const std::string raya(180, '-'), corta(58, '-');
    const std::vector<std::string> esperadas{
        raya,
        "Declaramos bajo juramento que no existen inhibiciones de ningún tipo para cursar la "
        "documentación de la presente operación. Asumiendo la res-",
        "ponsabilidad solidaria por cualquier situación relativa a la concesión de beneficios "
        "promocionales, como también al aspecto tributario y/o in-",
        "fraccional de esta operación.",
        raya,
        "Documento:  CUIT  20123456789",
        "Nombre:  O'Brien SA",
        "Domicilio:  Calle 1",
        corta,
        "Documento:    555",
        "Nombre:  Otro",
        "Domicilio:  ",
        corta,
        "*********** FIN IMPRESION TERCEROS **************",
    };
    EXPECT_EQ(Lineas(comp.Terceros()), esperadas);
    // The builder's names and positions number the lines.
    EXPECT_EQ(comp.Terceros().lineas.Item(rt::Variant(14L)).Nombre, "Terceros14");
    EXPECT_EQ(comp.Terceros().lineas.Item(rt::Variant(14L)).Posicion, "14");
}

// A third party the server holds after the other (moved to another declaration and back)
// prints where it was stored.
TEST_P(TercerosSeccion, ThirdPartiesPrintInTheOrderTheyWereStored) {
    Tercero("CUIT", "1", "Primero", "Calle 1");
    Tercero("CUIT", "2", "Segundo", "Calle 2");
    tdb.Exec("UPDATE TRC SET IDDT = 'OTRA' WHERE LTRCNOMBRE = 'Primero'");
    tdb.Exec("UPDATE TRC SET IDDT = ? WHERE IDDT = 'OTRA'", {kIddtSecciones});
    ASSERT_TRUE(comp.CargarTerceros(kIddtSecciones));
    std::vector<std::string> nombres;
    for (const std::string& l : Lineas(comp.Terceros()))
        if (l.rfind("Nombre:", 0) == 0) nombres.push_back(l);
    EXPECT_EQ(nombres, (std::vector<std::string>{"Nombre:  Primero", "Nombre:  Segundo"}));
}

TEKAL_ON_BOTH_ENGINES(TercerosSeccion);

}  // namespace
