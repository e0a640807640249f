#pragma once
// Runs a step in a child process and brings back what it wrote and how far its peak
// resident memory rose while it ran, so that a test measures the step alone.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace testsupport {

struct MemoriaHijo {
    bool ok = false;     // the child ran `paso` to its end
    long picoKb = 0;     // its peak resident memory
    long subidaKb = 0;   // how far `paso` raised that peak
    std::string salida;  // what `paso` returned
};

inline MemoriaHijo EnHijoMidiendo(const std::function<std::string()>& paso) {
    MemoriaHijo r;
    int tubo[2];
    if (::pipe(tubo) != 0) return r;
    const pid_t hijo = ::fork();
    if (hijo < 0) return r;
    if (hijo == 0) {
        ::close(tubo[0]);
        rusage antes{}, despues{};
        ::getrusage(RUSAGE_SELF, &antes);
        std::string salida = paso();
        ::getrusage(RUSAGE_SELF, &despues);
        salida = std::to_string(antes.ru_maxrss) + " " + std::to_string(despues.ru_maxrss) + "\n" +
                 salida;
        const bool escrito =
            ::write(tubo[1], salida.data(), salida.size()) == static_cast<ssize_t>(salida.size());
        ::_exit(escrito ? 0 : 1);
    }
    ::close(tubo[1]);
    std::string todo;
    char buf[4096];
    for (ssize_t n; (n = ::read(tubo[0], buf, sizeof buf)) > 0;) todo.append(buf, n);
    ::close(tubo[0]);
    int estado = 0;
    ::waitpid(hijo, &estado, 0);
    const size_t corte = todo.find('\n');
    if (!WIFEXITED(estado) || WEXITSTATUS(estado) != 0 || corte == std::string::npos) return r;
    const long antesKb = std::stol(todo.substr(0, todo.find(' ')));
    r.picoKb = std::stol(todo.substr(todo.find(' ') + 1, corte));
    r.subidaKb = r.picoKb - antesKb;
    r.salida = todo.substr(corte + 1);
    r.ok = true;
    return r;
}

}  // namespace testsupport
