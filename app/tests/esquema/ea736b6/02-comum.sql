-- Federation-wide list of unions and their regions, shared by every
-- installation. The program only reads it; rows come from the federation.

CREATE DATABASE `COMUM` CHARACTER SET latin1 COLLATE latin1_swedish_ci;
USE `COMUM`;

-- One row per union. Cod is the union code as a number (0042 is 42); it is
-- compared with the four-character union codes of SOCIOS2, which MariaDB
-- does numerically. Munnome is the municipality name the program prints;
-- nome may be empty.
CREATE TABLE `dbasico` (
  `Cod`     INT UNSIGNED NOT NULL,
  `CodReg`  INT          NULL,    -- Regionais.codReg
  `Munnome` VARCHAR(60)  NULL,
  `nome`    VARCHAR(150) NULL,
  PRIMARY KEY (`Cod`),
  KEY `ix_dbasico_region` (`CodReg`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_swedish_ci;

-- Regions of the federation.
CREATE TABLE `Regionais` (
  `codReg` INT         NOT NULL,
  `nome`   VARCHAR(60) NULL,
  PRIMARY KEY (`codReg`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_swedish_ci;
