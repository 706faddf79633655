-- Vendrasol demo data: load once into an empty schema (sql/schema.sql), after the
-- municipalities (sql/municipios.sql).
--   mariadb -h HOST -u USER -p DBNAME < sql/municipios.sql
--   mariadb -h HOST -u USER -p DBNAME < sql/demo.sql
-- Sign-in credentials are listed in sql/DEMO.md. The consultation log and the
-- notifications are dated relative to the load date, so the start page's chart
-- (this year against last year) stays meaningful whenever the demo is loaded.
-- USR_ID, USR_EMAIL and USR_SENHA hold the lower-cased texts in scrambled form.

SET NAMES utf8mb4;

-- The municipalities come from sql/municipios.sql, loaded before this file.

-- Side menu. MNU_PERFIL: 1 administrators, 2 subscriber users. MNU_GESTOR 1: only for managers of the chosen account.
INSERT INTO SISTEMA_MENUS (MNU_CODIGO, MNU_PAI, MNU_INDICE, MNU_NOME, MNU_ICONE, MNU_FORMULARIO, MNU_PERFIL, MNU_GESTOR) VALUES
  (1, NULL, '01', 'Início', 'fas fa-home', 'Inicio_Administrador', 1, 0),
  (2, NULL, '02', 'Cadastros', 'fas fa-layer-group', NULL, 1, 0),
  (3, 2, '02.01', 'Assinantes', 'fas fa-users', 'Assinantes', 1, 0),
  (4, 2, '02.02', 'Base de NCMs', 'fas fa-barcode', 'Base_NCM', 1, 0),
  (5, NULL, '03', 'Notificações', 'fas fa-bell', 'Notificacoes', 1, 0),
  (6, NULL, '04', 'Relatórios', 'fas fa-chart-bar', '', 1, 0),
  (11, NULL, '11', 'Início', 'fas fa-home', 'Inicio_Assinante', 2, 0),
  (12, NULL, '12', 'Notificações', 'fas fa-bell', 'Notificacoes', 2, 0),
  (13, NULL, '13', 'Gestão da conta', 'fas fa-user-tie', NULL, 2, 1),
  (14, 13, '13.01', 'Avisos da conta', 'fas fa-bullhorn', 'Notificacoes', 2, 1);

-- Access profiles: 1 full administration (every page), 3 tax operator (no subscriber register).
INSERT INTO USUARIOS_PERFIS_MENUS (USP_CODIGO, MNU_CODIGO, MNU_ACESSO) VALUES
  (1, 1, 1),
  (1, 3, 1),
  (1, 4, 1),
  (1, 5, 1),
  (3, 1, 1),
  (3, 3, 0),
  (3, 4, 1),
  (3, 5, 1);

-- Subscribers: CPF/CNPJ with valid check digits. ASS_STATUS: 0 inactive, 1 active, 2 blocked.
INSERT INTO ASSINANTES (ASS_CODIGO, ASS_STATUS, ASS_NOME, ASS_FANTASIA, ASS_CPFCNPJ, ASS_RGIE, ASS_IM, ASS_DATANASCIMENTO, ASS_ENDERECO, ASS_NUMERO, ASS_COMPLEMENTO, ASS_BAIRRO, ASS_CEP, MUN_CODIGO, ASS_TELEFONE1, ASS_TELEFONE2, ASS_TELEFONE3, ASS_EMAIL, ASS_SKYPE, ASS_SITE, ASS_OBSERVACOES, ASS_CHAVEAPI, ASS_DATACADASTRO, ASS_DATAULTIMAALTERACAO) VALUES
  (1, 1, 'DISTRIBUIDORA DE BEBIDAS HORIZONTE LTDA', 'HORIZONTE BEBIDAS', '17674936000109', '5406993709744', '31423956', NULL, 'AVENIDA BRASIL', '3804', 'SALA 101', 'JARDIM AMÉRICA', '34284981', 3106200, '3135368615', '31994985029', '', 'contato@horizontebebidas.com.br', 'horizontebebidas.atendimento', 'www.horizontebebidas.com.br', NULL, 'D4UKUGSW5BEPQ248NWF5', '2025-06-08 09:13:00', '2025-07-15 12:13:00'),
  (2, 1, 'SOUZA & FILHOS COMÉRCIO DE ALIMENTOS LTDA', 'MERCADO SOUZA', '38349667000177', '7957156830645', '', NULL, 'RUA XV DE NOVEMBRO', '1818', 'LOJA 2', 'VILA NOVA', '32369829', 3118601, '3136221586', '31994532684', '', 'contato@mercadosouza.com.br', '', 'www.mercadosouza.com.br', NULL, '', '2024-11-15 10:26:00', '2025-01-28 13:26:00'),
  (3, 1, 'MARIA APARECIDA DE SOUZA', 'MARIA SOUZA CONSULTORIA', '47100472008', '', '', '1973-06-18', 'AVENIDA PAULISTA', '3282', 'GALPÃO 3', 'BOA VISTA', '36097187', 3106200, '31995855822', '3131187813', '', 'maria.souza@exemplo.com.br', '', '', NULL, 'AWWN8FHQK3UXGZWDK6MY', '2025-04-22 11:39:00', '2025-04-22 11:39:00'),
  (4, 2, 'SOUZA MATERIAIS DE CONSTRUÇÃO EIRELI', 'SOUZA MATERIAIS', '10831212000174', '5758649937747', '', NULL, 'RUA SETE DE SETEMBRO', '2644', 'BLOCO B', 'SANTA CECÍLIA', '39469184', 3106705, '3136849843', '31987250239', '3139862634', 'contato@souzamateriais.com.br', '', 'www.souzamateriais.com.br', 'Conta bloqueada por falta de pagamento das duas últimas mensalidades.', '', '2024-09-02 12:52:00', '2025-01-28 15:52:00'),
  (5, 1, 'PEREIRA AUTOPEÇAS E PNEUS LTDA', 'PEREIRA PNEUS', '59591243000194', '443941758920', '47581202', NULL, 'AVENIDA GETÚLIO VARGAS', '1718', '', 'INDUSTRIAL', '08260074', 3509502, '1932938153', '19993079637', '', 'contato@pereirapneus.com.br', 'pereirapneus.atendimento', '', NULL, 'RDX8TBH7J849HWCC9LUB', '2025-02-09 13:05:00', '2025-08-13 16:05:00'),
  (6, 0, 'JP INFORMÁTICA E ELETRÔNICOS LTDA', 'JP INFORMÁTICA', '32368658000147', '846697243482', '', NULL, 'RUA TIRADENTES', '2149', '', 'SÃO JOSÉ', '00690568', 3509502, '19987744942', '1933889754', '', 'contato@jpinformatica.com.br', '', 'www.jpinformatica.com.br', 'Empresa encerrada. Cadastro mantido para histórico.', '', '2024-07-16 14:18:00', '2024-07-16 14:18:00'),
  (7, 2, 'ALVES DROGARIA E PERFUMARIA LTDA', 'DROGARIA ALVES', '71338542000117', '135492645', '59184286', NULL, 'AVENIDA AMAZONAS', '3268', 'SALA 101', 'BELA VISTA', '85990064', 4106902, '4137563951', '41960861147', '', 'contato@drogariaalves.com.br', '', 'www.drogariaalves.com.br', 'Bloqueio temporário a pedido do cliente até a renovação do contrato.', '', '2025-12-23 15:31:00', '2025-12-30 17:45:00'),
  (8, 1, 'LIMA CONFECÇÕES LTDA', 'LIMA MODA', '16369234000140', '340418573', '', NULL, 'RUA BARÃO DO RIO BRANCO', '1767', 'LOJA 2', 'DISTRITO INDUSTRIAL', '66395073', 2304400, '8533337097', '85978127822', '8531557495', 'contato@limamoda.com.br', '', 'www.limamoda.com.br', NULL, '', '2024-05-03 16:44:00', '2025-02-23 19:44:00'),
  (9, 1, 'SUPERMERCADOS BOA ESPERANÇA S.A.', 'BOA ESPERANÇA', '93224698000100', '511536511651', '45905367', NULL, 'RUA SÃO JOÃO', '2157', 'GALPÃO 3', 'JARDIM EUROPA', '00301535', 3550308, '11989245771', '1136166586', '', 'contato@boaesperanca.com.br', 'boaesperanca.atendimento', 'www.boaesperanca.com.br', 'Cliente com integração via API ativa desde a implantação.', 'BH7VN6NTGL2X8J2MPHKZ', '2025-10-10 17:57:00', '2025-10-10 17:57:00'),
  (10, 1, 'ATACADÃO PAULISTA DE CEREAIS LTDA', 'PAULISTA CEREAIS', '56925617000172', '034669754906', '', NULL, 'AVENIDA AFONSO PENA', '1935', 'BLOCO B', 'CENTRO', '07689058', 3543402, '1639105138', '16963550427', '', 'contato@paulistacereais.com.br', '', '', NULL, '', '2024-03-17 08:10:00', '2024-05-26 11:10:00'),
  (11, 1, 'INDÚSTRIA DE MÓVEIS SERRA GAÚCHA LTDA', 'MÓVEIS SERRA GAÚCHA', '41027714000170', '308971521', '15407511', NULL, 'RUA MARECHAL DEODORO', '2177', '', 'JARDIM AMÉRICA', '90669418', 4305108, '5439844352', '54980986253', '', 'contato@moveisserragaucha.com.br', '', 'www.moveisserragaucha.com.br', NULL, 'N4GA7ZUZRJBTWM85EVK6', '2025-08-24 09:23:00', '2025-12-09 12:23:00'),
  (12, 1, 'COMERCIAL ELÉTRICA JOINVILLE LTDA', 'ELÉTRICA JOINVILLE', '01830252000100', 'ISENTO', '', NULL, 'AVENIDA PRESIDENTE VARGAS', '3012', '', 'VILA NOVA', '86866415', 4209102, '47999667219', '4730094199', '4739219080', 'contato@eletricajoinville.com.br', '', 'www.eletricajoinville.com.br', NULL, '', '2024-01-04 10:36:00', '2024-01-04 10:36:00'),
  (13, 1, 'PANIFICADORA PÃO DOURADO LTDA', 'PÃO DOURADO', '40161732000188', '35508899', '77242862', NULL, 'RUA DA CONCEIÇÃO', '3628', 'SALA 101', 'BOA VISTA', '20807858', 3304557, '2136592570', '21982546582', '', 'contato@paodourado.com.br', 'paodourado.atendimento', 'www.paodourado.com.br', NULL, '5YGM23LYX3E423T65P56', '2025-06-11 11:49:00', '2025-12-09 14:49:00'),
  (14, 0, 'CERVEJARIA ARTESANAL VALE VERDE LTDA', 'VALE VERDE CERVEJARIA', '95891618000103', '267523554', '', NULL, 'RUA DOM PEDRO II', '584', 'LOJA 2', 'SANTA CECÍLIA', '89841016', 4202404, '4735259790', '47979851091', '', 'contato@valeverdecervejari.com.br', '', 'www.valeverdecervejari.com.br', 'Contrato cancelado em comum acordo.', '', '2024-11-18 12:02:00', '2025-06-24 15:02:00'),
  (15, 1, 'FARMÁCIA POPULAR DO RECIFE LTDA', 'FARMA RECIFE', '06499588000156', '60425087', '22232647', NULL, 'RUA DAS FLORES', '2775', 'GALPÃO 3', 'INDUSTRIAL', '56128424', 2611606, '81979532605', '8131405222', '', 'contato@farmarecife.com.br', '', '', NULL, 'WKATPFY2HJB5YA3HM53T', '2025-04-25 13:15:00', '2025-04-25 13:15:00'),
  (16, 1, 'POSTO E CONVENIÊNCIA ESTRELA DO SUL LTDA', 'POSTO ESTRELA DO SUL', '75054016000186', '039268217', '', NULL, 'AVENIDA BRASIL', '2215', 'BLOCO B', 'SÃO JOSÉ', '94456834', 4314902, '5131124024', '51974060392', '5130596954', 'contato@postoestreladosul.com.br', '', 'www.postoestreladosul.com.br', NULL, '', '2024-09-05 14:28:00', '2025-06-24 17:28:00'),
  (17, 1, 'CARLOS EDUARDO NASCIMENTO', 'CARLOS NASCIMENTO', '59950943868', '', '', '1964-02-25', 'RUA XV DE NOVEMBRO', '2647', '', 'BELA VISTA', '48967224', 2927408, '7134471458', '71961356402', '', 'carlos.nascimento@exemplo.com.br', 'carloseduardonasci.atendimento', '', NULL, 'KEED9TARFSJPXMC74VMA', '2025-02-12 15:41:00', '2025-03-13 18:41:00'),
  (18, 1, 'MAGAZINE CENTRAL DO CERRADO LTDA', 'MAGAZINE CERRADO', '83995697000105', '28339048', '', NULL, 'AVENIDA PAULISTA', '3143', '', 'DISTRITO INDUSTRIAL', '79337304', 5208707, '62977732207', '6234780545', '', 'contato@magazinecerrado.com.br', '', 'www.magazinecerrado.com.br', NULL, '', '2024-07-19 16:54:00', '2024-07-19 16:54:00'),
  (19, 2, 'TECNOSHOP COMÉRCIO DE CELULARES LTDA', 'TECNOSHOP', '82488554000144', '60886992', '98123131', NULL, 'RUA SETE DE SETEMBRO', '536', 'SALA 101', 'JARDIM EUROPA', '61617223', 1302603, '9233780566', '92981189986', '', 'contato@tecnoshop.com.br', '', 'www.tecnoshop.com.br', 'Bloqueado: aguardando envio do contrato social atualizado.', '', '2025-12-26 17:07:00', '2025-12-30 17:45:00'),
  (20, 1, 'LATICÍNIOS SERRA DA CANASTRA LTDA', 'LATICÍNIOS CANASTRA', '34687901000115', '9197075757741', '', NULL, 'AVENIDA GETÚLIO VARGAS', '405', 'LOJA 2', 'CENTRO', '33442086', 3170206, '3430315018', '34983636467', '3431357723', 'contato@laticinioscanastra.com.br', '', '', NULL, '', '2024-05-06 08:20:00', '2024-09-23 11:20:00'),
  (21, 1, 'CASA DO CAFÉ TORREFAÇÃO LTDA', 'CASA DO CAFÉ', '79161338000185', '789124659', '01367044', NULL, 'RUA TIRADENTES', '1515', 'GALPÃO 3', 'JARDIM AMÉRICA', '20497840', 3205309, '27996376449', '2730105039', '', 'contato@casadocafe.com.br', 'casadocafe.atendimento', 'www.casadocafe.com.br', NULL, 'N6AGV8YXAUDPXYZGZV23', '2025-10-13 09:33:00', '2025-10-13 09:33:00'),
  (22, 0, 'FERNANDA RIBEIRO COSTA', 'FERNANDA COSTA ARTESANATOS', '85897115281', '', '', '1994-11-24', 'AVENIDA AMAZONAS', '636', 'BLOCO B', 'VILA NOVA', '86057090', 4205407, '4836236524', '48982065861', '', 'fernanda.costa@exemplo.com.br', '', '', 'Cadastro inativo.', '', '2024-03-20 10:46:00', '2024-10-20 13:46:00'),
  (23, 1, 'DISTRIBUIDORA AMAZÔNIA NORTE LTDA', 'AMAZÔNIA NORTE', '52651866000166', '90041668', '12590529', NULL, 'RUA BARÃO DO RIO BRANCO', '3453', '', 'BOA VISTA', '65576664', 1501402, '9135340008', '91990193189', '', 'contato@amazonianorte.com.br', '', 'www.amazonianorte.com.br', NULL, 'TUZUBNA73PNGMLVH8BW8', '2025-08-27 11:59:00', '2025-12-30 17:45:00'),
  (24, 1, 'BRASÍLIA PAPELARIA E UTILIDADES LTDA', 'PAPELARIA CAPITAL', '08770386000122', '90704119', '', NULL, 'RUA SÃO JOÃO', '3367', '', 'SANTA CECÍLIA', '70064055', 5300108, '61988761737', '6139902200', '6132858912', 'contato@papelariacapital.com.br', '', 'www.papelariacapital.com.br', NULL, '', '2024-01-07 12:12:00', '2024-01-07 12:12:00'),
  (25, 1, 'NORDESTE BICICLETAS E ACESSÓRIOS LTDA', 'NORDESTE BIKES', '85595657000100', '72252610', '51287177', NULL, 'AVENIDA AFONSO PENA', '3010', 'SALA 101', 'INDUSTRIAL', '62282443', 2408102, '8431015733', '84976923227', '', 'contato@nordestebikes.com.br', 'nordestebikes.atendimento', '', NULL, 'ZCSR9QRBF2H5P3JK2AY2', '2025-06-14 13:25:00', '2025-07-09 16:25:00'),
  (26, 1, 'CONSTRUTORA E COMÉRCIO LONDRINA LTDA', 'LONDRINA CONSTRUÇÕES', '80860036000184', '434502415', '', NULL, 'RUA MARECHAL DEODORO', '2129', 'LOJA 2', 'SÃO JOSÉ', '87258592', 4113700, '4332023871', '43977537995', '', 'contato@londrinaconstrucoe.com.br', '', 'www.londrinaconstrucoe.com.br', NULL, '', '2024-11-21 14:38:00', '2025-01-22 17:38:00');

-- Users. USR_TIPO: 1 administrator, 2 subscriber user. ID, e-mail and password are scrambled.
INSERT INTO USUARIOS (USR_CODIGO, USR_TIPO, USR_MASTER, USP_CODIGO, USR_ID, USR_EMAIL, USR_SENHA, USR_NOME, USR_FOTO, USR_DATANASCIMENTO, USR_STATUS, USR_ONLINE, USR_DATACADASTRO, USR_DATAULTIMAALTERACAO, USR_DATAULTIMOACESSO) VALUES
  (1, 1, 1, 1, 'mjle`', 'qc-nnd-mnt`scodw?ohncb', '230ohncb', 'ADMINISTRADOR', '', '1973-02-11', 1, 0, '2024-02-01 09:00:00', '2025-06-10 10:30:00', NOW() - INTERVAL 2 DAY),
  (2, 1, 0, 3, 'qpcbqfop', 'qc-nnd-mnt`scodw?sne`sdqn', '33/3kbbthg', 'Roberto Mendes', '', '1976-03-12', 1, 0, '2024-02-01 09:00:00', '2025-06-10 10:30:00', NOW() - INTERVAL 4 DAY),
  (3, 1, 0, NULL, 'duqpovr', 'qc-nnd-mnt`scodw?fssnqtt', '230fssnqtt', 'Juliana Prado', '', '1979-04-13', 1, 0, '2024-02-01 09:00:00', '2025-06-10 10:30:00', NOW() - INTERVAL 6 DAY),
  (4, 2, 0, NULL, '`jqbl', 'qc-nnd-pkqlfwf?byvnt-bhs`n', '230bhs`n', 'Maria Aparecida de Souza', '', '1982-05-14', 1, 0, '2024-02-01 09:00:00', '2025-06-10 10:30:00', NOW() - INTERVAL 8 DAY),
  (5, 2, 0, NULL, 'nbnk', 'qc-nnd-ttfmq`shfqfoA`shfqfo/nbnk', '230p`pi', 'João Carlos Pereira', '', '1985-06-15', 1, 0, '2024-02-01 09:00:00', '2025-06-10 10:30:00', NOW() - INTERVAL 10 DAY),
  (6, 2, 0, NULL, 'rbbvk', 'qc-nnd-bbo`sdqrf`paArohuqbl/rbbvk', '230t`dtm', 'Lucas Martins', '', '1988-07-16', 1, 0, '2024-02-01 09:00:00', '2025-06-10 10:30:00', NOW() - INTERVAL 12 DAY),
  (7, 2, 0, NULL, 'nscfo', 'qc-nnd-tdwkb`jqbfpqe?tdwkb-pqedq', '230pqedq', 'Pedro Henrique Alves', '', '1991-08-17', 1, 0, '2024-02-01 09:00:00', '2025-06-10 10:30:00', NULL),
  (8, 2, 0, NULL, '`o`', 'qc-nnd-bcplbljkA`nhm-bmb', '230bmb', 'Ana Beatriz Lima', '', '1994-09-18', 0, 0, '2024-02-01 09:00:00', '2025-06-10 10:30:00', NULL);

-- Which users work for which accounts (USR_GESTOR 1: manager of the account).
INSERT INTO USUARIOS_ASSINANTES (USR_CODIGO, ASS_CODIGO, USR_GESTOR) VALUES
  (4, 1, 1),
  (4, 2, 0),
  (4, 3, 0),
  (4, 4, 0),
  (5, 5, 1),
  (5, 6, 0),
  (6, 9, 0),
  (7, 7, 0),
  (8, 8, 0);

-- The NCM base. NCM_STATUS 0: not published. NCM_DATAULTIMAALTERACAO NULL: never revised.
INSERT INTO NCM (NCM_CODIGO, NCM_DESCRICAO, NCM_STATUS, NCM_DATACADASTRO, NCM_DATAULTIMAALTERACAO) VALUES
  ('02013000', 'CARNES DE ANIMAIS DA ESPÉCIE BOVINA, FRESCAS OU REFRIGERADAS, DESOSSADAS', 1, '2024-01-01 10:00:00', '2025-01-01 16:00:00'),
  ('02071200', 'CARNES DE GALOS E DE GALINHAS, NÃO CORTADAS EM PEDAÇOS, CONGELADAS', 1, '2024-02-08 10:11:00', NULL),
  ('04012010', 'LEITE UHT (ULTRA HIGH TEMPERATURE)', 1, '2024-03-15 10:22:00', '2025-11-07 16:26:00'),
  ('04061010', 'MUÇARELA', 1, '2024-04-22 10:33:00', '2025-04-10 16:39:00'),
  ('07133319', 'FEIJÃO COMUM PRETO, EXCETO PARA SEMEADURA', 1, '2024-05-02 10:44:00', '2025-09-13 16:52:00'),
  ('09012100', 'CAFÉ TORRADO, NÃO DESCAFEINADO', 1, '2024-06-09 10:55:00', '2025-02-16 16:05:00'),
  ('10063021', 'ARROZ SEMIBRANQUEADO OU BRANQUEADO, PARBOILIZADO, POLIDO OU BRUNIDO', 1, '2024-07-16 10:06:00', '2025-07-19 16:18:00'),
  ('11010010', 'FARINHA DE TRIGO', 1, '2024-08-23 10:17:00', '2025-12-22 16:31:00'),
  ('15079011', 'ÓLEO DE SOJA REFINADO, EM RECIPIENTES COM CAPACIDADE INFERIOR OU IGUAL A 5 L', 1, '2024-09-03 10:28:00', '2025-05-25 16:44:00'),
  ('17019900', 'OUTROS AÇÚCARES DE CANA', 1, '2024-10-10 10:39:00', '2025-10-01 16:57:00'),
  ('18063210', 'CHOCOLATE EM TABLETES, BARRAS OU PAUS, NÃO RECHEADO', 1, '2024-11-17 10:50:00', '2025-03-04 16:10:00'),
  ('19021100', 'MASSAS ALIMENTÍCIAS NÃO COZIDAS, NEM RECHEADAS, QUE CONTENHAM OVOS', 1, '2024-12-24 10:01:00', NULL),
  ('19053100', 'BOLACHAS E BISCOITOS, ADICIONADOS DE EDULCORANTE', 1, '2024-01-04 10:12:00', '2025-01-10 16:36:00'),
  ('21069010', 'PREPARAÇÕES DO TIPO UTILIZADO PARA ELABORAÇÃO DE BEBIDAS', 1, '2024-02-11 10:23:00', '2025-06-13 16:49:00'),
  ('22011000', 'ÁGUAS MINERAIS E ÁGUAS GASEIFICADAS', 1, '2024-03-18 10:34:00', '2025-11-16 16:02:00'),
  ('22021000', 'ÁGUAS, INCLUINDO AS ÁGUAS MINERAIS E AS ÁGUAS GASEIFICADAS, ADICIONADAS DE AÇÚCAR OU DE OUTROS EDULCORANTES OU AROMATIZADAS', 1, '2024-04-25 10:45:00', '2025-04-19 16:15:00'),
  ('22030000', 'CERVEJAS DE MALTE', 1, '2024-05-05 10:56:00', '2025-09-22 16:28:00'),
  ('22071000', 'ÁLCOOL ETÍLICO NÃO DESNATURADO, COM UM TEOR ALCOÓLICO EM VOLUME IGUAL OU SUPERIOR A 80 % VOL', 0, '2024-06-12 10:07:00', '2025-02-25 16:41:00'),
  ('22084000', 'RUM E OUTRAS AGUARDENTES DE CANA', 1, '2024-07-19 10:18:00', '2025-07-01 16:54:00'),
  ('24022000', 'CIGARROS QUE CONTENHAM TABACO', 0, '2024-08-26 10:29:00', '2025-12-04 16:07:00'),
  ('25232910', 'CIMENTO PORTLAND COMUM', 1, '2024-09-06 10:40:00', '2025-05-07 16:20:00'),
  ('27101921', 'GASÓLEO (ÓLEO DIESEL)', 1, '2024-10-13 10:51:00', '2025-10-10 16:33:00'),
  ('27111910', 'GÁS LIQUEFEITO DE PETRÓLEO (GLP)', 1, '2024-11-20 10:02:00', '2025-03-13 16:46:00'),
  ('30049099', 'OUTROS MEDICAMENTOS CONSTITUÍDOS POR PRODUTOS MISTURADOS OU NÃO MISTURADOS, EM DOSES', 1, '2024-12-27 10:13:00', '2025-08-16 16:59:00'),
  ('32091010', 'TINTAS À BASE DE POLÍMEROS ACRÍLICOS OU VINÍLICOS, DISPERSOS OU DISSOLVIDOS NUM MEIO AQUOSO', 1, '2024-01-07 10:24:00', '2025-01-19 16:12:00'),
  ('33051000', 'XAMPUS', 1, '2024-02-14 10:35:00', '2025-06-22 16:25:00'),
  ('33061000', 'DENTIFRÍCIOS', 1, '2024-03-21 10:46:00', '2025-11-25 16:38:00'),
  ('34011190', 'OUTROS SABÕES, PRODUTOS E PREPARAÇÕES ORGÂNICOS TENSOATIVOS, DE TOUCADOR', 1, '2024-04-01 10:57:00', '2025-04-01 16:51:00'),
  ('39241000', 'SERVIÇOS DE MESA E OUTROS UTENSÍLIOS DE MESA OU DE COZINHA, DE PLÁSTICO', 0, '2024-05-08 10:08:00', NULL),
  ('40111000', 'PNEUMÁTICOS NOVOS DE BORRACHA DO TIPO UTILIZADO EM AUTOMÓVEIS DE PASSAGEIROS', 1, '2024-06-15 10:19:00', '2025-02-07 16:17:00'),
  ('48181000', 'PAPEL HIGIÊNICO', 1, '2024-07-22 10:30:00', NULL),
  ('61091000', 'T-SHIRTS E CAMISETAS INTERIORES, DE MALHA, DE ALGODÃO', 0, '2024-08-02 10:41:00', '2025-12-13 16:43:00'),
  ('84151011', 'MÁQUINAS E APARELHOS DE AR-CONDICIONADO DO TIPO SPLIT-SYSTEM, COM CAPACIDADE INFERIOR OU IGUAL A 30.000 FRIGORIAS/HORA', 1, '2024-09-09 10:52:00', '2025-05-16 16:56:00'),
  ('84713012', 'MÁQUINAS AUTOMÁTICAS PARA PROCESSAMENTO DE DADOS, PORTÁTEIS, DE PESO INFERIOR A 3,5 KG, COM TECLADO E TELA', 1, '2024-10-16 10:03:00', '2025-10-19 16:09:00'),
  ('85044010', 'CARREGADORES DE ACUMULADORES', 1, '2024-11-23 10:14:00', NULL),
  ('85171300', 'SMARTPHONES', 1, '2024-12-03 10:25:00', '2025-08-25 16:35:00'),
  ('85287200', 'OUTROS APARELHOS RECEPTORES DE TELEVISÃO, A CORES', 1, '2024-01-10 10:36:00', '2025-01-01 16:48:00'),
  ('85395200', 'LÂMPADAS E TUBOS DE DIODOS EMISSORES DE LUZ (LED)', 1, '2024-02-17 10:47:00', '2025-06-04 16:01:00'),
  ('87120010', 'BICICLETAS', 1, '2024-03-24 10:58:00', NULL),
  ('94036000', 'OUTROS MÓVEIS DE MADEIRA', 0, '2024-04-04 10:09:00', '2025-04-10 16:27:00'),
  ('96032100', 'ESCOVAS DE DENTES, INCLUINDO AS ESCOVAS PARA DENTADURAS', 0, '2024-05-11 10:20:00', NULL);

-- ICMS/IPI rules (TIC_DATACADASTRO takes its column default).
INSERT INTO NCM_TRIBUTACAO_ICMSIPI (NCM_CODIGO, TIC_TIPOOPERACAO, TIC_UF, TIC_REGIME, TIC_TIPOTRANSACAO, TIC_ORIGEM, CES_CODIGO, CFO_CODIGO, ICM_CST, ICM_MODALIDADEICMS, ICM_ALIQUOTA, ICM_ALIQUOTAREDUCAOICMS, ICM_MODALIDADEICMSST, ICM_ALIQUOTAMVA, ICM_ALIQUOTAICMSST, ICM_ALIQUOTAREDUCAOICMSST, IPI_CST, IPI_ALIQUOTA, IPI_ENQUADRAMENTO, TIC_OBSERVACAO, TIC_DATAULTIMAALTERACAO) VALUES
  ('22030000', 1, 'SP', 3, 1, 0, '0302100', 5401, '10', 3, 18, 0, 4, 70.0, 18, 0, '50', 3.9, '999', 'Industrial retém o ICMS-ST na venda ao atacado.', '2025-01-01 11:00:00'),
  ('22030000', 1, 'SP', 3, 2, 0, '0302100', 5405, '60', -1, 0, 0, -1, 0, 0, 0, '53', 0, '999', NULL, '2025-02-02 11:01:00'),
  ('22030000', 1, 'SP', 3, 3, 0, '0302100', 5405, '60', -1, 0, 0, -1, 0, 0, 0, '53', 0, '', NULL, '2025-03-03 11:02:00'),
  ('22030000', 1, 'SP', 1, 2, 0, '0302100', 5405, '500', -1, 0, 0, -1, 0, 0, 0, '53', 0, '999', NULL, '2025-04-04 11:03:00'),
  ('22030000', 1, 'SP', 1, 3, 0, '0302100', 5405, '500', -1, 0, 0, -1, 0, 0, 0, '53', 0, '', NULL, '2025-05-05 11:04:00'),
  ('22030000', 1, 'MG', 3, 1, 0, '0302100', 5401, '10', 3, 18, 0, 4, 70.0, 18, 0, '50', 3.9, '999', 'Industrial retém o ICMS-ST na venda ao atacado.', '2025-06-06 11:05:00'),
  ('22030000', 1, 'MG', 3, 2, 0, '0302100', 5405, '60', -1, 0, 0, -1, 0, 0, 0, '53', 0, '999', NULL, '2025-07-07 11:06:00'),
  ('22030000', 1, 'MG', 3, 3, 0, '0302100', 5405, '60', -1, 0, 0, -1, 0, 0, 0, '53', 0, '', NULL, '2025-08-08 11:07:00'),
  ('22030000', 1, 'MG', 1, 2, 0, '0302100', 5405, '500', -1, 0, 0, -1, 0, 0, 0, '53', 0, '999', NULL, '2025-09-09 11:08:00'),
  ('22030000', 1, 'MG', 1, 3, 0, '0302100', 5405, '500', -1, 0, 0, -1, 0, 0, 0, '53', 0, '', NULL, '2025-10-10 11:09:00'),
  ('22030000', 1, 'RJ', 3, 1, 0, '0302100', 5401, '10', 3, 20, 0, 4, 76.0, 20, 0, '50', 3.9, '999', 'Industrial retém o ICMS-ST na venda ao atacado.', '2025-11-11 11:10:00'),
  ('22030000', 1, 'RJ', 3, 2, 0, '0302100', 5405, '60', -1, 0, 0, -1, 0, 0, 0, '53', 0, '999', NULL, '2025-01-12 11:11:00'),
  ('22030000', 1, 'RJ', 3, 3, 0, '0302100', 5405, '60', -1, 0, 0, -1, 0, 0, 0, '53', 0, '', NULL, '2025-02-13 11:12:00'),
  ('22030000', 1, 'RJ', 1, 2, 0, '0302100', 5405, '500', -1, 0, 0, -1, 0, 0, 0, '53', 0, '999', NULL, '2025-03-14 11:13:00'),
  ('22030000', 1, 'RJ', 1, 3, 0, '0302100', 5405, '500', -1, 0, 0, -1, 0, 0, 0, '53', 0, '', NULL, '2025-04-15 11:14:00'),
  ('22030000', 1, 'PR', 3, 1, 0, '0302100', 5401, '10', 3, 19.5, 0, 4, 70.0, 19.5, 0, '50', 3.9, '999', 'Industrial retém o ICMS-ST na venda ao atacado.', '2025-05-16 11:15:00'),
  ('22030000', 1, 'PR', 3, 2, 0, '0302100', 5405, '60', -1, 0, 0, -1, 0, 0, 0, '53', 0, '999', NULL, '2025-06-17 11:16:00'),
  ('22030000', 1, 'PR', 3, 3, 0, '0302100', 5405, '60', -1, 0, 0, -1, 0, 0, 0, '53', 0, '', NULL, '2025-07-18 11:17:00'),
  ('22030000', 1, 'PR', 1, 2, 0, '0302100', 5405, '500', -1, 0, 0, -1, 0, 0, 0, '53', 0, '999', NULL, '2025-08-19 11:18:00'),
  ('22030000', 1, 'PR', 1, 3, 0, '0302100', 5405, '500', -1, 0, 0, -1, 0, 0, 0, '53', 0, '', NULL, '2025-09-20 11:19:00'),
  ('22030000', 0, 'SP', 3, 2, 0, '0302100', 1403, '60', -1, 0, 0, -1, 0, 0, 0, '03', 0, '999', 'Entrada de mercadoria com ICMS-ST retido anteriormente.', '2025-10-21 11:20:00'),
  ('22011000', 1, 'SP', 3, 1, 0, '0300100', 5401, '10', 3, 18, 0, 4, 100.0, 18, 0, '53', 0, '999', NULL, '2025-11-22 11:21:00'),
  ('22011000', 1, 'SP', 3, 3, 0, '0300100', 5405, '60', -1, 0, 0, -1, 0, 0, 0, '53', 0, '', NULL, '2025-01-23 11:22:00'),
  ('22021000', 1, 'SP', 3, 2, 0, '0301000', 5405, '60', -1, 0, 0, -1, 0, 0, 0, '53', 0, '999', NULL, '2025-02-24 11:23:00'),
  ('22021000', 1, 'SP', 1, 3, 0, '0301000', 5405, '500', -1, 0, 0, -1, 0, 0, 0, '53', 0, '', NULL, '2025-03-25 11:24:00'),
  ('22011000', 1, 'MG', 3, 1, 0, '0300100', 5401, '10', 3, 18, 0, 4, 100.0, 18, 0, '53', 0, '999', NULL, '2025-04-26 11:25:00'),
  ('22011000', 1, 'MG', 3, 3, 0, '0300100', 5405, '60', -1, 0, 0, -1, 0, 0, 0, '53', 0, '', NULL, '2025-05-27 11:26:00'),
  ('22021000', 1, 'MG', 3, 2, 0, '0301000', 5405, '60', -1, 0, 0, -1, 0, 0, 0, '53', 0, '999', NULL, '2025-06-01 11:27:00'),
  ('22021000', 1, 'MG', 1, 3, 0, '0301000', 5405, '500', -1, 0, 0, -1, 0, 0, 0, '53', 0, '', NULL, '2025-07-02 11:28:00'),
  ('22011000', 1, 'BA', 3, 1, 0, '0300100', 5401, '10', 3, 20.5, 0, 4, 100.0, 20.5, 0, '53', 0, '999', NULL, '2025-08-03 11:29:00'),
  ('22011000', 1, 'BA', 3, 3, 0, '0300100', 5405, '60', -1, 0, 0, -1, 0, 0, 0, '53', 0, '', NULL, '2025-09-04 11:30:00'),
  ('22021000', 1, 'BA', 3, 2, 0, '0301000', 5405, '60', -1, 0, 0, -1, 0, 0, 0, '53', 0, '999', NULL, '2025-10-05 11:31:00'),
  ('22021000', 1, 'BA', 1, 3, 0, '0301000', 5405, '500', -1, 0, 0, -1, 0, 0, 0, '53', 0, '', NULL, '2025-11-06 11:32:00'),
  ('10063021', 1, 'SP', 3, 2, 0, '', 5102, '20', 3, 18, 61.11, -1, 0, 0, 0, '53', 0, '999', NULL, '2025-01-07 11:33:00'),
  ('07133319', 1, 'SP', 3, 3, 0, '', 5102, '40', -1, 0, 0, -1, 0, 0, 0, '53', 0, '', 'Produto da cesta básica isento nas operações internas.', '2025-02-08 11:34:00'),
  ('10063021', 1, 'SP', 1, 3, 0, '', 5102, '102', -1, 0, 0, -1, 0, 0, 0, '53', 0, '', NULL, '2025-03-09 11:35:00'),
  ('10063021', 1, 'MG', 3, 2, 0, '', 5102, '20', 3, 18, 58.33, -1, 0, 0, 0, '53', 0, '999', NULL, '2025-04-10 11:36:00'),
  ('07133319', 1, 'MG', 3, 3, 0, '', 5102, '40', -1, 0, 0, -1, 0, 0, 0, '53', 0, '', 'Produto da cesta básica isento nas operações internas.', '2025-05-11 11:37:00'),
  ('10063021', 1, 'MG', 1, 3, 0, '', 5102, '102', -1, 0, 0, -1, 0, 0, 0, '53', 0, '', NULL, '2025-06-12 11:38:00'),
  ('10063021', 1, 'RJ', 3, 2, 0, '', 5102, '20', 3, 20, 58.33, -1, 0, 0, 0, '53', 0, '999', NULL, '2025-07-13 11:39:00'),
  ('07133319', 1, 'RJ', 3, 3, 0, '', 5102, '40', -1, 0, 0, -1, 0, 0, 0, '53', 0, '', 'Produto da cesta básica isento nas operações internas.', '2025-08-14 11:40:00'),
  ('10063021', 1, 'RJ', 1, 3, 0, '', 5102, '102', -1, 0, 0, -1, 0, 0, 0, '53', 0, '', NULL, '2025-09-15 11:41:00'),
  ('10063021', 1, 'PR', 3, 2, 0, '', 5102, '20', 3, 19.5, 58.33, -1, 0, 0, 0, '53', 0, '999', NULL, '2025-10-16 11:42:00'),
  ('07133319', 1, 'PR', 3, 3, 0, '', 5102, '40', -1, 0, 0, -1, 0, 0, 0, '53', 0, '', 'Produto da cesta básica isento nas operações internas.', '2025-11-17 11:43:00'),
  ('10063021', 1, 'PR', 1, 3, 0, '', 5102, '102', -1, 0, 0, -1, 0, 0, 0, '53', 0, '', NULL, '2025-01-18 11:44:00'),
  ('10063021', 1, 'RS', 3, 2, 0, '', 5102, '20', 3, 17, 58.33, -1, 0, 0, 0, '53', 0, '999', NULL, '2025-02-19 11:45:00'),
  ('07133319', 1, 'RS', 3, 3, 0, '', 5102, '40', -1, 0, 0, -1, 0, 0, 0, '53', 0, '', 'Produto da cesta básica isento nas operações internas.', '2025-03-20 11:46:00'),
  ('10063021', 1, 'RS', 1, 3, 0, '', 5102, '102', -1, 0, 0, -1, 0, 0, 0, '53', 0, '', NULL, '2025-04-21 11:47:00'),
  ('10063021', 1, 'SC', 3, 2, 0, '', 5102, '20', 3, 17, 58.33, -1, 0, 0, 0, '53', 0, '999', NULL, '2025-05-22 11:48:00'),
  ('07133319', 1, 'SC', 3, 3, 0, '', 5102, '40', -1, 0, 0, -1, 0, 0, 0, '53', 0, '', 'Produto da cesta básica isento nas operações internas.', '2025-06-23 11:49:00'),
  ('10063021', 1, 'SC', 1, 3, 0, '', 5102, '102', -1, 0, 0, -1, 0, 0, 0, '53', 0, '', NULL, '2025-07-24 11:50:00'),
  ('10063021', 1, 'GO', 3, 2, 0, '', 5102, '20', 3, 19, 58.33, -1, 0, 0, 0, '53', 0, '999', NULL, '2025-08-25 11:51:00'),
  ('07133319', 1, 'GO', 3, 3, 0, '', 5102, '40', -1, 0, 0, -1, 0, 0, 0, '53', 0, '', 'Produto da cesta básica isento nas operações internas.', '2025-09-26 11:52:00'),
  ('10063021', 1, 'GO', 1, 3, 0, '', 5102, '102', -1, 0, 0, -1, 0, 0, 0, '53', 0, '', NULL, '2025-10-27 11:53:00'),
  ('04012010', 1, 'SP', 3, 1, 0, '', 5101, '20', 3, 18, 33.33, -1, 0, 0, 0, '53', 0, '999', NULL, '2025-11-01 11:54:00'),
  ('04061010', 1, 'SP', 3, 2, 0, '', 5102, '00', 3, 18, 0, -1, 0, 0, 0, '53', 0, '999', NULL, '2025-01-02 11:55:00'),
  ('09012100', 1, 'SP', 3, 3, 0, '', 5102, '00', 3, 18, 0, -1, 0, 0, 0, '99', 0, '', NULL, '2025-02-03 11:56:00'),
  ('11010010', 1, 'SP', 3, 2, 0, '1707300', 5403, '70', 3, 18, 33.33, 4, 32.5, 18, 33.33, '53', 0, '999', NULL, '2025-03-04 11:57:00'),
  ('04012010', 1, 'MG', 3, 1, 0, '', 5101, '20', 3, 18, 33.33, -1, 0, 0, 0, '53', 0, '999', NULL, '2025-04-05 11:58:00'),
  ('04061010', 1, 'MG', 3, 2, 0, '', 5102, '00', 3, 18, 0, -1, 0, 0, 0, '53', 0, '999', NULL, '2025-05-06 11:59:00'),
  ('09012100', 1, 'MG', 3, 3, 0, '', 5102, '00', 3, 18, 0, -1, 0, 0, 0, '99', 0, '', NULL, '2025-06-07 11:00:00'),
  ('11010010', 1, 'MG', 3, 2, 0, '1707300', 5403, '70', 3, 18, 33.33, 4, 32.5, 18, 33.33, '53', 0, '999', NULL, '2025-07-08 11:01:00'),
  ('04012010', 1, 'GO', 3, 1, 0, '', 5101, '20', 3, 19, 33.33, -1, 0, 0, 0, '53', 0, '999', NULL, '2025-08-09 11:02:00'),
  ('04061010', 1, 'GO', 3, 2, 0, '', 5102, '00', 3, 19, 0, -1, 0, 0, 0, '53', 0, '999', NULL, '2025-09-10 11:03:00'),
  ('09012100', 1, 'GO', 3, 3, 0, '', 5102, '00', 3, 19, 0, -1, 0, 0, 0, '99', 0, '', NULL, '2025-10-11 11:04:00'),
  ('11010010', 1, 'GO', 3, 2, 0, '1707300', 5403, '70', 3, 19, 33.33, 4, 32.5, 19, 33.33, '53', 0, '999', NULL, '2025-11-12 11:05:00'),
  ('40111000', 1, 'SP', 3, 1, 0, '1600100', 5401, '10', 3, 18, 0, 4, 42.0, 18, 0, '50', 2.0, '999', NULL, '2025-01-13 11:06:00'),
  ('40111000', 1, 'SP', 3, 3, 0, '1600100', 5405, '60', -1, 0, 0, -1, 0, 0, 0, '99', 0, '', NULL, '2025-02-14 11:07:00'),
  ('40111000', 1, 'SP', 1, 3, 0, '1600100', 5405, '500', -1, 0, 0, -1, 0, 0, 0, '99', 0, '', NULL, '2025-03-15 11:08:00'),
  ('40111000', 1, 'MG', 3, 1, 0, '1600100', 5401, '10', 3, 18, 0, 4, 42.0, 18, 0, '50', 2.0, '999', NULL, '2025-04-16 11:09:00'),
  ('40111000', 1, 'MG', 3, 3, 0, '1600100', 5405, '60', -1, 0, 0, -1, 0, 0, 0, '99', 0, '', NULL, '2025-05-17 11:10:00'),
  ('40111000', 1, 'MG', 1, 3, 0, '1600100', 5405, '500', -1, 0, 0, -1, 0, 0, 0, '99', 0, '', NULL, '2025-06-18 11:11:00'),
  ('40111000', 1, 'PR', 3, 1, 0, '1600100', 5401, '10', 3, 19.5, 0, 4, 42.0, 19.5, 0, '50', 2.0, '999', NULL, '2025-07-19 11:12:00'),
  ('40111000', 1, 'PR', 3, 3, 0, '1600100', 5405, '60', -1, 0, 0, -1, 0, 0, 0, '99', 0, '', NULL, '2025-08-20 11:13:00'),
  ('40111000', 1, 'PR', 1, 3, 0, '1600100', 5405, '500', -1, 0, 0, -1, 0, 0, 0, '99', 0, '', NULL, '2025-09-21 11:14:00'),
  ('40111000', 1, 'SC', 3, 1, 0, '1600100', 5401, '10', 3, 17, 0, 4, 42.0, 17, 0, '50', 2.0, '999', NULL, '2025-10-22 11:15:00'),
  ('40111000', 1, 'SC', 3, 3, 0, '1600100', 5405, '60', -1, 0, 0, -1, 0, 0, 0, '99', 0, '', NULL, '2025-11-23 11:16:00'),
  ('40111000', 1, 'SC', 1, 3, 0, '1600100', 5405, '500', -1, 0, 0, -1, 0, 0, 0, '99', 0, '', NULL, '2025-01-24 11:17:00'),
  ('40111000', 1, 'RS', 3, 1, 0, '1600100', 5401, '10', 3, 17, 0, 4, 42.0, 17, 0, '50', 2.0, '999', NULL, '2025-02-25 11:18:00'),
  ('40111000', 1, 'RS', 3, 3, 0, '1600100', 5405, '60', -1, 0, 0, -1, 0, 0, 0, '99', 0, '', NULL, '2025-03-26 11:19:00'),
  ('40111000', 1, 'RS', 1, 3, 0, '1600100', 5405, '500', -1, 0, 0, -1, 0, 0, 0, '99', 0, '', NULL, '2025-04-27 11:20:00'),
  ('85171300', 1, 'SP', 3, 2, 1, '', 6102, '00', 3, 4.0, 0, -1, 0, 0, 0, '52', 0, '999', 'Mercadoria importada em operação interestadual: alíquota de 4%.', '2025-05-01 11:21:00'),
  ('85171300', 1, 'SP', 3, 3, 4, '', 5102, '20', 3, 18, 33.33, -1, 0, 0, 0, '99', 0, '', NULL, '2025-06-02 11:22:00'),
  ('85171300', 1, 'SP', 1, 3, 4, '', 5102, '102', -1, 0, 0, -1, 0, 0, 0, '99', 0, '', NULL, '2025-07-03 11:23:00'),
  ('84713012', 1, 'SP', 3, 3, 0, '', 5102, '00', 3, 12.0, 0, -1, 0, 0, 0, '99', 0, '', NULL, '2025-08-04 11:24:00'),
  ('85395200', 1, 'SP', 3, 2, 0, '0811400', 5403, '30', -1, 18, 0, 4, 57.5, 18, 0, '52', 0, '999', NULL, '2025-09-05 11:25:00'),
  ('85395200', 1, 'SP', 1, 2, 0, '0811400', 5403, '202', -1, 18, 0, 4, 57.5, 18, 0, '52', 0, '999', NULL, '2025-10-06 11:26:00'),
  ('85171300', 1, 'RJ', 3, 2, 1, '', 6102, '00', 3, 4.0, 0, -1, 0, 0, 0, '52', 0, '999', 'Mercadoria importada em operação interestadual: alíquota de 4%.', '2025-11-07 11:27:00'),
  ('85171300', 1, 'RJ', 3, 3, 4, '', 5102, '20', 3, 20, 33.33, -1, 0, 0, 0, '99', 0, '', NULL, '2025-01-08 11:28:00'),
  ('85171300', 1, 'RJ', 1, 3, 4, '', 5102, '102', -1, 0, 0, -1, 0, 0, 0, '99', 0, '', NULL, '2025-02-09 11:29:00'),
  ('84713012', 1, 'RJ', 3, 3, 0, '', 5102, '00', 3, 12.0, 0, -1, 0, 0, 0, '99', 0, '', NULL, '2025-03-10 11:30:00'),
  ('85395200', 1, 'RJ', 3, 2, 0, '0811400', 5403, '30', -1, 20, 0, 4, 57.5, 20, 0, '52', 0, '999', NULL, '2025-04-11 11:31:00'),
  ('85395200', 1, 'RJ', 1, 2, 0, '0811400', 5403, '202', -1, 20, 0, 4, 57.5, 20, 0, '52', 0, '999', NULL, '2025-05-12 11:32:00'),
  ('85171300', 1, 'DF', 3, 2, 1, '', 6102, '00', 3, 4.0, 0, -1, 0, 0, 0, '52', 0, '999', 'Mercadoria importada em operação interestadual: alíquota de 4%.', '2025-06-13 11:33:00'),
  ('85171300', 1, 'DF', 3, 3, 4, '', 5102, '20', 3, 20, 33.33, -1, 0, 0, 0, '99', 0, '', NULL, '2025-07-14 11:34:00'),
  ('85171300', 1, 'DF', 1, 3, 4, '', 5102, '102', -1, 0, 0, -1, 0, 0, 0, '99', 0, '', NULL, '2025-08-15 11:35:00'),
  ('84713012', 1, 'DF', 3, 3, 0, '', 5102, '00', 3, 12.0, 0, -1, 0, 0, 0, '99', 0, '', NULL, '2025-09-16 11:36:00'),
  ('85395200', 1, 'DF', 3, 2, 0, '0811400', 5403, '30', -1, 20, 0, 4, 57.5, 20, 0, '52', 0, '999', NULL, '2025-10-17 11:37:00'),
  ('85395200', 1, 'DF', 1, 2, 0, '0811400', 5403, '202', -1, 20, 0, 4, 57.5, 20, 0, '52', 0, '999', NULL, '2025-11-18 11:38:00'),
  ('27101921', 1, 'SP', 3, 2, 0, '0600600', 5656, '61', -1, 0, 0, -1, 0, 0, 0, '53', 0, '999', NULL, '2025-01-19 11:39:00'),
  ('27101921', 1, 'MG', 3, 2, 0, '0600600', 5656, '61', -1, 0, 0, -1, 0, 0, 0, '53', 0, '999', NULL, '2025-02-20 11:40:00'),
  ('27111910', 1, 'SP', 3, 3, 0, '0600400', 5656, '60', -1, 0, 0, -1, 0, 0, 0, '53', 0, '', NULL, '2025-03-21 11:41:00'),
  ('30049099', 1, 'SP', 3, 2, 0, '1300100', 5405, '60', -1, 0, 0, -1, 0, 0, 0, '52', 0, '999', NULL, '2025-04-22 11:42:00'),
  ('30049099', 1, 'PE', 3, 2, 0, '1300100', 5405, '60', -1, 0, 0, -1, 0, 0, 0, '52', 0, '999', NULL, '2025-05-23 11:43:00'),
  ('30049099', 1, 'SP', 1, 3, 0, '1300100', 5405, '500', -1, 0, 0, -1, 0, 0, 0, '99', 0, '', NULL, '2025-06-24 11:44:00'),
  ('33051000', 1, 'SP', 3, 1, 0, '2003800', 5401, '10', 3, 18, 0, 4, 41.3, 18, 0, '50', 7.0, '999', NULL, '2025-07-25 11:45:00'),
  ('33061000', 1, 'SP', 3, 3, 0, '2002800', 5405, '60', -1, 0, 0, -1, 0, 0, 0, '99', 0, '', NULL, '2025-08-26 11:46:00'),
  ('25232910', 1, 'MG', 3, 1, 0, '1000500', 5401, '10', 3, 18, 0, 4, 20.0, 18, 0, '52', 0, '999', NULL, '2025-09-27 11:47:00'),
  ('25232910', 1, 'BA', 3, 1, 0, '1000500', 5401, '10', 3, 20.5, 0, 4, 20.0, 20.5, 0, '52', 0, '999', NULL, '2025-10-01 11:48:00'),
  ('87120010', 1, 'RS', 3, 3, 0, '', 5102, '00', 3, 17, 0, -1, 0, 0, 0, '99', 0, '', NULL, '2025-11-02 11:49:00'),
  ('87120010', 1, 'RS', 3, 1, 0, '', 5101, '00', 3, 17, 0, -1, 0, 0, 0, '50', 10.0, '107', 'Enquadramento 107: saída de produto industrializado na Zona Franca de Manaus.', '2025-01-03 11:50:00'),
  ('17019900', 0, 'SP', 3, 2, 0, '', 2102, '00', 3, 12, 0, -1, 0, 0, 0, '49', 0, '999', NULL, '2025-02-04 11:51:00'),
  ('22084000', 1, 'SP', 3, 1, 0, '0200600', 5401, '10', 3, 18, 0, 4, 29.04, 18, 0, '50', 19.5, '999', NULL, '2025-03-05 11:52:00');

-- PIS/COFINS rules (TPC_DATACADASTRO takes its column default).
INSERT INTO NCM_TRIBUTACAO_PISCOFINS (NCM_CODIGO, TPC_TIPOOPERACAO, TPC_REGIME, TPC_TIPOTRANSACAO, PIS_CST, PIS_ALIQUOTA, COF_CST, COF_ALIQUOTA, TPC_CODIGORECEITA, TPC_OBSERVACAO, TPC_DATAULTIMAALTERACAO) VALUES
  ('22030000', 1, 3, 1, '02', 2.32, '02', 10.68, '410', 'Bebidas frias: tributação concentrada no fabricante.', '2025-01-01 15:00:00'),
  ('22030000', 1, 3, 2, '04', 0, '04', 0, '410', NULL, '2025-02-02 15:01:00'),
  ('22030000', 1, 3, 3, '04', 0, '04', 0, '410', NULL, '2025-03-03 15:02:00'),
  ('22030000', 1, 1, 3, '04', 0, '04', 0, '410', NULL, '2025-04-04 15:03:00'),
  ('22030000', 0, 3, 2, '70', 0, '70', 0, '410', NULL, '2025-05-05 15:04:00'),
  ('22011000', 1, 3, 1, '02', 2.32, '02', 10.68, '410', NULL, '2025-06-06 15:05:00'),
  ('22011000', 1, 3, 3, '04', 0, '04', 0, '410', NULL, '2025-07-07 15:06:00'),
  ('10063021', 1, 3, 2, '06', 0, '06', 0, '105', 'Alíquota zero para produtos da cesta básica.', '2025-08-08 15:07:00'),
  ('10063021', 1, 3, 3, '06', 0, '06', 0, '105', NULL, '2025-09-09 15:08:00'),
  ('07133319', 1, 3, 3, '06', 0, '06', 0, '105', NULL, '2025-10-10 15:09:00'),
  ('04012010', 1, 3, 1, '06', 0, '06', 0, '106', NULL, '2025-11-11 15:10:00'),
  ('09012100', 1, 3, 3, '06', 0, '06', 0, '105', NULL, '2025-12-12 15:11:00'),
  ('04061010', 1, 3, 2, '01', 1.65, '01', 7.6, '', NULL, '2025-01-13 15:12:00'),
  ('40111000', 1, 3, 1, '02', 2.0, '02', 9.5, '403', NULL, '2025-02-14 15:13:00'),
  ('40111000', 1, 3, 3, '04', 0, '04', 0, '403', NULL, '2025-03-15 15:14:00'),
  ('30049099', 1, 3, 2, '04', 0, '04', 0, '401', NULL, '2025-04-16 15:15:00'),
  ('33051000', 1, 3, 1, '02', 2.2, '02', 10.3, '402', NULL, '2025-05-17 15:16:00'),
  ('85171300', 1, 3, 3, '01', 1.65, '01', 7.6, '', NULL, '2025-06-18 15:17:00'),
  ('84713012', 1, 3, 3, '01', 0.65, '01', 3.0, '', NULL, '2025-07-19 15:18:00'),
  ('84713012', 1, 1, 3, '49', 0, '49', 0, '999', NULL, '2025-08-20 15:19:00'),
  ('87120010', 1, 3, 3, '01', 1.65, '01', 7.6, '', NULL, '2025-09-21 15:20:00'),
  ('17019900', 0, 3, 2, '50', 1.65, '50', 7.6, '999', NULL, '2025-10-22 15:21:00');

-- Product barcodes (valid GTIN-8, GTIN-13 and GTIN-14 check digits).
INSERT INTO NCM_GTIN (NCM_CODIGO, GTI_CODIGO, GTI_DESCRICAO, GTI_DATAULTIMAALTERACAO) VALUES
  ('22030000', '7891000100011', 'CERVEJA PILSEN LATA 350ML', '2025-01-01 09:00:00'),
  ('22030000', '7891000100028', 'CERVEJA PILSEN LONG NECK 355ML', '2025-02-02 09:01:00'),
  ('22030000', '7891000100035', 'CERVEJA PURO MALTE GARRAFA 600ML', '2025-03-03 09:02:00'),
  ('22030000', '17891000100032', 'CERVEJA PURO MALTE GARRAFA 600ML - CAIXA COM 12', '2025-04-04 09:03:00'),
  ('22011000', '7892000200015', 'ÁGUA MINERAL SEM GÁS 500ML', '2025-05-05 09:04:00'),
  ('22011000', '7892000200022', 'ÁGUA MINERAL COM GÁS 500ML', '2025-06-06 09:05:00'),
  ('22011000', '7892000200039', 'ÁGUA MINERAL SEM GÁS GALÃO 20L', '2025-07-07 09:06:00'),
  ('10063021', '7893000300019', 'ARROZ PARBOILIZADO TIPO 1 5KG', '2025-08-08 09:07:00'),
  ('10063021', '7893000300026', 'ARROZ BRANCO TIPO 1 1KG', '2025-09-09 09:08:00'),
  ('07133319', '7893000300118', 'FEIJÃO PRETO TIPO 1 1KG', '2025-10-10 09:09:00'),
  ('09012100', '7894000400013', 'CAFÉ TORRADO E MOÍDO TRADICIONAL 500G', '2025-11-11 09:10:00'),
  ('09012100', '7894000400020', 'CAFÉ TORRADO EM GRÃOS EXTRA FORTE 1KG', '2025-12-12 09:11:00'),
  ('04012010', '7895000500017', 'LEITE UHT INTEGRAL 1L', '2025-01-13 09:12:00'),
  ('40111000', '7896000600011', 'PNEU ARO 14 175/70R14', '2025-02-14 09:13:00'),
  ('85171300', '7897000700015', 'SMARTPHONE 128GB DUAL CHIP', '2025-03-15 09:14:00'),
  ('85171300', '07897000700022', 'SMARTPHONE 128GB DUAL CHIP - CAIXA COM 10', '2025-03-16 09:14:00'),
  ('85395200', '7898000800019', 'LÂMPADA LED BULBO 9W BIVOLT', '2025-04-16 09:15:00'),
  ('85395200', '78900080', 'LÂMPADA LED TUBULAR 18W', '2025-05-17 09:16:00'),
  ('33061000', '7899000900013', 'CREME DENTAL COM FLÚOR 90G', '2025-06-18 09:17:00');

-- Notifications, dated relative to the load. NTF_STATUS: 0 unread, 1 read, NULL neither (never in the drop-down).
INSERT INTO NOTIFICACOES (NTF_DATAREGISTRO, NTF_TITULO, NTF_TEXTO, NTF_ICONE, NTF_TIPO, NCM_CODIGO, NTF_STATUS) VALUES
  (NOW() - INTERVAL 40 DAY - INTERVAL 0 MINUTE, 'Bem-vindo ao Vendrasol', 'Sua base de regras tributárias por NCM já está disponível. Consulte a Base de NCMs no menu Cadastros.', 'fas fa-info-circle', 'info', '', 1),
  (NOW() - INTERVAL 25 DAY - INTERVAL 97 MINUTE, 'Nova versão da tabela NCM', 'A Receita Federal publicou alterações na tabela NCM. Revise as descrições dos códigos afetados.', 'fas fa-sync-alt', 'primary', '', 1),
  (NOW() - INTERVAL 12 DAY - INTERVAL 194 MINUTE, 'Alteração de MVA para cervejas', 'O protocolo de ICMS-ST para cervejas teve a MVA atualizada. Revise as regras de ICMS/IPI do NCM 22030000.', 'fas fa-exclamation-triangle', 'warning', '22030000', 0),
  (NOW() - INTERVAL 9 DAY - INTERVAL 291 MINUTE, 'Novo assinante cadastrado', 'A empresa Nordeste Bikes concluiu o cadastro e aguarda a liberação da chave de API.', 'fas fa-user-plus', 'success', '', 0),
  (NOW() - INTERVAL 6 DAY - INTERVAL 388 MINUTE, 'NCM sem cadastro na base', 'Consultas recentes usaram o NCM 22029900 (outras bebidas não alcoólicas), que ainda não consta da base. Cadastre-o com suas regras.', 'fas fa-search', 'danger', '22029900', 0),
  (NOW() - INTERVAL 4 DAY - INTERVAL 485 MINUTE, 'Redução de base para arroz', 'A redução da base de cálculo do ICMS do arroz foi prorrogada. Confira as regras do NCM 10063021.', 'fas fa-balance-scale', 'info', '10063021', 1),
  (NOW() - INTERVAL 2 DAY - INTERVAL 582 MINUTE, 'Falha na importação de regras', 'A importação automática de regras de PIS/COFINS do último lote não foi concluída. Tente novamente mais tarde.', 'fas fa-times-circle', 'danger', '', 0),
  (NOW() - INTERVAL 1 DAY - INTERVAL 79 MINUTE, 'Lembrete de revisão', 'Há NCMs que nunca foram revisados. Use o filtro por UF da Base de NCMs para encontrar regras pendentes.', 'far fa-clock', NULL, '', NULL),
  (NOW() - INTERVAL 0 DAY - INTERVAL 176 MINUTE, 'Smartphones: alíquota de importados', 'Confira a alíquota interestadual de 4% para smartphones importados no NCM 85171300.', 'fas fa-mobile-alt', 'secondary', '85171300', 0);

-- Consultation log: one row per consultation from 1 January of last year up to now,
-- busier on weekdays and growing month by month, a little busier this year.
INSERT INTO LOGS_CONSULTAS (LOG_DATAREGISTRO)
SELECT momento FROM (
  WITH RECURSIVE
    dias (dia) AS (
      SELECT MAKEDATE(YEAR(CURDATE()) - 1, 1)
      UNION ALL
      SELECT dia + INTERVAL 1 DAY FROM dias WHERE dia < CURDATE()
    ),
    vezes (n) AS (
      SELECT 0
      UNION ALL
      SELECT n + 1 FROM vezes WHERE n < 39
    )
  SELECT CAST(dia AS DATETIME) + INTERVAL (7 * 3600 + MOD(n * 7919 + DAYOFYEAR(dia) * 104729, 13 * 3600)) SECOND AS momento
  FROM dias
  JOIN vezes
    ON n < FLOOR(
         (CASE WHEN YEAR(dia) = YEAR(CURDATE()) THEN 9 + MONTH(dia) * 1.2 ELSE 5 + MONTH(dia) * 0.8 END)
         * (CASE WHEN DAYOFWEEK(dia) IN (1, 7) THEN 0.35 ELSE 1 END)
         + MOD(DAYOFYEAR(dia) * 37, 7)
       )
) AS consultas
WHERE momento <= NOW()
ORDER BY momento;

-- A few older rows, which the chart of this year and last year never counts.
INSERT INTO LOGS_CONSULTAS (LOG_DATAREGISTRO) VALUES
  (MAKEDATE(YEAR(CURDATE()) - 2, 100) + INTERVAL 10 HOUR),
  (MAKEDATE(YEAR(CURDATE()) - 2, 200) + INTERVAL 15 HOUR),
  (MAKEDATE(YEAR(CURDATE()) - 1, 1) - INTERVAL 1 SECOND);
