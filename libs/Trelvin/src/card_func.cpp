#include "trelvin/card_func.h"

#include <algorithm>
#include <vector>

#include "forms/controls.h"
#include "forms/host.h"
#include "nalvet.h"
#include "rt/encoding.h"
#include "rt/text.h"
#include "textos.h"

namespace trelvin::CardFunc {

namespace {

using Bytes = std::vector<unsigned char>;

// Room of the texts the library writes: TarjError writes at most 200 characters,
// GetCardSerialNumber at most 17; one more byte keeps a terminator in any case.
constexpr int kSalaError = 200;
constexpr int kSalaSerie = 20;

// Exactly n Windows-1252 bytes of the text: cut, or padded with blanks.
Bytes BytesDe(const std::string& text, int n) {
    std::string b = rt::Utf8ToCp1252(text);
    b.resize(static_cast<size_t>(n), ' ');
    return Bytes(b.begin(), b.end());
}

std::string TextoDe(const unsigned char* p, size_t n) {
    return rt::Cp1252ToUtf8(std::string(reinterpret_cast<const char*>(p), n));
}

// The room's text up to the library's terminator (the library writes UTF-8; any
// other bytes are taken as Windows-1252).
std::string TextoDeSala(const std::vector<char>& room) {
    const std::string text(room.begin(), std::find(room.begin(), room.end(), '\0'));
    return rt::IsValidUtf8(text) ? text : rt::Cp1252ToUtf8(text);
}

bool Lee(int file, int offset, Bytes& bytes) {
    return ErrorLector(
        nalvet::RdFil(file, static_cast<int32_t>(bytes.size()), bytes.data(), offset));
}

bool Graba(int file, int offset, const Bytes& bytes) {
    return ErrorLector(
        nalvet::UpdFil(file, static_cast<int32_t>(bytes.size()), bytes.data(), offset));
}

}  // namespace

bool Encender() {
    return ErrorLector(nalvet::CardPowerOn());
}

bool Apagar() {
    return ErrorLector(nalvet::CardPowerOff());
}

bool ErrorLector(int32_t code) {
    if (code == 0) return true;
    std::vector<char> room(kSalaError + 1, '\0');
    nalvet::TarjError(code, room.data());
    room[kSalaError] = '\0';
    forms::MsgBox(std::string(textos::kLector) + std::to_string(code) + "] - " + TextoDeSala(room),
                  forms::mb::Critical, textos::kError);
    return false;
}

bool LeeArchTarj(int file, int offset, int length, std::string& room) {
    Bytes bytes(static_cast<size_t>(std::max(length, 0)), 0);
    if (!Lee(file, offset, bytes)) return false;
    room = TextoDe(bytes.data(), bytes.size());
    return true;
}

bool GrabaArchTarj(int file, int offset, int length, const std::string& text) {
    return Graba(file, offset, BytesDe(text, std::max(length, 0)));
}

bool ChequeaClave(int number, const std::string& code) {
    const Bytes bytes = BytesDe(code, kLargoClave);
    return ErrorLector(nalvet::ChkCod(number, bytes.data()));
}

bool CambiaClave(int number, const std::string& code) {
    const Bytes bytes = BytesDe(code, kLargoClave);
    return ErrorLector(nalvet::UpdCod(number, bytes.data()));
}

bool LeeNroSerie(std::string& serial) {
    std::vector<char> room(kSalaSerie + 1, '\0');
    if (nalvet::GetCardSerialNumber(room.data()) != 0) {
        forms::MsgBox(textos::kNroSerie, forms::mb::Critical, textos::kError);
        return false;
    }
    room[kSalaSerie] = '\0';
    serial = TextoDeSala(room);
    return true;
}

bool LeeDespachante(Despachante& desp) {
    Bytes datos(49, 0);
    if (!Lee(kArchivoDespachante, 0, datos)) return false;
    std::string serie;
    if (!LeeNroSerie(serie)) return false;
    desp.CUIT = TextoDe(datos.data(), 11);
    desp.ApellNom = TextoDe(datos.data() + 11, 35);
    desp.TipoTarj = TextoDe(datos.data() + 46, 1);
    desp.NumOrden = TextoDe(datos.data() + 47, 2);
    std::string fecha;
    if (!LeeArchTarj(kArchivoFecha, 0, 8, fecha)) return false;
    desp.FechPers = fecha;
    desp.NroSerieTarjeta = serie;
    return true;
}

bool GrabaHistoria(const std::string& nroOfic, const std::string& fechaOfic, int16_t& slot) {
    Bytes slot0(kBytesSlot, 0);
    if (!Lee(kArchivoHistoria, 0, slot0)) return false;
    const int nuevo = (slot0[kBytesSlot - 1] + 1) % kSlots;

    // The entry first: number (16) and date as DDMMYYYY (8).
    const std::string fecha =
        rt::Mid(fechaOfic, 1, 2) + rt::Mid(fechaOfic, 4, 2) + rt::Mid(fechaOfic, 7, 4);
    Bytes entrada = BytesDe(nroOfic, 16);
    const Bytes bytesFecha = BytesDe(fecha, 8);
    entrada.insert(entrada.end(), bytesFecha.begin(), bytesFecha.end());
    if (!Graba(kArchivoHistoria, 7 * nuevo, entrada)) return false;

    // Then only slot 0's last word (bytes 25-28): bytes 25-27 as read, the new index.
    const Bytes ultima{slot0[24], slot0[25], slot0[26], static_cast<unsigned char>(nuevo)};
    if (!Graba(kArchivoHistoria, 6, ultima)) return false;
    slot = static_cast<int16_t>(nuevo);
    return true;
}

std::string Rellena(const std::string& text, int n) {
    const long len = rt::Len(text);
    return len >= n ? text : text + rt::Space(n - len);
}

void Selecciona(forms::TextBox& box) {
    box.SetSelStart(0);
    box.SetSelLength(static_cast<int>(rt::Len(box.Text())));
}

bool NoVacio(forms::TextBox& box) {
    if (!rt::Trim(box.Text()).empty()) return true;
    forms::MsgBox(textos::kVacio, forms::mb::Critical, textos::kControlAcceso);
    return false;
}

}  // namespace trelvin::CardFunc
