// The tariff control's string table: Spanish texts at their numbers, the French set at
// the number + 1000 (numbers from 2000 up), and the dialogue's own texts.
#include "arancel/control.h"

namespace arancel {

// The table is built on the first call and kept for the rest of the program, so callers share one
// object and may hold the reference. A function-local static is initialised once even when two
// threads arrive together. The lambda exists so that a table can be filled and merged while it is
// still writable; afterwards it is reachable only as const.
const tariffdialogue::StringTable& Strings() {
    static const tariffdialogue::StringTable table = [] {
        // A text is asked for by its Spanish number, and French is that number plus 1000: 2058
        // leads to 3058. Numbers 1, 1048 and 1049 stand outside this pairing. So do 2059, 2098 and
        // 2099, which have no entry at 3059, 3098 and 3099; asked for in French they come back
        // empty, not in Spanish. A %s is filled by position, so both languages of a pair need the
        // same placeholders in the same order. The literals are UTF-8, but those that reach a
        // trace file are converted to Windows-1252, so their letters should exist there.
        tariffdialogue::StringTable t({
            {1, "Zozerur Control"},
            {1048, "0 - Español"},
            {1049, "1 - Frances"},
            {2050, "Presupuesto Disponible"},
            {3050, "Devis Disponible"},
            {2051, "ATENCION"},
            {3051, "Attention"},
            {2052,
             "ERROR : La fecha es un dato primordial para el tratamiento y no fue "
             "enviada..."},
            {3052,
             "Erreur: La date est une donnée primordiale pour le traitement et n'a pas "
             "été envoyée."},
            {2056, "Pregunta del arancel"},
            {3056, "Question du tarif"},
            {2057, "Mensaje al declarante"},
            {3057, "Message au déclarant"},
            {2058, "La ejecucion del arancel ha sido cancelada por el usuario!!!"},
            {3058, "L'execution du tarif a été interrompue par l'utilisateur !!!"},
            {2059,
             "Se producido el siguiento error interno en la aplicacion : HOST - %s - %s "
             "/ Error trace id = %s"},
            {2063,
             "El arancel ha detectado el uso de un dato complementario no especificado "
             "en el despacho !"},
            {3063,
             "Le tarif a détecté l'utilisation d'une donnée complémentaire non "
             "spécifiée dans la déclaration !"},
            {2064, "Ingrese por favor el valor de %s :"},
            {3064, "Saisir s'il vous-plaît la valeur de %s :"},
            {2065, "Validar lo ingresado"},
            {3065, "Valider"},
            {2066, "Terminar el tratamiento"},
            {3066, "Terminer le traitement"},
            {2067, "Ingreso de dato complementario"},
            {3067, "Saisie de donnée complémentaire"},
            {2068, "ventajas = %s\n"},
            {3068, "bénéfices = %s\n"},
            {2070, "Listas chequeadas y utilizadas por el arancel :\n"},
            {3070, "Listes contrôlées et utilisées par le tarif :\n"},
            {2071, "Listas chequeadas pero no utilizadas por el arancel :\n"},
            {3071, "Listes contrôlées mais non utilisées par le tarif :\n"},
            {2072, "Reglas evaluadas y no ejecutadas por el arancel :\n"},
            {3072, "Règles évaluées et non exécutées par le tarif :\n"},
            {2073, "Titulo - Status - Ident. :\n"},
            {3073, "Titre - Statut - Ident. :\n"},
            {2074, "Reglas ejecutadas por el arancel  :\n"},
            {3074, "Règles exécutées par le tarif :\n"},
            {2075, "Titulo - Status - Ident. :\n"},
            {3075, "Titre - Statut - Ident. :\n"},
            {2076, "EJECUTADA"},
            {3076, "EXÉCUTÉE"},
            {2077, "ALGUNA COND. FALSA"},
            {3077, "AU MOINS UNE COND. FAUSSE"},
            {2078, "NO FUE CONSIDERADA"},
            {3078, "NON CONSIDÉRÉE"},
            {2079, "Conceptos disponibles para el arancel :\n"},
            {3079, "Concepts disponibles pour le tarif :\n"},
            {2080, "SI"},
            {3080, "OUI"},
            {2081, "NO"},
            {3081, "NON"},
            {2082, "Seleccion de una opcion"},
            {3082, "Sélection d'une option"},
            {2083, "Seleccionar la opción marcada"},
            {3083, "Choisir l'option sélectionnée"},
            {2084, "No seleccionar ninguna"},
            {3084, "Ne choisir aucune option"},
            {2085, "Cancelar el  tratamiento"},
            {3085, "Arrêter le traitement"},
            {2086, "Mensaje de Informacion ..."},
            {3086, "Message d'information ..."},
            {2087, "El VEDIDOZ devuelve :\n"},
            {3087, "LE TARIF retourne :\n"},
            {2088, "Datos complementarios:"},
            {3088, "Données complémentaires:"},
            {2089, "\n\nSufijos:"},
            {3089, "\n\nSufixes:"},
            {2090, "\n\nDocumentos:\n"},
            {3090, "\n\nDocuments:\n"},
            {2091, "\n\nHay mensajes ?:\n"},
            {3091, "\n\nIl y a des messages ?:\n"},
            {2092, "\n\nTasas :\n"},
            {3092, "\n\nTaxes :\n"},
            {2093, "\n\nDatos de la posicion :\n"},
            {3093, "\n\nDonnées de la position :\n"},
            {2094, "\n\nStatus\n"},
            {3094, "\n\nStatut\n"},
            {2095, "\n\nMarcas:\n"},
            {3095, "\n\nMarque:\n"},
            {2096, "\n\nEnviar Mensaje:\n"},
            {3096, "\n\nEnviar Mensaje:\n"},
            {2097, "\n\tModelos:\n"},
            {3097, "\n\tModelos:\n"},
            {2098, "\n\tCupos:\n"},
            {2099, "\n\tSolicitudes:\n"},
        });
        // The dialogue's texts must be merged before the return, because nothing can be added once
        // the table has become the const static. After this, one lookup object serves both the
        // control's texts and those of the dialogue.
        t.Merge(tariffdialogue::DialogueStrings());
        return t;
    }();
    return table;
}

// Gives the label of a language value. Only 0 is Spanish; every other value, negative ones
// included, takes the French label, so 2 gives "1 - Frances" and no input leaves the text empty.
std::string LangDisplayText(int16_t lang) {
    // The language is already decided by picking 1048 or 1049, so the entry is read by its own
    // number. These two are neighbours rather than a pair 1000 apart, and the usual shift for
    // French would miss them.
    return Strings().Base(lang == 0 ? 1048 : 1049);
}

}  // namespace arancel
