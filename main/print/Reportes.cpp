/*
 * Turns the rows stored in IMP into printed form pages and keeps one shared layout per Informe
 * value. A ReporteImp loads its drawing and printer offset when built, reads the run's rows in
 * ActiveReport_Initialize, fills one sheet per Detail_Format call and drops the rows in
 * ActiveReport_Terminate. Detail_Format needs that read first and raises error 91 without it. The
 * context of a run is copied at construction, so a shared instance keeps it until it is unloaded.
 */
#include "print/Reportes.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <regex>

#include "core/CDataBase.h"
#include "core/Globales.h"
#include "core/Registry.h"
#include "core/TekalInfo.h"
#include "core/UtilFnc.h"
#include "rt/error.h"
#include "rt/text.h"

namespace print {

namespace {

namespace fs = std::filesystem;

// share/tekal/print beside the program's folder.
const fs::path& Carpeta() {
    // Worked out once: a program at /opt/x/bin/p gives /opt/x/share/tekal/print. If the link can't
    // be read, the path is relative to the working directory.
    static const fs::path carpeta = [] {
        std::error_code ec;
        const fs::path programa = fs::read_symlink("/proc/self/exe", ec);
        if (ec) return fs::path("share") / "tekal" / "print";
        return programa.parent_path().parent_path() / "share" / "tekal" / "print";
    }();
    return carpeta;
}

// Pads the name to 10 characters so that RestauraDefectos can cut the joined string at a fixed
// place; this holds for field names of up to 10 characters.
std::string Relleno10(const std::string& nombre) {
    return nombre.size() >= 10 ? nombre : nombre + std::string(10 - nombre.size(), ' ');
}

// An empty text keeps the caption of the design, and a drawing without the element is left alone.
void PonCaption(report::Layout& l, const char* nombre, const std::string& texto) {
    if (texto.empty()) return;
    if (report::Element* e = l.Find(nombre)) e->text = texto;
}

}  // namespace

std::string DisenoInforme(const std::string& nombre) {
    return (Carpeta() / (nombre + ".json")).string();
}

Desplazamiento LeeDesplazamiento(bool laser) {
    const std::string valor =
        rt::Trim(Registry::RegGetString(Globales::gAppKey, laser ? "IMPOFFSETL" : "IMPOFFSETP"));
    // "12; -5" gives x 12 and y -5. Six digits at most keep std::stoi within range; a text of any
    // other form gives the default offset.
    static const std::regex forma(R"(\s*(-?\d{1,6})\s*;\s*(-?\d{1,6})\s*)");
    std::smatch m;
    if (!std::regex_match(valor, m, forma)) return {};
    return {std::stoi(m[1]), std::stoi(m[2])};
}

ReporteImp::ReporteImp(const std::string& nombre, int16_t tipo, bool laser, bool complementaria,
                       const ContextoCorrida* corrida)
    : report::Layout(DisenoInforme(nombre)),
      tipo_(tipo),
      laser_(laser),
      complementaria_(complementaria),
      hayCorrida_(corrida != nullptr),
      corrida_(corrida ? *corrida : ContextoCorrida{}) {
    const Desplazamiento d = LeeDesplazamiento(laser);
    GetPrinter().offsetX = d.x;
    GetPrinter().offsetY = d.y;
}

void ReporteImp::ActiveReport_Initialize() {
    // The captions set for the run.
    if (laser_) {
        if (!complementaria_) {
            PonCaption(*this, "Label47", corrida_.label47);
            PonCaption(*this, "lblDestCodBar", corrida_.lblDestCodBar);
        }
        PonCaption(*this, "Label96", corrida_.label96);
    }
    // A stored file's pages need no data.
    if (gOrigen_Impresion != "B" || !hayCorrida_) return;
    // With desde 1 and caratulaHasta 3, a complementary run starts at sheet 4.
    int16_t desde = corrida_.desde;
    // Complementary pages never start inside the cover sheets.
    if (complementaria_) desde = std::max<int16_t>(desde, int16_t(corrida_.caratulaHasta + 1));
    proxima_ = desde;
    ultima_ = corrida_.hasta;
    ado::RecordsetPtr rs;
    // Sheet 0 holds the values common to the whole run, so it is read whatever the range. The
    // upper limit is applied here alone: later sheets have no rows in memory, which ends the pages
    // in Detail_Format.
    Globales::DataBase().GetRs(
        "SELECT nro_hoja, NRO_CAMPO, valor FROM IMP WHERE TEKALID = ? AND tipo = ? AND "
        "(nro_hoja = 0 OR (nro_hoja >= ? AND nro_hoja <= ?)) ORDER BY nro_hoja, NRO_CAMPO, rowid",
        {rt::Variant(TekalInfo::GetTekalId()), rt::Variant(tipo_), rt::Variant(proxima_),
         rt::Variant(ultima_)},
        rs);
    for (; !rs->Eof(); rs->MoveNext()) {
        filas_.push_back({rs->Value("nro_hoja").ToLong(),
                          rt::UCase(rt::Trim(UtilFnc::NzStr(rs->Value("NRO_CAMPO")))),
                          UtilFnc::NzStr(rs->Value("valor"))});
    }
    rs->Close();
    // Each sheet's rows in read order, once: a page then looks at its own rows only.
    cero_.clear();
    porHoja_.clear();
    for (size_t i = 0; i < filas_.size(); ++i) {
        if (filas_[i].hoja == 0) {
            cero_.push_back(i);
        } else {
            porHoja_[filas_[i].hoja].push_back(i);
        }
    }
    // The design texts must be saved before the first page overwrites them.
    for (const report::Element& e : Elements()) {
        if (e.kind == report::ElementKind::Field) defectos_.push_back(Relleno10(e.name) + e.text);
    }
    leido_ = true;
}

// Without this, a field that has no row on the new sheet would still show the value of the sheet
// before. Positions are stored, so later pages skip the search by name.
void ReporteImp::RestauraDefectos() {
    // The defaults' fields, found once (their names and texts are the design's).
    if (restaura_.size() != defectos_.size()) {
        restaura_.clear();
        for (const std::string& d : defectos_) {
            report::Element& e = (*this)[rt::UCase(rt::Trim(d.substr(0, 10)))];
            restaura_.push_back(
                {static_cast<size_t>(&e - Elements().data()), rt::Trim(d.substr(10))});
        }
    }
    for (const auto& [i, texto] : restaura_) Elements()[i].text = texto;
}

bool ReporteImp::Detail_Format() {
    if (!leido_) rt::Raise(91, Name(), "Object variable or With block variable not set");
    const int32_t hoja = proxima_;
    static const std::vector<size_t> kNinguna;
    const auto propia = porHoja_.find(hoja);
    const std::vector<size_t>& suyas = hoja == 0                  ? cero_
                                       : propia == porHoja_.end() ? kNinguna
                                                                  : propia->second;
    // A sheet without rows of its own ends the run, even if sheet 0 has some. With rows for sheets
    // 2, 3 and 5, the pages stop after 3, since proxima_ stays at 4.
    if (suyas.empty()) return false;
    RestauraDefectos();
    if (laser_) {
        const std::string copia = std::to_string(corrida_.copiaNro);
        (*this)["lblNumAngulo"].text = copia;
        (*this)["lblNumCentral"].text = copia;
    }
    // The sheet-0 rows and the sheet's own, in read order.
    const std::vector<size_t>& comunes = hoja == 0 ? kNinguna : cero_;
    size_t a = 0, b = 0;
    // Merges two ascending index lists. The query puts sheet 0 before the positive sheets, so its
    // values are written first and the sheet's own replace them: common rows 0 and 1 with own rows
    // 5 and 6 go in as 0, 1, 5, 6.
    while (a < comunes.size() || b < suyas.size()) {
        const bool comun = b == suyas.size() || (a < comunes.size() && comunes[a] < suyas[b]);
        const Fila& f = filas_[comun ? comunes[a++] : suyas[b++]];
        // f.campo was trimmed and put in upper case when read. A row that names no field of the
        // drawing stops the print with an error instead of being dropped.
        report::Element* e = Find(f.campo);
        if (!e || e->kind != report::ElementKind::Field)
            rt::Raise(rt::err::kSubscriptOutOfRange, Name(),
                      "Subscript out of range: " + Name() + " has no field " + f.campo);
        e->text = f.valor;
    }
    ++proxima_;
    return true;
}

// Initialize appends to filas_ and defectos_, so they must be emptied here before another run or
// their entries would double.
void ReporteImp::ActiveReport_Terminate() {
    filas_.clear();
    cero_.clear();
    porHoja_.clear();
    defectos_.clear();
    restaura_.clear();
    leido_ = false;
}

// The number after the name is the tipo sought in IMP: 0 for the covers, 1 for the complementary
// sheets. The two flags are laser and complementaria.
CaratulaLaser::CaratulaLaser(const ContextoCorrida* c)
    : ReporteImp("CaratulaLaser", 0, true, false, c) {}
CaratulaPunto::CaratulaPunto(const ContextoCorrida* c)
    : ReporteImp("CaratulaPunto", 0, false, false, c) {}
SubItemLaser::SubItemLaser(const ContextoCorrida* c)
    : ReporteImp("SubItemLaser", 1, true, true, c) {}
SubItemPunto::SubItemPunto(const ContextoCorrida* c)
    : ReporteImp("SubItemPunto", 1, false, true, c) {}

ReversoLaser::ReversoLaser() : report::Layout(DisenoInforme("ReversoLaser")) {
    const Desplazamiento d = LeeDesplazamiento(true);
    GetPrinter().offsetX = d.x;
    GetPrinter().offsetY = d.y;
}

// The flag flips on each call: one that finds it false returns true for the page, the next returns
// false and leaves it ready for another print.
bool ReversoLaser::Format() {
    // Every run is the one page of the drawing.
    emitida_ = !emitida_;
    return emitida_;
}

namespace Informes {

namespace {

// Indexed by the value of Informe, so a new kind needs a larger array as well as a case in Crea.
std::array<report::Instance<report::Layout>, 5>& Compartidas() {
    static std::array<report::Instance<report::Layout>, 5> instancias;
    return instancias;
}

report::Instance<report::Layout> Crea(Informe cual, const ContextoCorrida* c) {
    switch (cual) {
        case Informe::CaratulaLaser:
            return report::Create<CaratulaLaser>(c);
        case Informe::CaratulaPunto:
            return report::Create<CaratulaPunto>(c);
        case Informe::SubItemLaser:
            return report::Create<SubItemLaser>(c);
        case Informe::SubItemPunto:
            return report::Create<SubItemPunto>(c);
        case Informe::ReversoLaser:
            break;
    }
    return report::Create<ReversoLaser>();
}

}  // namespace

// corrida counts only when the slot is empty. To print with another context, call Descarga first;
// otherwise the old instance comes back with its old context.
report::Layout& Instancia(Informe cual, const ContextoCorrida* corrida) {
    auto& slot = Compartidas()[static_cast<size_t>(cual)];
    if (!slot) slot = Crea(cual, corrida);
    return *slot;
}

bool Existe(Informe cual) {
    return static_cast<bool>(Compartidas()[static_cast<size_t>(cual)]);
}

// Destroys the layout, so references obtained from Instancia must not be used afterwards.
void Descarga(Informe cual) {
    Compartidas()[static_cast<size_t>(cual)].reset();
}

void DescargaTodas() {
    for (auto& i : Compartidas()) i.reset();
}

}  // namespace Informes

}  // namespace print
