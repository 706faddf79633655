-- A large base for the list benchmarks, built inside the database by set statements
-- (multi-row INSERT ... SELECT over a table of numbers, no row-by-row work). Run it in a
-- database that holds sql/schema.sql, sql/municipios.sql and sql/demo.sql: it keeps the
-- demo's users, menus, municipalities and subscribers (so that the demo administrator can
-- sign in) and replaces the NCM base.
--
--   10,500 NCM codes; about 2,000,000 ICMS/IPI rules over the 27 states, weighted from
--   SP (nearly every NCM) down to RR (few), so that many NCMs lack rules for some states;
--   both regimes (1 and 3), the 3 transaction types, entry and exit and the 8 origins;
--   20,000 subscribers (the demo's and generated ones) in about 5,570 municipalities.
--
-- Values come from CRC32 of the row's own numbers: the same base on every run.

SET NAMES utf8mb4;
SET SESSION unique_checks = 0;

DROP TABLE IF EXISTS BENCH_DIGITOS, BENCH_NUMEROS, BENCH_PALAVRAS, BENCH_UFS, BENCH_PARES, BENCH_COMBINACOES;

CREATE TABLE BENCH_DIGITOS (D INT NOT NULL PRIMARY KEY);
INSERT INTO BENCH_DIGITOS VALUES (0),(1),(2),(3),(4),(5),(6),(7),(8),(9);

-- 0 to 99,999.
CREATE TABLE BENCH_NUMEROS (N INT NOT NULL PRIMARY KEY);
INSERT INTO BENCH_NUMEROS
SELECT a.D + 10 * b.D + 100 * c.D + 1000 * d.D + 10000 * e.D
FROM BENCH_DIGITOS a, BENCH_DIGITOS b, BENCH_DIGITOS c, BENCH_DIGITOS d, BENCH_DIGITOS e;

-- Word lists by kind and index, for descriptions and names.
CREATE TABLE BENCH_PALAVRAS (TIPO CHAR(1) NOT NULL, I INT NOT NULL, TEXTO VARCHAR(60) NOT NULL, PRIMARY KEY (TIPO, I));
INSERT INTO BENCH_PALAVRAS VALUES
 ('P',0,'Cervejas de malte'),('P',1,'Refrigerantes'),('P',2,'Águas minerais'),('P',3,'Sucos de laranja'),
 ('P',4,'Vinhos de uvas frescas'),('P',5,'Café torrado'),('P',6,'Chá mate'),('P',7,'Açúcar de cana'),
 ('P',8,'Chocolate e preparações'),('P',9,'Biscoitos e bolachas'),('P',10,'Massas alimentícias'),
 ('P',11,'Arroz semibranqueado'),('P',12,'Feijão comum'),('P',13,'Leite em pó'),('P',14,'Queijos'),
 ('P',15,'Carnes bovinas desossadas'),('P',16,'Carnes de galos e galinhas'),('P',17,'Peixes congelados'),
 ('P',18,'Óleo de soja refinado'),('P',19,'Margarina'),('P',20,'Sabões de toucador'),
 ('P',21,'Detergentes líquidos'),('P',22,'Xampus'),('P',23,'Dentifrícios'),('P',24,'Papel higiênico'),
 ('P',25,'Fraldas descartáveis'),('P',26,'Medicamentos para uso humano'),('P',27,'Pneus novos de borracha'),
 ('P',28,'Baterias de chumbo'),('P',29,'Lâmpadas LED'),('P',30,'Tintas e vernizes'),
 ('P',31,'Cimento Portland'),('P',32,'Vergalhões de aço'),('P',33,'Parafusos e porcas'),
 ('P',34,'Fios e cabos elétricos'),('P',35,'Telefones celulares'),('P',36,'Computadores portáteis'),
 ('P',37,'Refrigeradores domésticos'),('P',38,'Calçados de couro'),('P',39,'Camisetas de algodão'),
 ('Q',0,'em embalagens de até 1 kg'),('Q',1,'em garrafas de vidro'),('Q',2,'em latas'),
 ('Q',3,'a granel'),('Q',4,'para uso doméstico'),('Q',5,'para uso industrial'),('Q',6,'importados'),
 ('Q',7,'de fabricação nacional'),('Q',8,'com adição de açúcar'),('Q',9,'sem adição de açúcar'),
 ('Q',10,'congelados'),('Q',11,'refrigerados'),('Q',12,'desidratados'),('Q',13,'em pó'),
 ('Q',14,'líquidos'),('Q',15,'em cápsulas'),('Q',16,'em kits'),('Q',17,'para revenda'),
 ('Q',18,'de uso profissional'),('Q',19,'outros'),('Q',20,'exceto os da posição anterior'),
 ('Q',21,'em embalagens PET'),('Q',22,'em caixas cartonadas'),('Q',23,'orgânicos'),('Q',24,'diet ou light'),
 ('S',0,'Silva'),('S',1,'Santos'),('S',2,'Oliveira'),('S',3,'Souza'),('S',4,'Rodrigues'),('S',5,'Ferreira'),
 ('S',6,'Alves'),('S',7,'Pereira'),('S',8,'Lima'),('S',9,'Gomes'),('S',10,'Costa'),('S',11,'Ribeiro'),
 ('S',12,'Martins'),('S',13,'Carvalho'),('S',14,'Almeida'),('S',15,'Lopes'),('S',16,'Soares'),
 ('S',17,'Fernandes'),('S',18,'Vieira'),('S',19,'Barbosa'),('S',20,'Rocha'),('S',21,'Dias'),
 ('S',22,'Nascimento'),('S',23,'Andrade'),('S',24,'Moreira'),('S',25,'Nunes'),('S',26,'Marques'),
 ('S',27,'Machado'),('S',28,'Mendes'),('S',29,'Freitas'),
 ('R',0,'Comércio de Bebidas'),('R',1,'Supermercado'),('R',2,'Distribuidora'),('R',3,'Farmácia'),
 ('R',4,'Auto Peças'),('R',5,'Materiais de Construção'),('R',6,'Padaria'),('R',7,'Atacadista'),
 ('R',8,'Mercearia'),('R',9,'Eletrônicos'),('R',10,'Calçados'),('R',11,'Confecções'),
 ('R',12,'Restaurante'),('R',13,'Papelaria'),('R',14,'Pet Shop'),('R',15,'Hortifruti'),
 ('J',0,'Ltda'),('J',1,'ME'),('J',2,'EIRELI'),('J',3,'S/A'),('J',4,'EPP'),
 ('M',0,'São'),('M',1,'Santa'),('M',2,'Nova'),('M',3,'Porto'),('M',4,'Campo'),('M',5,'Vila'),
 ('M',6,'Bom Jesus do'),('M',7,'Barra do'),('M',8,'Serra'),('M',9,'Rio'),('M',10,'Lagoa'),('M',11,'Monte'),
 ('N',0,'Alegre'),('N',1,'Verde'),('N',2,'Esperança'),('N',3,'Branco'),('N',4,'Bonito'),('N',5,'Grande'),
 ('N',6,'Azul'),('N',7,'do Sul'),('N',8,'do Norte'),('N',9,'Dourado'),('N',10,'Formoso'),('N',11,'Novo'),
 ('N',12,'da Mata'),('N',13,'das Flores'),('N',14,'dos Campos'),('N',15,'Preto'),('N',16,'Claro');

-- The states and the share (percent) of NCMs that have rules there.
CREATE TABLE BENCH_UFS (UF CHAR(2) NOT NULL PRIMARY KEY, PESO INT NOT NULL, MUNICIPIOS INT NOT NULL);
INSERT INTO BENCH_UFS VALUES
 ('SP',97,645),('MG',92,853),('RJ',88,92),('PR',86,399),('RS',85,497),('SC',80,295),('BA',72,417),
 ('GO',66,246),('PE',62,185),('DF',60,1),('CE',56,184),('ES',55,78),('MT',50,141),('MS',46,79),
 ('PA',45,144),('AM',40,62),('MA',36,217),('PB',35,223),('RN',34,167),('AL',30,102),('PI',30,224),
 ('SE',28,75),('RO',24,52),('TO',20,139),('AC',12,22),('AP',9,16),('RR',6,15);

-- The 96 key combinations of one NCM in one state, most common first (origin 0 first).
CREATE TABLE BENCH_COMBINACOES (I INT NOT NULL PRIMARY KEY, OPERACAO INT, REGIME INT, TRANSACAO INT, ORIGEM INT);
INSERT INTO BENCH_COMBINACOES
SELECT N, N % 2, CASE (N DIV 2) % 2 WHEN 0 THEN 3 ELSE 1 END, 1 + (N DIV 4) % 3, N DIV 12
FROM BENCH_NUMEROS WHERE N < 96;

-- NCM base: the demo's codes go, 10,500 generated ones come.
DELETE FROM NCM_TRIBUTACAO_ICMSIPI;
DELETE FROM NCM_TRIBUTACAO_PISCOFINS;
DELETE FROM NCM_GTIN;
DELETE FROM NCM;

INSERT INTO NCM (NCM_CODIGO, NCM_DESCRICAO, NCM_STATUS, NCM_DATACADASTRO, NCM_DATAULTIMAALTERACAO)
SELECT LPAD(1010000 + n.N * 9173, 8, '0'),
       CONCAT(p.TEXTO, ', ', q.TEXTO, ' - tipo ', 1 + n.N % 97),
       CASE WHEN CRC32(CONCAT('s', n.N)) % 100 < 86 THEN 1 ELSE 0 END,
       TIMESTAMP('2021-01-04') + INTERVAL (CRC32(CONCAT('c', n.N)) % 900) DAY,
       CASE WHEN CRC32(CONCAT('d', n.N)) % 100 < 12 THEN NULL
            ELSE TIMESTAMP('2024-06-30 18:00:00') - INTERVAL (CRC32(CONCAT('a', n.N)) % 1000000) MINUTE END
FROM BENCH_NUMEROS n
JOIN BENCH_PALAVRAS p ON p.TIPO = 'P' AND p.I = n.N % 40
JOIN BENCH_PALAVRAS q ON q.TIPO = 'Q' AND q.I = (n.N DIV 40) % 25
WHERE n.N < 10500;

-- Which NCM has rules in which state, and how many of the 96 combinations (1 to 27).
CREATE TABLE BENCH_PARES (NCM_CODIGO VARCHAR(9) NOT NULL, UF CHAR(2) NOT NULL, K INT NOT NULL,
                          PRIMARY KEY (NCM_CODIGO, UF));
INSERT INTO BENCH_PARES
SELECT n.NCM_CODIGO, u.UF, 1 + CRC32(CONCAT(n.NCM_CODIGO, u.UF, 'k')) % 27
FROM NCM n CROSS JOIN BENCH_UFS u
WHERE CRC32(CONCAT(n.NCM_CODIGO, u.UF)) % 100 < u.PESO;
-- One NCM with 48 combinations in every state (1,296 rules): the NCM editor's heaviest
-- listing (bench/editor).
REPLACE INTO BENCH_PARES SELECT '01010000', u.UF, 48 FROM BENCH_UFS u;

INSERT INTO NCM_TRIBUTACAO_ICMSIPI
  (NCM_CODIGO, TIC_TIPOOPERACAO, TIC_UF, TIC_REGIME, TIC_TIPOTRANSACAO, TIC_ORIGEM, CES_CODIGO, CFO_CODIGO,
   ICM_CST, ICM_MODALIDADEICMS, ICM_ALIQUOTA, ICM_ALIQUOTAREDUCAOICMS, ICM_MODALIDADEICMSST, ICM_ALIQUOTAMVA,
   ICM_ALIQUOTAICMSST, ICM_ALIQUOTAREDUCAOICMSST, IPI_CST, IPI_ALIQUOTA, IPI_ENQUADRAMENTO, TIC_OBSERVACAO,
   TIC_DATAULTIMAALTERACAO)
SELECT p.NCM_CODIGO, c.OPERACAO, p.UF, c.REGIME, c.TRANSACAO, c.ORIGEM,
       CASE WHEN c.I % 5 = 0 THEN LPAD(CRC32(p.NCM_CODIGO) % 10000000, 7, '0') ELSE '' END,
       CASE c.OPERACAO WHEN 0 THEN 1102 ELSE 5102 END,
       CASE WHEN c.REGIME = 1 THEN '102' WHEN c.I % 3 = 0 THEN '10' ELSE '00' END,
       3, ELT(1 + c.I % 4, 7, 12, 17, 18), CASE WHEN c.I % 7 = 0 THEN 33.33 ELSE 0 END,
       4, CASE WHEN c.I % 3 = 0 THEN 35 ELSE 0 END, CASE WHEN c.I % 3 = 0 THEN 18 ELSE 0 END, 0,
       CASE c.OPERACAO WHEN 0 THEN '00' ELSE '50' END, ELT(1 + c.I % 3, 0, 5, 10), '999',
       NULL, TIMESTAMP('2024-01-01') + INTERVAL (CRC32(CONCAT(p.NCM_CODIGO, p.UF, c.I)) % 250000) MINUTE
FROM BENCH_PARES p JOIN BENCH_COMBINACOES c ON c.I < p.K
ORDER BY p.NCM_CODIGO, c.OPERACAO, p.UF, c.REGIME, c.TRANSACAO, c.ORIGEM;

-- Municipalities beyond the demo's, weighted by state; codes from 9,000,000 up.
INSERT INTO MUNICIPIOS (MUN_CODIGO, MUN_NOME, MUN_UF)
SELECT 9000000 + n.N,
       CONCAT(m.TEXTO, ' ', s.TEXTO, CASE WHEN n.N % 3 = 0 THEN '' ELSE CONCAT(' ', 1 + n.N % 50) END),
       (SELECT u.UF FROM BENCH_UFS u ORDER BY CRC32(CONCAT(u.UF, n.N)) % u.MUNICIPIOS DESC, u.UF LIMIT 1)
FROM BENCH_NUMEROS n
JOIN BENCH_PALAVRAS m ON m.TIPO = 'M' AND m.I = n.N % 12
JOIN BENCH_PALAVRAS s ON s.TIPO = 'N' AND s.I = (n.N DIV 12) % 17
WHERE n.N < 5570 - (SELECT COUNT(*) FROM MUNICIPIOS);

-- Subscribers beyond the demo's, up to 20,000 in all.
SET @demo_assinantes = (SELECT COUNT(*) FROM ASSINANTES);
SET @primeiro_codigo = (SELECT COALESCE(MAX(ASS_CODIGO), 0) + 1 FROM ASSINANTES);
SET @municipios = (SELECT COUNT(*) FROM MUNICIPIOS);
CREATE TEMPORARY TABLE BENCH_MUN_ORDEM (I INT NOT NULL PRIMARY KEY AUTO_INCREMENT, MUN_CODIGO INT NOT NULL);
INSERT INTO BENCH_MUN_ORDEM (MUN_CODIGO) SELECT MUN_CODIGO FROM MUNICIPIOS ORDER BY MUN_CODIGO;

INSERT INTO ASSINANTES
  (ASS_CODIGO, ASS_STATUS, ASS_NOME, ASS_FANTASIA, ASS_CPFCNPJ, ASS_CEP, MUN_CODIGO, ASS_TELEFONE1,
   ASS_EMAIL, ASS_CHAVEAPI, ASS_DATACADASTRO, ASS_DATAULTIMAALTERACAO)
SELECT @primeiro_codigo + n.N,
       CASE WHEN CRC32(CONCAT('st', n.N)) % 100 < 80 THEN 1
            WHEN CRC32(CONCAT('st', n.N)) % 100 < 92 THEN 0
            WHEN CRC32(CONCAT('st', n.N)) % 100 < 99 THEN 2 ELSE NULL END,
       CONCAT(s.TEXTO, ' ', r.TEXTO, ' ', j.TEXTO),
       CONCAT(r.TEXTO, ' ', s.TEXTO, ' ', 1 + n.N % 200),
       CASE WHEN n.N % 10 < 3 THEN LPAD(CRC32(CONCAT('cpf', n.N)) % 100000000000, 11, '0')
            ELSE CONCAT(LPAD(CRC32(CONCAT('cnpj', n.N)) % 100000000, 8, '0'), '0001',
                        LPAD(CRC32(CONCAT('dv', n.N)) % 100, 2, '0')) END,
       LPAD(CRC32(CONCAT('cep', n.N)) % 100000000, 8, '0'),
       CASE WHEN n.N % 20 = 0 THEN 0 ELSE (SELECT o.MUN_CODIGO FROM BENCH_MUN_ORDEM o
                                          WHERE o.I = 1 + CRC32(CONCAT('m', n.N)) % @municipios) END,
       CASE WHEN n.N % 4 = 0 THEN CONCAT(11 + n.N % 89, LPAD(CRC32(CONCAT('f', n.N)) % 100000000, 8, '0'))
            ELSE CONCAT(11 + n.N % 89, '9', LPAD(CRC32(CONCAT('f', n.N)) % 100000000, 8, '0')) END,
       CONCAT('contato', n.N, '@exemplo.com.br'),
       LEFT(SHA2(CONCAT('api', n.N), 256), 40),
       TIMESTAMP('2019-03-01 08:00:00') + INTERVAL (CRC32(CONCAT('dc', n.N)) % 2500000) MINUTE,
       NULL
FROM BENCH_NUMEROS n
JOIN BENCH_PALAVRAS s ON s.TIPO = 'S' AND s.I = n.N % 30
JOIN BENCH_PALAVRAS r ON r.TIPO = 'R' AND r.I = (n.N DIV 30) % 16
JOIN BENCH_PALAVRAS j ON j.TIPO = 'J' AND j.I = (n.N DIV 480) % 5
WHERE n.N < 20000 - @demo_assinantes;

DROP TEMPORARY TABLE BENCH_MUN_ORDEM;
DROP TABLE BENCH_DIGITOS, BENCH_NUMEROS, BENCH_PALAVRAS, BENCH_UFS, BENCH_PARES, BENCH_COMBINACOES;
SET SESSION unique_checks = 1;
ANALYZE TABLE NCM, NCM_TRIBUTACAO_ICMSIPI, ASSINANTES, MUNICIPIOS;
