// Backup and restore through the main window's commands, with the real zip control, in
// the scripted host: every application table comes back as backed up, bad archives and a
// failed packing change nothing; a backup while another workstation works on the same
// database is one picture of it and holds none of that workstation's saves up.
#include <gtest/gtest.h>
#include <minizip/zip.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ado/ado.h"
#include "ado/wait.h"
#include "com/com.h"
#include "core/Catalogo.h"
#include "core/FMain.h"
#include "core/Globales.h"
#include "core/Registry.h"
#include "core/later/Componentes.h"
#include "core/later/Farlo.h"
#include "core/later/Resguardo.h"
#include "core/later/TipoDest.h"
#include "core/later/frmTablas.h"
#include "core/testing/core_db.h"
#include "plemora/plemora.h"
#include "rt/folders.h"
#include "tables/FrmPrgAux.h"
#include "tables/Install.h"
#include "tables/Resguardo.h"
#include "tables/frmTablas.h"
#include "testsupport/memoria_hijo.h"
#include "testsupport/process.h"
#include "testsupport/scripted_host.h"

namespace {

namespace fs = std::filesystem;
using forms::Answer;

constexpr const char* kOk = "La Copia de Resguardo se ha realizado con éxito.";
constexpr const char* kMal = "La Copia de Resguardo no se pudo realizar.";
constexpr const char* kRecOk =
    "La Recuperación de la Copia de Resguardo se ha realizado con éxito.";
constexpr const char* kRecMal = "La Recuperación de la Copia de Resguardo no se pudo realizar.";

// Every row of every application table, as text, in a stable order.
std::map<std::string, std::vector<std::string>> Foto(testsupport::TestDatabase& tdb) {
    std::vector<std::string> tablas, claves;
    ::Catalogo::ListaTablas(tablas, claves, 3);
    std::map<std::string, std::vector<std::string>> foto;
    for (const auto& t : tablas) {
        if (!ado::sql::TableExists(tdb.Conn(), t)) continue;
        auto rs = tdb.Query("SELECT * FROM " + t);
        auto& filas = foto[t];
        for (; !rs->Eof(); rs->MoveNext()) {
            std::string f;
            for (long c = 0; c < rs->Fields().Count(); ++c)
                f += rs->Fields()[c].Name() + "=" +
                     (rs->Fields()[c].Value().IsNull() ? "<null>"
                                                       : rs->Fields()[c].Value().ToString()) +
                     ";";
            filas.push_back(f);
        }
        std::sort(filas.begin(), filas.end());
    }
    return foto;
}

// An archive whose one member is a saved table of one field and no rows, padded with
// `espacios` blanks: written as the repeated pieces of one deflate stream, so the archive
// stays small however large the member.
void ArchivoDeEspacios(const std::string& ruta, const std::string& miembro, uint64_t espacios) {
    const std::string cabeza =
        "<?xml version=\"1.0\"?>\n<recordset version=\"1\"><fields><field name=\"IDDT\" "
        "type=\"200\" size=\"16\" precision=\"255\" scale=\"255\" "
        "attributes=\"100\"/></fields><rows>";
    const std::string cola = "</rows></recordset>\n";
    const std::string pieza(1 << 20, ' ');
    z_stream z{};
    ASSERT_EQ(deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // After a full flush the stream starts afresh, so a piece always packs the same.
    auto empaca = [&](const std::string& datos, int flush) {
        std::string salida;
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(datos.data()));
        z.avail_in = static_cast<uInt>(datos.size());
        do {
            char buf[1 << 16];
            z.next_out = reinterpret_cast<Bytef*>(buf);
            z.avail_out = sizeof buf;
            deflate(&z, flush);
            salida.append(buf, sizeof buf - z.avail_out);
        } while (z.avail_out == 0);
        return salida;
    };
    const std::string inicio = empaca(cabeza, Z_FULL_FLUSH);
    const std::string relleno = empaca(pieza, Z_FULL_FLUSH);
    const std::string fin = empaca(cola, Z_FINISH);
    deflateEnd(&z);
    ASSERT_EQ(espacios % pieza.size(), 0u);
    const uint64_t piezas = espacios / pieza.size();
    const uLong crcPieza = crc32(0, reinterpret_cast<const Bytef*>(pieza.data()), pieza.size());
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(cabeza.data()), cabeza.size());
    for (uint64_t i = 0; i < piezas; ++i) crc = crc32_combine(crc, crcPieza, pieza.size());
    crc = crc32_combine(crc, crc32(0, reinterpret_cast<const Bytef*>(cola.data()), cola.size()),
                        cola.size());

    zipFile zf = zipOpen64(ruta.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zf, nullptr);
    zip_fileinfo zi{};
    ASSERT_EQ(zipOpenNewFileInZip2(zf, miembro.c_str(), &zi, nullptr, 0, nullptr, 0, nullptr,
                                   Z_DEFLATED, 9, 1),
              ZIP_OK);
    auto escribe = [&](const std::string& b) {
        return zipWriteInFileInZip(zf, b.data(), static_cast<unsigned>(b.size())) == ZIP_OK;
    };
    bool ok = escribe(inicio);
    for (uint64_t i = 0; ok && i < piezas; ++i) ok = escribe(relleno);
    ok = ok && escribe(fin);
    ASSERT_TRUE(ok);
    ASSERT_EQ(zipCloseFileInZipRaw(zf, cabeza.size() + espacios + cola.size(), crc), ZIP_OK);
    ASSERT_EQ(zipClose(zf, nullptr), ZIP_OK);
}

// The program's main window with the backup commands and the real zip control, the
// invalid status code set, and the backup folder made.
class ResguardoBase : public coretest::CoreDb {
  protected:
    using coretest::CoreDb::CoreDb;
    void SetUp() override {
        CoreDb::SetUp();
        ASSERT_EQ(Registry::InstallDefaults(Globales::gAppKey), 0);
        tables::Install();
        FMain::Principal().Load();
        bak = Registry::RegGetBak(Globales::gAppKey);
        fs::create_directories(bak);
        Ptr("STADDT", 1, "V");
        Ptr("STADDT", 2, "I");
    }
    void TearDown() override {
        FMain::Reinicia();
        later::Componentes::GZip.Install(nullptr);
        later::Resguardo::MnuCopiaResg.Install(nullptr);
        later::Resguardo::MnuRecResg.Install(nullptr);
        later::frmTablas::InitForm.Install(nullptr);
        later::TipoDest::GetOrganismo.Install(nullptr);
        Globales::Reinicia();
        CoreDb::TearDown();
    }
    testsupport::ScriptedHost host;
    std::string bak;
};

class ResguardoTest : public ResguardoBase {
  protected:
    void SetUp() override {
        ResguardoBase::SetUp();
        tdb.Insert("DDT", {{"IDDT", "D1"},
                           {"IDDTEXT", "24001IC04000001A"},
                           {"CDDTSTUSGG", "I"},
                           {"CDDTSTUBUL", "I"},
                           {"CDDTSTUDEV", "V"}});
        tdb.Insert("DDT", {{"IDDT", "D2"},
                           {"IDDTEXT", "24001IC04000002A"},
                           {"CDDTSTUSGG", "I"},
                           {"CDDTSTUBUL", "I"},
                           {"CDDTSTUDEV", "V"}});
        tdb.Insert("ART", {{"IDDT", "D1"},
                           {"NART", "0001"},
                           {"CARTETA", "V"},
                           {"CARTSTUDEV", "V"},
                           {"CARTTYP", "Ñú'x"}});
        tdb.Insert("CPL", {{"ICPL", "C1"}});
        tdb.Insert("DDT_MOD", {{"IDDT", "M1"}});
        tdb.Insert("PRM", {{"cprmparam", "NroInt"}, {"cprmval", "7"}});
        tdb.Insert("PRM", {{"cprmparam", "Otro"}, {"cprmval", "x"}});
    }
    // The backup by the default folder and a typed name.
    void Respalda(const std::string& nombre) {
        host.Answer(Answer::Yes);
        host.Answer(Answer::Yes);
        host.AnswerInput(nombre);
        FMain::Principal().Comando("MnuCopiaResg");
    }
    void Recupera(const std::string& archivo) {
        host.Answer(Answer::Yes);
        host.AnswerFile(archivo);
        FMain::Principal().Comando("MnuRecResg");
    }
};

TEST_F(ResguardoTest, BackupChangeRestoreGivesTheBackedUpTables) {
    Respalda("respaldo.zip");
    ASSERT_EQ(host.LastBox().prompt, kOk) << host.LastBox().prompt;
    EXPECT_EQ(host.Inputs().at(0).request.prompt, "Ingese el nombre del archivo.");
    EXPECT_EQ(host.Inputs().at(0).request.title, "Backup VOR");
    // "respaldo.zip" stays "respaldo.zip"; the marks are in the database and the archive.
    ASSERT_TRUE(fs::exists(bak + "respaldo.zip"));
    EXPECT_EQ(tdb.Count("DDT", "CDDTSTUDEV = 'I'"), 2);
    EXPECT_EQ(tdb.Count("ART", "CARTSTUDEV = 'I' AND CARTETA = 'I'"), 1);
    EXPECT_EQ(tdb.Count("DDT", "CDDTCIRVIS = 'X'"), 2);
    EXPECT_EQ(tdb.Count("ART", "CARTCIRVIS = 'X'"), 1);
    const auto antes = Foto(tdb);
    // Nothing of the work is left in the backup folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(bak), fs::directory_iterator()), 1);

    tdb.Exec("DELETE FROM DDT WHERE IDDT = 'D2'");
    tdb.Insert("ART", {{"IDDT", "D2"}, {"NART", "0009"}});
    tdb.Insert("BUL", {{"IDDT", "D9"}});  // a table empty at backup time
    tdb.Exec("UPDATE PRM SET cprmval = '12' WHERE cprmparam = 'NroInt'");
    tdb.Exec("UPDATE PRM SET cprmval = 'changed' WHERE cprmparam = 'Otro'");
    Recupera(bak + "respaldo.zip");
    ASSERT_EQ(host.LastBox().prompt, kRecOk) << host.LastBox().prompt;
    auto despues = Foto(tdb);
    // The numbering counter is the installation's own: it keeps its current value.
    EXPECT_EQ(tdb.Scalar("SELECT cprmval FROM PRM WHERE cprmparam = 'NroInt'").ToString(), "12");
    despues["PRM"] = antes.at("PRM");
    EXPECT_EQ(despues, antes);
    EXPECT_FALSE(FMain::Principal().picImp.Visible());
    EXPECT_EQ(FMain::Principal().lblImp.Caption().rfind("Recuperando Backup:  respaldo.zip ...", 0),
              0u);
    EXPECT_EQ(tdb.Count("DDT", "CDDTSTUSGG = 'I' AND CDDTSTUBUL = 'I' AND CDDTSTUDEV = 'I'"), 2);
    // Twice gives the same.
    Recupera(bak + "respaldo.zip");
    EXPECT_EQ(host.LastBox().prompt, kRecOk);
    despues = Foto(tdb);
    despues["PRM"] = antes.at("PRM");
    EXPECT_EQ(despues, antes);
}

TEST_F(ResguardoTest, SaveDialogNameAndRefusals) {
    // The save dialog: the chosen title gives the name, its ".zip" dropped.
    host.Answer(Answer::Yes);
    host.Answer(Answer::No);
    host.AnswerFile(bak + "mi.copia.zip");
    FMain::Principal().Comando("MnuCopiaResg");
    EXPECT_EQ(host.LastBox().prompt, kOk);
    EXPECT_TRUE(fs::exists(bak + "micopia.zip"));
    // A cancelled dialog, an empty name and refusing to replace give the failure.
    host.Answer(Answer::Yes);
    host.Answer(Answer::No);
    host.AnswerFile(std::nullopt);
    FMain::Principal().Comando("MnuCopiaResg");
    EXPECT_EQ(host.LastBox().prompt, kMal);
    EXPECT_EQ(host.LastBox().icon, forms::mb::Critical);
    Respalda(" .. ");
    EXPECT_EQ(host.LastBox().prompt, kMal);
    const auto antes = fs::file_size(bak + "micopia.zip");
    host.Answer(Answer::Yes);
    host.Answer(Answer::Yes);
    host.AnswerInput("micopia");
    host.Answer(Answer::No);
    FMain::Principal().Comando("MnuCopiaResg");
    EXPECT_EQ(host.Boxes()[host.Boxes().size() - 2].prompt,
              "El archivo ya existe, ¿ Desea sobre escribir ?");
    EXPECT_EQ(host.LastBox().prompt, kMal);
    EXPECT_EQ(fs::file_size(bak + "micopia.zip"), antes);
    // No to the first question ends at once.
    host.ClearRecord();
    host.Answer(Answer::No);
    FMain::Principal().Comando("MnuCopiaResg");
    EXPECT_EQ(host.Boxes().size(), 1u);
}

TEST_F(ResguardoTest, AFailedPackingLeavesMarksAndFilesAsBefore) {
    // A folder where the archive should go: the packing cannot put the archive there.
    fs::create_directories(bak + "copia.zip/dentro");
    const auto antes = Foto(tdb);
    host.Answer(Answer::Yes);
    host.Answer(Answer::No);
    host.AnswerFile(bak + "copia.zip");
    FMain::Principal().Comando("MnuCopiaResg");
    ASSERT_GE(host.Boxes().size(), 2u);
    EXPECT_EQ(host.LastBox().prompt, kMal);
    EXPECT_EQ(host.Boxes()[host.Boxes().size() - 2].title, "Plemora");
    EXPECT_EQ(Foto(tdb), antes);
    EXPECT_EQ(tdb.Count("DDT", "CDDTSTUDEV = 'V'"), 2);
    EXPECT_EQ(tdb.Count("DDT", "CDDTCIRVIS = 'X'"), 0);
    EXPECT_TRUE(fs::is_directory(bak + "copia.zip/dentro"));
    EXPECT_EQ(std::distance(fs::directory_iterator(bak), fs::directory_iterator()), 1);
}

TEST_F(ResguardoTest, BadArchivesChangeNothing) {
    Respalda("bueno");
    ASSERT_EQ(host.LastBox().prompt, kOk);
    tdb.Exec("DELETE FROM CPL");
    const auto antes = Foto(tdb);
    // A member of a valid table file from the good archive.
    std::string xml;
    {
        auto rs = tdb.Query("SELECT * FROM DDT");
        rs->Save(bak + "DDT");
        std::ifstream f(bak + "DDT", std::ios::binary);
        xml.assign(std::istreambuf_iterator<char>(f), {});
        fs::remove(bak + "DDT");
    }
    auto crudo = [&](const std::string& nombre,
                     const std::vector<std::pair<std::string, std::string>>& miembros) {
        const std::string ruta = bak + nombre;
        zipFile zf = zipOpen64(ruta.c_str(), APPEND_STATUS_CREATE);
        for (const auto& [n, contenido] : miembros) {
            zip_fileinfo zi{};
            zipOpenNewFileInZip(zf, n.c_str(), &zi, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6);
            zipWriteInFileInZip(zf, contenido.data(), static_cast<unsigned>(contenido.size()));
            zipCloseFileInZip(zf);
        }
        zipClose(zf, nullptr);
        return ruta;
    };
    const std::string truncado = bak + "truncado.zip";
    fs::copy_file(bak + "bueno.zip", truncado);
    fs::resize_file(truncado, fs::file_size(truncado) / 2);
    const std::string archivos[] = {
        truncado,
        crudo("subida.zip", {{"DDT", xml}, {"../../DDT", xml}}),
        crudo("punto.zip", {{"DDT", xml}, {"..", xml}}),
        crudo("srv.zip", {{"tmp/x/DDT", xml}, {"tmp/x/SRV", xml}}),
        crudo("doble.zip", {{"a/DDT", xml}, {"b/DDT", xml}}),
        crudo("basura.zip", {{"DDT", "not a table"}}),
    };
    for (const auto& a : archivos) {
        host.ClearRecord();
        Recupera(a);
        EXPECT_EQ(host.LastBox().prompt.rfind(a.ends_with("basura.zip") ? "[" : kRecMal, 0), 0u)
            << a << ": " << host.LastBox().prompt;
        EXPECT_EQ(Foto(tdb), antes) << a;
        EXPECT_FALSE(fs::exists(bak + "SRV"));
    }
    // A cancelled file dialog.
    host.Answer(Answer::Yes);
    host.AnswerFile(std::nullopt);
    FMain::Principal().Comando("MnuRecResg");
    EXPECT_EQ(host.LastBox().prompt, kRecMal);
    EXPECT_EQ(Foto(tdb), antes);
}

// TMPDIR names the folder while the object lives.
struct TmpDirDeLaPrueba {
    explicit TmpDirDeLaPrueba(const fs::path& carpeta) {
        fs::create_directories(carpeta);
        ::setenv("TMPDIR", carpeta.c_str(), 1);
    }
    ~TmpDirDeLaPrueba() { ::unsetenv("TMPDIR"); }
};

// Runs `corre` in a child process on a database object of its own and kills it (SIGKILL)
// the first time the zip control reports progress, half-way through its work.
void MataEnElAvance(const std::function<void()>& corre) {
    testsupport::process::Child hijo([&](const testsupport::process::Child& yo) {
        auto propia = std::make_shared<CDataBase>();
        propia->SetOperDate("30/12/3000");
        if (!propia->OpenDB("")) ::_exit(90);
        Globales::SetDataBase(propia);
        auto& zip = dynamic_cast<plemora::IPlemora&>(FMain::Principal().Componente("GZip"));
        zip.Progress.Connect([&](double, std::string&) { yo.HaltAt("avance"); });
        corre();
        ::_exit(91);
    });
    EXPECT_EQ(hijo.Receive(), "avance");
    hijo.Kill();
    hijo.Wait();
}

// What a backup or restore killed half-way leaves (its work folder, the partial archive) is
// removed by the next run.
TEST_F(ResguardoTest, WhatAKilledBackupOrRestoreLeftGoesWithTheNextRun) {
    // The system's temporary folder, of this test alone.
    const fs::path tmp = tdb.Root().Path() / "tmp";
    TmpDirDeLaPrueba tmpdir(tmp);
    auto sobrantes = [&] {
        std::vector<std::string> r;
        for (const fs::path& carpeta : {tmp, rt::folders::Root() / "work", fs::path(bak)}) {
            std::error_code ec;
            for (fs::directory_iterator e(carpeta, ec), fin; !ec && e != fin; e.increment(ec))
                if (carpeta != bak || e->path().filename().string().front() == '.')
                    r.push_back(e->path().string());
        }
        return r;
    };
    Respalda("respaldo");
    ASSERT_EQ(host.LastBox().prompt, kOk);
    const auto antes = Foto(tdb);
    struct Caso {
        const char* nombre;
        std::function<void()> corre;
        const char* caja;
    };
    const Caso casos[] = {
        {"backup", [&] { Respalda("cortada"); }, kOk},
        {"restore", [&] { Recupera(bak + "respaldo.zip"); }, kRecOk},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        MataEnElAvance(c.corre);
        EXPECT_FALSE(sobrantes().empty());
        c.corre();
        EXPECT_EQ(host.LastBox().prompt, c.caja);
        EXPECT_EQ(sobrantes(), std::vector<std::string>{});
    }
    EXPECT_EQ(Foto(tdb), antes);
}

// A member larger than any table (a saved table of 1 GiB in an archive of 1 MB) refuses the
// archive from its header, before anything of it is read: nothing changes, little memory.
TEST_F(ResguardoTest, AMemberLargerThanAnyTableIsRefusedBeforeItIsRead) {
    const std::string archivo = bak + "grande.zip";
    ArchivoDeEspacios(archivo, "ART", uint64_t{1} << 30);
    ASSERT_LT(fs::file_size(archivo), 2u << 20);
    const auto antes = Foto(tdb);
    // In a child process, whose peak memory is the restore's own.
    const auto hijo = testsupport::EnHijoMidiendo([&] {
        auto propia = std::make_shared<CDataBase>();
        if (!propia->OpenDB("")) return std::string();
        Globales::SetDataBase(propia);
        Recupera(archivo);
        std::string cajas;
        for (const auto& b : host.Boxes()) cajas += b.prompt + "\n";
        return cajas;
    });
    ASSERT_TRUE(hijo.ok);
    std::vector<std::string> cajas;
    std::istringstream lineas(hijo.salida);
    for (std::string l; std::getline(lineas, l);) cajas.push_back(l);
    RecordProperty("peak_kb", static_cast<int>(hijo.picoKb));
    RecordProperty("growth_kb", static_cast<int>(hijo.subidaKb));
    std::printf("restore of the oversized member: peak %ld kB, growth %ld kB\n", hijo.picoKb,
                hijo.subidaKb);
    EXPECT_EQ(cajas, (std::vector<std::string>{
                         "¿ Esta seguro que desea perder los datos de la Base de Datos actual ?",
                         "file ART in the zipfile is larger than 268435456 bytes", kRecMal}));
    EXPECT_LT(hijo.subidaKb, 32 * 1024);
    EXPECT_EQ(Foto(tdb), antes);
}

TEST(ResguardoNombres, ArchiveNamesAndCollections) {
    EXPECT_EQ(Resguardo::NombreArchivo("respaldo.zip"), "respaldo");
    EXPECT_EQ(Resguardo::NombreArchivo(" mi.copia "), "micopia");
    EXPECT_EQ(Resguardo::NombreArchivo("a'b"), "a\"b");
    EXPECT_EQ(Resguardo::NombreArchivo(" . "), "");
    EXPECT_EQ(Resguardo::UltimoNombre("C:\\TEKAL\\BAK\\ART"), "ART");
    EXPECT_EQ(Resguardo::UltimoNombre("tmp/x/DDT_MOD"), "DDT_MOD");
    EXPECT_TRUE(Resguardo::ExisteEnColeccion({"a", " Cprmparam "}, "CPRMPARAM"));
    EXPECT_FALSE(Resguardo::ExisteEnColeccion({}, "x"));
}

constexpr int kItemsPuesto = 3;

// The backup while another workstation works on the same database, on both engines: the
// other workstation is a process of its own with its own connection. A declaration it adds
// meanwhile is in the archive whole or not at all, and its saves go on while the archive
// is written; a row it changed after the backup read it keeps the state it was given.
class PuestosBase : public ResguardoBase {
  protected:
    using ResguardoBase::ResguardoBase;
    // The other workstation's own connection, in its process.
    ado::ConnectionPtr ConexionPropia(long espera) const {
        auto c = ado::Connection::Create();
        c->Open(tdb.ConnText());
        c->SetCommandTimeout(espera);
        return c;
    }
    static void Ejecuta(ado::Connection& c, const std::string& sql) {
        c.Execute(sql, nullptr, ado::adCmdText | ado::adExecuteNoRecords);
    }
    // A declaration with its items, in one transaction, as the other workstation stores it.
    static void AgregaDeclaracion(ado::Connection& c, const std::string& iddt) {
        c.BeginTrans();
        // Amounts, dates, whole numbers and texts of any case, as the rows' marks compare them.
        Ejecuta(c,
                "INSERT INTO DDT (IDDT, IDDTEXT, CDDTSTUDEV, MDDTFOB, DDDTOFICIA, QDDTBULTOS, "
                "LDDTTXT) VALUES ('" +
                    iddt + "', '" + iddt + "', 'V', 1234.50, '2026-03-15 10:20:30', 7, 'Ñú''x ')");
        for (int i = 1; i <= kItemsPuesto; ++i)
            Ejecuta(c,
                    "INSERT INTO ART (IDDT, NART, CARTSTUDEV, CARTETA, MARTFOB, MARTUNITAR) "
                    "VALUES ('" +
                        iddt + "', '000" + std::to_string(i) + "', 'V', 'V', 10.1, 0.00001)");
        c.CommitTrans();
    }

    // The archive's tables, unpacked into a folder of their own and opened.
    std::map<std::string, ado::RecordsetPtr> Archivo(const std::string& nombre) {
        const std::string carpeta = bak + nombre + ".dentro/";
        fs::remove_all(carpeta);
        fs::create_directories(carpeta);
        plemora::Plemora zip;
        zip.SetZipFile(bak + nombre + ".zip");
        zip.ClearFiles();
        zip.SetUnOption(plemora::unoption::Extract);
        zip.SetUnWithoutPath(true);
        zip.SetOverWrite(true);
        zip.SetFolder(carpeta);
        EXPECT_TRUE(zip.UnZip());
        std::map<std::string, ado::RecordsetPtr> tablas;
        for (const auto& e : fs::directory_iterator(carpeta)) {
            auto rs = ado::Recordset::Create();
            rs->Open(e.path().string(), nullptr, ado::adOpenStatic, ado::adLockBatchOptimistic,
                     ado::adCmdFile);
            tablas[e.path().filename().string()] = rs;
        }
        return tablas;
    }
};

class ResguardoPuestos : public testsupport::OnEngine<PuestosBase> {};

// Per archived declaration of the other workstation, how many of its items the archive
// holds (-1 for items whose declaration it lacks).
std::map<std::string, int> ItemsPorDeclaracion(std::map<std::string, ado::RecordsetPtr>& tablas) {
    std::map<std::string, int> items;
    if (auto d = tablas.find("DDT"); d != tablas.end())
        for (auto& rs = d->second; !rs->Eof(); rs->MoveNext())
            items[rs->Value("IDDT").ToString()] = 0;
    if (auto a = tablas.find("ART"); a != tablas.end())
        for (auto& rs = a->second; !rs->Eof(); rs->MoveNext()) {
            auto it = items.find(rs->Value("IDDT").ToString());
            if (it == items.end())
                items[rs->Value("IDDT").ToString()] = -1;
            else if (it->second >= 0)
                ++it->second;
        }
    return items;
}

TEST_P(ResguardoPuestos, ADeclarationAddedDuringTheBackupIsArchivedWholeOrNotAtAll) {
    // Declarations of this workstation, so that the backup reads for a while.
    {
        auto c = ConexionPropia(30);
        for (int d = 0; d < 40; ++d) AgregaDeclaracion(*c, "P" + std::to_string(d));
    }
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int rondas = 0, archivadas = 0, despues = 0;
    for (; rondas < 8 && std::chrono::steady_clock::now() < limite; ++rondas) {
        SCOPED_TRACE("round " + std::to_string(rondas));
        const std::string ronda = "R" + std::to_string(rondas) + "N";
        tdb.Exec("DELETE FROM ART WHERE IDDT LIKE 'R%'");
        tdb.Exec("DELETE FROM DDT WHERE IDDT LIKE 'R%'");
        // The other workstation adds declarations one after the other, until it is stopped
        // or has added 60; the backup starts once it has added two.
        testsupport::process::Child otro([this, ronda](const testsupport::process::Child& yo) {
            auto c = ConexionPropia(30);
            for (int n = 0; n < 60; ++n) {
                AgregaDeclaracion(*c, ronda + std::to_string(n));
                if (n == 1 && !yo.Send("listo")) return 1;
            }
            return 0;
        });
        ASSERT_EQ(otro.Receive(), "listo");
        const std::string nombre = "ronda" + std::to_string(rondas);
        const bool ok = Resguardo::GeneraBackup(FMain::Principal(), bak, nombre);
        otro.Kill();
        otro.Wait();
        ASSERT_TRUE(ok);
        auto tablas = Archivo(nombre);
        for (const auto& [iddt, items] : ItemsPorDeclaracion(tablas)) {
            EXPECT_EQ(items, kItemsPuesto) << iddt;
            if (iddt.rfind(ronda, 0) != 0) continue;
            ++archivadas;
            // What the archive holds of it is marked in the database too.
            EXPECT_EQ(tdb.Count("DDT", "IDDT = '" + iddt + "' AND CDDTCIRVIS = 'X'"), 1) << iddt;
            EXPECT_EQ(tdb.Count("ART", "IDDT = '" + iddt + "' AND CARTSTUDEV = 'I'"), kItemsPuesto)
                << iddt;
        }
        // Added after the backup's reads: not archived, so not marked either.
        const long nuevas = tdb.Count("DDT", "IDDT LIKE '" + ronda + "%'");
        const long marcadas = tdb.Count("DDT", "IDDT LIKE '" + ronda + "%' AND CDDTCIRVIS = 'X'");
        despues += static_cast<int>(nuevas - marcadas);
        EXPECT_EQ(tdb.Count("ART", "IDDT LIKE '" + ronda + "%' AND CARTSTUDEV = 'I'"),
                  marcadas * kItemsPuesto);
        if (HasFailure()) break;
    }
    RecordProperty("rondas", rondas);
    RecordProperty("archivadas", archivadas);
    // The other workstation went on during the backups (its later declarations were not
    // held back until they ended).
    EXPECT_GT(despues, 0);
}

TEST_P(ResguardoPuestos, AnotherWorkstationsSaveGoesOnWhileTheArchiveIsWrittenAndKeepsItsState) {
    for (const char* iddt : {"D1", "D2"}) {
        tdb.Insert("DDT", {{"IDDT", iddt}, {"IDDTEXT", iddt}, {"CDDTSTUDEV", "V"}});
        tdb.Insert("ART", {{"IDDT", iddt},
                           {"NART", "0001"},
                           {"CARTSTUDEV", "V"},
                           {"CARTETA", "V"},
                           {"CARTUSO", "VIEJO"}});
    }
    // The other workstation saves declaration D1 (its item, then its cover) when told, and
    // gives up after 3 s held.
    testsupport::process::Child otro([this](const testsupport::process::Child& yo) {
        auto c = ConexionPropia(3);
        if (!yo.Send("listo") || yo.Receive(std::chrono::seconds(60)) != "guarda") return 1;
        std::string respuesta = "guardado";
        try {
            c->BeginTrans();
            Ejecuta(*c, "UPDATE ART SET CARTUSO = 'NUEVO' WHERE IDDT = 'D1' AND NART = '0001'");
            Ejecuta(*c, "UPDATE DDT SET IDDTEXT = 'D1-nuevo' WHERE IDDT = 'D1'");
            c->CommitTrans();
        } catch (const rt::Error& e) {
            respuesta = e.Description();
        }
        yo.Send(respuesta);
        return 0;
    });
    ASSERT_EQ(otro.Receive(), "listo");
    auto* zip = dynamic_cast<plemora::IPlemora*>(&FMain::Principal().Componente("GZip"));
    ASSERT_NE(zip, nullptr);
    std::string respuesta;
    const int avisa = zip->Progress.Connect([&](double, std::string&) {
        if (!respuesta.empty()) return;
        otro.Send("guarda");
        respuesta = otro.Receive(std::chrono::seconds(20));
    });
    const bool ok = Resguardo::GeneraBackup(FMain::Principal(), bak, "mientras");
    zip->Progress.Disconnect(avisa);
    EXPECT_EQ(otro.Wait(), 0);
    ASSERT_TRUE(ok);
    EXPECT_EQ(respuesta, "guardado");

    // D1 keeps what the other workstation stored: its new state is not in the archive, so it
    // is not marked; D2 is.
    EXPECT_EQ(tdb.Count("DDT",
                        "IDDT = 'D1' AND IDDTEXT = 'D1-nuevo' AND CDDTSTUDEV = 'V' AND "
                        "CDDTCIRVIS IS NULL"),
              1);
    EXPECT_EQ(tdb.Count("ART",
                        "IDDT = 'D1' AND CARTUSO = 'NUEVO' AND CARTSTUDEV = 'V' AND "
                        "CARTETA = 'V' AND CARTCIRVIS IS NULL"),
              1);
    EXPECT_EQ(tdb.Count("DDT", "IDDT = 'D2' AND CDDTSTUDEV = 'I' AND CDDTCIRVIS = 'X'"), 1);
    EXPECT_EQ(tdb.Count("ART",
                        "IDDT = 'D2' AND CARTSTUDEV = 'I' AND CARTETA = 'I' AND "
                        "CARTCIRVIS = 'X'"),
              1);
    // The archive holds both as the backup read them, marked.
    auto tablas = Archivo("mientras");
    ASSERT_TRUE(tablas.count("DDT") && tablas.count("ART"));
    for (auto& rs = tablas["DDT"]; !rs->Eof(); rs->MoveNext()) {
        EXPECT_EQ(rs->Value("IDDTEXT").ToString(), rs->Value("IDDT").ToString());
        EXPECT_EQ(rs->Value("CDDTSTUDEV").ToString(), "I");
        EXPECT_EQ(rs->Value("CDDTCIRVIS").ToString(), "X");
    }
    EXPECT_EQ(tablas["DDT"]->RecordCount(), 2);
    for (auto& rs = tablas["ART"]; !rs->Eof(); rs->MoveNext()) {
        EXPECT_EQ(rs->Value("CARTUSO").ToString(), "VIEJO");
        EXPECT_EQ(rs->Value("CARTSTUDEV").ToString(), "I");
    }
    // A second backup marks what the first one left: the rows hold what it archives.
    ASSERT_TRUE(Resguardo::GeneraBackup(FMain::Principal(), bak, "luego"));
    EXPECT_EQ(tdb.Count("DDT", "CDDTSTUDEV = 'I' AND CDDTCIRVIS = 'X'"), 2);
    EXPECT_EQ(tdb.Count("ART", "CARTUSO = 'NUEVO' AND CARTSTUDEV = 'I' AND CARTCIRVIS = 'X'"), 1);
}

// A backup killed once its archive is complete, at each point where it lets the windows
// work or waits for the server in turn, leaves every archived declaration marked or none
// of them: never some rows marked and others not. On the server a trigger makes each
// cover's mark take a while, so that a wait falls inside the marks.
TEST_P(ResguardoPuestos, ABackupKilledAfterItsArchiveLeavesAllMarkedOrNone) {
    {
        auto c = ConexionPropia(30);
        for (int d = 0; d < 3; ++d) AgregaDeclaracion(*c, "K" + std::to_string(d));
    }
    if (GetParam() == testsupport::DbEngine::Server)
        tdb.ServerSql(
            "CREATE FUNCTION resguardo_lento() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
            "PERFORM pg_sleep(0.05); RETURN NEW; END $$; CREATE TRIGGER resguardo_lento BEFORE "
            "UPDATE ON ddt FOR EACH ROW WHEN (NEW.cddtcirvis = 'X') EXECUTE FUNCTION "
            "resguardo_lento()");
    const long covers = tdb.Count("DDT"), items = tdb.Count("ART");
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(40);
    bool terminado = false;
    int parada = 1;
    for (; !terminado && parada <= 12; ++parada) {
        SCOPED_TRACE("stop " + std::to_string(parada));
        ASSERT_LT(std::chrono::steady_clock::now(), limite);
        tdb.Exec("UPDATE DDT SET CDDTSTUDEV = 'V', CDDTCIRVIS = NULL");
        tdb.Exec("UPDATE ART SET CARTSTUDEV = 'V', CARTETA = 'V', CARTCIRVIS = NULL");
        const std::string nombre = "parada" + std::to_string(parada);
        testsupport::process::Child hijo([&](const testsupport::process::Child& yo) {
            // A process of its own holds an identifier of its own beside the test's.
            later::Farlo::TekalId.Install([] { return std::string("TK-RESPALDO"); });
            auto propia = std::make_shared<CDataBase>();
            propia->SetOperDate("30/12/3000");
            if (!propia->OpenDB("")) return 90;
            Globales::SetDataBase(propia);
            int vistas = 0;
            auto para = [&] {
                if (fs::exists(bak + nombre + ".zip") && ++vistas == parada) yo.HaltAt("parada");
            };
            host.OnDoEvents(para);
            ado::SetWaitHooks({[&]() -> std::shared_ptr<void> {
                                   para();
                                   return nullptr;
                               },
                               {}});
            return Resguardo::GeneraBackup(FMain::Principal(), bak, nombre) ? 0 : 91;
        });
        if (hijo.Receive(std::chrono::seconds(30)) == "parada") {
            hijo.Kill();
            hijo.Wait();
        } else {
            ASSERT_EQ(hijo.Wait(), 0);
            terminado = true;
        }
        const long cubiertas = tdb.Count("DDT", "CDDTSTUDEV = 'I' AND CDDTCIRVIS = 'X'");
        const long marcados =
            tdb.Count("ART", "CARTSTUDEV = 'I' AND CARTETA = 'I' AND CARTCIRVIS = 'X'");
        EXPECT_TRUE((cubiertas == 0 && marcados == 0) || (cubiertas == covers && marcados == items))
            << cubiertas << " of " << covers << " covers and " << marcados << " of " << items
            << " items marked";
        if (terminado) EXPECT_EQ(cubiertas, covers);
        if (HasFailure()) break;
    }
    RecordProperty("paradas", parada - 1);
    EXPECT_TRUE(terminado);
}

// On a database server the marks wait for no lock: another workstation in the middle of
// saving a declaration (its cover written, its items next) keeps it, the backup ends
// meanwhile, and that save then ends well (no deadlock, no wait for the backup).
TEST_P(ResguardoPuestos, TheMarksWaitForNoSaveInProgress) {
    if (GetParam() != testsupport::DbEngine::Server)
        GTEST_SKIP() << "the file is one workstation's own";
    {
        auto c = ConexionPropia(30);
        for (const char* iddt : {"L1", "L2"}) AgregaDeclaracion(*c, iddt);
    }
    testsupport::process::Child otro([this](const testsupport::process::Child& yo) {
        auto c = ConexionPropia(10);
        std::string respuesta = "guardado";
        try {
            c->BeginTrans();
            Ejecuta(*c, "UPDATE DDT SET IDDTEXT = 'L1-otro' WHERE IDDT = 'L1'");
            if (!yo.Send("a medias")) return 1;
            if (yo.Receive(std::chrono::seconds(5)) != "sigue") respuesta = "held";
            Ejecuta(*c, "UPDATE ART SET CARTUSO = 'NUEVO' WHERE IDDT = 'L1' AND NART = '0001'");
            c->CommitTrans();
        } catch (const rt::Error& e) {
            respuesta = e.Description();
        }
        yo.Send(respuesta);
        return 0;
    });
    ASSERT_EQ(otro.Receive(std::chrono::seconds(20)), "a medias");
    EXPECT_TRUE(Resguardo::GeneraBackup(FMain::Principal(), bak, "a_medias"));
    otro.Send("sigue");
    EXPECT_EQ(otro.Receive(std::chrono::seconds(20)), "guardado");
    EXPECT_EQ(otro.Wait(), 0);
    EXPECT_EQ(tdb.Count("DDT",
                        "IDDT = 'L1' AND IDDTEXT = 'L1-otro' AND CDDTSTUDEV = 'V' AND "
                        "CDDTCIRVIS IS NULL"),
              1);
    EXPECT_EQ(tdb.Count("ART", "IDDT = 'L1' AND NART = '0001' AND CARTUSO = 'NUEVO'"), 1);
    EXPECT_EQ(tdb.Count("DDT", "IDDT = 'L2' AND CDDTSTUDEV = 'I' AND CDDTCIRVIS = 'X'"), 1);
    EXPECT_EQ(tdb.Count("ART", "IDDT = 'L2' AND CARTSTUDEV = 'I' AND CARTCIRVIS = 'X'"),
              kItemsPuesto);
}

// The rows of a table without a key are archived in the order they were stored, so that a
// restore gives them back in it (the budget's lines take their payments in that order),
// also where the server keeps the later ones in space a vacuum freed.
TEST_P(ResguardoPuestos, RowsOfATableWithoutAKeyAreArchivedInTheOrderTheyWereStored) {
    const auto linea = [this](const char* nart) {
        tdb.Insert("LQA", {{"ILIQ", "L1"}, {"NART", nart}, {"CLQATAX", "010"}});
    };
    tdb.InFreedSpace(
        "LQA", "ILIQ", [&] { linea("0001"); }, [&] { linea("0002"); });
    ASSERT_TRUE(Resguardo::GeneraBackup(FMain::Principal(), bak, "orden"));
    auto tablas = Archivo("orden");
    ASSERT_TRUE(tablas.count("LQA"));
    std::vector<std::string> items;
    for (auto& rs = tablas.at("LQA"); !rs->Eof(); rs->MoveNext())
        items.push_back(rs->Value("NART").ToString());
    EXPECT_EQ(items, (std::vector<std::string>{"0001", "0002"}));
}

TEKAL_ON_BOTH_ENGINES(ResguardoPuestos);

// Workstations that empty or replace whole application tables (the maintenance's emptying,
// the restore), each a process of its own on one database. The test lets one into its
// transaction and stops it there, then starts another.
class VaciadoYRestauracion : public testsupport::OnEngine<PuestosBase> {
  protected:
    static constexpr std::chrono::milliseconds kPlazo = std::chrono::seconds(60);
    // Long enough for the second workstation to reach what it then waits on.
    static constexpr std::chrono::milliseconds kLlega = std::chrono::milliseconds(250);
    int puestos_ = 0;  // the workstations made, each its own identifier

    // A workstation: each order runs `trabajo` and is answered with its result and the
    // boxes it showed. With the order "para" it stops once, at the first step where
    // `parada` holds (says "parada", waits for "sigue").
    std::unique_ptr<testsupport::process::Child> Puesto(std::function<std::string()> trabajo,
                                                        std::function<bool()> parada) {
        const std::string id = "TK-PUESTO-" + std::to_string(++puestos_);
        return std::make_unique<testsupport::process::Child>(
            [this, trabajo, parada, id](const testsupport::process::Child& yo) {
                later::Farlo::TekalId.Install([id] { return id; });
                auto propia = std::make_shared<CDataBase>();
                if (!propia->OpenDB("")) return 1;
                Globales::SetDataBase(propia);
                host.OnEveryModal("FrmPrgAux", [](forms::Form&) {});
                bool para = false;
                host.OnDoEvents([&] {
                    if (!para || !parada()) return;
                    para = false;
                    yo.Send("parada");
                    if (yo.Receive(kPlazo) != "sigue") std::_Exit(2);
                });
                for (std::string orden; (orden = yo.Receive(kPlazo)) != "" && orden != "fin";) {
                    para = orden == "para";
                    const size_t cajas = host.Boxes().size();
                    std::string r = trabajo();
                    for (size_t b = cajas; b < host.Boxes().size(); ++b)
                        r += " | " + host.Boxes()[b].prompt;
                    yo.Send(r);
                }
                host.ClearScript();
                return 0;
            });
    }
    // The rows of the tables the two write, as "table:key", sorted.
    std::vector<std::string> Quedan() {
        std::vector<std::string> r;
        for (const char* t : {"APT", "ART", "DDT"}) {
            auto rs = tdb.Query(std::string("SELECT * FROM ") + t);
            for (; !rs->Eof(); rs->MoveNext())
                r.push_back(std::string(t) + ":" +
                            rs->Value(std::string(t) == "APT" ? "ILIQ" : "IDDT").ToString());
        }
        std::sort(r.begin(), r.end());
        return r;
    }
};

// Two whole-table writers at once: the emptying of every application table beside a
// restore of DDT and APT, and beside an emptying of DDT alone (its child tables first).
// The first of each round stops in its transaction (the restore once it has emptied DDT,
// the emptying of all as it reaches ART) and the other starts. Before, each then went on
// to rows the other had emptied and held while the other waited on its own, and the
// server ended one of them with "deadlock detected": a raw box, and that run undone.
// Both end as if the second had run after the first.
TEST_P(VaciadoYRestauracion, TwoRunsThatEmptyWholeTablesBothEndAsIfAlone) {
    constexpr const char* kVaciada =
        "vaciada | Está a punto de restaurar Tablas Aplicativas, esto implica la PERDIDA de los "
        "datos que contienen. ¿Confirma la Operación? | 9205 - Se perderán todas las "
        "declaraciones.";
    tdb.Insert("ERR", {{"NUMERO", 9205}, {"MENSAJE", "Se perderán todas las declaraciones."}});
    // The archive: a declaration A1 and a payment line of its own.
    const auto carpeta = tdb.Root().Path() / "archivo";
    fs::create_directories(carpeta);
    tdb.Insert("DDT", {{"IDDT", "A1"}, {"IDDTEXT", "A1"}});
    tdb.Insert("APT", {{"ILIQ", "A1"}});
    for (const char* t : {"DDT", "APT"}) {
        tdb.Query(std::string("SELECT * FROM ") + t)->Save((carpeta / t).string());
        tdb.Exec(std::string("DELETE FROM ") + t);
    }
    // The emptying of kind A of the table `codigo`, or of all of them.
    auto vaciado = [this](std::string codigo) {
        return Puesto(
            [this, codigo] {
                host.Answer(Answer::Yes);
                host.Answer(Answer::Yes);
                host.OnModal("frmTablas", [codigo](forms::Form& w) {
                    auto& t = static_cast<frmTablas&>(w);
                    for (int i = 0; i < t.lstTablas.ListCount(); ++i)
                        if (codigo.empty() || t.lstTablas.List(i).ends_with("[ " + codigo + " ]"))
                            t.lstTablas.UserToggleCheck(i);
                    t.cmdAcep.Press();
                    t.cmdCancel.Press();  // the chooser stays open after a failure
                });
                frmTablas f;
                f.InitForm("A", nullptr);
                return std::string("vaciada");
            },
            [] {
                for (forms::Form* f : forms::LoadedForms())
                    if (auto* p = dynamic_cast<FrmPrgAux*>(f))
                        return p->lblProgreso.Caption().starts_with("ART - ");
                return false;
            });
    };
    auto todas = vaciado(""), ddt = vaciado("DDT");
    auto restaura = Puesto(
        [&carpeta] {
            return std::string(
                Resguardo::RestauraTablas(FMain::Principal(), {"DDT", "APT"}, carpeta.string())
                    ? "restaurada"
                    : "fallida");
        },
        [] { return FMain::Principal().lblImp.Caption().ends_with("Tabla:  DDT"); });
    const std::vector<std::string> archivo{"APT:A1", "DDT:A1"}, nada;
    const struct {
        testsupport::process::Child *primero, *segundo;
        const char *dicePrimero, *diceSegundo;
        const std::vector<std::string>& quedan;
    } rondas[] = {
        {restaura.get(), todas.get(), "restaurada", kVaciada, nada},
        {todas.get(), restaura.get(), kVaciada, "restaurada", archivo},
        {todas.get(), ddt.get(), kVaciada, kVaciada, nada},
    };
    for (size_t ronda = 0; ronda < std::size(rondas); ++ronda) {
        SCOPED_TRACE("round " + std::to_string(ronda));
        const auto& r = rondas[ronda];
        for (const char* t : {"APT", "ART", "DDT"}) tdb.Exec(std::string("DELETE FROM ") + t);
        tdb.Insert("DDT", {{"IDDT", "L1"}, {"IDDTEXT", "L1"}});
        tdb.Insert("ART", {{"IDDT", "L1"}, {"NART", "0001"}});
        tdb.Insert("APT", {{"ILIQ", "L1"}});
        r.primero->Send("para");
        ASSERT_EQ(r.primero->Receive(kPlazo), "parada");
        r.segundo->Send("va");
        std::this_thread::sleep_for(kLlega);
        r.primero->Send("sigue");
        EXPECT_EQ(r.primero->Receive(kPlazo), r.dicePrimero);
        EXPECT_EQ(r.segundo->Receive(kPlazo), r.diceSegundo);
        EXPECT_EQ(Quedan(), r.quedan);
        if (HasFailure()) break;
    }
    for (auto* p : {todas.get(), ddt.get(), restaura.get()}) {
        p->Send("fin");
        EXPECT_EQ(p->Wait(), 0);
    }
}

// One declaration's delete beside a restore on another workstation, as a reprint or a
// post-shipment makes it. The restore stops in its transaction, once it has emptied the
// tables the archive lacks (X's CID) and then ART, or then DDT as well, and the delete
// comes. Before, beside the emptied ART the two ended with "deadlock detected" (the
// victim's raw box, its run undone), and beside the emptied DDT the delete waited for X's
// old row, found it gone and gave false with no box, the restored X left in place. The
// delete now waits for the whole restore and deletes X as restored; with an archive that
// lacks X it finds nothing and says so (false, no box).
TEST_P(VaciadoYRestauracion, ADeclarationsDeleteBesideARestoreWaitsForItAndDeletesWhatItLeft) {
    const auto carpeta = [this](const char* nombre, bool conX) {
        const auto c = tdb.Root().Path() / nombre;
        fs::create_directories(c);
        tdb.Insert("DDT", {{"IDDT", "A1"}, {"IDDTEXT", "A1"}});
        tdb.Insert("ART", {{"IDDT", "A1"}, {"NART", "0001"}});
        if (conX) {
            tdb.Insert("DDT", {{"IDDT", "X"}, {"IDDTEXT", "EXTX"}});
            tdb.Insert("ART", {{"IDDT", "X"}, {"NART", "0001"}});
        }
        for (const char* t : {"ART", "DDT"}) {
            tdb.Query(std::string("SELECT * FROM ") + t)->Save((c / t).string());
            tdb.Exec(std::string("DELETE FROM ") + t);
        }
        return c.string();
    };
    const std::string conX = carpeta("conX", true), sinX = carpeta("sinX", false);
    // The restore of ART and DDT, in the backup's order, stopping after the table `tabla`.
    const auto restaura = [this](std::string archivo, std::string tabla) {
        return Puesto(
            [archivo] {
                return std::string(
                    Resguardo::RestauraTablas(FMain::Principal(), {"ART", "DDT"}, archivo)
                        ? "restaurada"
                        : "fallida");
            },
            [tabla] { return FMain::Principal().lblImp.Caption().ends_with("Tabla:  " + tabla); });
    };
    auto enArt = restaura(conX, "ART"), enDdt = restaura(conX, "DDT"),
         sinXEnDdt = restaura(sinX, "DDT");
    auto borra = Puesto(
        [] {
            return std::string(::Catalogo::BorraDetallado("EXTX", "") ? "borrada" : "no borrada");
        },
        [] { return false; });
    const struct {
        testsupport::process::Child* restaura;
    } rondas[] = {{enArt.get()}, {enDdt.get()}, {sinXEnDdt.get()}};
    for (size_t ronda = 0; ronda < std::size(rondas); ++ronda) {
        SCOPED_TRACE("round " + std::to_string(ronda));
        for (const char* t : {"APT", "ART", "DDT", "CID"})
            tdb.Exec(std::string("DELETE FROM ") + t);
        tdb.Insert("DDT", {{"IDDT", "X"}, {"IDDTEXT", "EXTX"}});
        tdb.Insert("ART", {{"IDDT", "X"}, {"NART", "0001"}});
        tdb.Insert("CID", {{"IDDT", "X"}, {"NART", "0001"}});
        tdb.Insert("DDT", {{"IDDT", "L1"}, {"IDDTEXT", "L1"}});
        rondas[ronda].restaura->Send("para");
        ASSERT_EQ(rondas[ronda].restaura->Receive(kPlazo), "parada");
        borra->Send("va");
        std::this_thread::sleep_for(kLlega);
        rondas[ronda].restaura->Send("sigue");
        EXPECT_EQ(rondas[ronda].restaura->Receive(kPlazo), "restaurada");
        EXPECT_EQ(borra->Receive(kPlazo), ronda < 2 ? "borrada" : "no borrada");
        EXPECT_EQ(Quedan(), (std::vector<std::string>{"ART:A1", "DDT:A1"}));
        EXPECT_EQ(tdb.Count("CID"), 0);
        if (HasFailure()) break;
    }
    for (auto* p : {enArt.get(), enDdt.get(), sinXEnDdt.get(), borra.get()}) {
        p->Send("fin");
        EXPECT_EQ(p->Wait(), 0);
    }
}

TEKAL_ON_BOTH_ENGINES(VaciadoYRestauracion);

}  // namespace
