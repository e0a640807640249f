#pragma once
// Runs a step in a child process and brings back what it returned and how far its peak
// resident memory rose while it ran, so that a test measures the step alone.
#include <sys/resource.h>

#include <functional>
#include <string>

#include "testsupport/process.h"

namespace testsupport {

struct MemoriaHijo {
    bool ok = false;     // the child ran `paso` to its end
    long picoKb = 0;     // its peak resident memory
    long subidaKb = 0;   // how far `paso` raised that peak
    std::string salida;  // what `paso` returned
};

inline MemoriaHijo EnHijoMidiendo(const std::function<std::string()>& paso) {
    process::Child hijo([&](const process::Child& yo) {
        rusage antes{}, despues{};
        ::getrusage(RUSAGE_SELF, &antes);
        const std::string salida = paso();
        ::getrusage(RUSAGE_SELF, &despues);
        const bool dicho = yo.Send(std::to_string(antes.ru_maxrss)) &&
                           yo.Send(std::to_string(despues.ru_maxrss)) && yo.Send(salida);
        return dicho ? 0 : 1;
    });
    const std::string antes = hijo.Receive(), pico = hijo.Receive(), salida = hijo.Receive();
    MemoriaHijo r;
    if (hijo.Wait() != 0 || antes.empty() || pico.empty()) return r;
    r.picoKb = std::stol(pico);
    r.subidaKb = r.picoKb - std::stol(antes);
    r.salida = salida;
    r.ok = true;
    return r;
}

}  // namespace testsupport
