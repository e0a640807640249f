/*
 * Runs the long work on a chosen set of tables behind a modal progress window: kind "C" copies
 * them to text files, and the other kinds empty or unmark them in one transaction. InitForm sets
 * up the run and shows the window, whose first activation does the work and then unloads it. An
 * error raised meanwhile is kept and thrown again from InitForm once the window is gone. Tables
 * are chosen by their index in the catalogue of the given kind, so indices are valid only for that
 * kind.
 */
#include "tables/FrmPrgAux.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "ado/sql.h"
#include "core/CDataBase.h"
#include "core/Globales.h"
#include "core/Registry.h"
#include "core/Version.h"
#include "forms/host.h"
#include "rt/encoding.h"
#include "rt/error.h"
#include "rt/regional.h"
#include "rt/text.h"
#include "tables/Resguardo.h"

namespace {

constexpr const char* kProgresoGeneral = "Progreso General";  // string 1083

// PRM rows of the numbering counters (Registry::RegGetNroInt, RegGetNroCtc).
constexpr const char* kFilasPropiasPrm[] = {"NroInt", "NroCtc"};

bool ExisteTabla(const std::string& tabla) {
    return ado::sql::TableExists(*Globales::DataBase().Connection(), tabla);
}

// A value of a copy line: Null empty, the rest as the regional settings write it.
std::string TextoValor(const rt::Variant& v) {
    if (v.IsNull() || v.IsEmpty()) return "";
    return v.ToString();
}

// An installation setting the fixed rows need; unset, the run fails.
std::string Ajuste(const char* nombre) {
    std::string valor = rt::Trim(Registry::RegGetString(Globales::gAppKey, nombre));
    if (valor.empty()) {
        rt::Raise(5, "FrmPrgAux.Llena_Especiales",
                  std::string("Falta el valor de instalación ") + nombre);
    }
    return valor;
}

}  // namespace

namespace RestTablas {

// Compares without regard to case or outer blanks, so " nroint " is still one of the program's own
// counters.
bool EsFilaPropiaPrm(const std::string& cprmparam) {
    const std::string c = rt::UCase(rt::Trim(cprmparam));
    for (const char* propia : kFilasPropiasPrm)
        if (c == rt::UCase(propia)) return true;
    return false;
}

// Returns false when the table does not exist, which VaciaTablas uses to skip refilling it.
bool VaciaTabla(const std::string& tabla) {
    if (!ExisteTabla(tabla)) return false;
    CDataBase& db = Globales::DataBase();
    const std::string t = ado::sql::Table(*db.Connection(), tabla);
    // The numbering counters must outlive the emptying, or numbers already given would be handed
    // out again. One marker is built per name, "?, ?" for the two, and the names go in as
    // parameters.
    if (rt::UCase(tabla) == "PRM") {
        std::vector<rt::Variant> propias;
        std::string marcas;
        for (const char* p : kFilasPropiasPrm) {
            marcas += marcas.empty() ? "?" : ", ?";
            propias.emplace_back(p);
        }
        db.ExecuteSQL("DELETE FROM " + t + " WHERE cprmparam NOT IN (" + marcas + ")", propias);
    } else {
        db.ExecuteSQL("DELETE FROM " + t);
    }
    return true;
}

}  // namespace RestTablas

FrmPrgAux::FrmPrgAux() : Form("FrmPrgAux") {
    SetCaption("");
    SetBorderStyle(forms::FormBorder::FixedDialog);
    // With no control box the user cannot close the window halfway through; it goes away when the
    // work ends.
    SetControlBox(false);
    SetMinButton(false);
    SetMaxButton(false);
    SetShowInTaskbar(false);
    SetStartUpPosition(forms::StartUpPosition::CenterScreen);
    Move({0, 0, 5775, 1950});
    lblTitulo.SetFont({.bold = true, .weight = 700});
    lblPorc.SetAlignment(forms::Alignment::Right);
    OnLoad.Connect([this] {
        barra.SetMin(0);
        barra.SetMax(100);
        barra.SetValue(0);
        lblTitulo.SetCaption(kProgresoGeneral);
        lblPorc.SetCaption("0 %");
    });
    OnActivate.Connect([this] { Form_Activate(); });
}

void FrmPrgAux::InitForm(const std::vector<int16_t>& indices, int16_t n, const std::string& tipo,
                         forms::Form* owner) {
    // Cleared on each call so that the same form can run again; otherwise its activation would do
    // nothing.
    empezado_ = false;
    error_ = nullptr;
    catalogo_.clear();
    RestTablas::CatalogoTablas(tipo, catalogo_);
    tipo_ = tipo;
    // Copies at most n indices, and never more than the list holds. n_ is then taken from the
    // copy, so the percentage is reckoned on what will really be done.
    indices_.assign(indices.begin(), indices.begin() + std::min<size_t>(n, indices.size()));
    n_ = static_cast<int16_t>(indices_.size());
    Show(forms::ShowMode::Modal, owner);
    // Show returns only after the window has unloaded. The error is thrown here so that it reaches
    // the caller directly instead of crossing the window's event handling.
    if (error_) std::rethrow_exception(error_);
}

std::string FrmPrgAux::TextoPorcentaje(float valor) {
    char buf[32];
    // Seven significant digits without trailing zeros: a third of the way gives 33.33333, and the
    // end gives 100. The point is then replaced by the regional separator.
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(valor));
    std::string s = buf;
    if (auto p = s.find('.'); p != std::string::npos)
        s.replace(p, 1, rt::Regional().decimalSeparator);
    return s;
}

// i counts from 1. It is shown before table i is worked on, so with three tables the first shows
// 33.33333 % and a bar at 33, and the last already shows 100 % while it is being done.
void FrmPrgAux::Progreso(int16_t i) {
    const auto& e = catalogo_.at(static_cast<size_t>(indices_.at(static_cast<size_t>(i - 1))));
    lblProgreso.SetCaption(e[RestTablas::kCodigo] + " - " + e[RestTablas::kDescripcion]);
    const float valor = static_cast<float>(i) * 100.0f / static_cast<float>(n_);
    barra.SetValue(static_cast<int>(valor));
    const std::string texto = TextoPorcentaje(valor) + " %";
    lblPorc.SetCaption(texto);
    barra.SetToolTipText(texto);
    forms::DoEvents();
}

void FrmPrgAux::Form_Activate() {
    if (empezado_) return;
    // Set before events are let in, since those or a later return to the window may activate it
    // again and would start the work a second time.
    empezado_ = true;
    forms::DoEvents();
    try {
        Trabajo();
    } catch (...) {
        // Any error is held, so Unload is still reached; without that the modal window would stay
        // open and InitForm would not return.
        error_ = std::current_exception();
    }
    Unload();
}

void FrmPrgAux::Trabajo() {
    forms::Hourglass reloj;
    forms::BusyScope ocupado;
    if (tipo_ == "C")
        CopiaAArchivos();
    else
        VaciaTablas();
}

void FrmPrgAux::CopiaAArchivos() {
    CDataBase& db = Globales::DataBase();
    const std::string carpeta = Registry::RegGetTekalOut(Globales::gAppKey);
    for (int16_t i = 1; i <= n_; ++i) {
        Progreso(i);
        const std::string& tabla = catalogo_.at(
            static_cast<size_t>(indices_[static_cast<size_t>(i - 1)]))[RestTablas::kCodigo];
        // A table missing from the database is skipped, and a copy it may have from before is left
        // as it is.
        if (!ExisteTabla(tabla)) continue;
        const std::filesystem::path archivo = carpeta + tabla + ".txt";
        ado::RecordsetPtr rs;
        // False here means a table without rows. Its old copy is removed, so that rows no longer
        // in the table do not linger in the file; a copy that was not there is no error.
        if (!db.GetRs(Resguardo::LecturaEnOrden(tabla), rs)) {
            rs->Close();
            std::error_code ec;
            std::filesystem::remove(archivo, ec);
            if (ec)
                rt::Raise(75, "FrmPrgAux.CopiaAArchivos",
                          "Path/File access error: " + archivo.string());
            continue;
        }
        std::string texto;
        const long columnas = rs->Fields().Count();
        while (!rs->Eof()) {
            // Each field is closed with "@" and the row opens with one: 12, Null and AB give
            // "@12@@AB@". Null and empty text therefore look the same in the file.
            texto += "@";
            for (long c = 0; c < columnas; ++c) texto += TextoValor(rs->Fields()[c].Value()) + "@";
            texto += "\r\n";
            rs->MoveNext();
        }
        rs->Close();
        // Written beside the old copy and put in its place once complete.
        const std::filesystem::path nuevo = archivo.string() + ".tmp";
        {
            std::ofstream f(nuevo, std::ios::binary | std::ios::trunc);
            f << rt::Utf8ToCp1252(texto);
            // Closed by hand so that what is still buffered gets written and a full disk shows in
            // the test below; the destructor would hide it.
            f.close();
            if (!f) {
                std::error_code ec;
                std::filesystem::remove(nuevo, ec);
                rt::Raise(75, "FrmPrgAux.CopiaAArchivos",
                          "Path/File access error: " + archivo.string());
            }
        }
        std::error_code ec;
        // The copy is swapped in with one rename in the same folder, so a failure up to here
        // leaves the previous copy whole.
        std::filesystem::rename(nuevo, archivo, ec);
        if (ec) {
            std::filesystem::remove(nuevo, ec);
            rt::Raise(75, "FrmPrgAux.CopiaAArchivos",
                      "Path/File access error: " + archivo.string());
        }
    }
}

void FrmPrgAux::VaciaTablas() {
    CDataBase& db = Globales::DataBase();
    // One transaction covers every table, the marks in INI and the status reset. Confirma is the
    // last step, so an error on the way leaves the run unconfirmed.
    CDataBase::Transaccion tx(db);
    // Only kinds R and A delete rows of the tables themselves; any other kind that gets here just
    // clears their marks in INI.
    const bool vacia = tipo_ == "R" || tipo_ == "A";
    // Every table it writes is locked first, in the one order of every such run.
    std::vector<std::string> escritas;
    for (int16_t i = 1; i <= n_; ++i) {
        const auto& e = catalogo_.at(static_cast<size_t>(indices_[static_cast<size_t>(i - 1)]));
        escritas.push_back(e[RestTablas::kCodigo]);
        if (vacia)
            for (size_t h = RestTablas::kHijos; h < e.size(); ++h) escritas.push_back(e[h]);
    }
    // The status reset of kind A writes these too.
    if (tipo_ == "A") escritas.insert(escritas.end(), {"DDT", "ART", "CIB"});
    RestTablas::BloqueaTablas(db, escritas);
    for (int16_t i = 1; i <= n_; ++i) {
        Progreso(i);
        const auto& e = catalogo_.at(static_cast<size_t>(indices_[static_cast<size_t>(i - 1)]));
        if (vacia) {
            // The dependent tables, listed in the entry from kHijos on, are emptied before the
            // main one, so none of their rows is left without its parent. Empty names in the entry
            // are skipped.
            for (size_t h = RestTablas::kHijos; h < e.size(); ++h)
                if (!e[h].empty()) RestTablas::VaciaTabla(e[h]);
            if (RestTablas::VaciaTabla(e[RestTablas::kCodigo]))
                Llena_Especiales(e[RestTablas::kCodigo]);
        }
        // Done whether or not the table was emptied, or even exists: the mark in INI goes for each
        // chosen table flagged "T".
        if (e[RestTablas::kMarca] == "T")
            db.ExecuteSQL("DELETE FROM INI WHERE TABINI = ?",
                          {rt::Variant(e[RestTablas::kCodigo])});
    }
    if (tipo_ == "A") RestTablas::InvalidaEstados("A");
    tx.Confirma();
}

// Puts back the rows that certain tables cannot be left without after being emptied; for other
// tables it does nothing. It runs inside the transaction of VaciaTablas.
void FrmPrgAux::Llena_Especiales(const std::string& tabla) {
    CDataBase& db = Globales::DataBase();
    const std::string t = rt::UCase(tabla);
    if (t == "VER") {
        // The version goes in as a bare number, as the program writes it.
        db.ExecuteSQL("INSERT INTO VER (nverint,nvernro,dverpcnx) VALUES (1," +
                      ado::sql::NumberLiteral(rt::Decimal::Parse(Version::GetVersion())) +
                      ",NULL)");
    } else if (t == "SRV") {
        // The settings are all read before the first insert, and a missing one raises an error
        // naming it, which stops the whole run before it is confirmed.
        const std::string nodo073 = Ajuste("SrvNodo073");
        const std::string host073 = Ajuste("SrvHost073");
        const std::string nodo001 = Ajuste("SrvNodo001");
        const std::string host001 = Ajuste("SrvHost001");
        const std::string nodoComun = Ajuste("SrvNodoComun");
        const std::string instComun = Ajuste("SrvInstanciaComun");
        const std::string sql =
            "INSERT INTO SRV (mainhost,service,srvhost,port,instance) VALUES (?, ?, ?, ?, ?)";
        const struct {
            std::string nodo, host, instancia;
        } filas[] = {{nodo073, host073, "PRUEBA"},
                     {nodo001, host001, "PRUEBA"},
                     {nodoComun, nodoComun, instComun}};
        for (const auto& f : filas)
            db.ExecuteSQL(sql, {rt::Variant(f.nodo), rt::Variant("default"), rt::Variant(f.host),
                                rt::Variant("vask_shadow"), rt::Variant(f.instancia)});
    } else if (t == "BUR") {
        const std::string nodo073 = Ajuste("SrvNodo073");
        const std::string nodo001 = Ajuste("SrvNodo001");
        const std::string nodoComun = Ajuste("SrvNodoComun");
        const struct {
            const char* cbur;
            const char* ajuste;
            const std::string& nodo;
        } filas[] = {{"001", "NombreAduana001", nodo001},   {"073", "NombreAduana073", nodo073},
                     {"008", "NombreAduana008", nodoComun}, {"019", "NombreAduana019", nodoComun},
                     {"031", "NombreAduana031", nodoComun}, {"033", "NombreAduana033", nodoComun}};
        // Names are gathered first, in capitals, so a missing one is found before any row goes in.
        // They keep the order of filas, which the loop below relies on to pair them by index.
        std::vector<std::string> nombres;
        for (const auto& f : filas) nombres.push_back(rt::UCase(Ajuste(f.ajuste)));
        std::string desde = "01/01/1990";
        std::string hasta = "31/12/3000";
        // The two validity dates are written into the statement in the form DBDate gives for the
        // engine in use; the other three values go as parameters.
        const std::string sql =
            "INSERT INTO BUR (cbur,lbur,cburnodo,dbureff,dburfin) VALUES (?, ?, ?, " +
            db.DBDate(desde) + ", " + db.DBDate(hasta) + ")";
        for (size_t i = 0; i < std::size(filas); ++i)
            db.ExecuteSQL(sql, {rt::Variant(filas[i].cbur), rt::Variant(nombres[i]),
                                rt::Variant(filas[i].nodo)});
    } else if (t == "PTR") {
        db.ExecuteSQL(
            "INSERT INTO PTR (ctpt,aptr,cptrnat,lptrnat,cptrori,lptrori) VALUES "
            "('MNLDAP',1,'F','Facultativo','F','Facultativo')");
    }
}
