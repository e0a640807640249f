// TEST-ONLY stand-in for the print job's fill and output (CImpresion.cpp and
// CImpresionSalida.cpp, built in parallel), so that the dialog's tests run before they
// are merged. It follows their documented behaviour in small: one cover sheet per item,
// the third parties' complementary sheets, page boxes "c4"; output through the layouts
// the test installs, print files in TekalOut registered in IMP_FILE. Remove this file once
// the real CImpresion.cpp and CImpresionSalida.cpp are in the tree.
#include <filesystem>
#include <string>

#include "ado/recordset.h"
#include "core/CDataBase.h"
#include "core/Globales.h"
#include "core/Registry.h"
#include "core/UtilFnc.h"
#include "forms/host.h"
#include "forms/msgbox.h"
#include "print/CImpresion.h"
#include "print/Informes.h"
#include "rt/error.h"
#include "rt/text.h"

namespace print {

CImpresion::CImpresion(CDataBase& db) : db_(db) {}
CImpresion::~CImpresion() = default;

void CImpresion::DefineRotulo(const int16_t& pTipo, const std::string& pOrganismo,
                              const std::string& pEstado) {
    switch (pTipo) {
        case 0:
            gRotulo = "IMPRESIÓN PROVISORIA";
            break;
        case 1:
            gRotulo = "OFICIALIZADO";
            break;
        case 4:
            gRotulo = "REIMPRESIÓN";
            break;
        case 5:
            gRotulo = "POSTEMBARQUE";
            break;
        default:
            break;
    }
    if (rt::Trim(pOrganismo).empty()) return;
    gRotulo += " - " + rt::Left(pOrganismo, 20);
    if (!rt::Trim(pEstado).empty()) gRotulo += " - " + pEstado;
}

void CImpresion::ClearImp() {
    db_.ExecuteSQL("DELETE FROM IMP");
}

void CImpresion::EjecutarInsertImp(int32_t hoja, int16_t tipo, const std::string& campo,
                                   const std::string& valor) {
    if (valor.empty()) return;
    db_.ExecuteSQL(
        "INSERT INTO IMP (nro_hoja, tipo, NRO_CAMPO, valor) VALUES (?, ?, ?, ?)",
        {rt::Variant(hoja), rt::Variant(tipo), rt::Variant("c" + campo), rt::Variant(valor)});
}

bool CImpresion::EnviarEvento(const std::string& pMsg, double pPrc) {
    if (Progreso) Progreso(pMsg, pPrc);
    forms::DoEvents();
    if (Globales::gCancelar) rt::Raise(-9999, "CImpresion.EnviarEvento", "Se cancelo la operacion");
    return true;
}

void CImpresion::NumerarPaginas(int32_t pTotal, int16_t pCaratula) {
    for (int32_t k = 1; k <= pTotal; ++k)
        EjecutarInsertImp(k, k > pCaratula ? 1 : 0, "4",
                          std::to_string(k) + " de " + std::to_string(pTotal));
}

void CImpresion::CargarEncabezados(const std::string&, const std::string&, const std::string&,
                                   const std::string&, int32_t, int16_t) {}

bool CImpresion::CargarCampos(const std::string& pIddtext, const std::string&, const std::string&) {
    return rt::Extending("CImpresion.CargarCampos", [&] {
        ClearImp();
        ado::RecordsetPtr ddt;
        if (!db_.GetRs("SELECT * FROM DDT WHERE iddtext = ?", {rt::Variant(pIddtext)}, ddt))
            return false;
        const std::string iddt = UtilFnc::NzStr(ddt->Value("iddt"));
        EnviarEvento("Cargando Cabecera de la Carátula", 5);
        EnviarEvento("Cargando datos del Item de la Carátula", 10);
        ado::RecordsetPtr art;
        long items = 0;
        if (db_.GetRs("SELECT * FROM art WHERE iddt = ? ORDER BY nart", {rt::Variant(iddt)}, art))
            for (; !art->Eof(); art->MoveNext()) ++items;
        for (long k = 1; k <= items; ++k)
            EnviarEvento("Cargando datos del Item " + std::to_string(k), k * 90.0 / items + 10);
        gNro_Hojas = items > 0 ? static_cast<int32_t>(items) : 1;
        gCaratula_Hasta = static_cast<int16_t>(gNro_Hojas);
        // The third parties' section: 4 lines each and 6 more, 61 lines a sheet.
        ado::RecordsetPtr trc;
        long terceros = 0;
        if (db_.GetRs("SELECT * FROM TRC WHERE iddt = ?", {rt::Variant(iddt)}, trc))
            for (; !trc->Eof(); trc->MoveNext()) ++terceros;
        if (terceros > 0) {
            gTerceros_Desde = static_cast<int16_t>(gNro_Hojas + 1);
            gNro_Hojas += static_cast<int32_t>((4 * terceros + 6 + 60) / 61);
            gTerceros_Hasta = static_cast<int16_t>(gNro_Hojas);
        }
        EnviarEvento("Paginando", 101);
        NumerarPaginas(gNro_Hojas, gCaratula_Hasta);
        return true;
    });
}

std::string CImpresion::DefineArchivo(const std::string& tipo) {
    std::string carpeta = Registry::RegGetString(Globales::gAppKey, "TekalOut");
    if (carpeta.empty()) {
        forms::MsgBox("El sistema no esta instalado correctamente.", forms::mb::Critical);
        return "";
    }
    if (carpeta.back() != '/') carpeta += '/';
    std::filesystem::create_directories(carpeta);
    const std::string nombre = tipo + gIddtext_Int + ".imp";
    if (gNom_Archivo.empty()) {
        ado::RecordsetPtr rs;
        if (db_.GetRs("SELECT * FROM IMP_FILE WHERE iddt = ? AND path = ?",
                      {rt::Variant(gIddtext_Int), rt::Variant(carpeta)}, rs)) {
            if (forms::MsgBox("Ya existe un archivo con este nombre.\r\n¿Desea reemplazarlo?",
                              forms::mb::YesNo) == forms::Answer::No)
                return "NO";
            for (; !rs->Eof(); rs->MoveNext())
                std::filesystem::remove(carpeta + UtilFnc::NzStr(rs->Value("nombre")));
            rs.reset();
            db_.ExecuteSQL("DELETE FROM IMP_FILE WHERE iddt = ? AND path = ?",
                           {rt::Variant(gIddtext_Int), rt::Variant(carpeta)});
        }
    }
    const std::string descri =
        tipo == "SL" || tipo == "SP"
            ? "Subitems, Terceros, Cancelaciones"
            : rt::Left(forms::InputBox("Ingrese una Descripción para este archivo, menor a 50 "
                                       "caracteres.",
                                       "Impresión de " + gIddtext_Int),
                       50);
    db_.ExecuteSQL("INSERT INTO IMP_FILE (iddt, tipo, nombre, path, descri) VALUES (?,?,?,?,?)",
                   {rt::Variant(gIddtext_Int), rt::Variant(tipo), rt::Variant(nombre),
                    rt::Variant(carpeta), rt::Variant(descri)});
    gNom_Archivo = carpeta + nombre;
    return gNom_Archivo;
}

namespace {

// One laser part: to the printer once per copy, or to a file and its numbered copies.
bool StandInLaser(CImpresion& imp, const char* informe, const std::string& tipo,
                  const std::function<std::string(const std::string&)>& archivo) {
    std::string nombre;
    if (imp.gTipo_Impresion == 0) {
        nombre = archivo(tipo);
        if (nombre.empty() || nombre == "NO") return false;
    }
    for (int16_t n = 1; n <= imp.Copias; ++n) {
        imp.Copias_Nro = n;
        imp.corrida.copiaNro = n;
        Informe l = NuevoInforme(informe, &imp);
        if (!nombre.empty())
            l->GetPrinter().outputFileName = n == 1 ? nombre : nombre + std::to_string(n);
        l->Print(false);
        if (!nombre.empty()) l->GetPages().Save(l->GetPrinter().outputFileName);
    }
    return true;
}

bool StandInPunto(CImpresion& imp, const char* informe, const std::string& tipo, const char* aviso,
                  const std::function<std::string(const std::string&)>& archivo) {
    Informe l = NuevoInforme(informe, &imp);
    if (imp.gTipo_Impresion == 2) {
        const std::string nombre = archivo(tipo);
        if (nombre.empty() || nombre == "NO") return false;
        l->GetPrinter().outputFileName = nombre;
        l->Print(false);
        l->GetPages().Save(nombre);
        return true;
    }
    forms::MsgBox(aviso, forms::mb::Exclamation);
    l->Print(false);
    return true;
}

}  // namespace

bool CImpresion::PrintCaratulaLaser(int16_t desde, int16_t) {
    if (gCaratula_Hasta < desde) return true;
    return StandInLaser(*this, "CaratulaLaser", "CL",
                        [this](const std::string& t) { return DefineArchivo(t); });
}

void CImpresion::PrintSubItemLaser(int16_t, int16_t hasta) {
    if (gCaratula_Hasta >= hasta) return;
    StandInLaser(*this, "SubItemLaser", "SL",
                 [this](const std::string& t) { return DefineArchivo(t); });
}

bool CImpresion::PrintCaratulaPunto(int16_t desde, int16_t) {
    if (gCaratula_Hasta < desde) return true;
    return StandInPunto(*this, "CaratulaPunto", "CP",
                        "Coloque el formulario único y presione Aceptar.",
                        [this](const std::string& t) { return DefineArchivo(t); });
}

void CImpresion::PrintSubItemPunto(int16_t, int16_t hasta) {
    if (gCaratula_Hasta >= hasta) return;
    StandInPunto(*this, "SubItemPunto", "SP",
                 "Coloque el formulario Subitems/Cta. y Orden de Terceros y presione Aceptar.",
                 [this](const std::string& t) { return DefineArchivo(t); });
}

}  // namespace print
