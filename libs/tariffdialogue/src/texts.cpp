/*
 * Keeps the dialogue's message texts by number and turns them into finished strings. The built-in
 * Spanish and French entries are merged into a caller's StringTable, looked up there with or
 * without regard to the language, and completed by Fill, which puts the arguments into the
 * placeholders.
 */
#include "tariffdialogue/texts.h"

namespace tariffdialogue {

// A number already in the table keeps its text, because a map's insert skips existing keys: the
// entry merged first wins.
void StringTable::Merge(const std::map<int, std::string>& entries) {
    entries_.insert(entries.begin(), entries.end());
}

std::string StringTable::Base(int number) const {
    auto it = entries_.find(number);
    return it == entries_.end() ? std::string() : it->second;
}

// With lang 1, 2054 becomes 3054, while 1027 stays 1027. A missing number gives an empty text,
// with no fallback to the other language.
std::string StringTable::Text(int number, int lang) const {
    return Base(lang == 1 && number >= 2000 ? number + 1000 : number);
}

const std::map<int, std::string>& DialogueStrings() {
    static const std::map<int, std::string> kStrings = {
        {1006, "DISPATCHER"},
        {1007, "ACTION UNKNOWN"},
        {1011, "ALLOCATION FAILURE"},
        {1027, "MESSAGE PARSING"},
        {1028, "SYNTAX ERROR"},
        {1029, "IDENTIFIER UNKNOWN"},
        {1030, "DUPLICATE IDENTIFIER"},
        {1031, "TOO MANY FIELDS"},
        {1032, "TOO MANY LINES"},
        {1033, "BAD END OF MESSAGE"},
        {1034, "ERRONEOUS MODE"},
        {2053, "Problemas para abrir sesion con "},
        {3053, "Problèmes pour ouvrir session avec "},
        {2054, "Problema para enviar mensaje"},
        {3054, "Problème pour envoyer message"},
        {2055, "Problema para recibir mensaje"},
        {3055, "Problème pour recevoir message"},
        {2060, "Error Interno"},
        {3060, "Erreur interne"},
        {2061, "Resulta imposible continuar con el tratamiento..."},
        {3061, "Il est impossible de continuer le traitement..."},
        {2062, "Se ha producido el siguiento error interno en la aplicacion : PC - %s - %s "},
        {2069, "%s %s\nError Nº :[%d]\nFuncion: %s\nError: %s\nCausa: %s"},
        {3069, "%s %s\nErreur Nº :[%d]\nFonction: %s\nErreur: %s\nCause: %s"},
    };
    return kStrings;
}

// Placeholders take the arguments in order, %d exactly as %s. One without an argument vanishes,
// surplus arguments are ignored, and inserted text is not scanned again.
std::string Fill(std::string_view format, const std::vector<std::string>& args) {
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c == '%' && i + 1 < format.size()) {
            char k = format[i + 1];
            if (k == 's' || k == 'd') {
                if (next < args.size()) out += args[next++];
                ++i;
                continue;
            }
            if (k == '%') {
                out += '%';
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

}  // namespace tariffdialogue
