-- Vendrasol database schema (MariaDB 10.5+ / InnoDB / utf8mb4).
--
-- Load it into an empty database chosen by the caller, for example:
--   mariadb -h HOST -u USER -p DBNAME < sql/schema.sql
-- Every statement is re-runnable: tables that already exist are left alone.
--
-- Conventions:
-- * Table and column names are upper case, and a column's three-letter prefix names its table.
-- * Text is utf8mb4_unicode_ci (case- and accent-insensitive), which suits the list
--   searches. The scrambled sign-in columns USR_ID, USR_EMAIL and USR_SENHA use
--   utf8mb4_nopad_bin instead: scrambled texts must compare code point by code point, and
--   trailing blanks must count (a PAD SPACE collation such as utf8mb4_bin would let
--   "ab " match "ab", and the scrambler can end a text with a blank).
-- * Most columns are nullable because the application reads them with COALESCE and a
--   default, and the column defaults match those read defaults.
-- * No foreign keys: the application deletes subscribers, notifications and rule rows one
--   table at a time, and rows it only reads come from other programs.
-- * Keep string literals and comments free of semicolons: simple loaders split this file
--   on the statement terminator.

SET NAMES utf8mb4;

-- Users of both kinds: 1 administrator, 2 subscriber user.
CREATE TABLE IF NOT EXISTS USUARIOS (
  USR_CODIGO              INT          NOT NULL,
  USR_TIPO                INT          NULL DEFAULT 1,
  USR_MASTER              INT          NULL DEFAULT 0,
  USP_CODIGO              INT          NULL DEFAULT 2,
  USR_ID                  VARCHAR(255) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin NULL,
  USR_EMAIL               VARCHAR(255) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin NULL DEFAULT '',
  USR_SENHA               VARCHAR(255) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin NULL,
  USR_NOME                VARCHAR(255) NULL DEFAULT '',
  USR_FOTO                VARCHAR(255) NULL DEFAULT '',
  USR_DATANASCIMENTO      DATE         NULL,
  USR_STATUS              INT          NULL DEFAULT 1,
  USR_ONLINE              INT          NULL DEFAULT 0,
  USR_DATACADASTRO        DATETIME     NULL,
  USR_DATAULTIMAALTERACAO DATETIME     NULL,
  USR_DATAULTIMOACESSO    DATETIME     NULL,
  PRIMARY KEY (USR_CODIGO),
  KEY IX_USUARIOS_ID (USR_ID),
  KEY IX_USUARIOS_EMAIL (USR_EMAIL)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Which users may work for which subscriber accounts.
CREATE TABLE IF NOT EXISTS USUARIOS_ASSINANTES (
  USR_CODIGO INT NOT NULL,
  ASS_CODIGO INT NOT NULL,
  USR_GESTOR INT NULL DEFAULT 0,
  PRIMARY KEY (USR_CODIGO, ASS_CODIGO),
  KEY IX_USUARIOS_ASSINANTES_ASS (ASS_CODIGO)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Side-menu entries: a tree (MNU_PAI NULL at the top level), groups have no page name.
CREATE TABLE IF NOT EXISTS SISTEMA_MENUS (
  MNU_CODIGO     INT          NOT NULL,
  MNU_PAI        INT          NULL,
  MNU_INDICE     VARCHAR(20)  NULL DEFAULT '',
  MNU_NOME       VARCHAR(100) NULL DEFAULT '',
  MNU_ICONE      VARCHAR(100) NULL DEFAULT '',
  MNU_FORMULARIO VARCHAR(100) NULL,
  MNU_PERFIL     INT          NULL,
  MNU_GESTOR     INT          NULL DEFAULT 0,
  PRIMARY KEY (MNU_CODIGO),
  KEY IX_SISTEMA_MENUS_PAI (MNU_PAI, MNU_INDICE)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Menu rights of an access profile (USUARIOS.USP_CODIGO).
CREATE TABLE IF NOT EXISTS USUARIOS_PERFIS_MENUS (
  USP_CODIGO INT NOT NULL,
  MNU_CODIGO INT NOT NULL,
  MNU_ACESSO INT NULL DEFAULT 0,
  PRIMARY KEY (USP_CODIGO, MNU_CODIGO)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Subscribers. ASS_STATUS: 0 inactive, 1 active, 2 blocked.
CREATE TABLE IF NOT EXISTS ASSINANTES (
  ASS_CODIGO              INT          NOT NULL,
  ASS_STATUS              INT          NULL DEFAULT 1,
  ASS_NOME                VARCHAR(100) NULL DEFAULT '',
  ASS_FANTASIA            VARCHAR(100) NULL DEFAULT '',
  ASS_CPFCNPJ             VARCHAR(14)  NULL DEFAULT '',
  ASS_RGIE                VARCHAR(20)  NULL DEFAULT '',
  ASS_IM                  VARCHAR(20)  NULL DEFAULT '',
  ASS_DATANASCIMENTO      DATE         NULL,
  ASS_ENDERECO            VARCHAR(100) NULL DEFAULT '',
  ASS_NUMERO              VARCHAR(10)  NULL DEFAULT '',
  ASS_COMPLEMENTO         VARCHAR(50)  NULL DEFAULT '',
  ASS_BAIRRO              VARCHAR(100) NULL DEFAULT '',
  ASS_CEP                 VARCHAR(11)  NULL DEFAULT '',
  MUN_CODIGO              INT          NULL DEFAULT 0,
  ASS_TELEFONE1           VARCHAR(11)  NULL DEFAULT '',
  ASS_TELEFONE2           VARCHAR(11)  NULL DEFAULT '',
  ASS_TELEFONE3           VARCHAR(11)  NULL DEFAULT '',
  ASS_EMAIL               VARCHAR(100) NULL DEFAULT '',
  ASS_SKYPE               VARCHAR(100) NULL DEFAULT '',
  ASS_SITE                VARCHAR(100) NULL DEFAULT '',
  ASS_OBSERVACOES         TEXT         NULL,
  ASS_CHAVEAPI            VARCHAR(50)  NULL DEFAULT '',
  ASS_DATACADASTRO        DATETIME     NULL,
  ASS_DATAULTIMAALTERACAO DATETIME     NULL,
  PRIMARY KEY (ASS_CODIGO),
  KEY IX_ASSINANTES_MUNICIPIO (MUN_CODIGO),
  KEY IX_ASSINANTES_STATUS (ASS_STATUS)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Municipalities by their 7-digit IBGE code.
CREATE TABLE IF NOT EXISTS MUNICIPIOS (
  MUN_CODIGO INT          NOT NULL,
  MUN_NOME   VARCHAR(100) NULL DEFAULT '',
  MUN_UF     CHAR(2)      NULL DEFAULT '',
  PRIMARY KEY (MUN_CODIGO),
  KEY IX_MUNICIPIOS_NOME (MUN_NOME)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The NCM base. NCM_STATUS: 0 not published, 1 published.
CREATE TABLE IF NOT EXISTS NCM (
  NCM_CODIGO              VARCHAR(9)   NOT NULL,
  NCM_DESCRICAO           VARCHAR(255) NULL DEFAULT '',
  NCM_STATUS              INT          NULL DEFAULT 1,
  NCM_DATACADASTRO        DATETIME     NULL,
  NCM_DATAULTIMAALTERACAO DATETIME     NULL,
  PRIMARY KEY (NCM_CODIGO),
  KEY IX_NCM_STATUS (NCM_STATUS)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- ICMS/IPI rules of an NCM, written with REPLACE INTO on the six key columns.
CREATE TABLE IF NOT EXISTS NCM_TRIBUTACAO_ICMSIPI (
  NCM_CODIGO                VARCHAR(9)   NOT NULL,
  TIC_TIPOOPERACAO          INT          NOT NULL DEFAULT 1,
  TIC_UF                    CHAR(2)      NOT NULL,
  TIC_REGIME                INT          NOT NULL DEFAULT 1,
  TIC_TIPOTRANSACAO         INT          NOT NULL DEFAULT 1,
  TIC_ORIGEM                INT          NOT NULL DEFAULT 0,
  CES_CODIGO                VARCHAR(7)   NULL DEFAULT '',
  CFO_CODIGO                INT          NULL,
  ICM_CST                   VARCHAR(3)   NULL DEFAULT '',
  ICM_MODALIDADEICMS        INT          NULL DEFAULT 3,
  ICM_ALIQUOTA              DECIMAL(9,2) NULL DEFAULT 0,
  ICM_ALIQUOTAREDUCAOICMS   DECIMAL(9,2) NULL DEFAULT 0,
  ICM_MODALIDADEICMSST      INT          NULL DEFAULT 4,
  ICM_ALIQUOTAMVA           DECIMAL(9,2) NULL DEFAULT 0,
  ICM_ALIQUOTAICMSST        DECIMAL(9,2) NULL DEFAULT 0,
  ICM_ALIQUOTAREDUCAOICMSST DECIMAL(9,2) NULL DEFAULT 0,
  IPI_CST                   VARCHAR(2)   NULL DEFAULT '',
  IPI_ALIQUOTA              DECIMAL(9,2) NULL DEFAULT 0,
  IPI_ENQUADRAMENTO         VARCHAR(5)   NULL DEFAULT '',
  TIC_OBSERVACAO            TEXT         NULL,
  TIC_DATACADASTRO          DATETIME     NULL DEFAULT CURRENT_TIMESTAMP,
  TIC_DATAULTIMAALTERACAO   DATETIME     NULL,
  PRIMARY KEY (NCM_CODIGO, TIC_TIPOOPERACAO, TIC_UF, TIC_REGIME, TIC_TIPOTRANSACAO, TIC_ORIGEM),
  KEY IX_TRIBUTACAO_ICMSIPI_UF (TIC_UF, NCM_CODIGO)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- PIS/COFINS rules of an NCM, written with REPLACE INTO on the four key columns.
CREATE TABLE IF NOT EXISTS NCM_TRIBUTACAO_PISCOFINS (
  NCM_CODIGO              VARCHAR(9)   NOT NULL,
  TPC_TIPOOPERACAO        INT          NOT NULL DEFAULT 1,
  TPC_REGIME              INT          NOT NULL DEFAULT 1,
  TPC_TIPOTRANSACAO       INT          NOT NULL DEFAULT 1,
  PIS_CST                 VARCHAR(2)   NULL DEFAULT '',
  PIS_ALIQUOTA            DECIMAL(9,2) NULL DEFAULT 0,
  COF_CST                 VARCHAR(2)   NULL DEFAULT '',
  COF_ALIQUOTA            DECIMAL(9,2) NULL DEFAULT 0,
  TPC_CODIGORECEITA       VARCHAR(5)   NULL DEFAULT '',
  TPC_OBSERVACAO          TEXT         NULL,
  TPC_DATACADASTRO        DATETIME     NULL DEFAULT CURRENT_TIMESTAMP,
  TPC_DATAULTIMAALTERACAO DATETIME     NULL,
  PRIMARY KEY (NCM_CODIGO, TPC_TIPOOPERACAO, TPC_REGIME, TPC_TIPOTRANSACAO)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Product barcodes filed under an NCM. A code stands under one NCM only: the application
-- checks that by code before writing, hence the index on GTI_CODIGO.
CREATE TABLE IF NOT EXISTS NCM_GTIN (
  NCM_CODIGO              VARCHAR(9)   NOT NULL,
  GTI_CODIGO              VARCHAR(14)  NOT NULL,
  GTI_DESCRICAO           VARCHAR(100) NULL DEFAULT '',
  GTI_DATAULTIMAALTERACAO DATETIME     NULL,
  PRIMARY KEY (NCM_CODIGO, GTI_CODIGO),
  KEY IX_NCM_GTIN_CODIGO (GTI_CODIGO)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Dated messages to every user. NTF_STATUS: 0 unread, 1 read.
CREATE TABLE IF NOT EXISTS NOTIFICACOES (
  NTF_SEQUENCIA    INT          NOT NULL AUTO_INCREMENT,
  NTF_DATAREGISTRO DATETIME     NULL,
  NTF_TITULO       VARCHAR(255) NULL DEFAULT '',
  NTF_TEXTO        TEXT         NULL,
  NTF_ICONE        VARCHAR(100) NULL DEFAULT '',
  NTF_TIPO         VARCHAR(20)  NULL DEFAULT 'info',
  NCM_CODIGO       VARCHAR(9)   NULL DEFAULT '',
  NTF_STATUS       INT          NULL DEFAULT 0,
  PRIMARY KEY (NTF_SEQUENCIA),
  KEY IX_NOTIFICACOES_STATUS (NTF_STATUS, NTF_DATAREGISTRO),
  KEY IX_NOTIFICACOES_DATA (NTF_DATAREGISTRO)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Consultation log written by another program, counted per month by the start page.
CREATE TABLE IF NOT EXISTS LOGS_CONSULTAS (
  LOG_SEQUENCIA    BIGINT   NOT NULL AUTO_INCREMENT,
  LOG_DATAREGISTRO DATETIME NULL DEFAULT CURRENT_TIMESTAMP,
  PRIMARY KEY (LOG_SEQUENCIA),
  KEY IX_LOGS_CONSULTAS_DATA (LOG_DATAREGISTRO)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
