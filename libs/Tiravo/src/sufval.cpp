// The SufVal object: checks its inputs, opens the local database while the engine loads
// the position, and turns every failure into an error with a text of its message table.
#include "tiravo/sufval.h"

#include <new>
#include <utility>
#include <vector>

#include "brumet/brumet.h"
#include "forms/host.h"
#include "internal.h"
#include "rt/error.h"
#include "rt/text.h"
#include "sufijos.h"

namespace tiravo {
namespace {

// The library's string table.
struct MensajeDeTabla {
    long numero;
    const char* texto;
};
constexpr MensajeDeTabla kMensajes[] = {
    {101, "String de Conección Nulo"},
    {102, "Código de Aduana Nulo"},
    {103, "Fecha de Operación Nula"},
    {104, "Error en Memoria"},
    {105, "Sufijos Inválidos"},
    {106, "Error al ordenar la lista de Sufijos."},
    {107, "Posición Vedidozaria Inválida"},
    {108, "Error del Servicio"},
    {109, "Error en  Inicio de Validación de Sufijos"},
    {110, "Error al conectarse a la Base de Datos"},
};

[[noreturn]] void Falla(long numero, std::string texto) {
    com::SetErrorInfo({texto, kProgId, kInterfaceName});
    throw rt::Error(numero, kProgId, std::move(texto));
}

// A failure of the library's own, by message number.
[[noreturn]] void Lanza(long mensaje) {
    Falla(-mensaje, Mensaje(mensaje));
}

// The connection text, and any password of it, never leave the object in a description.
std::string SinConexion(std::string texto, const std::string& conexion) {
    std::vector<std::string> secretos{conexion};
    size_t i = 0;
    while (i < conexion.size()) {
        size_t fin = conexion.find(';', i);
        if (fin == std::string::npos) fin = conexion.size();
        const std::string parte = conexion.substr(i, fin - i);
        const size_t igual = parte.find('=');
        if (igual != std::string::npos) {
            const std::string clave = rt::LCase(rt::Trim(parte.substr(0, igual)));
            if (clave == "pwd" || clave == "password") secretos.push_back(parte.substr(igual + 1));
        }
        i = fin + 1;
    }
    for (const std::string& s : secretos) {
        if (rt::Trim(s).empty()) continue;
        for (size_t p; (p = texto.find(s)) != std::string::npos;)
            texto.replace(p, s.size(), "****");
    }
    return texto;
}

}  // namespace

std::string Mensaje(long numero) {
    for (const MensajeDeTabla& t : kMensajes)
        if (t.numero == numero) return t.texto;
    return {};
}

SufVal::SufVal() {
    detail::ObjetoCreado();
}

SufVal::~SufVal() {
    detail::ObjetoDestruido();
}

long SufVal::Inicio() {
    if (connectionString_.empty()) Lanza(kMsgConexionNula);
    if (codAdu_.empty()) Lanza(kMsgAduanaNula);
    if (fechaOper_.empty()) Lanza(kMsgFechaNula);
    if (posicion_.empty()) Lanza(kMsgPosicionInvalida);

    std::shared_ptr<brumet::IBrumetRW> db;
    try {
        db = com::Create<brumet::IBrumetRW>(brumet::kProgIdIndependent);
    } catch (const rt::Error&) {
        db.reset();
    }
    if (!db) Lanza(kMsgBaseDatos);
    try {
        db->Open(connectionString_);
    } catch (const rt::Error& e) {
        Falla(e.Number(), SinConexion(e.Description(), connectionString_));
    }

    // From here on the connection is closed before any failure is reported.
    auto cierra = [&] {
        try {
            db->Close();
        } catch (const rt::Error&) {
            // The failure being reported matters more than a close that fails after it.
        }
    };
    try {
        motor_ = std::make_unique<CSufijos>(codAdu_, fechaOper_, db, posicion_);
    } catch (const std::bad_alloc&) {
        cierra();
        Lanza(kMsgMemoria);
    }
    if (!motor_->CargaSufijosValidos()) {
        cierra();
        Lanza(kMsgServicio);
    }
    try {
        db->Close();
    } catch (const rt::Error& e) {
        Falla(e.Number(), SinConexion(e.Description(), connectionString_));
    }
    return 1;
}

std::string SufVal::ProcesarSufijos() {
    forms::SetScreenMousePointer(forms::MousePointer::Hourglass);
    struct Flecha {
        ~Flecha() {
            try {
                forms::SetScreenMousePointer(forms::MousePointer::Default);
            } catch (...) {
                // A host that is gone has no pointer to set.
            }
        }
    } flecha;
    if (!motor_) Lanza(kMsgSinInicio);
    motor_->ArmaLista(sufijos_);
    if (!motor_->ValidaSufijos()) Lanza(kMsgSufijosInvalidos);
    std::string ordenado = motor_->OrdenaSufijos();
    if (ordenado.empty()) Lanza(kMsgOrdenar);
    sufijos_ = ordenado;
    return ordenado;
}

void SufVal::Finalizar() {
    motor_.reset();
}

std::shared_ptr<ISufVal> CreateSufVal() {
    return std::make_shared<SufVal>();
}

}  // namespace tiravo
