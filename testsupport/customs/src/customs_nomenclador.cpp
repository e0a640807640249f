#include "testsupport/customs_nomenclador.h"

namespace testsupport {

namespace {

bool Vigente(const EntradaNomenclador& e, const std::string& fecha) {
    return fecha >= e.desde && fecha < e.hasta;
}

}  // namespace

const std::vector<EntradaNomenclador>& Nomenclador::Entradas() {
    static const std::vector<EntradaNomenclador> entradas = {
        {"0101.2",
         "Caballos:\n",
         "20000101",
         "30000101",
         {"Caballos vivos.", "\nSe clasifican aquí los reproductores y los demás."}},
        {"0101.21.00.000A",
         "Reproductores de raza pura\n",
         "20000101",
         "30000101",
         {"Caballos reproductores de raza pura."}},
        {"0101.29.00.000B",
         "Los demás\nde carrera o de tiro\n",
         "20000101",
         "30000101",
         {"Los demás caballos."}},
        {"0101.90.00.000D", "Fuera de vigencia\n", "20000101", "20200101", {"Vencida."}},
        {"8471.30.12.000M",
         "Máquinas portátiles\nde peso inferior o igual a 10 kg\n",
         "20000101",
         "30000101",
         {"Máquinas automáticas para tratamiento de datos,\nportátiles.",
          "\nCon una unidad central de proceso."}},
        {"8471.30.9", "Sin textos\n", "20000101", "30000101", {""}},
    };
    return entradas;
}

Nomenclador::Nomenclador(CustomsServer& server) {
    server.Handle("sa_cons", [this](ServiceCall& call) { Consulta(call); });
    server.Handle("sd_vor", [this](ServiceCall& call) { Textos(call); });
}

std::vector<Pedido> Nomenclador::Pedidos(const std::string& servicio) const {
    std::lock_guard lock(mutex_);
    std::vector<Pedido> r;
    for (const auto& [s, p] : pedidos_)
        if (s == servicio) r.push_back(p);
    return r;
}

void Nomenclador::Consulta(ServiceCall& call) {
    const Pedido pedido = LeePedido(call.request);
    {
        std::lock_guard lock(mutex_);
        pedidos_.emplace_back("sa_cons", pedido);
    }
    const std::string codigo = Campo(pedido, 0, 0);
    const std::string fecha = Campo(pedido, 0, 1);
    call.answer.SetField(0, 0, "OK");
    int16_t linea = 1;
    for (const auto& e : Entradas()) {
        if (std::string(e.codigo).rfind(codigo, 0) != 0 || !Vigente(e, fecha)) continue;
        call.answer.SetField(linea, 0, e.codigo);
        call.answer.SetField(linea, 1, e.descripcion);
        ++linea;
    }
}

void Nomenclador::Textos(ServiceCall& call) {
    const Pedido pedido = LeePedido(call.request);
    {
        std::lock_guard lock(mutex_);
        pedidos_.emplace_back("sd_vor", pedido);
    }
    const std::string clave = Campo(pedido, 0, 0);
    const std::string fecha = Campo(pedido, 0, 1);
    call.answer.SetField(0, 0, "OK");
    for (const auto& e : Entradas()) {
        if (std::string(e.codigo).substr(0, 14) != clave || !Vigente(e, fecha)) continue;
        int16_t linea = 1;
        for (const char* t : e.textos) call.answer.SetField(linea++, 0, t);
        return;
    }
    call.answer.SetField(1, 0, "");
}

}  // namespace testsupport
