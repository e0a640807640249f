#include "testsupport/farlo_services.h"

namespace testsupport {
namespace {

void Rechaza(ServiceCall& c, const Rechazo& r) {
    c.answer.SetField(0, 0, r.status);
    if (!r.text.empty()) c.answer.SetField(0, 1, r.text);
}

}  // namespace

FarloServices::FarloServices(CustomsServer& server, FarloFixture fixture)
    : fixture_(std::move(fixture)) {
    // Line 0: card number, version, kind, customs office, token, IdRed, installation,
    // workstation. Answer line 1: message kind, description, habilitation, message.
    server.Handle("sd_conexion", [this](ServiceCall& c) {
        Record(c);
        std::lock_guard<std::mutex> guard(lock_);
        const std::string tarjeta = c.request.GetField(0, 0);
        for (const auto& [cuit, d] : fixture_.despachantes) {
            if (d.tarjeta != tarjeta) continue;
            if (d.rechazo) return Rechaza(c, *d.rechazo);
            c.answer.SetField(0, 0, "OK");
            c.answer.SetField(1, 0, d.tipoMensaje);
            c.answer.SetField(1, 1, d.descripcion);
            c.answer.SetField(1, 2, d.habilitado);
            c.answer.SetField(1, 3, d.mensaje);
            return;
        }
        Rechaza(c, {"ERR", "Tarjeta desconocida"});
    });
    // Line 0: declaration, installation, items, token, IdRed, authorisation. Answer
    // line 1: official identifier, channel, branch, colour flag, date.
    server.Handle("sd_tofic", [this](ServiceCall& c) {
        Record(c);
        std::lock_guard<std::mutex> guard(lock_);
        auto it = fixture_.declaraciones.find(c.request.GetField(0, 0));
        if (it == fixture_.declaraciones.end())
            return Rechaza(c, {"ERR", "Declaracion inexistente"});
        const Oficializada& d = it->second;
        if (d.rechazo) return Rechaza(c, *d.rechazo);
        c.answer.SetField(0, 0, "OK");
        const std::string campos[] = {d.idOfic, d.canal, d.ramo, d.morado, d.fecha};
        for (int16_t i = 0; i < 5; ++i) c.answer.SetField(1, i, campos[i]);
    });
    // Line 0: declaration, installation, items, customs office, token, IdRed,
    // authorisation. The answer is the row's line 0.
    server.Handle("sd_post", [this](ServiceCall& c) {
        Record(c);
        std::lock_guard<std::mutex> guard(lock_);
        auto it = fixture_.post.find(c.request.GetField(0, 0));
        if (it == fixture_.post.end()) return Rechaza(c, {"ERR", "Declaracion inexistente"});
        for (size_t i = 0; i < it->second.size(); ++i)
            c.answer.SetField(0, static_cast<int16_t>(i), it->second[i]);
    });
    // Line 0: "DDT", declaration, item, kind, CUIT. The answer is the row's buffer text.
    server.Handle("sd_nrec", [this](ServiceCall& c) {
        Record(c);
        std::lock_guard<std::mutex> guard(lock_);
        auto it = fixture_.reimpresiones.find(c.request.GetField(0, 1));
        if (it == fixture_.reimpresiones.end())
            return Rechaza(c, {"ERR", "Declaracion inexistente"});
        c.answer.FromStr(it->second);
    });
}

void FarloServices::Record(ServiceCall& c) {
    std::vector<std::string> line;
    for (int16_t f = 0; f < c.request.MaxField(0); ++f) line.push_back(c.request.GetField(0, f));
    std::lock_guard<std::mutex> guard(lock_);
    line0_[c.service].push_back(std::move(line));
}

std::vector<std::vector<std::string>> FarloServices::Line0(const std::string& service) const {
    std::lock_guard<std::mutex> guard(lock_);
    auto it = line0_.find(service);
    return it == line0_.end() ? std::vector<std::vector<std::string>>{} : it->second;
}

}  // namespace testsupport
