// The print job's output: the cover and complementary sheets to the printer or to print
// files (their pages as PDF in the TekalOut folder, registered in IMP_FILE).
#include <filesystem>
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

// Prints one copy of a layout's shared instance to its printer object's output (paper
// or a file), saves the pages when it went to a file, and unloads the instance. The
// instance is made for this copy: one a failed print left holds that print's pages.
void ImprimeYDescarga(Informe cual, const ContextoCorrida& corrida, const std::string& archivo) {
    Informes::Descarga(cual);
    report::Layout& l = Informes::Instancia(cual, &corrida);
    l.GetPrinter().outputFileName = archivo;
    const std::string leido = l.GetPrinter().outputFileName;
    l.Print(false);
    if (!leido.empty()) l.GetPages().Save(leido);
    Informes::Descarga(cual);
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
            ImprimeYDescarga(cual, job.corrida, "");
        }
        return true;
    }
    const std::string archivo = defineArchivo();
    job.Copias_Nro = 1;
    job.corrida.copiaNro = 1;
    if (Rehusado(archivo)) return false;
    ImprimeYDescarga(cual, job.corrida, archivo);
    for (int16_t n = 2; n <= job.Copias; ++n) {
        job.Copias_Nro = n;
        job.corrida.copiaNro = n;
        ImprimeYDescarga(cual, job.corrida, archivo + std::to_string(n));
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
            ImprimeYDescarga(cual, job.corrida, archivo);
        }
    } else {
        forms::MsgBox(Recursos::LoadResString(mensajePapel), forms::mb::Exclamation);
        ImprimeYDescarga(cual, job.corrida, "");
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

bool CImpresion::PrintCaratulaLaser(int16_t desde, int16_t hasta) {
    return rt::Extending("CImpresion.PrintCaratulaLaser", [&] {
        if (desde > gCaratula_Hasta) return true;  // no cover sheet in the range
        PreparaCorrida(*this, desde, hasta);
        return SalidaLaser(*this, Informe::CaratulaLaser, [this] { return DefineArchivo("CL"); });
    });
}

void CImpresion::PrintSubItemLaser(int16_t desde, int16_t hasta) {
    rt::Extending("CImpresion.PrintSubItemLaser", [&] {
        if (hasta <= gCaratula_Hasta) return;  // no complementary sheet in the range
        PreparaCorrida(*this, desde, hasta);
        SalidaLaser(*this, Informe::SubItemLaser, [this] { return DefineArchivo("SL"); });
    });
}

bool CImpresion::PrintCaratulaPunto(int16_t desde, int16_t hasta) {
    return rt::Extending("CImpresion.PrintCaratulaPunto", [&] {
        if (desde > gCaratula_Hasta) return true;
        PreparaCorrida(*this, desde, hasta);
        return SalidaPunto(*this, Informe::CaratulaPunto, 829,
                           [this] { return DefineArchivo("CP"); });
    });
}

void CImpresion::PrintSubItemPunto(int16_t desde, int16_t hasta) {
    rt::Extending("CImpresion.PrintSubItemPunto", [&] {
        if (hasta <= gCaratula_Hasta) return;
        // Printed when the range holds a line of the complementary form (its header and
        // footer boxes stand on every sheet).
        ado::RecordsetPtr rs;
        db_.GetRs(
            "SELECT COUNT(*) AS n FROM IMP WHERE TEKALID = ? AND tipo = 1 AND (nro_hoja = 0 OR "
            "(nro_hoja >= ? AND nro_hoja <= ?)) AND UPPER(NRO_CAMPO) NOT IN ('C1', 'C2', 'C3', "
            "'C4', 'C149', 'C150')",
            {rt::Variant(TekalInfo::GetTekalId()), rt::Variant(desde), rt::Variant(hasta)}, rs);
        const int32_t lineas = rs->Value("n").ToLong();
        rs->Close();
        if (lineas == 0) return;
        PreparaCorrida(*this, desde, hasta);
        SalidaPunto(*this, Informe::SubItemPunto, 830, [this] { return DefineArchivo("SP"); });
    });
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

        // The first file of a run replaces the declaration's earlier files in the folder.
        std::vector<std::string> anteriores;
        if (gNom_Archivo.empty()) {
            ado::RecordsetPtr rs;
            if (db_.GetRs("SELECT iddt, nombre FROM IMP_FILE WHERE iddt = ? AND path = ?",
                          {rt::Variant(gIddtext_Int), rt::Variant(carpeta)}, rs)) {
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
                db_.ExecuteSQL("DELETE FROM IMP_FILE WHERE iddt = ? AND path = ?",
                               {rt::Variant(gIddtext_Int), rt::Variant(carpeta)});
            }
            db_.ExecuteSQL(
                "INSERT INTO IMP_FILE (iddt, tipo, nombre, path, descri) VALUES (?, ?, ?, ?, ?)",
                {rt::Variant(gIddtext_Int), rt::Variant(tipo), rt::Variant(nombre),
                 rt::Variant(carpeta), rt::Variant(descripcion)});
            t.Confirma();
        }
        gNom_Archivo = nombre;
        for (const std::string& anterior : anteriores) BorraArchivoAnterior(carpeta, anterior);
        return carpeta + nombre;
    });
}

}  // namespace print
