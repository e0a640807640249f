#pragma once
// The item check run of a reading: the run's state and the steps, shared by the files of
// the item phase (not part of the module's interface).
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ado/recordset.h"
#include "interface/Comun.h"
#include "interface/LeeArchivo.h"
#include "rt/decimal.h"

namespace LeeArchivo::items {

using detail::Registro;

inline constexpr const char* kFuente = "Verificación de datos de los ítems.";
inline constexpr const char* kLinea = " Linea Nº ";

// The item number with four digits ("0001").
std::string Cuatro(long n);
// A staged number in the staging form (decimal comma after the value check); 0 when the
// text is empty or no number. Never read through the regional settings.
rt::Decimal Numero(const std::string& valor);
// A number written back in the staging form, with its exact digits.
std::string TextoNumero(const rt::Decimal& d);

// The item rules of the destination type: the GEA row of item type "N" valid at the
// operation date, as its columns' names (upper case) and values (nullopt for Null).
struct ReglasItem {
    std::map<std::string, std::optional<std::string>> columnas;
    // The column's text ("" for Null or no column).
    std::string Texto(const std::string& columna) const;
    bool Obligatorio(const std::string& campo) const { return Texto(campo) == "O"; }
};
// False when the destination type has no such row.
bool LeeReglas(ReglasItem& reglas);

// The state of one item, set back at the start of every item.
struct Item {
    int32_t i = 0;
    std::string tipo;
    int32_t bloque = 0;
    bool conArt = false;  // the item has at least one ART record
    std::string posicion, unidadEst, unidadEsp, sufv;
    std::string unidadDcl;
    rt::Decimal cantidadDcl, cantidadEst, cantidadEsp, kilos;
    bool cancelaciones = false;
};

class Corrida {
  public:
    Corrida(ado::RecordsetPtr& rs, forms::Label* leyenda) : rs_(rs), leyenda_(leyenda) {}
    bool Corre();

  private:
    // ---- Records of the item in course ----
    std::vector<Registro>& Regs() { return porItem_[item_.i]; }
    Registro* Art(const std::string& campo);
    // Sum and count of an SBT field over the item's subitems.
    struct Suma {
        rt::Decimal total;
        int cuenta = 0;
    };
    Suma SumaSbt(const std::string& campo);
    void Agrega(const std::string& campo, const std::string& valor, int32_t tipo);
    void Cambia(Registro& r, const std::string& valor);
    void Quita(const Registro& r);
    void SinFiltro();

    // ---- Rows ----
    void Error(const std::string& descripcion, const std::string& fuente = kFuente);
    void Aviso(const std::string& descripcion);

    // ---- Steps (in the order of the item loop) ----
    void Progreso(int32_t n);
    void TipoPresente();
    void BloqueArt();
    void Posicion();
    void Coeficiente();
    void UnidadDeclarada();
    void CantidadDeclarada();
    void CantidadEstadistica();
    void CantidadEspecifica();
    void Kilos();
    void Cruce();
    void Ajustes();
    void Fob();
    void Subitems();
    void SeguroYFlete();
    void TipoValor();
    void NumeroItem();
    void CodigoProducto();
    void ItemAsociado();
    void Bloques();
    void Totales();
    void Depura();

    void Corrige(const std::string& campo, const Suma& suma, rt::Decimal& cantidad);
    void Enumera(const std::string& tabla, const std::function<bool(int16_t, int32_t)>& check);

    ado::RecordsetPtr& rs_;
    forms::Label* leyenda_;
    ReglasItem reglas_;
    bool descripciones_ = false, rotulos_ = false;
    int16_t maxBloquesDsn_ = 0;
    std::vector<Registro> cubierta_;
    std::vector<std::vector<Registro>> porItem_;
    std::vector<bool> tipoG_;  // per item: it has CARTTYP "G"
    Item item_;
    rt::Decimal sumaFob_, sumaFlete_, sumaSeguro_;
    // The declared units already checked in this run and whether the unit table holds
    // them at the operation date (neither changes during a run).
    std::map<std::string, bool> unidades_;
    bool ok_ = true;
};

}  // namespace LeeArchivo::items
