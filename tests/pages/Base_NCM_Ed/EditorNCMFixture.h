#pragma once
// The NCM editor in a session, for the page's and its dialogs' tests: an administrator
// whose side menu offers the NCM list, a small NCM base written anew for every test, the
// editor opened from the NCM list with an action the way the list's buttons send it, and
// readers of the page's controls and of an event's reply.
//
//   AbreEditor("CRUD|E|22030000");             // the editor's drawn HTML
//   auto r = EnviaEvento("BTNINCLUIGTIN", "click");
//   EXPECT_TRUE(TemInit(r, "Cadastro de GTIN"));

#include "tests/pages/PaginaWebFixture.h"

#include "pages/Base_NCM/Base_NCM.h"
#include "pages/Base_NCM_Ed/Base_NCM_Ed.h"
#include "platform/web/IWComboBox.h"
#include "platform/web/IWEdit.h"
#include "platform/web/IWLabel.h"

namespace vs::test {

class EditorNCMFixture : public PaginaWebFixture {
protected:
    void SetUp() override
    {
        PaginaWebFixture::SetUp();
        RepoeBase();
        Administrador();
    }

    // The small NCM base, written anew.
    static void RepoeBase()
    {
        Exec("DELETE FROM NCM; DELETE FROM NCM_TRIBUTACAO_ICMSIPI; DELETE FROM NCM_TRIBUTACAO_PISCOFINS;"
             "DELETE FROM NCM_GTIN;"
             "INSERT INTO NCM (NCM_CODIGO, NCM_DESCRICAO, NCM_STATUS) VALUES"
             " ('22030000', 'CERVEJAS DE MALTE', 1), ('84713012', 'NOTEBOOKS', 0);"
             "INSERT INTO NCM_TRIBUTACAO_ICMSIPI (NCM_CODIGO, TIC_TIPOOPERACAO, TIC_UF, TIC_REGIME, TIC_TIPOTRANSACAO,"
             " TIC_ORIGEM, CFO_CODIGO, ICM_CST, ICM_ALIQUOTA) VALUES"
             " ('22030000', 1, 'MG', 3, 1, 0, 5401, '10', 18), ('22030000', 1, 'SP', 3, 1, 0, 5401, '10', 18);"
             "INSERT INTO NCM_TRIBUTACAO_PISCOFINS (NCM_CODIGO, TPC_TIPOOPERACAO, TPC_REGIME, TPC_TIPOTRANSACAO,"
             " PIS_CST, PIS_ALIQUOTA, COF_CST, COF_ALIQUOTA) VALUES"
             " ('22030000', 1, 3, 3, '01', 1.65, '01', 7.6), ('22030000', 0, 3, 2, '70', 0, '70', 0);"
             "INSERT INTO NCM_GTIN (NCM_CODIGO, GTI_CODIGO, GTI_DESCRICAO) VALUES"
             " ('22030000', '07891000100011', 'CERVEJA LATA'), ('22030000', '78900080', 'CERVEJA GARRAFA'),"
             " ('84713012', '7891000100028', 'NOTEBOOK 14');");
    }

    void Administrador(const std::string& filtroUF = "")
    {
        Prepara = [filtroUF](TfrmUserSession& s) {
            s.Sistema->Usuario->Codigo = 1;
            s.Sistema->Usuario->Tipo = 1;
            s.MenuFormularios = {"Inicio_Administrador", "Base_NCM", "Notificacoes"};
            s.FiltroUF = filtroUF;
        };
    }

    // Opens the NCM list, sends `acao` from it and draws the editor; its HTML.
    std::string AbreEditor(const std::string& acao)
    {
        AbrePagina<TfrmBase_NCM>();
        EnviaAcao(acao);
        return Desenha();
    }

    // Whether the session's active page is the NCM editor.
    bool EditorAberto() const { return dynamic_cast<TfrmBase_NCM_Ed*>(PaginaAtiva()) != nullptr; }
    // The editor and its controls; std::runtime_error when the editor is not the active page.
    TfrmBase_NCM_Ed& Editor() const
    {
        auto* editor = dynamic_cast<TfrmBase_NCM_Ed*>(PaginaAtiva());
        if (editor == nullptr) throw std::runtime_error("the NCM editor is not the active page");
        return *editor;
    }
    template <class C>
    C& Controle(const std::string& nome) const
    {
        auto* controle = Editor().FindControlAs<C>(nome);
        if (controle == nullptr) throw std::runtime_error("the NCM editor has no control " + nome);
        return *controle;
    }
    TIWEdit& Edit(const std::string& nome) const { return Controle<TIWEdit>(nome); }
    TIWComboBox& Combo(const std::string& nome) const { return Controle<TIWComboBox>(nome); }
    std::string Listagem(const std::string& nome) const { return Controle<TIWLabel>(nome).Caption(); }

    // Whether one of the start-up scripts of an event's reply holds `trecho`.
    static bool TemInit(const nlohmann::json& resposta, const std::string& trecho)
    {
        for (const auto& s : resposta.at("init"))
            if (s.get<std::string>().find(trecho) != std::string::npos)
                return true;
        return false;
    }
    // Whether one of the scripts added to an event's reply is `script` exactly.
    static bool TemScriptIgual(const nlohmann::json& resposta, const std::string& script)
    {
        for (const auto& s : resposta.at("scripts"))
            if (s == script)
                return true;
        return false;
    }
    // The changes of control `id` (its HTML name) in an event's reply; empty when none.
    static nlohmann::json Mudancas(const nlohmann::json& resposta, const std::string& id)
    {
        for (const auto& u : resposta.at("updates"))
            if (u.value("id", "") == id)
                return u;
        return nlohmann::json::object();
    }
};

}  // namespace vs::test
