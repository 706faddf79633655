#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it when
// the object goes.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace vs::test {

class TempFolder {
public:
    TempFolder()
    {
        std::string modelo = (std::filesystem::temp_directory_path() / "vendrasol.XXXXXX").string();
        if (!::mkdtemp(modelo.data()))
            throw std::runtime_error("mkdtemp failed");
        path_ = modelo;
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder()
    {
        std::error_code ignorado;
        std::filesystem::remove_all(path_, ignorado);
    }

    const std::string& Path() const { return path_; }

    // The whole text of a file in the folder; empty when it does not exist.
    std::string ReadFile(const std::string& name) const
    {
        std::ifstream in(path_ + "/" + name, std::ios::binary);
        std::ostringstream texto;
        texto << in.rdbuf();
        return texto.str();
    }

    void WriteFile(const std::string& name, const std::string& text) const
    {
        std::ofstream(path_ + "/" + name, std::ios::binary) << text;
    }

private:
    std::string path_;
};

}  // namespace vs::test
