// The item check phase of a reading: the destination's item rules, the loop over the
// items with its caption and progress bar, and the steps on the item type, the tariff
// position, the coefficient and the declared unit.
#include "interface/Items.h"

#include "core/CDataBase.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "forms/controls.h"
#include "forms/host.h"
#include "interface/LeeArchivo.h"
#include "items/BatchFnc.h"
#include "rt/text.h"

namespace LeeArchivo {

namespace items {

std::string Cuatro(long n) {
    std::string s = std::to_string(n);
    while (s.size() < 4) s = "0" + s;
    return s;
}

rt::Decimal Numero(const std::string& valor) {
    const std::string t = rt::Replace(rt::Trim(valor), ",", ".");
    if (t.empty()) return rt::Decimal(0);
    // Digits with at most one point and a leading sign: nothing else reads as a number.
    size_t k = (t[0] == '-' || t[0] == '+') ? 1 : 0;
    bool digito = false;
    int puntos = 0;
    for (; k < t.size(); ++k) {
        if (t[k] >= '0' && t[k] <= '9')
            digito = true;
        else if (t[k] == '.')
            ++puntos;
        else
            return rt::Decimal(0);
    }
    if (!digito || puntos > 1) return rt::Decimal(0);
    return rt::Decimal::TryParse(t).value_or(rt::Decimal(0));
}

std::string TextoNumero(const rt::Decimal& d) {
    return rt::Replace(d.ToString(), ".", ",");
}

std::string ReglasItem::Texto(const std::string& columna) const {
    const auto it = columnas.find(rt::UCase(columna));
    return it == columnas.end() || !it->second ? std::string() : *it->second;
}

bool LeeReglas(ReglasItem& reglas) {
    reglas.columnas.clear();
    ado::RecordsetPtr gea;
    std::string fecha;
    if (!Globales::DataBase().ValidaRefCompuestos("GEA", "ISTA", Globales::gTipoDest, "CARTTYP",
                                                  "N", fecha, "DGEAEFF", "DGEAFIN", gea))
        return false;
    auto& campos = gea->Fields();
    for (long k = 0; k < campos.Count(); ++k) {
        const rt::Variant v = campos[k].Value();
        reglas.columnas[rt::UCase(campos[k].Name())] =
            v.IsNull() ? std::nullopt : std::optional<std::string>(v.ToString());
    }
    return true;
}

// ---- Records of the item in course ----

void Corrida::SinFiltro() {
    // Clearing a filter rebuilds the set's view: only when a block check left one.
    const rt::Variant f = rs_->Filter();
    if (!(f.IsNumericType() && f.ToLong() == ado::adFilterNone)) rs_->SetFilter("");
}

Registro* Corrida::Art(const std::string& campo) {
    for (auto& r : Regs())
        if (r.tabla == "ART" && r.campo == campo) return &r;
    return nullptr;
}

Corrida::Suma Corrida::SumaSbt(const std::string& campo) {
    Suma s;
    for (const auto& r : Regs())
        if (r.tabla == "SBT" && r.campo == campo) {
            s.total += Numero(r.valor);
            ++s.cuenta;
        }
    return s;
}

void Corrida::Agrega(const std::string& campo, const std::string& valor, int32_t tipo) {
    SinFiltro();
    AgregaRegistro(rs_, "ART", campo, rt::Variant(valor), item_.bloque, item_.i, "", tipo);
    Registro r;
    r.marca = rs_->Bookmark();
    r.tabla = "ART";
    r.campo = campo;
    r.valor = valor;
    r.bloque = item_.bloque;
    r.item = item_.i;
    r.tipo = tipo;
    Regs().push_back(std::move(r));
}

void Corrida::Cambia(Registro& r, const std::string& valor) {
    SinFiltro();
    detail::CambiaValor(rs_, r, valor);
}

void Corrida::Quita(const Registro& r) {
    SinFiltro();
    detail::Borra(rs_, r);
    auto& v = Regs();
    for (auto it = v.begin(); it != v.end(); ++it)
        if (it->marca == r.marca) {
            v.erase(it);
            break;
        }
}

// ---- Rows ----

void Corrida::Error(const std::string& descripcion, const std::string& fuente) {
    AgregaError(Cuatro(item_.i), fuente, "", descripcion);
    ok_ = false;
}

void Corrida::Aviso(const std::string& descripcion) {
    AgregaError(Cuatro(item_.i), kFuente, "", descripcion);
    Run().conCorrecciones = true;
}

// ---- The run ----

bool Corrida::Corre() {
    rs_->SetFilter("");
    if (!LeeReglas(reglas_)) {
        AgregaError("", kFuente, "",
                    "ERROR: El código de Destinación no esta en GEA. Tiene inconsistencia en los "
                    "datos.");
        return false;
    }
    descripciones_ = reglas_.Texto("CGEADESC") == Globales::gCodSi;
    rotulos_ = reglas_.Texto("CGEAROTU") == Globales::gCodSi;
    maxBloquesDsn_ = static_cast<int16_t>(Numero(reglas_.Texto("CGEAQBLQ")).ToInt64());

    // The records, read once and kept per item; the item count is the ITEM of the last
    // ART record.
    int32_t n = 0;
    auto todos = detail::Registros(rs_);
    for (const auto& r : todos)
        if (r.tabla == "ART") n = r.item;
    porItem_.assign(static_cast<size_t>(n) + 1, {});
    tipoG_.assign(static_cast<size_t>(n) + 1, false);
    for (auto& r : todos) {
        if (r.tabla == "ART" && r.campo == "CARTTYP" && r.valor == "G" && r.item <= n)
            tipoG_[static_cast<size_t>(r.item)] = true;
        if (r.item == 0)
            cubierta_.push_back(std::move(r));
        else if (r.item <= n)
            porItem_[static_cast<size_t>(r.item)].push_back(std::move(r));
    }
    todos.clear();

    for (int32_t i = 1; i <= n; ++i) {
        forms::DoEvents();
        if (Globales::gCancelar) return true;
        item_ = Item{};
        item_.i = i;
        Run().itemConCancelaciones = false;
        Progreso(n);
        TipoPresente();
        BloqueArt();
        Posicion();
        Coeficiente();
        UnidadDeclarada();
        CantidadDeclarada();
        CantidadEstadistica();
        CantidadEspecifica();
        Kilos();
        Cruce();
        Ajustes();
        Fob();
        Subitems();
        SeguroYFlete();
        TipoValor();
        NumeroItem();
        CodigoProducto();
        ItemAsociado();
        Bloques();
        // The item is done: its records are not read again.
        porItem_[static_cast<size_t>(i)].clear();
        porItem_[static_cast<size_t>(i)].shrink_to_fit();
    }
    SinFiltro();
    Totales();
    Depura();
    return ok_;
}

void Corrida::Progreso(int32_t n) {
    if (leyenda_)
        leyenda_->SetCaption("Verificando los datos de los ítems ...  " + std::to_string(item_.i) +
                             " de " + std::to_string(n));
    if (auto* b = Run().barra) {
        int v = b->Value();
        if (v == 100) v = 1;
        ++v;
        if (v == 100) v = 1;
        b->SetValue(v);
    }
    forms::DoEvents();
}

// ---- Item type, block, position, coefficient, declared unit ----

void Corrida::TipoPresente() {
    item_.conArt = false;
    for (const auto& r : Regs())
        if (r.tabla == "ART") item_.conArt = true;
    if (const Registro* r = Art("CARTTYP"))
        item_.tipo = r->valor;
    else
        Error("Falta el campo CARTTYP de la tabla ART., campo = CARTTYP");
}

void Corrida::BloqueArt() {
    for (const auto& r : Regs())
        if (r.tabla == "ART") {
            item_.bloque = r.bloque;
            return;
        }
}

void Corrida::Posicion() {
    const Registro* r = Art("IESPNCE");
    if (!r) {
        Error("Falta el campo IESPNCE de la tabla ART., campo = IESPNCE");
        return;
    }
    std::string posicion = r->valor, fecha, umm, sufv, ude, mym, descripcion, titulo;
    std::string codigo = "0";
    if (BatchFnc::ValidaPosicion(posicion, fecha, umm, sufv, ude, mym, descripcion, codigo,
                                 titulo)) {
        // The courier rule by the destination type of the file in course.
        if (sufv == "S" && Globales::DataBase().NatPtr("COURIER", Globales::gTipoDest) != -1)
            sufv = "N";
        item_.posicion = r->valor;
        item_.unidadEst = umm;
        item_.sufv = sufv;
        item_.unidadEsp = ude;
        return;
    }
    // A call that did not go through is no refusal of the position.
    if (codigo == "16" || codigo == "14")
        Error(detail::TextoCatalogo(std::stoi(codigo)) + ", campo = IESPNCE");
    else
        Error("La posición arancelaria es inválida., campo = IESPNCE");
}

void Corrida::Coeficiente() {
    if (!Art("MARTCOEFIC") && item_.conArt) Agrega("MARTCOEFIC", "0", 131);
}

void Corrida::UnidadDeclarada() {
    const Registro* r = Art("CARTUNTDCL");
    if (!r) {
        Error(detail::TextoCatalogo(2101) + ", campo = CARTUNTDCL");
        return;
    }
    auto visto = unidades_.find(r->valor);
    if (visto == unidades_.end()) {
        std::string codigo = "0";
        visto = unidades_.emplace(r->valor, BatchFnc::ValidaUMM(r->valor, codigo)).first;
    }
    if (visto->second) {
        item_.unidadDcl = r->valor;
        return;
    }
    Error(detail::TextoCatalogo(2101) + kLinea + r->linea + ", campo = " + r->campo);
}

void Corrida::TipoValor() {
    const Registro* r = Art("CARTTYP");
    if (!r) {
        if (item_.conArt) Agrega("CARTTYP", "N", 200);
        return;
    }
    if (r->valor != "N" && r->valor != "G" && r->valor != "D")
        Aviso(std::string("El campo CARTTYP de la tabla ART contiene un valor erroneo.") + kLinea +
              r->linea + ", campo = " + r->campo);
}

void Corrida::Depura() {
    if (!DepuraCamposItem(rs_)) {
        AgregaError("", kFuente, "", "Error al Depurar Datos de los Items");
        ok_ = false;
    }
}

}  // namespace items

bool VerificaItems(ado::RecordsetPtr& rs, forms::Label* leyenda) {
    items::Corrida corrida(rs, leyenda);
    return corrida.Corre();
}

}  // namespace LeeArchivo
