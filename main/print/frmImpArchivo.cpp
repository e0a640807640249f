// Stored print files: the list of the output folder's registered files, printing one as
// saved, copying one and deleting one with its companion.
#include "print/frmImpArchivo.h"

#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <system_error>
#include <vector>

#include "ado/recordset.h"
#include "core/CDataBase.h"
#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/Recursos.h"
#include "core/Registry.h"
#include "core/UtilFnc.h"
#include "forms/host.h"
#include "forms/msgbox.h"
#include "print/Informes.h"
#include "print/Reportes.h"
#include "rt/error.h"
#include "rt/text.h"

namespace print {

namespace {

namespace fs = std::filesystem;

// Columns of the list after the name.
constexpr int kColIddt = 1, kColTipo = 3, kColPath = 4;

constexpr const char* kBorrarArchivo = "¿Está seguro que desea borrar el archivo?";

// A print file's name: its kind, the declaration's identifier and ".imp".
bool EsArchivoImpresion(const std::string& nombre) {
    // regex_match tests the whole name, so one with a folder part, a missing character or
    // lower-case letters does not pass. "CL0123456789ABCDEF.imp" passes: the kind, 16 characters
    // and the extension. "CL0123.imp" fails for having too few.
    static const std::regex patron("(CL|SL|CP|SP)[0-9A-Z@]{16}\\.imp");
    return std::regex_match(nombre, patron);
}

}  // namespace

// Sets up the list and connects the events. The three buttons that act on a file start disabled,
// as no row has been clicked yet.
frmImpArchivo::frmImpArchivo() : Form("frmImpArchivo") {
    SetCaption("Impresiones");
    SetBorderStyle(forms::FormBorder::FixedSingle);
    SetMinButton(false);
    SetMaxButton(false);
    SetStartUpPosition(forms::StartUpPosition::CenterScreen);
    SetClientSize(7380, 4830);
    lstArchivos.SetView(forms::ListViewMode::Report);
    lstArchivos.SetFullRowSelect(true);
    lstArchivos.AddColumn("Nombre", 2400);
    // This zero-width column holds the declaration's identifier (kColIddt), which the handlers
    // need but the user does not see. The name is the item's own text, so the sub-items count from
    // 1; moving a column means changing the kCol constants too.
    lstArchivos.AddColumn("", 0);
    lstArchivos.AddColumn("Descripción", 3000);
    lstArchivos.AddColumn("Tipo", 600);
    lstArchivos.AddColumn("Path", 2400);
    cmdGrabar.SetCaption("&Grabar A");
    cmdImprimir.SetCaption("&Imprimir");
    cmdBorrar.SetCaption("&Borrar");
    cmdSalir.SetCaption("&Salir");
    for (forms::CommandButton* b : {&cmdGrabar, &cmdImprimir, &cmdBorrar}) b->SetEnabled(false);
    OnLoad.Connect([this] { Form_Load(); });
    lstArchivos.OnItemClick.Connect([this](forms::ListItem&) { lstArchivos_ItemClick(); });
    cmdImprimir.OnClick.Connect([this] { cmdImprimir_Click(); });
    cmdGrabar.OnClick.Connect([this] { cmdGrabar_Click(); });
    cmdBorrar.OnClick.Connect([this] { cmdBorrar_Click(); });
    cmdSalir.OnClick.Connect([this] { cmdSalir_Click(); });
}

// Show returns once the modal form closes. cmdSalir_Click has already unloaded it by then, hence
// the IsLoaded test before unloading here.
void frmImpArchivo::Abre(forms::Form& owner) {
    auto f = std::make_unique<frmImpArchivo>();
    f->Show(forms::ShowMode::Modal, &owner);
    if (f->IsLoaded()) f->Unload();
}

// Lists the files that are both registered in IMP_FILE and present in the folder. A registered
// file missing from the disk is skipped, and so is a file on the disk without a row.
void frmImpArchivo::Form_Load() {
    // With this origin, a layout created by cmdImprimir_Click reads no rows from IMP, leaving its
    // pages to be loaded from the file.
    gOrigen_Impresion = "A";
    carpeta_ = Registry::RegGetString(Globales::gAppKey, "TekalOut");
    if (carpeta_.empty()) {
        forms::MsgBox(Recursos::LoadResString(813), forms::mb::Critical);
        return;
    }
    // The final "/" matters twice: the queries compare the stored path with this exact text, and
    // the handlers build a file's full name by simply appending its name to the path. back() is
    // valid here because an empty folder has already returned.
    if (carpeta_.back() != '/') carpeta_ += '/';
    std::error_code ec;
    fs::create_directories(carpeta_, ec);
    std::set<std::string> presentes;
    // Given ec, the iterator does not throw when the folder cannot be opened; it starts at its
    // end. The set then stays empty and no row is listed.
    for (const auto& e : fs::directory_iterator(carpeta_, ec)) {
        if (e.is_regular_file(ec) && e.path().extension() == ".imp")
            presentes.insert(e.path().filename().string());
    }
    ado::RecordsetPtr rs;
    CDataBase& db = Globales::DataBase();
    if (!db.GetRs(std::string("SELECT * FROM IMP_FILE WHERE path = ? AND ") + kRegistroDelPuesto,
                  ConPuestos(db, {rt::Variant(carpeta_)}), rs))
        return;
    // A file listed once: an earlier register's row beside the row of its print since
    // then gives way to that row.
    std::map<std::string, forms::ListItem*> listados;
    for (; !rs->Eof(); rs->MoveNext()) {
        const std::string nombre = UtilFnc::NzStr(rs->Value("nombre"));
        if (!presentes.count(nombre)) continue;
        const bool anterior = UtilFnc::NzStr(rs->Value("TEKALID")).empty();
        // try_emplace adds the name or finds the item already listed under it. If a row with an
        // empty TEKALID comes first, the later row with one overwrites its sub-items; in the other
        // order the row without it is skipped. Either way the list shows one item.
        auto [listado, nuevo] = listados.try_emplace(nombre, nullptr);
        if (!nuevo && anterior) continue;
        // The map keeps the item's address for later rows of the same name, so items already added
        // must stay where they are while the list is filled.
        if (nuevo) listado->second = &lstArchivos.AddItem(nombre);
        forms::ListItem& item = *listado->second;
        item.SetSubItem(kColIddt, UtilFnc::NzStr(rs->Value("iddt")));
        item.SetSubItem(2, UtilFnc::NzStr(rs->Value("descri")));
        item.SetSubItem(kColTipo, UtilFnc::NzStr(rs->Value("tipo")));
        item.SetSubItem(kColPath, UtilFnc::NzStr(rs->Value("path")));
    }
}

// Nothing disables these buttons again, not even a deletion, so their handlers test for a selected
// item themselves.
void frmImpArchivo::lstArchivos_ItemClick() {
    for (forms::CommandButton* b : {&cmdGrabar, &cmdImprimir, &cmdBorrar}) b->SetEnabled(true);
}

// Prints the stored pages of the selected file through the layout of its kind. A kind other than
// CL, SL, CP or SP ends without printing.
void frmImpArchivo::cmdImprimir_Click() {
    forms::ListItem* item = lstArchivos.SelectedItem();
    if (!item) return;
    try {
        if (forms::MsgBox("Esta Ud. seguro que desea imprimir el archivo '" + item->Text() + "'?",
                          forms::mb::Question | forms::mb::YesNo,
                          "Impresion desde Archivo") == forms::Answer::No)
            return;
        const std::string tipo = item->SubItem(kColTipo);
        // The list was selected by path = carpeta_, so this path already ends with "/" and the
        // name can follow directly.
        const std::string archivo = item->SubItem(kColPath) + item->Text();
        Informe informe;
        if (tipo == "CL" || tipo == "SL") {
            informe = tipo == "CL" ? Informe::CaratulaLaser : Informe::SubItemLaser;
        } else if (tipo == "CP" || tipo == "SP") {
            const char* aviso =
                tipo == "CP"
                    ? "Coloque el formulario único y presione Enter ( para continuar )"
                    : "Cargue el formulario correspondiente a Subitems/Cta. y Orden de Terceros "
                      "y presione Enter ( para continuar )";
            // Dot-matrix forms need their paper loaded first. An answer other than Yes leaves
            // before a shared layout is touched.
            if (forms::MsgBox(aviso, forms::mb::YesNo) != forms::Answer::Yes) return;
            informe = tipo == "CP" ? Informe::CaratulaPunto : Informe::SubItemPunto;
        } else {
            return;
        }
        // A fresh shared instance of the layout holds the file's pages (it reads no data
        // while the origin is "A"); it is unloaded once they are printed.
        Informes::Descarga(informe);
        report::Layout& l = Informes::Instancia(informe);
        l.GetPages().Load(archivo);
        // These two texts are set on the layout itself, after the load and before Print. Find may
        // give null when the design has no such element, and that text is then left out.
        if (tipo == "CL") {
            if (report::Element* e = l.Find("Label47")) e->text = kLabel47;
            if (report::Element* e = l.Find("lblDestCodBar"))
                e->text = TextoCodigoBarras(item->SubItem(kColIddt));
        }
        l.Print(false);
        Informes::Descarga(informe);
    } catch (const rt::Error& e) {
        Frontera::MuestraError(e);
    }
}

// Copies the selected file to the place chosen in the save dialog, replacing a file already there.
void frmImpArchivo::cmdGrabar_Click() {
    forms::ListItem* item = lstArchivos.SelectedItem();
    if (!item) return;
    try {
        DialogoGrabar.Filter = "Archivos de Impresión Novra (*.imp)|*.imp";
        DialogoGrabar.FilterIndex = 0;
        DialogoGrabar.InitDir = item->SubItem(kColPath);
        DialogoGrabar.FileName = item->Text();
        // Makes a cancelled dialog arrive as an error with kCancelError, which the catch below
        // turns into a silent return.
        DialogoGrabar.CancelError = true;
        DialogoGrabar.ShowSave();
        std::error_code ec;
        const fs::path origen = item->SubItem(kColPath) + item->Text();
        const fs::path destino = DialogoGrabar.FileName;
        // copy_file reports an error when both names are the same file, so saving a file onto
        // itself is skipped and ec stays clear. If the destination does not exist yet, equivalent
        // gives false, and copy_file then sets ec afresh with its own result.
        if (!fs::equivalent(origen, destino, ec))
            fs::copy_file(origen, destino, fs::copy_options::overwrite_existing, ec);
        if (ec) rt::Raise(75, "frmImpArchivo.cmdGrabar", ec.message());
    } catch (const rt::Error& e) {
        if (e.Number() == forms::kCancelError) return;
        forms::MsgBox("Error al Copiar: " + e.Description(), forms::mb::Critical);
    }
}

// Leaves the disk as it is when the name does not fit the pattern or the file is already gone;
// neither counts as a failure, so the caller goes on to delete the rows.
void frmImpArchivo::BorraArchivo(const std::string& nombre) {
    if (!EsArchivoImpresion(nombre)) return;
    std::error_code ec;
    const fs::path p = fs::path(carpeta_) / nombre;
    if (!fs::exists(p, ec)) return;
    // remove also gives false, with ec clear, when the file vanished in the meantime. A real
    // failure raises, which stops cmdBorrar_Click before it deletes the rows, so the file stays
    // registered and listed.
    if (!fs::remove(p, ec) && ec) rt::Raise(75, "frmImpArchivo.cmdBorrar", ec.message());
}

// Deletes every matching row of the declaration and kind in this folder, including an earlier
// register's row that Form_Load merged into one list item.
void frmImpArchivo::BorraFilas(const std::string& iddt, const std::string& tipo) {
    CDataBase& db = Globales::DataBase();
    db.ExecuteSQL(
        std::string("DELETE FROM IMP_FILE WHERE iddt = ? AND tipo = ? AND path = ? AND ") +
            kRegistroDelPuesto,
        ConPuestos(db, {rt::Variant(iddt), rt::Variant(tipo), rt::Variant(carpeta_)}));
}

// Deletes a file, then its rows, then its list item. A cover with a registered companion takes the
// companion along; a complementary file is deleted alone and its cover stays.
void frmImpArchivo::cmdBorrar_Click() {
    forms::ListItem* item = lstArchivos.SelectedItem();
    if (!item) return;
    try {
        const std::string iddt = item->SubItem(kColIddt);
        const std::string tipo = rt::Left(item->SubItem(kColTipo), 2);
        const std::string nombre = item->Text();
        if (tipo == "CL" || tipo == "CP") {
            const std::string companero = tipo == "CL" ? "SL" : "SP";
            ado::RecordsetPtr rs;
            CDataBase& db = Globales::DataBase();
            if (db.GetRs(std::string("SELECT * FROM IMP_FILE WHERE iddt = ? AND tipo = ? AND "
                                     "path = ? AND ") +
                             kRegistroDelPuesto,
                         ConPuestos(db, {rt::Variant(iddt), rt::Variant(companero),
                                         rt::Variant(carpeta_)}),
                         rs)) {
                if (forms::MsgBox("Se borrarán todos los archivos del despacho.\r\n¿Desea "
                                  "confirmar la operación?",
                                  forms::mb::YesNo) != forms::Answer::Yes)
                    return;
                // The names are copied out so that the recordset can be released before the files
                // and rows it came from are deleted.
                std::vector<std::string> companeros;
                for (; !rs->Eof(); rs->MoveNext())
                    companeros.push_back(UtilFnc::NzStr(rs->Value("nombre")));
                rs.reset();
                BorraArchivo(nombre);
                for (const std::string& c : companeros) BorraArchivo(c);
                BorraFilas(iddt, companero);
                BorraFilas(iddt, tipo);
                // The index is read now because the loop removes this very item, after which the
                // pointer must not be used. Going from the last item to the first keeps the
                // remaining indexes valid: with items 2 and 5 to remove, 5 goes first and 2 is
                // still item 2.
                const int elegida = item->Index();
                for (int i = lstArchivos.ItemCount(); i >= 1; --i) {
                    const forms::ListItem& f = lstArchivos.Item(i);
                    bool quitar = i == elegida;
                    for (const std::string& c : companeros) quitar = quitar || f.Text() == c;
                    if (quitar) lstArchivos.RemoveItem(i);
                }
                return;
            }
            const bool laser = tipo == "CL";
            if (forms::MsgBox(kBorrarArchivo,
                              laser ? forms::mb::YesNo | forms::mb::Question : forms::mb::YesNo,
                              laser ? "Impresión desde Archivo" : "") != forms::Answer::Yes)
                return;
        } else if (forms::MsgBox(kBorrarArchivo, forms::mb::YesNo) != forms::Answer::Yes) {
            return;
        }
        BorraArchivo(nombre);
        BorraFilas(iddt, item->SubItem(kColTipo));
        // Removing the item comes last, since the line above still reads its kind from it.
        lstArchivos.RemoveItem(item->Index());
    } catch (const rt::Error& e) {
        Frontera::MuestraError(e);
    }
}

void frmImpArchivo::cmdSalir_Click() {
    Unload();
}

}  // namespace print
