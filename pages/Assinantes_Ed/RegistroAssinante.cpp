/*
 * Binds a subscriber's values to the statements that read and write ASSINANTES. Each writer sets
 * its SQL first and then calls AtribuiDados, which fills the parameters the INSERT and the UPDATE
 * share. InsereAssinante adds the creation stamp, which the UPDATE never names. AbreAssinante and
 * AbreMunicipio leave the query open on its first row for the caller to read and close.
 */
#include "pages/Assinantes_Ed/RegistroAssinante.h"

namespace vs {

namespace {

// The parameters both statements share.
void AtribuiDados(TZQuery& query, const TDadosAssinante& dados, const TDateTime& agora)
{
    // ASS_CODIGO is a value in the INSERT and the WHERE key in the UPDATE, so one binding serves
    // both statements.
    query.ParamByName("ASS_CODIGO").AsInteger(dados.Codigo);
    query.ParamByName("ASS_NOME").AsString(dados.Nome);
    query.ParamByName("ASS_FANTASIA").AsString(dados.Fantasia);
    query.ParamByName("ASS_CPFCNPJ").AsString(dados.CpfCnpj);
    query.ParamByName("ASS_RGIE").AsString(dados.RgIe);
    query.ParamByName("ASS_IM").AsString(dados.Im);
    query.ParamByName("ASS_ENDERECO").AsString(dados.Endereco);
    query.ParamByName("ASS_NUMERO").AsString(dados.Numero);
    query.ParamByName("ASS_COMPLEMENTO").AsString(dados.Complemento);
    query.ParamByName("ASS_BAIRRO").AsString(dados.Bairro);
    query.ParamByName("ASS_CEP").AsString(dados.Cep);
    query.ParamByName("MUN_CODIGO").AsInteger(dados.Municipio);
    query.ParamByName("ASS_TELEFONE1").AsString(dados.Telefone1);
    query.ParamByName("ASS_TELEFONE2").AsString(dados.Telefone2);
    query.ParamByName("ASS_TELEFONE3").AsString(dados.Telefone3);
    query.ParamByName("ASS_EMAIL").AsString(dados.Email);
    query.ParamByName("ASS_SKYPE").AsString(dados.Skype);
    query.ParamByName("ASS_SITE").AsString(dados.Site);
    query.ParamByName("ASS_STATUS").AsInteger(dados.Status);
    query.ParamByName("ASS_OBSERVACOES").AsString(dados.Observacoes);
    query.ParamByName("ASS_CHAVEAPI").AsString(dados.ChaveApi);
    // Both statements stamp the last change with the `agora` the caller passes; the INSERT uses
    // the same value again for the creation stamp.
    query.ParamByName("ASS_DATAULTIMAALTERACAO").AsDateTime(agora);
}

}  // namespace

void AbreAssinante(TZQuery& query, std::int32_t codigo)
{
    // The LEFT JOIN keeps a subscriber whose MUN_CODIGO has no municipality row, giving it an
    // empty name and state through the COALESCEs. A missing status reads as 1. ASS_DATANASCIMENTO
    // and ASS_OBSERVACOES come back without a default. The birth date is read here, but neither
    // save writes it, so a save leaves it as stored.
    query.SetSQL({"SELECT",
                  "COALESCE(ASSINANTES.ASS_CODIGO,0) AS ASS_CODIGO,",
                  "COALESCE(ASSINANTES.ASS_NOME,'') AS ASS_NOME,",
                  "COALESCE(ASSINANTES.ASS_FANTASIA,'') AS ASS_FANTASIA,",
                  "COALESCE(ASSINANTES.ASS_CPFCNPJ,'') AS ASS_CPFCNPJ,",
                  "COALESCE(ASSINANTES.ASS_RGIE,'') AS ASS_RGIE,",
                  "COALESCE(ASSINANTES.ASS_IM,'') AS ASS_IM,",
                  "ASSINANTES.ASS_DATANASCIMENTO,",
                  "COALESCE(ASSINANTES.ASS_ENDERECO,'') AS ASS_ENDERECO,",
                  "COALESCE(ASSINANTES.ASS_NUMERO,'') AS ASS_NUMERO,",
                  "COALESCE(ASSINANTES.ASS_COMPLEMENTO,'') AS ASS_COMPLEMENTO,",
                  "COALESCE(ASSINANTES.ASS_BAIRRO,'') AS ASS_BAIRRO,",
                  "COALESCE(ASSINANTES.ASS_CEP,'') AS ASS_CEP,",
                  "COALESCE(ASSINANTES.MUN_CODIGO,0) AS MUN_CODIGO,",
                  "COALESCE(MUNICIPIOS.MUN_NOME,'') AS MUN_NOME,",
                  "COALESCE(MUNICIPIOS.MUN_UF,'') AS MUN_UF,",
                  "COALESCE(ASSINANTES.ASS_TELEFONE1,'') AS ASS_TELEFONE1,",
                  "COALESCE(ASSINANTES.ASS_TELEFONE2,'') AS ASS_TELEFONE2,",
                  "COALESCE(ASSINANTES.ASS_TELEFONE3,'') AS ASS_TELEFONE3,",
                  "COALESCE(ASSINANTES.ASS_EMAIL,'') AS ASS_EMAIL,",
                  "COALESCE(ASSINANTES.ASS_SKYPE,'') AS ASS_SKYPE,",
                  "COALESCE(ASSINANTES.ASS_SITE,'') AS ASS_SITE,",
                  "COALESCE(ASSINANTES.ASS_STATUS,1) AS ASS_STATUS,",
                  "ASSINANTES.ASS_OBSERVACOES AS ASS_OBSERVACOES,",
                  "COALESCE(ASSINANTES.ASS_CHAVEAPI,'') AS ASS_CHAVEAPI",
                  "FROM ASSINANTES",
                  "LEFT JOIN MUNICIPIOS ON ASSINANTES.MUN_CODIGO = MUNICIPIOS.MUN_CODIGO",
                  "WHERE ASS_CODIGO = :ASS_CODIGO"});
    query.ParamByName("ASS_CODIGO").AsInteger(codigo);
    query.Open();
    // With no subscriber of that code the query is open on no row, so the caller must test Eof
    // before reading fields.
    query.First();
}

void InsereAssinante(TZQuery& query, const TDadosAssinante& dados, const TDateTime& agora)
{
    query.SetSQL({"INSERT INTO ASSINANTES (",
                  "ASS_CODIGO,", "ASS_NOME,", "ASS_FANTASIA,", "ASS_CPFCNPJ,", "ASS_RGIE,", "ASS_IM,",
                  "ASS_ENDERECO,", "ASS_NUMERO,", "ASS_COMPLEMENTO,", "ASS_BAIRRO,", "ASS_CEP,", "MUN_CODIGO,",
                  "ASS_TELEFONE1,", "ASS_TELEFONE2,", "ASS_TELEFONE3,", "ASS_EMAIL,", "ASS_SKYPE,", "ASS_SITE,",
                  "ASS_STATUS,", "ASS_OBSERVACOES,", "ASS_CHAVEAPI,", "ASS_DATACADASTRO,",
                  "ASS_DATAULTIMAALTERACAO",
                  ") VALUES (",
                  ":ASS_CODIGO,", ":ASS_NOME,", ":ASS_FANTASIA,", ":ASS_CPFCNPJ,", ":ASS_RGIE,", ":ASS_IM,",
                  ":ASS_ENDERECO,", ":ASS_NUMERO,", ":ASS_COMPLEMENTO,", ":ASS_BAIRRO,", ":ASS_CEP,",
                  ":MUN_CODIGO,", ":ASS_TELEFONE1,", ":ASS_TELEFONE2,", ":ASS_TELEFONE3,", ":ASS_EMAIL,",
                  ":ASS_SKYPE,", ":ASS_SITE,", ":ASS_STATUS,", ":ASS_OBSERVACOES,", ":ASS_CHAVEAPI,",
                  ":ASS_DATACADASTRO,", ":ASS_DATAULTIMAALTERACAO",
                  ");"});
    AtribuiDados(query, dados, agora);
    // This is bound after AtribuiDados because only the INSERT names this parameter. The UPDATE
    // leaves the creation stamp as it was filed.
    query.ParamByName("ASS_DATACADASTRO").AsDateTime(agora);
    query.ExecSQL();
}

std::int64_t AlteraAssinante(TZQuery& query, const TDadosAssinante& dados, const TDateTime& agora)
{
    query.SetSQL({"UPDATE ASSINANTES SET",
                  "ASS_NOME = :ASS_NOME,",
                  "ASS_FANTASIA = :ASS_FANTASIA,",
                  "ASS_CPFCNPJ = :ASS_CPFCNPJ,",
                  "ASS_RGIE = :ASS_RGIE,",
                  "ASS_IM = :ASS_IM,",
                  "ASS_ENDERECO = :ASS_ENDERECO,",
                  "ASS_NUMERO = :ASS_NUMERO,",
                  "ASS_COMPLEMENTO = :ASS_COMPLEMENTO,",
                  "ASS_BAIRRO = :ASS_BAIRRO,",
                  "ASS_CEP = :ASS_CEP,",
                  "MUN_CODIGO = :MUN_CODIGO,",
                  "ASS_TELEFONE1 = :ASS_TELEFONE1,",
                  "ASS_TELEFONE2 = :ASS_TELEFONE2,",
                  "ASS_TELEFONE3 = :ASS_TELEFONE3,",
                  "ASS_EMAIL = :ASS_EMAIL,",
                  "ASS_SKYPE = :ASS_SKYPE,",
                  "ASS_SITE = :ASS_SITE,",
                  "ASS_STATUS = :ASS_STATUS,",
                  "ASS_OBSERVACOES = :ASS_OBSERVACOES,",
                  "ASS_CHAVEAPI = :ASS_CHAVEAPI,",
                  "ASS_DATAULTIMAALTERACAO = :ASS_DATAULTIMAALTERACAO",
                  "WHERE ASS_CODIGO = :ASS_CODIGO;"});
    AtribuiDados(query, dados, agora);
    // This is the count ExecSQL returns: 0 when no row has dados.Codigo, since the WHERE then
    // matches nothing.
    return query.ExecSQL();
}

void AbreMunicipio(TZQuery& query, std::int32_t codigo)
{
    // Unlike AbreAssinante, this reads MUNICIPIOS alone, so an unknown code gives no row rather
    // than a blank name and state.
    query.SetSQL({"SELECT", "COALESCE(MUN_NOME,'') AS MUN_NOME,", "COALESCE(MUN_UF,'') AS MUN_UF", "FROM MUNICIPIOS",
                  "WHERE MUN_CODIGO = :MUN_CODIGO"});
    query.ParamByName("MUN_CODIGO").AsInteger(codigo);
    query.Open();
    query.First();
}

}  // namespace vs
