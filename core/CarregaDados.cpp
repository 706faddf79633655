// Loading the signed-in user and the chosen subscriber account into the session's
// records, with the clean-up of the user's old report files.

#include "core/UserSession.h"

#include "core/Criptografia.h"
#include "core/Log.h"
#include "platform/db/UserMessage.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Text.h"
#include "platform/web/IWApplication.h"

#include <exception>
#include <filesystem>
#include <system_error>

namespace vs {
namespace {

namespace fs = std::filesystem;

// Where the web server serves the users' photo folder and the templates' assets
// (templates/wwwroot at the site's root).
constexpr char kEnderecoFotos[] = "/users/";
// The site root: the fallback picture becomes "/" + PastaImagens + "nophoto.jpg".
constexpr char kEnderecoWwwroot[] = "/";
// Relative to the working directory; LimpaRelatorios deletes the user's PDFs from here.
constexpr char kPastaRelatorios[] = "./wwwroot/reports/";

// Percent-encodes each byte that is not a letter, digit, '-', '.', '_' or '~': "foto 1.jpg"
// becomes "foto%201.jpg", and a two-byte UTF-8 character gives two escapes.
std::string CodificaParaUrl(const std::string& texto)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string url;
    for (unsigned char c : texto) {
        const bool livre = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '.' || c == '_' || c == '~';
        if (livre) {
            url += static_cast<char>(c);
        } else {
            url += '%';
            // High nibble then low: space, 0x20, gives "%20".
            url += kHex[c >> 4];
            url += kHex[c & 0x0F];
        }
    }
    return url;
}

// A photo is a bare file name inside the users' folder; a name that walks to another
// folder is treated as no photo.
bool NomeDeArquivoSimples(const std::string& nome)
{
    // Rejects empty names, "." and "..", any slash or backslash, and an embedded NUL.
    return !nome.empty() && nome != "." && nome != ".." && nome.find_first_of("/\\") == std::string::npos &&
           nome.find('\0') == std::string::npos;
}

bool TerminaComPdf(const std::string& nome)
{
    // Case-insensitive, so "X.PDF" matches too.
    return nome.size() >= 4 && LowerCase(nome.substr(nome.size() - 4)) == ".pdf";
}

}  // namespace

void TfrmUserSession::CarregaDadosUsuario(int CodigoUsuario)
{
    TZQuery& query = DM->qryConsulta2;
    query.SetSQL({"SELECT",
                  "COALESCE(USR_CODIGO,0) AS USR_CODIGO,",
                  "COALESCE(USR_TIPO,1) AS USR_TIPO,",
                  "COALESCE(USR_MASTER,0) AS USR_MASTER,",
                  "COALESCE(USP_CODIGO,2) AS USP_CODIGO,",
                  "COALESCE(USR_NOME,'') AS USR_NOME,",
                  "COALESCE(USR_EMAIL,'') AS USR_EMAIL,",
                  "COALESCE(USR_FOTO,'') AS USR_FOTO",
                  "FROM USUARIOS",
                  "WHERE USR_CODIGO = :USR_CODIGO"});
    query.ParamByName("USR_CODIGO").AsInteger(CodigoUsuario);
    query.Open();
    query.First();

    TUsuario& usuario = *Sistema->Usuario;
    usuario.Codigo = static_cast<std::int32_t>(query.FieldByName("USR_CODIGO").AsInteger());
    usuario.Tipo = static_cast<std::int32_t>(query.FieldByName("USR_TIPO").AsInteger());
    // Master only when the stored value is exactly 1; a null becomes 0 and so false.
    usuario.Master = query.FieldByName("USR_MASTER").AsInteger() == 1;
    // A null profile becomes profile 2.
    usuario.Perfil = static_cast<std::int32_t>(query.FieldByName("USP_CODIGO").AsInteger());
    usuario.Nome = query.FieldByName("USR_NOME").AsString();
    // The e-mail is kept scrambled in the table and unscrambled for the session; the name is kept
    // as stored.
    usuario.Email = Descriptografa(query.FieldByName("USR_EMAIL").AsString());

    const std::string foto = query.FieldByName("USR_FOTO").AsString();
    std::error_code erro;
    // The photo URL is used only for a bare name that is a regular file under PastaUsuarios; a
    // filesystem error reports through `erro` as false and gives the fallback picture.
    if (NomeDeArquivoSimples(foto) && fs::is_regular_file(Sistema->PastaUsuarios + foto, erro))
        usuario.Foto = kEnderecoFotos + CodificaParaUrl(foto);
    else
        usuario.Foto = kEnderecoWwwroot + Sistema->PastaImagens + "nophoto.jpg";
    query.Close();

    // Runs after usuario.Codigo is set, since the file prefix is built from it.
    LimpaRelatorios();

    TZQuery& comando = DM->qryComando1;
    // The last-access stamp is written only after the session records are filled.
    comando.SetSQL({"UPDATE USUARIOS SET USR_DATAULTIMOACESSO = :USR_DATAULTIMOACESSO",
                    "WHERE USR_CODIGO = :USR_CODIGO"});
    comando.ParamByName("USR_DATAULTIMOACESSO").AsDateTime(Now());
    comando.ParamByName("USR_CODIGO").AsInteger(usuario.Codigo);
    comando.ExecSQL();
}

void TfrmUserSession::LimpaRelatorios()
{
    // Code 42 gives "0000000042_", which matches "0000000042_venda.pdf".
    const std::string prefixo = FormatFloat("0000000000", Sistema->Usuario->Codigo) + "_";
    std::error_code erro;
    fs::directory_iterator entrada(kPastaRelatorios, erro);
    if (erro)
        return;  // no folder, or one that cannot be read: nothing to delete
    const fs::directory_iterator fim;
    while (entrada != fim) {
        const std::string nome = entrada->path().filename().string();
        // The name must hold the prefix plus ".pdf": "0000000042_.pdf", at 15 characters, just
        // qualifies.
        const bool doUsuario = nome.size() >= prefixo.size() + 4 && nome.compare(0, prefixo.size(), prefixo) == 0 &&
                               TerminaComPdf(nome);
        std::error_code ignorado;
        // A directory with a matching name is left alone; a failed removal is ignored.
        if (doUsuario && !entrada->is_directory(ignorado))
            fs::remove(entrada->path(), ignorado);  // a file that cannot go is passed over
        // An iteration error ends the clean-up; files already removed stay removed.
        entrada.increment(erro);
        if (erro)
            break;
    }
}

void TfrmUserSession::CarregaDadosAssinante(int CodigoAssinante)
{
    TUsuario& usuario = *Sistema->Usuario;
    TAssinante& assinante = *Sistema->Assinante;
    TZQuery& query = DM->qryConsulta1;
    try {
        query.SetSQL({"SELECT",
                      "COALESCE(ASSINANTES.ASS_CODIGO,0) AS ASS_CODIGO,",
                      "COALESCE(ASSINANTES.ASS_NOME,'') AS ASS_NOME,",
                      "COALESCE(ASSINANTES.ASS_FANTASIA,'') AS ASS_FANTASIA,",
                      "COALESCE(ASSINANTES.ASS_CPFCNPJ,'') AS ASS_CPFCNPJ",
                      "FROM ASSINANTES",
                      "WHERE ASSINANTES.ASS_CODIGO = :ASS_CODIGO"});
        query.ParamByName("ASS_CODIGO").AsInteger(CodigoAssinante);
        query.Open();
        query.First();

        // An unknown code resets the account to its defaults; the menu is still rebuilt below.
        if (query.Eof()) {
            assinante = TAssinante{};
            usuario.Gestor = false;
        } else {
            assinante.Codigo = static_cast<std::int32_t>(query.FieldByName("ASS_CODIGO").AsInteger());
            assinante.Nome = Trim(query.FieldByName("ASS_NOME").AsString());
            assinante.Fantasia = Trim(query.FieldByName("ASS_FANTASIA").AsString());
            assinante.CPFCNPJ = Trim(query.FieldByName("ASS_CPFCNPJ").AsString());
            usuario.Gestor = false;
            // The manager flag is looked up only for type 2 users; for other types, or with no
            // link row, it stays false.
            if (usuario.Tipo == 2) {
                query.SetSQL({"SELECT",
                              "COALESCE(USR_GESTOR,0) AS USR_GESTOR",
                              "FROM USUARIOS_ASSINANTES",
                              "WHERE USR_CODIGO = :USR_CODIGO",
                              "AND ASS_CODIGO = :ASS_CODIGO"});
                query.ParamByName("USR_CODIGO").AsInteger(usuario.Codigo);
                query.ParamByName("ASS_CODIGO").AsInteger(assinante.Codigo);
                query.Open();
                query.First();
                usuario.Gestor = !query.Eof() && query.FieldByName("USR_GESTOR").AsInteger() == 1;
            }
        }
        query.Close();

        // Rebuilt last, once the account and the manager flag are in place.
        MenuHtml = MontaMenu();
    } catch (const std::exception& e) {
        GravaLog(std::string("CarregaDadosAssinante. Mensagem: ") + e.what());
        if (TIWApplication* aplicacao = WebApplication())
            aplicacao->ShowMessage("Algo inesperado ocorreu ao carregar Dados do Assinante! Retorno: " + UserMessage(e));
    }
}

}  // namespace vs
