-- The federation's portal schema: the unions' own employees, their card
-- requests and attachments, and the fee table of the dues collected
-- through the portal.

CREATE DATABASE `Portal` CHARACTER SET latin1 COLLATE latin1_swedish_ci;
USE `Portal`;

-- Employees of a union. Status 0 active, 1 removed. The photo is written
-- by a separate statement after the row is stored, so it may be NULL.
CREATE TABLE `Funcionarios` (
  `id`           INT UNSIGNED NOT NULL AUTO_INCREMENT,
  `CodStr`       CHAR(4)      NOT NULL,
  `Nome`         VARCHAR(100) NOT NULL,
  `CPF`          VARCHAR(20)  NULL,       -- masked text
  `RG`           VARCHAR(20)  NULL,
  `Nascimento`   DATE         NULL,
  `Sexo`         INT          NULL DEFAULT -1,   -- 0 male, 1 female, -1 not given
  `Civil`        VARCHAR(20)  NULL,       -- marital status as text
  `Endereco`     VARCHAR(150) NULL,
  `Municipio`    VARCHAR(80)  NULL,
  `Telefone`     VARCHAR(20)  NULL,
  `Email`        VARCHAR(100) NULL,
  `Escolaridade` VARCHAR(20)  NULL,
  `Profissional` VARCHAR(50)  NULL,
  `Admissao`     DATE         NULL,
  `Funcao`       VARCHAR(80)  NULL,
  `assessor`     INT          NOT NULL DEFAULT 0,  -- 1 regional adviser
  `Status`       INT          NOT NULL DEFAULT 0,
  `Foto`         MEDIUMBLOB   NULL,       -- JPEG
  `inadimplente` INT          NULL,
  `senha`        VARCHAR(100) NULL,
  PRIMARY KEY (`id`),
  KEY `ix_funcionarios_union` (`CodStr`, `Status`, `Nome`),
  KEY `ix_funcionarios_cpf` (`CPF`, `Status`)   -- duplicate check across unions
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_swedish_ci;

-- Employees' card requests. status: 0 cancelled, 1 requested, 2 at the
-- printer, 3 dispatched, 4 delivered, 5 photo rejected; tipo 1 for
-- employees.
CREATE TABLE `Cartoes` (
  `id`     INT UNSIGNED NOT NULL AUTO_INCREMENT,
  `codStr` CHAR(4)      NOT NULL,
  `idFunc` INT UNSIGNED NOT NULL,   -- Funcionarios.id
  `data`   DATETIME     NULL,
  `status` INT          NOT NULL,
  `tipo`   INT          NULL,
  PRIMARY KEY (`id`),
  KEY `ix_cartoes_func` (`idFunc`),
  KEY `ix_cartoes_union_status` (`codStr`, `status`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_swedish_ci;

-- Employees' attachments; the file lives on the portal, the blob is unused.
-- tipo: 2 jpg, 3 pdf, 4 xls, 5 doc, 6 kml.
CREATE TABLE `ANEXOS` (
  `id`        INT UNSIGNED NOT NULL AUTO_INCREMENT,
  `idFunc`    INT UNSIGNED NOT NULL,
  `tipo`      SMALLINT     NOT NULL,
  `descricao` VARCHAR(150) NULL,
  `arquivo`   VARCHAR(100) NULL,
  `anexo`     MEDIUMBLOB   NULL,
  PRIMARY KEY (`id`),
  KEY `ix_anexos_func` (`idFunc`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_swedish_ci;

-- Fees of the portal's dues collection; row 1 holds the fee charged per
-- dues row paid through the portal.
CREATE TABLE `tblVencimentos` (
  `id`    INT           NOT NULL,
  `emdia` DECIMAL(10,2) NULL,
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_swedish_ci;
