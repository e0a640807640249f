// The print job's output: the cover and complementary sheets to the printer or to print
// files (their pages as PDF in the TekalOut folder, registered in IMP_FILE under this
// workstation's installation; each written apart and placed whole at the run's end).
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/CDataBase.h"
#include "core/Globales.h"
#include "core/Recursos.h"
#include "core/Registry.h"
#include "core/TekalInfo.h"
#include "core/UtilFnc.h"
#include "forms/host.h"
#include "print/CImpresion.h"
#include "print/Reportes.h"
#include "rt/error.h"
#include "rt/text.h"

namespace print {

namespace {

namespace fs = std::filesystem;

constexpr const char* kDescripcionComplementaria = "Subitems, Terceros, Cancelaciones";

// A declaration identifier that can stand in a file name: 16 digits, capitals or "@".
bool IdentificadorDeArchivo(const std::string& id) {
    if (id.size() != 16) return false;
    for (char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || c == '@')) return false;
    return true;
}

// A print file's name: its kind, an identifier and ".imp".
bool NombreDeArchivo(const std::string& nombre) {
    if (nombre.size() != 22 || nombre.compare(18, 4, ".imp") != 0) return false;
    const std::string tipo = nombre.substr(0, 2);
    if (tipo != "CL" && tipo != "SL" && tipo != "CP" && tipo != "SP") return false;
    return IdentificadorDeArchivo(nombre.substr(2, 16));
}

bool SoloDigitos(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// Deletes an earlier print file of the folder and its numbered copies (the name followed
// by digits); names that are no print file's are left alone.
void BorraArchivoAnterior(const fs::path& carpeta, const std::string& nombre) {
    if (!NombreDeArchivo(nombre)) return;
    std::error_code ec;
    fs::remove(carpeta / nombre, ec);
    for (const auto& entrada : fs::directory_iterator(carpeta, ec)) {
        const std::string otro = entrada.path().filename().string();
        if (otro.size() > nombre.size() && otro.compare(0, nombre.size(), nombre) == 0 &&
            SoloDigitos(otro.substr(nombre.size()))) {
            std::error_code e2;
            fs::remove(entrada.path(), e2);
        }
    }
}

bool Rehusado(const std::string& nombre) {
    return nombre.empty() || nombre == "NO";
}

// Holds a folder's lock while the print files of one run take their place in it: another
// workstation's run into the same folder places its files before or after, never between.
class BloqueoCarpeta {
  public:
    explicit BloqueoCarpeta(const std::string& carpeta)
        : fd_(::open(carpeta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (fd_ >= 0)
            while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~BloqueoCarpeta() {
        if (fd_ >= 0) ::close(fd_);  // closing releases the lock
    }
    BloqueoCarpeta(const BloqueoCarpeta&) = delete;
    BloqueoCarpeta& operator=(const BloqueoCarpeta&) = delete;

  private:
    int fd_;
};

// The process's file mode mask, read without changing it (umask() would, for a moment,
// for every thread).
mode_t Mascara() {
    std::ifstream status("/proc/self/status");
    for (std::string linea; std::getline(status, linea);)
        if (linea.rfind("Umask:", 0) == 0)
            return static_cast<mode_t>(std::stoul(linea.substr(6), nullptr, 8));
    return 022;
}

// A new hidden file of the folder for a print file's pages while they are written:
// ".<name>.XXXXXX", which no listing of print files shows and no replacement deletes.
std::string ArchivoAparte(const std::string& archivo) {
    const fs::path p(archivo);
    std::string plantilla = (p.parent_path() / ("." + p.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(plantilla.data());
    if (fd < 0) rt::Raise(75, "CImpresion", "Path/File access error: " + archivo);
    // The mode a file written in place gets (mkstemp makes it the owner's only).
    ::fchmod(fd, 0666 & ~Mascara());
    ::close(fd);
    return plantilla;
}

// Prints one copy of a layout's shared instance to its printer object's output (paper
// or a file), saves the pages when it went to a file, and unloads the instance. The
// instance is made for this copy: one a failed print left holds that print's pages. A
// file's pages are written apart and join the run's files once whole.
void ImprimeYDescarga(CImpresion& job, Informe cual, const std::string& archivo) {
    Informes::Descarga(cual);
    report::Layout& l = Informes::Instancia(cual, &job.corrida);
    const std::string aparte = archivo.empty() ? "" : ArchivoAparte(archivo);
    try {
        l.GetPrinter().outputFileName = aparte;
        const std::string leido = l.GetPrinter().outputFileName;
        l.Print(false);
        if (!leido.empty()) l.GetPages().Save(leido);
    } catch (...) {
        std::error_code ec;
        if (!aparte.empty()) fs::remove(aparte, ec);
        throw;
    }
    if (!aparte.empty()) job.archivosEnCurso.nuevos.emplace_back(aparte, archivo);
    Informes::Descarga(cual);
}

// Runs one output method's work; its files are placed at its end when `colocar` (the run
// ends there), and always when it stops on an error (the whole files it wrote).
template <class Fn>
auto ConArchivos(CImpresion& job, bool colocar, Fn&& fn) {
    try {
        auto r = fn();
        if (colocar) job.ColocaArchivos();
        return r;
    } catch (...) {
        job.ColocaArchivos(true);
        throw;
    }
}

}  // namespace

// The laser layouts: every copy is a run of its own with its copy number; to a file, copy
// n > 1 goes to the file's name followed by n.
namespace {
bool SalidaLaser(CImpresion& job, Informe cual, const std::function<std::string()>& defineArchivo) {
    if (job.gTipo_Impresion != 0) {
        for (int16_t n = 1; n <= job.Copias; ++n) {
            job.Copias_Nro = n;
            job.corrida.copiaNro = n;
            ImprimeYDescarga(job, cual, "");
        }
        return true;
    }
    const std::string archivo = defineArchivo();
    job.Copias_Nro = 1;
    job.corrida.copiaNro = 1;
    if (Rehusado(archivo)) return false;
    ImprimeYDescarga(job, cual, archivo);
    for (int16_t n = 2; n <= job.Copias; ++n) {
        job.Copias_Nro = n;
        job.corrida.copiaNro = n;
        ImprimeYDescarga(job, cual, archivo + std::to_string(n));
    }
    return true;
}

// The dot-matrix layouts: one copy, to a file or, after the paper prompt, to the printer.
bool SalidaPunto(CImpresion& job, Informe cual, long mensajePapel,
                 const std::function<std::string()>& defineArchivo) {
    bool resultado = true;
    if (job.gTipo_Impresion == 2) {
        const std::string archivo = defineArchivo();
        if (Rehusado(archivo)) {
            resultado = false;
        } else {
            ImprimeYDescarga(job, cual, archivo);
        }
    } else {
        forms::MsgBox(Recursos::LoadResString(mensajePapel), forms::mb::Exclamation);
        ImprimeYDescarga(job, cual, "");
    }
    Informes::Descarga(cual);
    return resultado;
}

void PreparaCorrida(CImpresion& job, int16_t desde, int16_t hasta) {
    job.corrida.desde = desde;
    job.corrida.hasta = hasta;
    job.corrida.caratulaHasta = job.gCaratula_Hasta;
}
}  // namespace

// The cover output places its files when the range holds no complementary sheet; else
// the complementary output places both kinds together.
bool CImpresion::PrintCaratulaLaser(int16_t desde, int16_t hasta) {
    return rt::Extending("CImpresion.PrintCaratulaLaser", [&] {
        if (desde > gCaratula_Hasta) return true;  // no cover sheet in the range
        PreparaCorrida(*this, desde, hasta);
        return ConArchivos(*this, hasta <= gCaratula_Hasta, [&] {
            return SalidaLaser(*this, Informe::CaratulaLaser,
                               [this] { return DefineArchivo("CL"); });
        });
    });
}

void CImpresion::PrintSubItemLaser(int16_t desde, int16_t hasta) {
    rt::Extending("CImpresion.PrintSubItemLaser", [&] {
        ConArchivos(*this, true, [&] {
            if (hasta <= gCaratula_Hasta) return true;  // no complementary sheet in the range
            PreparaCorrida(*this, desde, hasta);
            return SalidaLaser(*this, Informe::SubItemLaser,
                               [this] { return DefineArchivo("SL"); });
        });
    });
}

bool CImpresion::PrintCaratulaPunto(int16_t desde, int16_t hasta) {
    return rt::Extending("CImpresion.PrintCaratulaPunto", [&] {
        if (desde > gCaratula_Hasta) return true;
        PreparaCorrida(*this, desde, hasta);
        return ConArchivos(*this, hasta <= gCaratula_Hasta, [&] {
            return SalidaPunto(*this, Informe::CaratulaPunto, 829,
                               [this] { return DefineArchivo("CP"); });
        });
    });
}

void CImpresion::PrintSubItemPunto(int16_t desde, int16_t hasta) {
    rt::Extending("CImpresion.PrintSubItemPunto", [&] {
        ConArchivos(*this, true, [&] {
            if (hasta <= gCaratula_Hasta) return true;
            // Printed when the range holds a line of the complementary form (its header and
            // footer boxes stand on every sheet).
            ado::RecordsetPtr rs;
            db_.GetRs(
                "SELECT COUNT(*) AS n FROM IMP WHERE TEKALID = ? AND tipo = 1 AND (nro_hoja = 0 "
                "OR (nro_hoja >= ? AND nro_hoja <= ?)) AND UPPER(NRO_CAMPO) NOT IN ('C1', 'C2', "
                "'C3', 'C4', 'C149', 'C150')",
                {rt::Variant(TekalInfo::GetTekalId()), rt::Variant(desde), rt::Variant(hasta)}, rs);
            const int32_t lineas = rs->Value("n").ToLong();
            rs->Close();
            if (lineas == 0) return true;
            PreparaCorrida(*this, desde, hasta);
            return SalidaPunto(*this, Informe::SubItemPunto, 830,
                               [this] { return DefineArchivo("SP"); });
        });
    });
}

std::vector<rt::Variant> ConPuestos(CDataBase& db, std::vector<rt::Variant> valores) {
    const std::string puesto = TekalInfo::GetTekalId();
    valores.emplace_back(puesto);
    valores.emplace_back(db.Connection()->OnServer() ? puesto : std::string());
    return valores;
}

std::string CImpresion::DefineArchivo(const std::string& tipo) {
    return rt::Extending("CImpresion.DefineArchivo", [&]() -> std::string {
        std::string carpeta = Registry::RegGetString(Globales::gAppKey, "TekalOut");
        if (rt::Trim(carpeta).empty()) {
            forms::MsgBox(Recursos::LoadResString(826), forms::mb::Critical);
            return "";
        }
        if (carpeta.back() != '/') carpeta += '/';
        if (!IdentificadorDeArchivo(gIddtext_Int)) {
            forms::MsgBox("Identificador inválido para el nombre de archivo: \"" + gIddtext_Int +
                              "\" (16 dígitos, mayúsculas o \"@\").",
                          forms::mb::Critical);
            return "";
        }
        std::error_code ec;
        if (!fs::is_directory(carpeta, ec)) {
            fs::create_directory(carpeta, ec);
            if (ec) rt::Raise(rt::err::kPathNotFound, "CImpresion", "Path not found: " + carpeta);
        }
        const std::string nombre = tipo + gIddtext_Int + ".imp";

        // The first file of a run replaces the declaration's earlier files in the folder,
        // those of this workstation's register.
        const std::vector<rt::Variant> deLaCarpeta =
            ConPuestos(db_, {rt::Variant(gIddtext_Int), rt::Variant(carpeta)});
        const rt::Variant& puesto = deLaCarpeta[2];  // the installation's identifier
        std::vector<std::string> anteriores;
        if (gNom_Archivo.empty()) {
            ado::RecordsetPtr rs;
            if (db_.GetRs(std::string("SELECT iddt, nombre FROM IMP_FILE WHERE iddt = ? AND "
                                      "path = ? AND ") +
                              kRegistroDelPuesto,
                          deLaCarpeta, rs)) {
                for (; !rs->Eof(); rs->MoveNext())
                    anteriores.push_back(UtilFnc::NzStr(rs->Value("nombre")));
            }
            rs->Close();
            if (!anteriores.empty() &&
                forms::MsgBox(Recursos::LoadResString(827) + "\r\n" + Recursos::LoadResString(828),
                              forms::mb::YesNo) == forms::Answer::No) {
                return "NO";
            }
        }

        std::string descripcion = kDescripcionComplementaria;
        if (tipo != "SL" && tipo != "SP") {
            std::string respuesta =
                forms::InputBox("Ingrese una Descripción para este archivo, menor a 50 caracteres.",
                                "Impresión de " + gIddtext_Int);
            descripcion = rt::Left(rt::Trim(UtilFnc::LimpiaTexto(respuesta)), 50);
        }

        {
            CDataBase::Transaccion t(db_);
            if (!anteriores.empty()) {
                db_.ExecuteSQL(
                    std::string("DELETE FROM IMP_FILE WHERE iddt = ? AND path = ? AND ") +
                        kRegistroDelPuesto,
                    deLaCarpeta);
            }
            db_.ExecuteSQL(
                "INSERT INTO IMP_FILE (iddt, tipo, nombre, path, descri, TEKALID) VALUES (?, ?, "
                "?, ?, ?, ?)",
                {rt::Variant(gIddtext_Int), rt::Variant(tipo), rt::Variant(nombre),
                 rt::Variant(carpeta), rt::Variant(descripcion), puesto});
            t.Confirma();
        }
        gNom_Archivo = nombre;
        // The earlier files go when this run's take their place.
        archivosEnCurso.carpeta = carpeta;
        for (const std::string& anterior : anteriores)
            archivosEnCurso.anteriores.push_back(anterior);
        return carpeta + nombre;
    });
}

void CImpresion::ColocaArchivos(bool callado) {
    ArchivosEnCurso en = std::move(archivosEnCurso);
    archivosEnCurso = {};
    if (en.nuevos.empty() && en.anteriores.empty()) return;
    std::string fallido;
    {
        const BloqueoCarpeta bloqueo(en.carpeta.empty() ? "." : en.carpeta);
        for (const std::string& anterior : en.anteriores)
            BorraArchivoAnterior(en.carpeta, anterior);
        for (const auto& [aparte, archivo] : en.nuevos) {
            std::error_code ec;
            if (fallido.empty()) fs::rename(aparte, archivo, ec);
            if (fallido.empty() && !ec) continue;
            if (fallido.empty()) fallido = archivo + ": " + ec.message();
            fs::remove(aparte, ec);
        }
    }
    if (!fallido.empty() && !callado)
        rt::Raise(75, "CImpresion.ColocaArchivos", "Path/File access error: " + fallido);
}

}  // namespace print
