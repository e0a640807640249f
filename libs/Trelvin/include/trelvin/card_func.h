#pragma once
// Where the broker's data lies on the smart card, and every call of the card command
// library wrapped with the control's error reporting. Booleans: true is success; an
// operation that fails because the library answered a code other than 0 has already
// shown the reader-error message. A missing library or function raises rt::Error.
//
// Card layout: file 1 holds CUIT (bytes 1-11), the name (12-46), the card type (47)
// and the order number (48-49); file 2 the personalisation date (1-8); file 4 the
// officialisation history, 20 slots of 28 bytes, byte 28 of slot 0 being the number
// of the slot written last; card memory 0-7 the serial number; secret code 1 the
// personal code padded with blanks to 8. Card text is Windows-1252.
#include <cstdint>
#include <string>

namespace forms {
class TextBox;
}

namespace trelvin {

// The broker's identity as the control holds it.
struct Despachante {
    std::string CUIT;
    std::string ApellNom;
    std::string TipoTarj;  // "T" holder card, "E" extension card
    std::string NumOrden;
    std::string FechPers;
    std::string NroSerieTarjeta;  // 16 upper-case hexadecimal characters
};

// One history slot as text.
struct Movimiento {
    std::string NroDecl;  // 16 characters
    std::string Fecha;    // DDMMYYYY
    std::string Hora;     // four characters; this system does not write them
};

namespace CardFunc {

inline constexpr int kArchivoDespachante = 1;
inline constexpr int kArchivoFecha = 2;
inline constexpr int kArchivoHistoria = 4;
inline constexpr int kClavePersonal = 1;
inline constexpr int kSlots = 20;
inline constexpr int kBytesSlot = 28;
inline constexpr int kLargoClave = 8;

bool Encender();
bool Apagar();
// Shows the reader-error message unless the code is 0; true when it is 0.
bool ErrorLector(int32_t code);
// Reads `length` bytes of a card file at a word offset into `room` (UTF-8 text of
// the bytes read, one character for each byte).
bool LeeArchTarj(int file, int offset, int length, std::string& room);
// Writes the Windows-1252 bytes of `text` (exactly `length` of them: cut, or padded
// with blanks) at a word offset of a card file.
bool GrabaArchTarj(int file, int offset, int length, const std::string& text);
// Presents / replaces a secret code: the text's first 8 bytes, padded with blanks.
bool ChequeaClave(int number, const std::string& code);
bool CambiaClave(int number, const std::string& code);
// The card's serial number (16 upper-case hexadecimal characters). On failure shows
// string 104 and returns false.
bool LeeNroSerie(std::string& serial);
// Reads the identity into `desp`. A failure after the first read leaves the fields
// already replaced.
bool LeeDespachante(Despachante& desp);
// Records an officialisation (number, date DD/MM/YYYY) in the history: the 24-byte
// entry goes into the slot after the one the index names, then only slot 0's last
// word is written with the new index. A failed entry write leaves the index as it
// was. `slot` receives the slot written.
bool GrabaHistoria(const std::string& nroOfic, const std::string& fechaOfic, int16_t& slot);

// The text followed by blanks up to n characters.
std::string Rellena(const std::string& text, int n);
// Selects the box's whole text.
void Selecciona(forms::TextBox& box);
// True when the box's trimmed text is not empty; else shows "Debe ingresar un valor.".
bool NoVacio(forms::TextBox& box);

}  // namespace CardFunc

}  // namespace trelvin
