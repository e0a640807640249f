#pragma once
// Runs an item field rule in both of its modes: with an empty message-number text the
// refusal is the program's error box, with "0" the number comes back and nothing is shown.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "testsupport/scripted_host.h"

namespace itemstest {

// The rule under test, called with the message-number text.
using Regla = std::function<bool(std::string& codigo)>;

// One case: what is checked and the message expected (0: the value passes).
struct CasoRegla {
    const char* que;
    Regla regla;
    int mensaje;
};

// The box's text as the catalogue of the fixture writes it.
inline std::string TextoMensaje(int numero) {
    return std::to_string(numero) + " - Mensaje " + std::to_string(numero);
}

inline void AmbosModos(testsupport::ScriptedHost& host, const CasoRegla& c) {
    SCOPED_TRACE(c.que);
    for (const char* vacio : {"", "  "}) {
        host.ClearRecord();
        std::string codigo = vacio;
        EXPECT_EQ(c.regla(codigo), c.mensaje == 0);
        if (c.mensaje == 0) {
            EXPECT_TRUE(host.Boxes().empty());
        } else {
            ASSERT_EQ(host.Boxes().size(), 1u);
            EXPECT_EQ(host.LastBox().prompt, TextoMensaje(c.mensaje));
            EXPECT_EQ(host.LastBox().title, "Sistema Informático Novra - Error");
            EXPECT_EQ(host.LastBox().icon, forms::mb::Critical);
        }
    }
    host.ClearRecord();
    std::string codigo = "0";
    EXPECT_EQ(c.regla(codigo), c.mensaje == 0);
    EXPECT_EQ(codigo, c.mensaje == 0 ? "0" : std::to_string(c.mensaje));
    EXPECT_TRUE(host.Boxes().empty());
}

}  // namespace itemstest
