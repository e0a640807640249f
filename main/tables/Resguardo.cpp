#include "tables/Resguardo.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <utility>

#include "ado/sql.h"
#include "core/BMain.h"
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/FMain.h"
#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/Recursos.h"
#include "core/Registry.h"
#include "core/UtilFnc.h"
#include "db/database.h"
#include "forms/host.h"
#include "plemora/plemora.h"
#include "rt/error.h"
#include "rt/folders.h"
#include "rt/text.h"
#include "rt/workfiles.h"
#include "tables/DialogoArchivo.h"
#include "tables/FrmPrgAux.h"
#include "tables/RestTablas.h"

namespace Resguardo {

namespace {

namespace fs = std::filesystem;

constexpr const char* kBackupOk = "La Copia de Resguardo se ha realizado con éxito.";  // 819
constexpr const char* kBackupMal = "La Copia de Resguardo no se pudo realizar.";       // 820
constexpr const char* kRestoreOk =
    "La Recuperación de la Copia de Resguardo se ha realizado con éxito.";  // 821
constexpr const char* kRestoreMal =
    "La Recuperación de la Copia de Resguardo no se pudo realizar.";  // 822
constexpr const char* kFiltroGuardar = "Backup VOR (*.zip)|*.zip";
constexpr const char* kFiltroAbrir = "Backup VOR (Backup.zip)|*.zip";

// The start of a work folder's name, "resguardo.<pid>.XXXXXX".
constexpr std::string_view kCabezaTrabajo = "resguardo.";

// The work folder of one backup or restore (owner only), removed when the scope ends,
// whatever way it ends.
class CarpetaPrivada {
  public:
    CarpetaPrivada() : carpeta_(rt::folders::Work(), kCabezaTrabajo) {}
    // With its trailing separator, as the routines join names to it.
    std::string Texto() const { return carpeta_.Path().string() + "/"; }

  private:
    rt::work::Folder carpeta_;
};

plemora::IPlemora& Zip(FMain& f) {
    auto* zip = dynamic_cast<plemora::IPlemora*>(&f.Componente("GZip"));
    if (!zip) rt::Raise(429, "Resguardo", "GZip is not available in this build");
    return *zip;
}

std::vector<std::string> TablasResguardo() {
    std::vector<std::string> tablas, claves;
    Catalogo::ListaTablas(tablas, claves, 3);
    return tablas;
}

bool Existe(const std::string& tabla) {
    return ado::sql::TableExists(*Globales::DataBase().Connection(), tabla);
}

bool TieneColumna(const std::string& tabla, const std::string& columna) {
    try {
        ado::sql::Column(*Globales::DataBase().Connection(), tabla, columna);
        return true;
    } catch (const rt::Error&) {
        return false;
    }
}

// The marks of a declaration or model table (column, value), empty for any other table. A
// mark whose column the schema lacks is left out; without the invalid code the statuses
// are left alone.
using Marcas = std::vector<std::pair<std::string, rt::Variant>>;
Marcas MarcasDe(const std::string& tabla, const std::string& invalido) {
    const std::string t = rt::UCase(tabla);
    const bool items = t == "ART" || t == "ART_MOD";
    const bool caratula = t == "DDT" || t == "DDT_MOD";
    if (!items && !caratula) return {};
    Marcas marcas;
    const std::string visado = items ? "CARTCIRVIS" : "CDDTCIRVIS";
    if (TieneColumna(tabla, visado)) marcas.emplace_back(visado, rt::Variant("X"));
    if (invalido.empty()) return marcas;
    if (items) {
        if (TieneColumna(tabla, "CARTSTUDEV") && TieneColumna(tabla, "CARTETA")) {
            marcas.emplace_back("CARTSTUDEV", rt::Variant(invalido));
            marcas.emplace_back("CARTETA", rt::Variant(invalido));
        }
    } else if (TieneColumna(tabla, "CDDTSTUDEV")) {
        marcas.emplace_back("CDDTSTUDEV", rt::Variant(invalido));
    }
    return marcas;
}

// A marked table as the archive holds it. On the file: its rows with the marks, and as they
// were read. On a database server: the server's versions of the rows the snapshot read,
// as two array texts (their places, and each place with the version's transaction).
struct Marcada {
    std::string tabla;
    Marcas marcas;
    ado::RecordsetPtr rs;
    std::string lugares, versiones;
};

// The versions of the table's rows in the snapshot: each row's place (`ctid`) and the
// transaction that wrote it (`xmin`). A row written since, or deleted, has another place
// or another transaction; one its place was given to again, another transaction. Built
// as array texts by the server itself; false for a table without rows.
bool VersionesEnServidor(CDataBase& db, Marcada& m) {
    ado::RecordsetPtr rs;
    db.GetRs(
        "SELECT CAST(array_agg(ctid) AS text) AS L, CAST(array_agg(CAST(ctid AS text) || "
        "' ' || CAST(xmin AS text)) AS text) AS V FROM " +
            ado::sql::Table(*db.Connection(), m.tabla),
        rs);
    const bool filas = !rs->Eof() && !rs->Value("L").IsNull();
    if (filas) {
        m.lugares = rs->Value("L").ToString();
        m.versiones = rs->Value("V").ToString();
    }
    rs->Close();
    return filas;
}

// The snapshot the backup reads every table in (a repeatable-read transaction): another
// workstation's commit meanwhile is in none of the tables or in all of them, and nothing of
// this one holds another workstation's save up. It writes nothing; it ends when the scope
// does.
class Instantanea {
  public:
    explicit Instantanea(CDataBase& db) {
        const ado::ConnectionPtr conn = db.Connection();
        conn->SetIsolationLevel(ado::adXactRepeatableRead);
        try {
            tx_.emplace(db);
        } catch (...) {
            conn->SetIsolationLevel(ado::adXactReadCommitted);
            throw;
        }
        conn->SetIsolationLevel(ado::adXactReadCommitted);
        // A connection opened anew on the way would have begun another kind.
        if (db.Connection() != conn)
            rt::Raise(3704, "Resguardo", "The database connection changed under the backup");
    }

  private:
    std::optional<CDataBase::Transaccion> tx_;
};

// The column still holds the value the archive has: text exactly, a key by equality (so
// that the row is found by its index), Null only Null.
std::string SigueIgual(const ado::Field& campo, bool clave) {
    const std::string& c = campo.Name();
    if (clave) return c + " = ?";
    switch (campo.Type()) {
        case ado::adChar:
        case ado::adWChar:
            return "rtrim(" + c + ", ' ') IS rtrim(?, ' ') COLLATE BINARY";
        case ado::adBSTR:
        case ado::adVarChar:
        case ado::adLongVarChar:
        case ado::adVarWChar:
        case ado::adLongVarWChar:
            return c + " IS ? COLLATE BINARY";
        default:
            return c + " IS ?";
    }
}

// On a database server: the marks of every marked table in one transaction, a statement
// a table, to the rows still as the snapshot read them (their version unchanged), and
// not to one that holds them already. A row another workstation holds locked at that
// moment, in the middle of its save, is passed over (it will hold what that workstation
// stores): the backup waits for no lock, so no other workstation's save can meet it in a
// deadlock, and a save waits at most for this short transaction. A kill before its
// commit leaves no row marked; after it, all of them.
void EscribeMarcasEnServidor(CDataBase& db, const std::vector<Marcada>& marcadas) {
    CDataBase::Transaccion tx(db);
    for (const Marcada& m : marcadas) {
        const std::string tabla = ado::sql::Table(*db.Connection(), m.tabla);
        std::string pone, tiene;
        std::vector<rt::Variant> args;
        for (const auto& [columna, valor] : m.marcas) {
            pone += (pone.empty() ? "" : ", ") + columna + " = ?";
            tiene += (tiene.empty() ? "" : " AND ") + columna + " IS ? COLLATE BINARY";
            args.push_back(valor);
        }
        args.emplace_back(m.lugares);
        args.emplace_back(m.versiones);
        for (const auto& [columna, valor] : m.marcas) args.push_back(valor);
        db.ExecuteSQL("UPDATE " + tabla + " SET " + pone +
                          " WHERE ctid = ANY(ARRAY(SELECT ctid FROM " + tabla +
                          " WHERE ctid = ANY(CAST(? AS tid ARRAY)) AND CAST(ctid AS text) || "
                          "' ' || CAST(xmin AS text) IN (SELECT unnest(CAST(? AS text ARRAY))) "
                          "AND NOT (" +
                          tiene + ") FOR UPDATE SKIP LOCKED))",
                      std::move(args));
    }
    tx.Confirma();
}

// Writes the marks of the archived rows into the database, each row only while it still
// holds what the archive has: a row another workstation changed or deleted since the
// snapshot keeps its own state. On the file, this workstation's own, a statement a row
// compares every value the archive has, all in one transaction.
void EscribeMarcas(CDataBase& db, std::vector<Marcada>& marcadas) {
    if (db.Connection()->OnServer()) return EscribeMarcasEnServidor(db, marcadas);
    CDataBase::Transaccion tx(db);
    for (Marcada& m : marcadas) {
        ado::Recordset& rs = *m.rs;
        ado::Fields& campos = rs.Fields();
        std::string sql = "UPDATE " + ado::sql::Table(*db.Connection(), m.tabla) + " SET ";
        for (size_t k = 0; k < m.marcas.size(); ++k)
            sql += (k ? ", " : "") + m.marcas[k].first + " = ?";
        std::vector<long> marcaEn;
        for (const auto& [columna, valor] : m.marcas) marcaEn.push_back(*campos.IndexOf(columna));
        for (long c = 0; c < campos.Count(); ++c) {
            const std::string n = rt::UCase(campos[c].Name());
            sql += (c ? " AND " : " WHERE ") + SigueIgual(campos[c], n == "IDDT" || n == "NART");
        }
        std::vector<rt::Variant> args(m.marcas.size() + static_cast<size_t>(campos.Count()));
        for (size_t k = 0; k < m.marcas.size(); ++k) args[k] = m.marcas[k].second;
        if (rs.RecordCount() > 0) rs.MoveFirst();
        for (; !rs.Eof(); rs.MoveNext()) {
            // A row that held its marks already is left as it is.
            bool marcada = true;
            for (size_t k = 0; k < m.marcas.size(); ++k)
                marcada = marcada && UtilFnc::NzStr(campos[marcaEn[k]].OriginalValue()) ==
                                         m.marcas[k].second.ToString();
            if (marcada) continue;
            for (long c = 0; c < campos.Count(); ++c)
                args[m.marcas.size() + static_cast<size_t>(c)] = campos[c].OriginalValue();
            db.ExecuteSQL(sql, args);
        }
        rs.Close();
        forms::DoEvents();
    }
    tx.Confirma();
}

// A member name with a ".." part.
bool SubeCarpeta(const std::string& miembro) {
    size_t desde = 0;
    while (desde <= miembro.size()) {
        const size_t corte = miembro.find_first_of("/\\", desde);
        const size_t fin = corte == std::string::npos ? miembro.size() : corte;
        if (miembro.compare(desde, fin - desde, "..") == 0 && fin - desde == 2) return true;
        if (corte == std::string::npos) break;
        desde = corte + 1;
    }
    return false;
}

// The progress panel over the main window, as the restore places it.
void MuestraPanel(FMain& f, const std::string& texto) {
    f.picImp.Move({(f.Width() - f.picImp.Width()) / 2, (f.Height() - f.picImp.Height()) / 3,
                   f.picImp.Width(), f.picImp.Height()});
    f.lblImp.SetCaption(texto);
    f.pgrImp.SetValue(0);
    f.picImp.SetVisible(true);
    forms::DoEvents();
}

// The folder and name of the archive, asked as the backup asks them; false when the user
// gave none or refused to replace an existing one.
bool PideArchivo(FMain& f, std::string& carpeta, std::string& nombre) {
    std::string bak = Registry::RegGetBak(Globales::gAppKey);
    if (bak.empty()) bak = rt::folders::Backup().string() + "/";
    if (forms::MsgBox("¿ Desea guardar el archivo de Backup en el directorio predeterminado ?",
                      forms::mb::YesNo | forms::mb::Question) == forms::Answer::Yes) {
        carpeta = bak;
        nombre =
            NombreArchivo(forms::InputBox("Ingese el nombre del archivo.", "Backup VOR", "Backup"));
        if (nombre.empty()) return false;
        // An existing archive is replaced only when the new one is complete.
        if (fs::exists(carpeta + nombre + ".zip"))
            return forms::MsgBox("El archivo ya existe, ¿ Desea sobre escribir ?",
                                 forms::mb::YesNo | forms::mb::Question) == forms::Answer::Yes;
        return true;
    }
    f.Dialogo.InitDir = bak;
    f.Dialogo.Filter = kFiltroGuardar;
    f.Dialogo.CancelError = true;
    f.Dialogo.FileName.clear();
    f.Dialogo.ShowSave();
    const std::string ruta = f.Dialogo.FileName;
    const size_t corte = ruta.find_last_of("/\\");
    carpeta = corte == std::string::npos ? std::string() : ruta.substr(0, corte + 1);
    nombre = NombreArchivo(corte == std::string::npos ? ruta : ruta.substr(corte + 1));
    return !nombre.empty() && !carpeta.empty();
}

}  // namespace

std::string LecturaEnOrden(const std::string& tabla) {
    CDataBase& db = Globales::DataBase();
    std::string sql = "SELECT * FROM " + ado::sql::Table(*db.Connection(), tabla);
    if (db.Connection()->OnServer() && db::SchemaTableWithoutKey(tabla)) sql += " ORDER BY rowid";
    return sql;
}

std::string UltimoNombre(const std::string& miembro) {
    const size_t corte = miembro.find_last_of("/\\");
    return corte == std::string::npos ? miembro : miembro.substr(corte + 1);
}

std::string NombreArchivo(std::string nombre) {
    nombre = rt::Trim(nombre);
    if (nombre.size() > 4 && rt::UCase(nombre.substr(nombre.size() - 4)) == ".ZIP")
        nombre.resize(nombre.size() - 4);
    UtilFnc::LimpiaTexto(nombre);
    std::erase(nombre, '.');
    return rt::Trim(nombre);
}

void LimpiaSobrantes() {
    rt::work::RemoveAbandoned(rt::folders::Work(),
                              [](std::string_view cabeza) { return cabeza == kCabezaTrabajo; });
    const std::string bak = Registry::RegGetBak(Globales::gAppKey);
    if (!bak.empty()) plemora::RemoveAbandoned(bak);
    plemora::RemoveAbandoned(rt::folders::Backup().string());
}

void MnuCopiaResg() {
    FMain& f = FMain::Principal();
    forms::PointerScope puntero(forms::ScreenMousePointer());
    try {
        if (forms::MsgBox("Al realizar la copia de resguardo se invalidará la carátula con sus "
                          "respectivos items - ¿Desea continuar?",
                          forms::mb::YesNo | forms::mb::Question) != forms::Answer::Yes) {
            puntero.Normal();
            return;
        }
        std::string carpeta, nombre;
        if (!PideArchivo(f, carpeta, nombre)) {
            puntero.Normal();
            forms::MsgBox(kBackupMal, forms::mb::Critical);
            return;
        }
        bool ok;
        {
            forms::Hourglass reloj;
            std::error_code ec;
            if (!fs::is_directory(carpeta)) fs::create_directory(carpeta, ec);
            ok = !ec && GeneraBackup(f, carpeta, nombre);
        }
        puntero.Normal();
        if (ok)
            forms::MsgBox(kBackupOk, forms::mb::Exclamation);
        else
            forms::MsgBox(kBackupMal, forms::mb::Critical);
    } catch (const rt::Error& e) {
        puntero.Normal();
        // The database out of reach: the program's box, with what to check.
        if (CDataBase::SinServidor(e))
            Frontera::MuestraError(e);
        else
            forms::MsgBox(kBackupMal, forms::mb::Critical);
    }
}

bool GeneraBackup(FMain& f, const std::string& carpeta, const std::string& nombre) {
    try {
        CDataBase& db = Globales::DataBase();
        plemora::IPlemora& zip = Zip(f);
        const std::string invalido = db.PtrCNat("STADDT", 2);
        LimpiaSobrantes();
        CarpetaPrivada tmp;
        forms::BusyScope ocupado;
        MuestraPanel(f, "Copia de Resguardo:  " + nombre + ".zip ...");
        std::vector<std::string> archivos;
        std::vector<Marcada> marcadas;
        {
            Instantanea foto(db);
            const bool servidor = db.Connection()->OnServer();
            const auto tablas = TablasResguardo();
            for (size_t i = 0; i < tablas.size(); ++i) {
                const std::string& tabla = tablas[i];
                if (!Existe(tabla)) continue;
                Marcas marcas = MarcasDe(tabla, invalido);
                ado::RecordsetPtr rs;
                const bool filas =
                    db.GetRs(LecturaEnOrden(tabla), rs, CDataBase::kCmdText,
                             marcas.empty() ? CDataBase::kRsReadOnly : CDataBase::kRsReadWrite);
                if (filas) {
                    // The archive holds the rows marked; the set keeps them as read too.
                    if (!marcas.empty()) {
                        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
                            for (const auto& [columna, valor] : marcas)
                                rs->SetValue(columna, valor);
                    }
                    const std::string archivo = tmp.Texto() + tabla;
                    rs->Save(archivo);
                    archivos.push_back(archivo);
                }
                if (filas && !marcas.empty()) {
                    Marcada m{tabla, std::move(marcas), rs, {}, {}};
                    // On a server the rows' versions tell which still hold what was read.
                    if (servidor) {
                        rs->Close();
                        m.rs = nullptr;
                        if (VersionesEnServidor(db, m)) marcadas.push_back(std::move(m));
                    } else {
                        marcadas.push_back(std::move(m));
                    }
                } else {
                    rs->Close();
                }
                f.pgrImp.SetValue(static_cast<int>(50 * (i + 1) / tablas.size()));
                forms::DoEvents();
            }
        }
        zip.SetZipFile(carpeta + nombre + ".zip");
        zip.ClearFiles();
        zip.SetLevelCompress(9);
        zip.SetOverWrite(true);
        for (const auto& a : archivos) zip.AddFiles(a);
        auto avance = zip.Progress.Connect([&f](double p, std::string&) {
            f.pgrImp.SetValue(50 + static_cast<int>(p / 2));
            forms::DoEvents();
        });
        const bool empacado = zip.Zip();
        zip.Progress.Disconnect(avance);
        f.picImp.SetVisible(false);
        if (!empacado) return false;
        EscribeMarcas(db, marcadas);
        return true;
    } catch (const rt::Error& e) {
        f.picImp.SetVisible(false);
        if (CDataBase::SinServidor(e)) throw;
        return false;
    }
}

void MnuRecResg() {
    FMain& f = FMain::Principal();
    forms::PointerScope puntero(forms::ScreenMousePointer());
    try {
        if (forms::MsgBox("¿ Esta seguro que desea perder los datos de la Base de Datos actual ?",
                          forms::mb::YesNo | forms::mb::Exclamation) != forms::Answer::Yes)
            return;
        std::string carpeta = rt::folders::Backup().string() + "/";
        std::string ruta;
        LeeArchivo::DialogoArchivo(carpeta, ruta, f.Dialogo, 0, kFiltroAbrir);
        bool ok = false;
        bool informado = false;
        if (!carpeta.empty() || !ruta.empty()) {
            forms::Hourglass reloj;
            ok = RecuperaArchivo(f, carpeta, ruta, informado);
        }
        f.picImp.SetVisible(false);
        puntero.Normal();
        if (ok)
            forms::MsgBox(kRestoreOk, forms::mb::Exclamation);
        else if (!informado)
            forms::MsgBox(kRestoreMal, forms::mb::Critical);
    } catch (const rt::Error&) {
        puntero.Normal();
        f.picImp.SetVisible(false);
        forms::MsgBox(kRestoreMal, forms::mb::Critical);
    }
}

bool RecuperaArchivo(FMain& f, const std::string& carpeta, const std::string& ruta,
                     bool& informado) {
    informado = false;
    LimpiaSobrantes();
    CarpetaPrivada tmp;
    plemora::IPlemora& zip = Zip(f);
    zip.SetZipFile(ruta);
    zip.SetMaxSize(kMiembroMaximo);
    zip.ClearFiles();
    zip.SetUnOption(plemora::unoption::Extract);
    zip.SetUnWithoutPath(true);
    zip.SetOverWrite(true);
    zip.SetFolder(tmp.Texto());
    if (!zip.UnZip()) return false;
    std::vector<std::string> nombres;
    ListaArchivosZip(zip, nombres);
    // Only the application tables, each once, under names that climb no folder: any
    // other member refuses the archive.
    const auto tablas = TablasResguardo();
    std::vector<std::string> vistas;
    for (const auto& n : nombres) {
        const std::string tabla = UltimoNombre(n);
        if (!ExisteEnColeccion(tablas, tabla) || ExisteEnColeccion(vistas, tabla) || SubeCarpeta(n))
            return false;
        vistas.push_back(tabla);
    }
    MuestraPanel(
        f, "Recuperando Backup:  " + ruta.substr(std::min(carpeta.size(), ruta.size())) + " ...");
    const bool ok = RestauraTablas(f, nombres, tmp.Texto());
    BorraArchivos(nombres, tmp.Texto());
    informado = !ok;  // the restore showed its own message
    return ok;
}

void ListaArchivosZip(plemora::IPlemora& zip, std::vector<std::string>& nombres) {
    const int32_t n = zip.CountFiles();
    for (int32_t i = 0; i < n; ++i) nombres.push_back(zip.Files(i));
}

bool RestauraTablas(FMain& f, const std::vector<std::string>& nombres, const std::string& carpeta) {
    const std::string caption = f.lblImp.Caption();
    CDataBase& db = Globales::DataBase();
    try {
        forms::BusyScope ocupado;
        CDataBase::Transaccion tx(db);
        // Every table it writes is locked first, in the one order of every such run.
        RestTablas::BloqueaTablas(db, TablasResguardo());
        // Then every declaration's DDT row, before any of its items, whatever the backup's
        // order: a fenced write locks its declaration's row ahead of the items too, so the
        // two wait for each other in one order, never each for the other.
        if (db.Connection()->OnServer()) {
            ado::RecordsetPtr ddt;
            if (db.GetRs("SELECT IDDT FROM DDT WITH (UPDLOCK)", ddt)) ddt->Close();
        }
        // The tables without a member held no rows when the backup ran.
        std::vector<std::string> miembros;
        for (const auto& n : nombres) miembros.push_back(UltimoNombre(n));
        for (const auto& tabla : TablasResguardo())
            if (!ExisteEnColeccion(miembros, tabla)) RestTablas::VaciaTabla(tabla);
        const size_t n = miembros.size();
        for (size_t i = 1; i <= n; ++i) {
            const std::string& tabla = miembros[i - 1];
            if (!RestTablas::VaciaTabla(tabla)) continue;
            f.lblImp.SetCaption(caption + " Tabla:  " + tabla);
            const float avance = 100.0f / (static_cast<float>(n) / static_cast<float>(i));
            f.pgrImp.SetValue(static_cast<int>(avance));
            forms::DoEvents();
            auto rs = ado::Recordset::Create();
            rs->Open((fs::path(carpeta) / tabla).string(), nullptr, ado::adOpenStatic,
                     ado::adLockBatchOptimistic, ado::adCmdFile);
            CopiaTabla(rs, tabla);
            forms::DoEvents();
        }
        BMain::InvalidaEstados();
        tx.Confirma();
        return true;
    } catch (const rt::Error& e) {
        // The database out of reach: the program's box, with what to check.
        if (CDataBase::SinServidor(e))
            Frontera::MuestraError(e);
        else
            forms::MsgBox("[" + std::to_string(e.Number()) + "] " + e.Description(),
                          forms::mb::Critical, Recursos::LoadResString(Recursos::kSistema));
        return false;
    }
}

void CopiaTabla(ado::RecordsetPtr& rs, const std::string& tabla) {
    CDataBase& db = Globales::DataBase();
    ado::RecordsetPtr columnas;
    db.GetRs("SELECT COLUMN_NAME FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = ?",
             {rt::Variant(tabla)}, columnas);
    std::vector<std::string> nombres;
    while (!columnas->Eof()) {
        nombres.push_back(UtilFnc::NzStr(columnas->Value("COLUMN_NAME")));
        columnas->MoveNext();
    }
    columnas->Close();
    std::vector<std::string> saltear;
    for (long c = 0; c < rs->Fields().Count(); ++c) {
        const std::string& nombre = rs->Fields()[c].Name();
        if (!ExisteEnColeccion(nombres, nombre)) saltear.push_back(nombre);
    }
    if (rs->RecordCount() > 0) rs->MoveFirst();
    InsertoEnTabla(rs, tabla, saltear);
}

void InsertoEnTabla(ado::RecordsetPtr& rs, const std::string& tabla,
                    const std::vector<std::string>& saltear) {
    rt::Extending("FMain.InsertoEnTabla", [&] {
        FMain& f = FMain::Principal();
        const std::string caption = f.lblImp.Caption();
        CDataBase& db = Globales::DataBase();
        ado::RecordsetPtr destino;
        db.GetRs("SELECT * FROM " + ado::sql::Table(*db.Connection(), tabla), destino,
                 CDataBase::kCmdText, CDataBase::kRsReadWrite);
        std::vector<std::string> campos;
        std::vector<long> origen;
        long clavePrm = -1;
        const bool esPrm = rt::UCase(tabla) == "PRM";
        for (long c = 0; c < rs->Fields().Count(); ++c) {
            const std::string& nombre = rs->Fields()[c].Name();
            if (esPrm && rt::UCase(nombre) == "CPRMPARAM") clavePrm = c;
            if (ExisteEnColeccion(saltear, nombre)) continue;
            campos.push_back(nombre);
            origen.push_back(c);
        }
        std::vector<rt::Variant> valores(campos.size());
        long cuenta = 0;
        while (!rs->Eof()) {
            // The program's own rows of PRM stay as the installation has them.
            if (clavePrm >= 0 &&
                RestTablas::EsFilaPropiaPrm(UtilFnc::NzStr(rs->Fields()[clavePrm].Value()))) {
                rs->MoveNext();
                continue;
            }
            for (size_t k = 0; k < campos.size(); ++k) valores[k] = rs->Fields()[origen[k]].Value();
            destino->AddNew(campos, valores);
            rs->MoveNext();
            ++cuenta;
            if (cuenta % 1000 == 0) {
                f.lblImp.SetCaption(caption + " - Reg.: " + std::to_string(cuenta));
                forms::DoEvents();
            }
        }
        f.lblImp.SetCaption(caption + " - Reg.: " + std::to_string(cuenta));
        destino->UpdateBatch();
        destino->Close();
    });
}

bool ExisteEnColeccion(const std::vector<std::string>& coleccion, const std::string& texto) {
    const std::string buscado = rt::UCase(rt::Trim(texto));
    return std::any_of(coleccion.begin(), coleccion.end(), [&](const std::string& item) {
        return rt::UCase(rt::Trim(item)) == buscado;
    });
}

void BorraArchivos(const std::vector<std::string>& nombres, const std::string& carpeta) {
    for (const auto& n : nombres) {
        const std::string nombre = UltimoNombre(n);
        if (nombre.empty() || nombre == "." || nombre == "..") continue;
        std::error_code ec;
        fs::remove(fs::path(carpeta) / nombre, ec);
    }
}

}  // namespace Resguardo
