#pragma once
// A form built from a form text written by the test, without a session or a server.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/web/FormText.h"
#include "platform/web/IWAppForm.h"
#include "platform/web/IWEdit.h"

namespace vs::test {

class TfrmProva : public TIWAppForm {
public:
    TfrmProva() : TIWAppForm("TfrmProva")
    {
        RegisterHandler("Clique", &TfrmProva::Clique);
        RegisterHandler("Etiqueta", &TfrmProva::Etiqueta);
    }
    int clicks = 0;

private:
    void Clique() { ++clicks; }
    void Etiqueta(const std::string&, std::string& value) { value = "tag"; }
};

// Binds an edit named "edtX".
class TfrmProvaCampo : public TfrmProva {
public:
    TfrmProvaCampo() { BindComponent("edtX", edtX); }
    TIWEdit* edtX = nullptr;
};

class FormFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = std::filesystem::temp_directory_path() /
                  ("vs-web-forms-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    void Write(const std::string& formName, const std::string& json)
    {
        std::ofstream(folder_ / (formName + ".json")) << json;
    }

    // Writes frmProva with `components` and extra form settings, then builds `F` from it.
    template <class F = TfrmProva>
    std::unique_ptr<F> Build(const std::string& components, const std::string& settings = "")
    {
        Write("frmProva", "{\"class\": \"TfrmProva\"" + settings + ", \"components\": [" + components + "]}");
        auto form = std::make_unique<F>();
        TFormTextCache texts(folder_.string());
        form->Load(*texts.Get("frmProva"));
        return form;
    }

    std::filesystem::path folder_;
};

}  // namespace vs::test
