#pragma once
// A user session on a throw-away database, as the sign-in and the pages get it: a
// config.ini in a temporary application folder points at the suite's database, the
// log goes to that folder, and the current folder is the temporary one (where the
// users' photos and the reports folder are looked for). One database per test suite;
// each test gets a fresh session and folder.

#include "core/Configuracao.h"
#include "core/Criptografia.h"
#include "core/Log.h"
#include "core/UserSession.h"
#include "support/TempFolder.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace vs::test {

class SessaoTeste : public ::testing::Test {
protected:
    static void SetUpTestSuite() { db_ = new TestDatabase(); }
    static void TearDownTestSuite()
    {
        delete db_;
        db_ = nullptr;
    }

    void SetUp() override
    {
        pastaOriginal_ = std::filesystem::current_path();
        Configura("");
        std::filesystem::current_path(pasta_.Path());
        dono_ = std::make_unique<TfrmUserSession>();
        sessao_ = dono_.get();
    }

    void TearDown() override
    {
        dono_.reset();
        std::filesystem::current_path(pastaOriginal_);
    }

    // Writes config.ini for the suite's database with `extra` appended, and reads it.
    void Configura(const std::string& extra)
    {
        const auto& s = db_->Server();
        pasta_.WriteFile("config.ini", "[LOCAL]\ndatabase=" + db_->Name() + "\nhost=" + s.Host +
                                           "\nport=" + std::to_string(s.Port) + "\nuser=" + s.User +
                                           "\npassword=" + Criptografa(s.Password) + "\n" + extra);
        CarregaConfiguracao(pasta_.Path());
        SetLogFile(pasta_.Path() + "/Vendrasol.log");
    }

    std::string Log() const { return pasta_.ReadFile("Vendrasol.log"); }

    // One value of the database (the first column of the first row), as text.
    static std::string Valor(const std::string& select)
    {
        TZQuery query(&db_->Connection());
        query.SetSQL({select});
        query.Open();
        return query.Eof() ? std::string("<nenhuma linha>") : query.Field(0).AsString();
    }

    // A user with ID `id` and e-mail `id`@x.com, both scrambled, and the password as
    // stored (scrambled or hashed); a type of nullopt is stored as NULL.
    static void InsereUsuario(int codigo, const std::string& id, const std::string& senhaArmazenada,
                              std::optional<int> tipo, int status = 1)
    {
        TZQuery insere(&db_->Connection());
        insere.SetSQL({"INSERT INTO USUARIOS (USR_CODIGO, USR_ID, USR_EMAIL, USR_SENHA, USR_TIPO, USR_STATUS, USR_NOME)",
                       "VALUES (:C, :ID, :EMAIL, :SENHA, :TIPO, :STATUS, :NOME)"});
        insere.ParamByName("C").AsInteger(codigo);
        insere.ParamByName("ID").AsString(Criptografa(id));
        insere.ParamByName("EMAIL").AsString(Criptografa(id + "@x.com"));
        insere.ParamByName("SENHA").AsString(senhaArmazenada);
        if (tipo)
            insere.ParamByName("TIPO").AsInteger(*tipo);
        else
            insere.ParamByName("TIPO").Clear();
        insere.ParamByName("STATUS").AsInteger(status);
        insere.ParamByName("NOME").AsString(id);
        insere.ExecSQL();
    }

    TUsuario& Usuario() { return *sessao_->Sistema->Usuario; }
    TAssinante& Assinante() { return *sessao_->Sistema->Assinante; }

    static inline TestDatabase* db_ = nullptr;
    TempFolder pasta_;
    std::filesystem::path pastaOriginal_;
    std::unique_ptr<TfrmUserSession> dono_;  // empty once a test hands the session to a web application
    TfrmUserSession* sessao_ = nullptr;
};

}  // namespace vs::test
