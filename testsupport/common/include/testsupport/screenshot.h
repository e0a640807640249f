#pragma once
// What every screenshot test checks of a saved picture: a PNG file of some size (a blank
// or failed capture is smaller), and a copy kept in /tmp for a person to look at.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace testsupport {

inline void VerificaCaptura(const std::filesystem::path& archivo, const std::string& copia,
                            std::uintmax_t minimo = 1000) {
    std::string firma(8, '\0');
    std::ifstream(archivo, std::ios::binary).read(firma.data(), 8);
    EXPECT_EQ(firma, "\x89PNG\r\n\x1a\n") << archivo;
    std::error_code ec;
    EXPECT_GT(std::filesystem::file_size(archivo, ec), minimo) << archivo;
    std::filesystem::copy_file(archivo, std::filesystem::path("/tmp") / copia,
                               std::filesystem::copy_options::overwrite_existing, ec);
}

}  // namespace testsupport
