#include "testsupport/customs_tables.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <utility>

namespace testsupport {

namespace {

std::vector<std::string> Parte(const std::string& s, char sep) {
    std::vector<std::string> r;
    size_t desde = 0;
    for (;;) {
        const size_t p = s.find(sep, desde);
        r.push_back(s.substr(desde, p == std::string::npos ? std::string::npos : p - desde));
        if (p == std::string::npos) return r;
        desde = p + 1;
    }
}

long long Numero(const std::string& s) {
    try {
        return std::stoll(s);
    } catch (...) {
        return -1;
    }
}

}  // namespace

std::filesystem::path TablasAduana::Fixtures() {
    return TEKAL_TABLAS_FIXTURES;
}

TablasAduana::TablasAduana(CustomsServer& server) {
    server.Handle("sd_ini", [this](ServiceCall& c) { Ini(c); });
    server.Handle("sg_tele2", [this](ServiceCall& c) { Tele(c); });
    server.Handle("sd_novara", [this](ServiceCall& c) { Novara(c); });
}

std::vector<std::string> TablasAduana::LeeArchivo(const std::filesystem::path& archivo) {
    std::ifstream in(archivo, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + archivo.string());
    std::vector<std::string> r;
    std::string linea;
    while (std::getline(in, linea)) {
        if (!linea.empty() && linea.back() == '\r') linea.pop_back();
        if (!linea.empty()) r.push_back(linea);
    }
    return r;
}

void TablasAduana::CargaSet(const std::filesystem::path& dir) {
    std::vector<LineaLista> lista;
    for (const std::string& l : LeeArchivo(dir / "lista.txt")) {
        auto c = Parte(l, '|');
        if (c.size() != 4) throw std::runtime_error("bad list line: " + l);
        lista.push_back({c[0], c[1], c[2], c[3]});
    }
    for (const auto& l : lista) TablaDesde(l.tabla, dir / (l.tabla + ".txt"));
    Lista(std::move(lista));
}

void TablasAduana::Lista(std::vector<LineaLista> lista) {
    std::lock_guard lock(mutex_);
    lista_ = std::move(lista);
}
std::vector<LineaLista> TablasAduana::Lista() const {
    std::lock_guard lock(mutex_);
    return lista_;
}
void TablasAduana::Listar(const LineaLista& linea) {
    std::lock_guard lock(mutex_);
    for (auto& l : lista_)
        if (l.tabla == linea.tabla) {
            l = linea;
            return;
        }
    lista_.push_back(linea);
}
void TablasAduana::Quita(const std::string& tabla) {
    std::lock_guard lock(mutex_);
    std::erase_if(lista_, [&](const LineaLista& l) { return l.tabla == tabla; });
}
void TablasAduana::EstadoLista(std::string estado) {
    std::lock_guard lock(mutex_);
    estadoLista_ = std::move(estado);
}

void TablasAduana::Tabla(const std::string& tabla, std::vector<std::string> lineas) {
    std::lock_guard lock(mutex_);
    tablas_[tabla] = std::move(lineas);
}
void TablasAduana::TablaDesde(const std::string& tabla, const std::filesystem::path& archivo) {
    Tabla(tabla, LeeArchivo(archivo));
}
std::vector<std::string> TablasAduana::Lineas(const std::string& tabla) const {
    std::lock_guard lock(mutex_);
    auto it = tablas_.find(tabla);
    return it == tablas_.end() ? std::vector<std::string>{} : it->second;
}

void TablasAduana::GeneraTax(size_t filas) {
    std::vector<std::string> lineas;
    lineas.reserve(filas + 1);
    lineas.push_back("ctax@ltaxabr@btaxcon@dtaxeff@dtaxfin@ctaxtipcto@btaxcmpper@");
    char fila[160];
    for (size_t i = 0; i < filas; ++i) {
        std::snprintf(fila, sizeof fila,
                      "T%07zu@TASA GENERADA %zu@%c@%02zu/%02zu/20%02zu@20991231@%s@N@", i, i,
                      i % 2 ? 'S' : 'N', i % 28 + 1, i % 12 + 1, i % 20, i % 3 ? "IMP" : "EXP");
        lineas.emplace_back(fila);
    }
    Tabla("TAX", std::move(lineas));
}

void TablasAduana::Rehusa(const std::string& tabla, bool rehusa) {
    std::lock_guard lock(mutex_);
    rehusadas_[tabla] = rehusa;
}
void TablasAduana::TamanoPagina(size_t filas) {
    std::lock_guard lock(mutex_);
    pagina_ = std::max<size_t>(filas, 1);
}

void TablasAduana::Novedad(const std::string& tipo, std::vector<std::string> campos) {
    std::lock_guard lock(mutex_);
    novedades_[tipo].push_back(std::move(campos));
}
void TablasAduana::BorraNovedades(const std::string& tipo) {
    std::lock_guard lock(mutex_);
    novedades_.erase(tipo);
}
void TablasAduana::RehusaNovedades(const std::string& tipo, int veces) {
    std::lock_guard lock(mutex_);
    novedadesRehusadas_[tipo] = veces;
}

std::vector<Pedido> TablasAduana::Pedidos(const std::string& servicio) const {
    std::lock_guard lock(mutex_);
    auto it = pedidos_.find(servicio);
    return it == pedidos_.end() ? std::vector<Pedido>{} : it->second;
}

void TablasAduana::Anota(const std::string& servicio, ServiceCall& call) {
    pedidos_[servicio].push_back(LeePedido(call.request));
}

void TablasAduana::Ini(ServiceCall& call) {
    std::lock_guard lock(mutex_);
    Anota("sd_ini", call);
    call.answer.SetField(0, 0, estadoLista_);
    if (estadoLista_ != "OK") return;
    int16_t n = 1;
    for (const auto& l : lista_) {
        call.answer.SetField(n, 0, l.tabla);
        call.answer.SetField(n, 1, l.fecha);
        call.answer.SetField(n, 2, l.tipo);
        call.answer.SetField(n, 3, l.descripcion);
        ++n;
    }
}

void TablasAduana::Tele(ServiceCall& call) {
    std::lock_guard lock(mutex_);
    Anota("sg_tele2", call);
    const std::string tabla = Campo(call.request, 0, 0);
    auto it = tablas_.find(tabla);
    if (it == tablas_.end() || rehusadas_[tabla]) {
        call.answer.SetField(0, 0, "!OK");
        return;
    }
    const auto& lineas = it->second;
    call.answer.SetField(0, 0, "OK");
    if (lineas.empty()) return;
    const long long pedida = Numero(Campo(call.request, 0, 1));
    const size_t desde = pedida > 1 ? static_cast<size_t>(pedida) : 1;
    const size_t filas = lineas.size() - 1;
    const size_t hasta = std::min(filas + 1, desde + pagina_);
    call.answer.SetField(1, 0, lineas[0]);
    int16_t n = 2;
    for (size_t i = desde; i < hasta; ++i) call.answer.SetField(n++, 0, lineas[i]);
    if (hasta <= filas) call.answer.SetField(0, 1, std::to_string(hasta));
}

void TablasAduana::Novara(ServiceCall& call) {
    std::lock_guard lock(mutex_);
    Anota("sd_novara", call);
    const std::string tipo = Campo(call.request, 0, 1);
    if (int& veces = novedadesRehusadas_[tipo]; veces > 0) {
        --veces;
        call.answer.SetField(0, 0, "!OK");
        return;
    }
    const long long previa = Numero(Campo(call.request, 0, 0));
    int16_t n = 1;
    for (const auto& campos : novedades_[tipo]) {
        if (campos.size() > 4 && Numero(campos[4]) <= previa && Numero(campos[4]) >= 0) continue;
        for (size_t f = 0; f < campos.size(); ++f)
            call.answer.SetField(n, static_cast<int16_t>(f), campos[f]);
        ++n;
    }
    call.answer.SetField(0, 0, n > 1 ? "OK" : "SIN NOVEDADES");
}

}  // namespace testsupport
