-- Main database of the union administration: members, dues, cash book,
-- cards, users and the per-union settings. Every row that belongs to a
-- union carries its four-digit code (codstr, codStr, CodStr, cod or str);
-- the code 9999 marks shared rows (common chart of accounts, federation
-- letterhead). Child rows are scoped through their parent's id.
--
-- Conventions of this schema:
--   * InnoDB everywhere, so every multi-statement action can run in one
--     transaction; latin1 (cp1252) text, as the workstations send it.
--   * Every id and every column that refers to one is INT UNSIGNED.
--   * Money is DECIMAL only.
--   * Defaults are chosen so that the program's partial inserts succeed
--     under strict sql_mode; nothing is cut silently.
--   * No foreign keys: some deletions leave child rows behind on purpose
--     (a dependant's photo row, an emptied bill header), and a constraint
--     would turn them into errors.
--   * Table names are case-sensitive on Linux: keep them as spelled here.

CREATE DATABASE `SOCIOS2` CHARACTER SET latin1 COLLATE latin1_swedish_ci;
USE `SOCIOS2`;

-- ---------------------------------------------------------------------
-- Application core
-- ---------------------------------------------------------------------

-- Union settings, one row per union plus the federation's row "9999"
-- (letterhead and logo). The receipt counters hold the number the next
-- receipt of that kind takes; they are advanced only by the counter
-- functions (incRecS, incRecE, incRecM), which lock this one row.
CREATE TABLE `Config` (
  `id`                 INT UNSIGNED  NOT NULL AUTO_INCREMENT,
  `codstr`             CHAR(4)       NOT NULL,
  `nome`               VARCHAR(150)  NULL,
  `endereco`           VARCHAR(100)  NULL,
  `municipio`          VARCHAR(50)   NULL,
  `cep`                VARCHAR(10)   NULL,      -- as typed, 99999-999
  `cnpj`               VARCHAR(20)   NULL,      -- as typed, 99.999.999/9999-99
  `fone`               VARCHAR(15)   NULL,      -- as typed, (99)99999-9999
  `presidente`         VARCHAR(50)   NULL,      -- kept, unused by the program
  `logo`               MEDIUMBLOB    NULL,      -- JPEG; NULL = no logo
  `usaTarvenna`        TINYINT(1)    NOT NULL DEFAULT 0,  -- print the federation's logo
  `recibo`             INT UNSIGNED  NOT NULL DEFAULT 1,  -- next dues receipt number
  `social`             DECIMAL(5,2)  NOT NULL DEFAULT 0.00, -- monthly dues before discount
  `meses`              INT           NOT NULL DEFAULT 2,  -- months a member may owe, 1-24
  `reciboS`            INT UNSIGNED  NOT NULL DEFAULT 1,  -- next expense receipt number
  `reciboE`            INT UNSIGNED  NOT NULL DEFAULT 1,  -- next income receipt number
  `mesmo`              TINYINT(1)    NOT NULL DEFAULT 0,  -- one sequence (reciboS) for both kinds
  `PagManual`          TINYINT(1)    NOT NULL DEFAULT 0,  -- dues by interval of months
  `rubricaMensa`       INT UNSIGNED  NULL,      -- RubricaE.id of the dues
  `codContabil`        INT UNSIGNED  NULL,      -- RubricaE.id for agreement payments
  `rubricaCaixa`       VARCHAR(20)   NULL,
  `atualizaSaldoCaixa` TINYINT(1)    NOT NULL DEFAULT 0,  -- dues payments move the cash balance
  `offLine`            INT           NOT NULL DEFAULT 0,  -- not 0: union works off-line, login refused
  `impressora`         INT           NOT NULL DEFAULT 0,  -- 0 report printer, 1 32-column receipt printer
  `edicaoDados`        INT UNSIGNED  NOT NULL DEFAULT 0,  -- saves of the union's data
  `edicaoValores`      INT UNSIGNED  NOT NULL DEFAULT 0,  -- saves of the union's values
  PRIMARY KEY (`id`),
  UNIQUE KEY `uq_config_codstr` (`codstr`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_swedish_ci;

-- Board and fiscal council, one row per union.
CREATE TABLE `Diretoria` (
  `codstr`     CHAR(4)      NOT NULL,
  `Presidente` VARCHAR(50)  NULL,
  `Vice`       VARCHAR(50)  NULL,
  `Tesoureiro` VARCHAR(50)  NULL,
  `Secretario` VARCHAR(50)  NULL,
  `Fiscal1`    VARCHAR(50)  NULL,
  `Fiscal2`    VARCHAR(50)  NULL,
  `Fiscal3`    VARCHAR(50)  NULL,
  `Fiscal4`    VARCHAR(50)  NULL,
  `edicao`     INT UNSIGNED NOT NULL DEFAULT 0,  -- saves of the board
  PRIMARY KEY (`codstr`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_swedish_ci;

-- Users of each union. The password is the server's AES_ENCRYPT of the
-- password with the installation's key: binary, compared, never decrypted.
-- Names are not unique (two equal users simply cannot log in).
CREATE TABLE `Usa` (
  `id`        INT UNSIGNED   NOT NULL AUTO_INCREMENT,
  `codStr`    CHAR(4)        NOT NULL,
  `nome`      VARCHAR(50)    NOT NULL,
  `senha`     VARBINARY(200) NULL,
  `master`    TINYINT(1)     NOT NULL DEFAULT 0,  -- created outside the program
  `p1`        TINYINT(1)     NOT NULL DEFAULT 0,  -- restrictions: set = not allowed
  `p2`        TINYINT(1)     NOT NULL DEFAULT 0,
  `p3`        TINYINT(1)     NOT NULL DEFAULT 0,
  `p4`        TINYINT(1)     NOT NULL DEFAULT 0,
  `p5`        TINYINT(1)     NOT NULL DEFAULT 0,
  `p6`        TINYINT(1)     NOT NULL DEFAULT 0,  -- unused
  `p7`        TINYINT(1)     NOT NULL DEFAULT 0,  -- unused
  `aparencia` INT            NOT NULL DEFAULT 0,  -- style index 0-7
  PRIMARY KEY (`id`),
  KEY `ix_usa_login` (`codStr`, `nome`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_swedish_ci;

-- Audit log, one row per recorded action.
CREATE TABLE `Log` (
  `id`     INT UNSIGNED NOT NULL AUTO_INCREMENT,
  `codstr` CHAR(4)      NOT NULL,
  `user`   INT UNSIGNED NOT NULL,   -- Usa.id
  `time`   DATETIME     NOT NULL,   -- workstation clock
  `acao`   VARCHAR(20)  NULL,
  `modulo` VARCHAR(20)  NULL,
  `dados`  VARCHAR(100) NULL,       -- the client cuts it to 100
  PRIMARY KEY (`id`),
  KEY `ix_log_union_time` (`codstr`, `time`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_swedish_ci;

-- Per-union entry counter, written at each start of the main window with
-- INSERT ... ON DUPLICATE KEY UPDATE. DATETIME, not TIMESTAMP, so that the
-- server never rewrites entrada on its own.
CREATE TABLE `CONTROLE` (
  `codstr`  CHAR(4)           NOT NULL,
  `entrada` DATETIME          NULL,
  `saida`   DATETIME          NULL,
  `vezes`   INT               NULL DEFAULT 0,   -- NULL counts as 0
  `versao`  SMALLINT UNSIGNED NULL,
  PRIMARY KEY (`codstr`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_swedish_ci;

-- Maintenance threshold: a union whose CONTROLE.vezes is below vezes of
-- the first row may not log in; 0 never blocks.
CREATE TABLE `Logins` (
  `id`    INT UNSIGNED NOT NULL AUTO_INCREMENT,
  `vezes` INT          NOT NULL DEFAULT 0,
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_swedish_ci;

-- The program version every workstation must run; one row.
CREATE TABLE `Versao` (
  `versao` INT NOT NULL,
  PRIMARY KEY (`versao`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_swedish_ci;

-- Cash balance, one row per union and day. Postings change it with one
-- relative UPDATE; the carry-forward adds missing days with INSERT IGNORE.
CREATE TABLE `vCaixa` (
  `id`     INT UNSIGNED  NOT NULL AUTO_INCREMENT,
  `codstr` CHAR(4)       NOT NULL,
  `data`   DATE          NOT NULL,
  `caixa`  DECIMAL(10,2) NOT NULL DEFAULT 0.00,
  PRIMARY KEY (`id`),
  UNIQUE KEY `uq_vcaixa_day` (`codstr`, `data`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_swedish_ci;

-- Traces of the actions that must never be done twice (a receipt, a dues
-- payment, a bill...): each such action writes its own random token here
-- in its transaction. When the link falls while the action's COMMIT is
-- being confirmed, the workstation looks for its token on the new session
-- and so knows whether the action stands. Rows older than a few days are
-- of no more use and are cleared by the workstations now and then.
CREATE TABLE `Gravacoes` (
  `token`   CHAR(32)    CHARACTER SET ascii NOT NULL,
  `codstr`  CHAR(4)     NOT NULL,
  `momento` DATETIME    NOT NULL DEFAULT CURRENT_TIMESTAMP,
  `acao`    VARCHAR(40) NULL,
  PRIMARY KEY (`token`),
  KEY `ix_gravacoes_union_time` (`codstr`, `momento`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_swedish_ci;

-- ---------------------------------------------------------------------
-- Member register
-- ---------------------------------------------------------------------

-- Members. status 'A' = live; a removed member keeps the row with a
-- reason letter ('F', 'M', 'X', 'O'). inadimplente: 1 good standing,
-- 0 delinquent (a stored flag, recomputed at fixed moments).
-- cpf and matricula are deliberately not unique: duplicates are checked
-- by the program, and older data may hold them.
CREATE TABLE `DADOS` (
  `id`           INT UNSIGNED      NOT NULL AUTO_INCREMENT,
  `cod`          CHAR(4)           NOT NULL,   -- union code
  `matricula`    VARCHAR(10)       NULL,
  `nome`         VARCHAR(45)       NOT NULL,
  `cpf`          VARCHAR(14)       NULL,       -- masked text, may be a blank mask
  `ci`           VARCHAR(30)       NULL,
  `endereco`     VARCHAR(45)       NULL,
  `localidade`   VARCHAR(45)       NULL,
  `cidade`       VARCHAR(30)       NULL,
  `cep`          VARCHAR(9)        NULL,
  `fone`         VARCHAR(14)       NULL,
  `email`        VARCHAR(100)      NULL,
  `sexo`         TINYINT UNSIGNED  NULL,       -- 0 male, 1 female
  `nascimento`   DATE              NULL,       -- required by the form; older rows may lack it
  `associacao`   DATE              NULL,
  `apelido`      VARCHAR(20)       NULL,
  `previdencia`  VARCHAR(16)       NULL,
  `cei`          VARCHAR(15)       NULL,
  `tp`           VARCHAR(15)       NULL,
  `titulo`       VARCHAR(12)       NULL,
  `CT`           VARCHAR(20)       NULL,
  `renda`        DECIMAL(8,2)      NULL,
  `pai`          VARCHAR(45)       NULL,
  `mae`          VARCHAR(45)       NULL,
  `civil`        INT UNSIGNED      NULL,       -- 0-6; older rows may hold 9 (not informed)
  `dtaEstCivil`  DATE              NULL,
  `atividade`    INT UNSIGNED      NULL,       -- main activity 0-5
  `perdesc`      DECIMAL(5,2)      NOT NULL DEFAULT 0.00,  -- dues discount in percent
  `obs`          VARCHAR(300)      NULL,
  `tipoSocio`    TINYINT UNSIGNED  NOT NULL DEFAULT 0,  -- 0 Balcao, 1 Convenio, 2 Assalariado
  `status`       CHAR(1)           NOT NULL DEFAULT 'A',
  `inadimplente` INT               NOT NULL DEFAULT 0,
  `cadastro`     DATETIME          NULL,
  `modificacao`  DATETIME          NULL,
  `pEmail`       INT               NOT NULL DEFAULT 0,
  `funeral`      INT               NOT NULL DEFAULT 0,
  `wTipoSocio`   INT UNSIGNED      NULL,       -- wTipoSocio.id
  `senha`        VARCHAR(100)      NULL,       -- kept, unused by the program
  `edicao`       INT UNSIGNED      NOT NULL DEFAULT 0,  -- saves of the record; a save applies only to the one opened
  PRIMARY KEY (`id`),
  KEY `ix_dados_union_name` (`cod`, `status`, `nome`),
  KEY `ix_dados_union_cpf` (`cod`, `cpf`),
  KEY `ix_dados_union_matricula` (`cod`, `matricula`),
  CONSTRAINT `ck_dados_perdesc` CHECK (`perdesc` BETWEEN 0 AND 100)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_swedish_ci;

-- The union's member types; the member save needs the row with status 0
-- and master 1.
CREATE TABLE `wTipoSocio` (
  `id`     INT UNSIGNED NOT NULL AUTO_INCREMENT,
  `codStr` CHAR(4)      NOT NULL,
  `status` INT          NOT NULL DEFAULT 0,
  `master` INT          NOT NULL DEFAULT 0,
  PRIMARY KEY (`id`),
  KEY `ix_wtiposocio_union` (`codStr`, `status`, `master`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_swedish_ci;

-- Spouse, at most one per member (the save upserts by idSocio).
CREATE TABLE `CONJUGE` (
  `id`         INT UNSIGNED NOT NULL AUTO_INCREMENT,
  `idSocio`    INT UNSIGNED NOT NULL,
  `nome`       VARCHAR(45)  NULL,
  `ci`         VARCHAR(11)  NULL,
  `cpf`        VARCHAR(14)  NULL,
  `nascimento` DATE         NULL,
  `atividade`  VARCHAR(20)  NULL,   -- profession, free text
  `dependente` TINYINT(1)   NOT NULL DEFAULT 0,  -- also listed as a dependant
  PRIMARY KEY (`id`),
  UNIQUE KEY `uq_conjuge_socio` (`idSocio`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_swedish_ci;

-- The set of activities of a member (index 0-5), rewritten at each save.
CREATE TABLE `Atividades` (
  `id_Socio`  INT UNSIGNED NOT NULL,
  `Atividade` INT UNSIGNED NOT NULL,
  PRIMARY KEY (`id_Socio`, `Atividade`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_swedish_ci;

-- Dependants; status 0 live, 1 removed. The spouse mirror row has
-- parentesco 'CONJUGE'.
CREATE TABLE `DEPENDENTES` (
  `id`         INT UNSIGNED     NOT NULL AUTO_INCREMENT,
  `idSocio`    INT UNSIGNED     NOT NULL,
  `nome`       VARCHAR(45)      NULL,
  `parentesco` VARCHAR(11)      NULL,
  `ci`         VARCHAR(10)      NULL,
  `cpf`        VARCHAR(14)      NULL,
  `sexo`       TINYINT UNSIGNED NULL,
  `nascimento` DATE             NULL,
  `status`     INT              NOT NULL DEFAULT 0,
  `edicao`     INT UNSIGNED     NOT NULL DEFAULT 0,  -- saves of the row
  PRIMARY KEY (`id`),
  KEY `ix_dependentes_socio` (`idSocio`, `status`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_swedish_ci;

-- Dependants' photos: at most one row per dependant and kind (0 = photo).
CREATE TABLE `AnexosG` (
  `id`    INT UNSIGNED NOT NULL AUTO_INCREMENT,
  `idG`   INT UNSIGNED NOT NULL,   -- DEPENDENTES.id
  `tipo`  INT          NOT NULL DEFAULT 0,
  `anexo` MEDIUMBLOB   NULL,       -- JPEG
  PRIMARY KEY (`id`),
  UNIQUE KEY `uq_anexosg_dep` (`idG`, `tipo`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_swedish_ci;

-- Member photo (foto = 1, JPEG in anexo; NULL anexo = photo removed) and
-- attachment rows (foto = file type: 2 jpg, 3 pdf, 4 xls, 5 doc, 6 kml;
-- termo = 1 marks the consent term). The invisible column fotoDe holds the
-- member id on photo rows only, so the unique key allows one photo per
-- member and any number of attachments; SELECT * does not show it.
CREATE TABLE `ANEXOS` (
  `id`        INT UNSIGNED NOT NULL AUTO_INCREMENT,
  `idSocio`   INT UNSIGNED NOT NULL,
  `foto`      SMALLINT     NOT NULL DEFAULT 0,
  `termo`     SMALLINT     NULL,
  `descricao` VARCHAR(150) NULL,
  `arquivo`   VARCHAR(100) NULL,   -- stored file name on the portal
  `anexo`     MEDIUMBLOB   NULL,
  `fotoDe`    INT UNSIGNED AS (IF(`foto` = 1, `idSocio`, NULL)) PERSISTENT INVISIBLE,
  PRIMARY KEY (`id`),
  KEY `ix_anexos_socio_foto` (`idSocio`, `foto`),
  KEY `ix_anexos_socio_termo` (`idSocio`, `termo`),
  UNIQUE KEY `uq_anexos_one_photo` (`fotoDe`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_swedish_ci;

-- Member card requests, written by the federation's card system.
-- status: 0 cancelled, 1 requested, 2 at the printer, 3 dispatched,
-- 4 delivered, 5 photo rejected; tipo: card model 1-6.
CREATE TABLE `Cartoes` (
  `id`      INT UNSIGNED NOT NULL AUTO_INCREMENT,
  `codStr`  CHAR(4)      NOT NULL,
  `idSocio` INT UNSIGNED NOT NULL,
  `status`  INT          NOT NULL,
  `tipo`    INT          NULL,
  `data`    DATETIME     NULL,     -- moment of the request
  PRIMARY KEY (`id`),
  KEY `ix_cartoes_union_status` (`codStr`, `status`),
  KEY `ix_cartoes_socio` (`idSocio`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_swedish_ci;

-- Dependants' card requests, written by the federation's card system.
CREATE TABLE `CartoesDep` (
  `id`     INT UNSIGNED NOT NULL AUTO_INCREMENT,
  `idDep`  INT UNSIGNED NOT NULL,   -- DEPENDENTES.id
  `status` INT          NOT NULL,
  PRIMARY KEY (`id`),
  KEY `ix_cartoesdep_dep` (`idDep`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_swedish_ci;

-- Possessions, livestock, land and crops of a member; deleted outright.
CREATE TABLE `POSSES` (
  `id`         INT UNSIGNED      NOT NULL AUTO_INCREMENT,
  `idSocio`    INT UNSIGNED      NOT NULL,
  `tipo`       VARCHAR(25)       NULL,
  `descricao`  VARCHAR(30)       NULL,
  `quantidade` SMALLINT UNSIGNED NULL,
  `edicao`     INT UNSIGNED      NOT NULL DEFAULT 0,  -- saves of the row
  PRIMARY KEY (`id`),
  KEY `ix_posses_socio` (`idSocio`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_swedish_ci;

CREATE TABLE `CRIACOES` (
  `id`         INT UNSIGNED      NOT NULL AUTO_INCREMENT,
  `idSocio`    INT UNSIGNED      NOT NULL,
  `tipo`       VARCHAR(25)       NULL,
  `quantidade` SMALLINT UNSIGNED NULL,
  `edicao`     INT UNSIGNED      NOT NULL DEFAULT 0,  -- saves of the row
  PRIMARY KEY (`id`),
  KEY `ix_criacoes_socio` (`idSocio`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_swedish_ci;

CREATE TABLE `PROPRIEDADES` (
  `id`        INT UNSIGNED NOT NULL AUTO_INCREMENT,
  `idSocio`   INT UNSIGNED NOT NULL,
  `itr`       VARCHAR(10)  NULL,
  `incra`     VARCHAR(15)  NULL,
  `tipo`      VARCHAR(10)  NULL,     -- tenure: own, leased, loan for use
  `ha`        DECIMAL(5,2) NULL,
  `matricula` VARCHAR(15)  NULL,
  `edicao`    INT UNSIGNED NOT NULL DEFAULT 0,  -- saves of the row
  PRIMARY KEY (`id`),
  KEY `ix_propriedades_socio` (`idSocio`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_swedish_ci;

CREATE TABLE `CULTURAS` (
  `id`     INT UNSIGNED NOT NULL AUTO_INCREMENT,
  `idProp` INT UNSIGNED NOT NULL,    -- PROPRIEDADES.id
  `tipo`   VARCHAR(20)  NULL,
  `ha`     DECIMAL(5,2) NULL,
  `safra`  SMALLINT     NULL,        -- -1 none, 0 main season, 1 second season
  `edicao` INT UNSIGNED NOT NULL DEFAULT 0,  -- saves of the row
  PRIMARY KEY (`id`),
  KEY `ix_culturas_prop` (`idProp`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_swedish_ci;

-- Kinds of service rendered to members, shared by every union.
CREATE TABLE `TipoServicos` (
  `id`      INT UNSIGNED NOT NULL AUTO_INCREMENT,
  `servico` VARCHAR(50)  NULL,
  `status`  INT          NOT NULL DEFAULT 0,   -- 0 active
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_swedish_ci;

-- Services rendered to a member; deleted outright.
CREATE TABLE `Servicos` (
  `id`        INT UNSIGNED NOT NULL AUTO_INCREMENT,
  `idSocio`   INT UNSIGNED NOT NULL,
  `idServico` INT UNSIGNED NOT NULL,   -- TipoServicos.id
  `data`      DATETIME     NULL DEFAULT NULL,
  `obs`       VARCHAR(200) NULL,
  `codStr`    CHAR(4)      NOT NULL,
  PRIMARY KEY (`id`),
  KEY `ix_servicos_socio` (`idSocio`, `codStr`, `data`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_swedish_ci;

-- Raffle cards; the id is the card number, one sequence for all unions.
-- One card per member and kind (0 counter, 1 union dues, 3 employee, where
-- idSocio is the employee's id); a cancelled card keeps its number.
CREATE TABLE `INCSORTEIO` (
  `id`      INT UNSIGNED NOT NULL AUTO_INCREMENT,
  `idSocio` INT UNSIGNED NOT NULL,
  `tipo`    INT          NOT NULL,
  `status`  INT          NOT NULL DEFAULT 0,   -- 0 valid, 1 cancelled
  PRIMARY KEY (`id`),
  UNIQUE KEY `uq_incsorteio_card` (`idSocio`, `tipo`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_swedish_ci;

-- ---------------------------------------------------------------------
-- Dues
-- ---------------------------------------------------------------------

-- One paid month of one member; all rows of one dues receipt share its
-- number in agrupador. deletado = 1 keeps a deleted receipt's rows.
-- tipoPag: 0 cash, 1 transfer or deposit (4 is read, never written here).
CREATE TABLE `FINANCEIRO` (
  `id`          INT UNSIGNED      NOT NULL AUTO_INCREMENT,
  `idSocio`     INT UNSIGNED      NOT NULL,
  `ano`         SMALLINT UNSIGNED NOT NULL,
  `mes`         SMALLINT UNSIGNED NOT NULL,
  `valor`       DECIMAL(12,2)     NOT NULL,
  `data`        DATE              NULL,
  `tipoPag`     INT               NOT NULL DEFAULT 0,
  `conta`       INT UNSIGNED      NULL DEFAULT NULL,  -- Contas.id; none for cash
  `Total`       DECIMAL(12,2)     NULL,               -- whole receipt, on each row
  `PagManual`   TINYINT(1)        NOT NULL DEFAULT 0,
  `deletado`    TINYINT(1)        NOT NULL DEFAULT 0,
  `retificador` TINYINT(1)        NOT NULL DEFAULT 0, -- entry that does not move the cash
  `agrupador`   INT UNSIGNED      NOT NULL,           -- dues receipt number
  `str`         CHAR(4)           NOT NULL,           -- union code
  PRIMARY KEY (`id`),
  KEY `ix_financeiro_socio` (`idSocio`, `deletado`, `ano`, `mes`),
  KEY `ix_financeiro_recibo` (`agrupador`),
  KEY `ix_financeiro_data` (`data`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_swedish_ci;

-- Reason of every deleted receipt. tipo: 0 dues (recibo = agrupador),
-- 1 expense list, 2 income list (recibo = Recibos.nRecibo).
CREATE TABLE `HistoricoDelete` (
  `id`     INT UNSIGNED NOT NULL AUTO_INCREMENT,
  `CodStr` CHAR(4)      NOT NULL,
  `tipo`   INT          NOT NULL,
  `recibo` INT UNSIGNED NOT NULL,
  `data`   DATETIME     NOT NULL,
  `motivo` VARCHAR(100) NULL,
  PRIMARY KEY (`id`),
  KEY `ix_historico_recibo` (`CodStr`, `tipo`, `recibo`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_swedish_ci;

-- ---------------------------------------------------------------------
-- Cash book
-- ---------------------------------------------------------------------

-- Charts of accounts, income (RubricaE) and expense (RubricaS). Row id 1
-- is the root; codstr 9999 rows are shared by every union. rubrica is the
-- hierarchical code 001 / 001.002 / 001.002.003. status 1 = deleted.
CREATE TABLE `RubricaE` (
  `id`        INT UNSIGNED NOT NULL AUTO_INCREMENT,
  `codstr`    CHAR(4)      NOT NULL,
  `pai`       INT UNSIGNED NOT NULL DEFAULT 0,   -- parent id; first level has 1
  `rubrica`   VARCHAR(12)  NOT NULL,
  `descricao` VARCHAR(30)  NULL,
  `contabil`  VARCHAR(10)  NULL,
  `status`    INT          NOT NULL DEFAULT 0,  -- a state, not a flag
  PRIMARY KEY (`id`),
  KEY `ix_rubricae_union` (`codstr`, `status`, `rubrica`),
  KEY `ix_rubricae_pai` (`pai`, `status`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_swedish_ci;

CREATE TABLE `RubricaS` (
  `id`        INT UNSIGNED NOT NULL AUTO_INCREMENT,
  `codstr`    CHAR(4)      NOT NULL,
  `pai`       INT UNSIGNED NOT NULL DEFAULT 0,
  `rubrica`   VARCHAR(12)  NOT NULL,
  `descricao` VARCHAR(30)  NULL,
  `contabil`  VARCHAR(10)  NULL,
  `status`    INT          NOT NULL DEFAULT 0,  -- a state, not a flag
  PRIMARY KEY (`id`),
  KEY `ix_rubricas_union` (`codstr`, `status`, `rubrica`),
  KEY `ix_rubricas_pai` (`pai`, `status`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_swedish_ci;

-- Persons (employees, directors, other individuals), companies and bank
-- accounts of a union. Rows are never removed: status 1 = deleted.
CREATE TABLE `Pessoas` (
  `id`         INT UNSIGNED NOT NULL AUTO_INCREMENT,
  `codStr`     CHAR(4)      NOT NULL,
  `nome`       VARCHAR(50)  NOT NULL,
  `abrev`      VARCHAR(20)  NULL,
  `cpf`        VARCHAR(14)  NULL,
  `nascimento` DATE         NULL DEFAULT NULL,
  `fone`       VARCHAR(15)  NULL,      -- masked (99)99999-9999 is 14 characters
  `sindicato`  TINYINT(1)   NOT NULL DEFAULT 0,  -- director or employee of the union
  `status`     INT          NOT NULL DEFAULT 0,  -- a state, not a flag
  PRIMARY KEY (`id`),
  KEY `ix_pessoas_union_name` (`codStr`, `status`, `nome`),
  KEY `ix_pessoas_union_cpf` (`codStr`, `cpf`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_swedish_ci;

CREATE TABLE `Empresas` (
  `id`     INT UNSIGNED NOT NULL AUTO_INCREMENT,
  `codStr` CHAR(4)      NOT NULL,
  `nome`   VARCHAR(50)  NOT NULL,
  `abrev`  VARCHAR(20)  NULL,
  `cnpj`   VARCHAR(20)  NULL,
  `fone`   VARCHAR(15)  NULL,
  `status` INT          NOT NULL DEFAULT 0,
  PRIMARY KEY (`id`),
  KEY `ix_empresas_union_name` (`codStr`, `status`, `nome`),
  KEY `ix_empresas_union_cnpj` (`codStr`, `cnpj`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_swedish_ci;

CREATE TABLE `Contas` (
  `id`      INT UNSIGNED NOT NULL AUTO_INCREMENT,
  `conta`   VARCHAR(12)  NOT NULL,
  `ag`      VARCHAR(6)   NULL,
  `banco`   VARCHAR(20)  NULL,
  `rubrica` INT          NULL DEFAULT NULL,   -- accounting reference
  `codStr`  CHAR(4)      NOT NULL,
  `status`  INT          NOT NULL DEFAULT 0,
  PRIMARY KEY (`id`),
  KEY `ix_contas_union` (`codStr`, `status`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_swedish_ci;

-- Receipts of the cash book. tipo: S expense, E income, C agreement
-- payment, Z advance paid out, F advance repaid. nome: party register
-- (P person, S member, E company). pagamento: D cash, P Pix, C cheque,
-- T deposit/transfer, B bank bill, A accumulated, M settled by deposit,
-- V split settlement; idPagamento points into the table of that letter.
-- Numbers are not unique: with separate sequences an expense and an
-- income receipt may share one, and older data may repeat them.
CREATE TABLE `Recibos` (
  `id`          INT UNSIGNED  NOT NULL AUTO_INCREMENT,
  `codStr`      CHAR(4)       NOT NULL,
  `nRecibo`     INT UNSIGNED  NOT NULL,
  `tipo`        CHAR(1)       NOT NULL,
  `nome`        CHAR(1)       NOT NULL,
  `idNome`      INT UNSIGNED  NOT NULL,
  `pagamento`   CHAR(1)       NOT NULL,
  `idPagamento` INT UNSIGNED  NOT NULL DEFAULT 0,
  `data`        DATETIME      NOT NULL,     -- written as a date
  `valor`       DECIMAL(10,2) NOT NULL,
  `status`      INT           NOT NULL DEFAULT 0,   -- 1 deleted
  `dataQuitacao` DATE         NULL DEFAULT NULL,    -- day an accumulated receipt was settled
  PRIMARY KEY (`id`),
  KEY `ix_recibos_number` (`codStr`, `status`, `tipo`, `nRecibo`),
  KEY `ix_recibos_lista` (`codStr`, `status`, `nRecibo`),
  KEY `ix_recibos_quitacao` (`codStr`, `dataQuitacao`),
  KEY `ix_recibos_date` (`codStr`, `tipo`, `data`),
  KEY `ix_recibos_payment` (`pagamento`, `idPagamento`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_swedish_ci;

-- Items of a receipt; idRubrica is a RubricaS, RubricaE or PedidosS id
-- according to the receipt's kind.
CREATE TABLE `Produtos` (
  `id`          INT UNSIGNED NOT NULL AUTO_INCREMENT,
  `idRec`       INT UNSIGNED NOT NULL,   -- Recibos.id
  `quantidade`  INT UNSIGNED NOT NULL,
  `valor`       DECIMAL(9,2) NOT NULL,   -- unit value
  `idRubrica`   INT UNSIGNED NOT NULL,
  `obsContabil` VARCHAR(22)  NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `ix_produtos_recibo` (`idRec`),
  KEY `ix_produtos_rubrica` (`idRubrica`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_swedish_ci;

-- Extra text, accounting note and linked company of one receipt item.
CREATE TABLE `Adicional` (
  `id`        INT UNSIGNED NOT NULL AUTO_INCREMENT,
  `codstr`    CHAR(4)      NOT NULL,
  `idProduto` INT UNSIGNED NOT NULL,   -- Produtos.id
  `dRecibo`   VARCHAR(50)  NULL,
  `dContabil` VARCHAR(50)  NULL,
  `Tipo`      CHAR(1)      NOT NULL,   -- S expense item, E income item
  `idEmpresa` INT UNSIGNED NOT NULL DEFAULT 0,   -- 0 = none
  PRIMARY KEY (`id`),
  KEY `ix_adicional_produto` (`idProduto`),
  KEY `ix_adicional_union` (`codstr`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_swedish_ci;

-- Cheques issued by the union.
CREATE TABLE `Cheques` (
  `id`      INT UNSIGNED    NOT NULL AUTO_INCREMENT,
  `codStr`  CHAR(4)         NOT NULL,
  `idConta` INT UNSIGNED    NOT NULL,   -- Contas.id
  `numero`  BIGINT UNSIGNED NOT NULL,   -- as typed, digits only
  PRIMARY KEY (`id`),
  KEY `ix_cheques_conta_numero` (`idConta`, `numero`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_swedish_ci;

-- Split settlement (cash, cheque and account parts); parts of 0 stay NULL.
CREATE TABLE `Divide` (
  `id`          INT UNSIGNED  NOT NULL AUTO_INCREMENT,
  `dinheiro`    DECIMAL(10,2) NULL DEFAULT NULL,
  `idCheque`    INT UNSIGNED  NULL DEFAULT NULL,
  `valorCheque` DECIMAL(10,2) NULL DEFAULT NULL,
  `valorConta`  DECIMAL(10,2) NULL DEFAULT NULL,
  `idConta`     INT UNSIGNED  NULL DEFAULT NULL,
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_swedish_ci;

-- Settlement by deposit: the account that received it.
CREATE TABLE `TransAcu` (
  `id`      INT UNSIGNED NOT NULL AUTO_INCREMENT,
  `idConta` INT UNSIGNED NOT NULL,
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_swedish_ci;

-- Bills to pay. A bill's header row is created with only status and
-- union code when its first item is added, so every other column may be
-- NULL until the bill is registered.
CREATE TABLE `Notas` (
  `id`          INT UNSIGNED  NOT NULL AUTO_INCREMENT,
  `codStr`      CHAR(4)       NOT NULL,
  `status`      INT           NOT NULL DEFAULT 0,
  `tipoNota`    INT UNSIGNED  NULL,      -- 0 invoice, 1 receipt slip, 2 bank document
  `idEmpresa`   INT UNSIGNED  NULL,
  `pagamento`   CHAR(1)       NULL,
  `idPagamento` INT UNSIGNED  NULL DEFAULT 0,
  `data`        DATETIME      NULL,      -- written as a date
  `valor`       DECIMAL(10,2) NULL,
  `nDoc`        VARCHAR(20)   NULL,
  `Obs`         VARCHAR(150)  NULL,
  `dataQuitacao` DATE         NULL DEFAULT NULL,   -- day an accumulated bill was settled
  PRIMARY KEY (`id`),
  KEY `ix_notas_quitacao` (`codStr`, `dataQuitacao`),
  KEY `ix_notas_union_payment` (`codStr`, `status`, `pagamento`),
  KEY `ix_notas_union_date` (`codStr`, `data`),
  KEY `ix_notas_payment` (`pagamento`, `idPagamento`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_swedish_ci;

CREATE TABLE `ProdutosN` (
  `id`         INT UNSIGNED NOT NULL AUTO_INCREMENT,
  `idNota`     INT UNSIGNED NOT NULL,   -- Notas.id
  `quantidade` INT UNSIGNED NOT NULL,
  `valor`      DECIMAL(9,2) NOT NULL,
  `idRubrica`  INT UNSIGNED NOT NULL,   -- RubricaS.id
  PRIMARY KEY (`id`),
  KEY `ix_produtosn_nota` (`idNota`),
  KEY `ix_produtosn_rubrica` (`idRubrica`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_swedish_ci;

-- Payroll list and salaries paid.
CREATE TABLE `Folha` (
  `id`       INT UNSIGNED NOT NULL AUTO_INCREMENT,
  `codStr`   CHAR(4)      NOT NULL,
  `pessoa`   INT UNSIGNED NOT NULL,        -- Pessoas.id
  `nome`     VARCHAR(50)  NULL,
  `salario1` DECIMAL(8,2) NULL DEFAULT NULL,
  `salario2` DECIMAL(8,2) NULL DEFAULT NULL,
  `sel`      TINYINT(1)   NOT NULL DEFAULT 0,
  PRIMARY KEY (`id`),
  KEY `ix_folha_union_pessoa` (`codStr`, `pessoa`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_swedish_ci;

CREATE TABLE `Salarios` (
  `id`          INT UNSIGNED NOT NULL AUTO_INCREMENT,
  `codStr`      CHAR(4)      NOT NULL,
  `nome`        INT UNSIGNED NOT NULL,     -- Pessoas.id, not a name
  `salario`     DECIMAL(9,2) NOT NULL,
  `tipoSal`     INT          NOT NULL,     -- 0 salario1, 1 salario2
  `mes`         INT          NOT NULL,
  `ano`         INT          NOT NULL,
  `data`        DATE         NULL,
  `pagamento`   CHAR(1)      NOT NULL,     -- D, C, T
  `idPagamento` INT UNSIGNED NOT NULL DEFAULT 0,
  `rubrica`     INT UNSIGNED NOT NULL,     -- RubricaS.id
  PRIMARY KEY (`id`),
  KEY `ix_salarios_union_date` (`codStr`, `data`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_swedish_ci;

-- Movements between the cash and the bank accounts. tipo: 0 withdrawal,
-- 1 cheque cashed, 2 deposit, 5 transfer between accounts.
CREATE TABLE `Movimentacao` (
  `id`     INT UNSIGNED NOT NULL AUTO_INCREMENT,
  `codstr` CHAR(4)      NOT NULL,
  `tipo`   INT          NOT NULL,
  `contaO` INT UNSIGNED NULL DEFAULT NULL,   -- account the money leaves
  `contaD` INT UNSIGNED NULL DEFAULT NULL,   -- account the money enters
  `data`   DATE         NULL,
  `valor`  DECIMAL(9,2) NOT NULL,
  `cheque` INT          NOT NULL DEFAULT 0,
  PRIMARY KEY (`id`),
  KEY `ix_movimentacao_union` (`codstr`, `tipo`, `data`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_swedish_ci;

-- Work table of the cash-flow report: the union's rows of the last report.
-- The column ID is the line sequence of one rebuild and repeats across
-- unions; the invisible idFluxo only gives every row a key of its own (a
-- replicated server changes rows by key), and SELECT * does not show it.
CREATE TABLE `Fluxo` (
  `idFluxo`   INT UNSIGNED  NOT NULL AUTO_INCREMENT INVISIBLE,
  `codStr`    CHAR(4)       NOT NULL,
  `Caixa`     VARCHAR(15)   NOT NULL,   -- 'Caixa' or 'Extra Caixa'
  `ES`        INT           NOT NULL,   -- 0 in, 1 out
  `Data`      DATE          NULL,
  `ID`        INT           NOT NULL,
  `Rubrica`   VARCHAR(40)   NULL,
  `ChequeDoc` VARCHAR(20)   NULL,
  `Nome`      VARCHAR(60)   NULL,
  `Valor`     DECIMAL(10,2) NOT NULL DEFAULT 0.00,
  PRIMARY KEY (`idFluxo`),
  KEY `ix_fluxo_report` (`codStr`, `Caixa`, `Data`, `ID`, `ES`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_swedish_ci;

-- ---------------------------------------------------------------------
-- Agreements: goods supplied to members on credit
-- ---------------------------------------------------------------------

CREATE TABLE `Especies` (
  `Id`   INT UNSIGNED NOT NULL AUTO_INCREMENT,
  `Nome` VARCHAR(50)  NULL,
  PRIMARY KEY (`Id`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_swedish_ci;

-- Agreement products with their stock. Vencimento 2100-12-30 = no due date.
CREATE TABLE `PedidosS` (
  `id`         INT UNSIGNED NOT NULL AUTO_INCREMENT,
  `CodStr`     CHAR(4)      NOT NULL,
  `Descricao`  VARCHAR(150) NULL,
  `Valor`      DECIMAL(9,2) NULL,
  `Qtde`       DECIMAL(7,2) NULL,
  `Especie`    INT UNSIGNED NULL,    -- Especies.Id
  `Medida`     INT          NULL,    -- 0 sacks, 1 kg, 2 units
  `Vencimento` DATE         NULL,
  `Safra`      INT          NULL,    -- -1 none, 0 main harvest, 1 second harvest
  `rContabil`  VARCHAR(10)  NULL,
  `Status`     INT          NOT NULL DEFAULT 0,
  PRIMARY KEY (`id`),
  KEY `ix_pedidoss_union` (`CodStr`, `Status`, `Vencimento`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_swedish_ci;

-- Members' orders. Status: 0 open, 1 closed, 5 deleted.
CREATE TABLE `Pedidos` (
  `id`         INT UNSIGNED NOT NULL AUTO_INCREMENT,
  `codStr`     CHAR(4)      NOT NULL,
  `idPedidoS`  INT UNSIGNED NOT NULL,   -- PedidosS.id
  `idSocio`    INT UNSIGNED NOT NULL,
  `Valor`      DECIMAL(9,2) NOT NULL,
  `Qtde`       DECIMAL(7,2) NOT NULL,
  `Data`       DATE         NULL,
  `vencimento` DATE         NULL,
  `Status`     INT          NOT NULL DEFAULT 0,
  PRIMARY KEY (`id`),
  KEY `ix_pedidos_union` (`codStr`, `Status`),
  KEY `ix_pedidos_product` (`idPedidoS`, `Status`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_swedish_ci;

-- Payments of an order; idRecibo 0 = settlement by agreement, no receipt.
CREATE TABLE `PagPedidos` (
  `id`        INT UNSIGNED NOT NULL AUTO_INCREMENT,
  `idPedidos` INT UNSIGNED NOT NULL,   -- Pedidos.id
  `valor`     DECIMAL(9,2) NOT NULL,
  `data`      DATE         NULL,
  `idRecibo`  INT UNSIGNED NOT NULL DEFAULT 0,   -- Recibos.id
  `acordo`    VARCHAR(200) NULL,
  PRIMARY KEY (`id`),
  KEY `ix_pagpedidos_pedido` (`idPedidos`),
  KEY `ix_pagpedidos_recibo` (`idRecibo`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_swedish_ci;
