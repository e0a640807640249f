#pragma once
// One running program per Tekal folder: an exclusive lock on a file of the folder,
// held while the program runs and dropped by the system when the process ends, even
// after a crash.
#include <filesystem>

class InstanciaUnica {
  public:
    InstanciaUnica() = default;
    ~InstanciaUnica();
    InstanciaUnica(const InstanciaUnica&) = delete;
    InstanciaUnica& operator=(const InstanciaUnica&) = delete;

    // The lock file of the current Tekal folder.
    static std::filesystem::path Archivo();
    // Takes the lock; false when another program holds it (or the file cannot be made).
    bool Toma();
    void Suelta();
    bool Tomada() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};
