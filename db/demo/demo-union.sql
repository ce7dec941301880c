-- Demo union for the demo program only (never part of the test template).
-- Load it after the schema and seed files, once, into a fresh server:
--
--   SET @demo_key = '<password key of the demo installation>';
--   SET @demo_password = '<password of the demo master user>';
--   SOURCE db/demo/demo-union.sql
--
-- Union 0042 of region 3, with its settings, board, master user "master",
-- a few members (one in good standing with a dues receipt, one delinquent,
-- one wage earner, one agreement member, one removed), their family and
-- land, card requests, persons, companies, bank accounts, one employee and
-- one agreement product. Dates are relative to the day of loading, so the
-- delinquency rule gives the same picture whenever the demo is built.
--
-- This file is UTF-8; SET NAMES makes the server convert its texts into
-- the latin1 columns.

SET NAMES utf8mb4;

-- Refuse to run without the two secrets; they are never echoed.
DELIMITER //
BEGIN NOT ATOMIC
  IF COALESCE(@demo_key, '') = '' OR COALESCE(@demo_password, '') = '' THEN
    SIGNAL SQLSTATE '45000'
      SET MESSAGE_TEXT = 'demo-union.sql needs @demo_key and @demo_password';
  END IF;
END//
DELIMITER ;

-- ---------------------------------------------------------------------
-- The union in the federation's list
-- ---------------------------------------------------------------------
USE `COMUM`;

INSERT INTO `Regionais` (`codReg`, `nome`) VALUES (3, 'Regional Vale do Iguaçu');

INSERT INTO `dbasico` (`Cod`, `CodReg`, `Munnome`, `nome`) VALUES
  (42, 3, 'São Bento do Vale', 'STR de São Bento do Vale');

-- ---------------------------------------------------------------------
-- Settings, board, member type and master user
-- ---------------------------------------------------------------------
USE `SOCIOS2`;

INSERT INTO `Config`
  (`codstr`, `nome`, `endereco`, `municipio`, `cep`, `cnpj`, `fone`,
   `usaTarvenna`, `recibo`, `social`, `meses`, `reciboS`, `reciboE`, `mesmo`,
   `PagManual`, `rubricaMensa`, `codContabil`, `rubricaCaixa`,
   `atualizaSaldoCaixa`, `offLine`, `impressora`)
VALUES
  ('0042', 'SINDICATO DOS TRABALHADORES RURAIS DE SÃO BENTO DO VALE',
   'Rua Sete de Setembro, 455 - Centro', 'São Bento do Vale', '85960-000',
   '48.273.156/0001-72', '(45)99876-5432',
   0, 2, 30.00, 2, 1, 1, 0,
   0,
   (SELECT `id` FROM `RubricaE` WHERE `codstr` = '9999' AND `rubrica` = '001.001'),
   (SELECT `id` FROM `RubricaE` WHERE `codstr` = '9999' AND `rubrica` = '002.001'),
   '1.1.1.01',
   1, 0, 0);

INSERT INTO `Diretoria`
  (`codstr`, `Presidente`, `Vice`, `Tesoureiro`, `Secretario`,
   `Fiscal1`, `Fiscal2`, `Fiscal3`, `Fiscal4`)
VALUES
  ('0042', 'ANTÔNIO MARCOS RIBEIRO', 'CLEUSA DE FÁTIMA NUNES', 'VALDIR JOSÉ KLEIN',
   'SIMONE APARECIDA BORGES', 'OSMAR LUIZ PETRY', 'NEIDE TEREZINHA GOMES',
   'AIRTON CARLOS WEBER', 'JUCÉLIA DOS SANTOS');

INSERT INTO `wTipoSocio` (`codStr`, `status`, `master`) VALUES ('0042', 0, 1);
SET @demo_tipo = LAST_INSERT_ID();

-- The password is stored as the program compares it: AES_ENCRYPT of the
-- cp1252 bytes of the password with the installation's key.
INSERT INTO `Usa`
  (`codStr`, `nome`, `senha`, `master`, `p1`, `p2`, `p3`, `p4`, `p5`, `aparencia`)
VALUES
  ('0042', 'master',
   AES_ENCRYPT(CONVERT(@demo_password USING latin1), CONVERT(@demo_key USING latin1)),
   1, 0, 0, 0, 0, 0, 0);

-- ---------------------------------------------------------------------
-- Members
-- ---------------------------------------------------------------------

-- In good standing: joined three months ago, paid three months.
INSERT INTO `DADOS`
  (`cod`, `matricula`, `nome`, `cpf`, `ci`, `endereco`, `localidade`, `cidade`,
   `cep`, `fone`, `email`, `sexo`, `nascimento`, `associacao`, `apelido`,
   `civil`, `atividade`, `perdesc`, `tipoSocio`, `status`, `inadimplente`,
   `cadastro`, `modificacao`, `pEmail`, `funeral`, `wTipoSocio`)
VALUES
  ('0042', '1', 'JOÃO CARLOS DA SILVA', '284.716.350-62', '4.512.338-7',
   'Estrada Geral, km 4', 'Linha Esperança', 'São Bento do Vale',
   '85960-000', '(45)99912-3456', 'joao.silva@example.com', 0, '1968-04-12',
   DATE_FORMAT(CURDATE() - INTERVAL 3 MONTH, '%Y-%m-01'), 'JOÃOZINHO',
   0, 3, 0.00, 0, 'A', 1,
   NOW() - INTERVAL 3 MONTH, NOW(), 0, 0, @demo_tipo);
SET @socio_joao = LAST_INSERT_ID();

-- Delinquent: joined two years ago, no dues paid.
INSERT INTO `DADOS`
  (`cod`, `matricula`, `nome`, `cpf`, `endereco`, `localidade`, `cidade`,
   `cep`, `fone`, `sexo`, `nascimento`, `associacao`, `civil`, `atividade`,
   `perdesc`, `tipoSocio`, `status`, `inadimplente`, `cadastro`, `modificacao`,
   `pEmail`, `funeral`, `wTipoSocio`)
VALUES
  ('0042', '2', 'ANA PAULA FERREIRA', '630.158.274-80', 'Rua das Palmeiras, 88',
   'Vila Nova', 'São Bento do Vale', '85960-000', '(45)99845-1020', 1,
   '1979-11-03', CURDATE() - INTERVAL 2 YEAR, 1, 2, 10.00, 0, 'A', 0,
   NOW() - INTERVAL 2 YEAR, NOW(), 0, 0, @demo_tipo);
SET @socio_ana = LAST_INSERT_ID();

-- Wage earner: always in good standing.
INSERT INTO `DADOS`
  (`cod`, `matricula`, `nome`, `cpf`, `endereco`, `localidade`, `cidade`,
   `cep`, `fone`, `sexo`, `nascimento`, `associacao`, `CT`, `renda`, `civil`,
   `atividade`, `perdesc`, `tipoSocio`, `status`, `inadimplente`, `cadastro`,
   `modificacao`, `pEmail`, `funeral`, `wTipoSocio`)
VALUES
  ('0042', '3', 'JOSÉ ANTÔNIO PEREIRA', '742.905.613-06', 'Rua Tiradentes, 1020',
   'Centro', 'São Bento do Vale', '85960-000', '(45)99701-7788', 0,
   '1990-01-25', CURDATE() - INTERVAL 1 YEAR, '0045821/0012', 2150.00, 5,
   0, 0.00, 2, 'A', 1, NOW() - INTERVAL 1 YEAR, NOW(), 0, 0, @demo_tipo);
SET @socio_jose = LAST_INSERT_ID();

-- Agreement member: always in good standing.
INSERT INTO `DADOS`
  (`cod`, `matricula`, `nome`, `cpf`, `endereco`, `localidade`, `cidade`,
   `cep`, `fone`, `sexo`, `nascimento`, `associacao`, `civil`, `atividade`,
   `perdesc`, `tipoSocio`, `status`, `inadimplente`, `cadastro`, `modificacao`,
   `pEmail`, `funeral`, `wTipoSocio`)
VALUES
  ('0042', '4', 'FRANCISCA DAS CHAGAS LIMA', '123.456.789-09', 'Linha Bonita, s/n',
   'Linha Bonita', 'São Bento do Vale', '85960-000', '(45)99633-2145', 1,
   '1962-08-30', CURDATE() - INTERVAL 8 MONTH, 2, 1, 0.00, 1, 'A', 1,
   NOW() - INTERVAL 8 MONTH, NOW(), 0, 0, @demo_tipo);
SET @socio_francisca = LAST_INSERT_ID();

-- Removed: moved to another union (shown in the excluded-members list).
INSERT INTO `DADOS`
  (`cod`, `matricula`, `nome`, `cpf`, `cidade`, `sexo`, `nascimento`,
   `associacao`, `perdesc`, `tipoSocio`, `status`, `inadimplente`, `cadastro`,
   `modificacao`, `pEmail`, `funeral`, `wTipoSocio`)
VALUES
  ('0042', '5', 'LUIZ FERNANDO MÜLLER', '469.031.528-06', 'São Bento do Vale', 0,
   '1971-05-14', CURDATE() - INTERVAL 5 YEAR, 0.00, 0, 'M', 0,
   NOW() - INTERVAL 5 YEAR, CURDATE() - INTERVAL 2 MONTH, 0, 0, @demo_tipo);

-- João's spouse, also listed as his dependant, and a son.
INSERT INTO `CONJUGE` (`idSocio`, `nome`, `ci`, `cpf`, `nascimento`, `atividade`, `dependente`)
VALUES (@socio_joao, 'MARIA APARECIDA DA SILVA', '5663120-1', '517.320.946-16',
        '1971-09-02', 'Agricultora', 1);

INSERT INTO `DEPENDENTES` (`idSocio`, `nome`, `parentesco`, `ci`, `cpf`, `sexo`, `nascimento`, `status`)
VALUES (@socio_joao, 'MARIA APARECIDA DA SILVA', 'CONJUGE', '5663120-1', '517.320.946-16', 1, '1971-09-02', 0);
INSERT INTO `DEPENDENTES` (`idSocio`, `nome`, `parentesco`, `ci`, `cpf`, `sexo`, `nascimento`, `status`)
VALUES (@socio_joao, 'PEDRO HENRIQUE DA SILVA', 'FILHO(A)', NULL, '   .   .   -  ', 0, '2008-06-17', 0);
SET @dep_pedro = LAST_INSERT_ID();

INSERT INTO `Atividades` (`id_Socio`, `Atividade`) VALUES (@socio_joao, 2), (@socio_joao, 3);

-- João's land, crops, possessions and livestock.
INSERT INTO `PROPRIEDADES` (`idSocio`, `itr`, `incra`, `tipo`, `ha`, `matricula`)
VALUES (@socio_joao, '1234567-8', '950.041.123.456', 'PRÓPRIA', 18.50, '12.345');
SET @prop_joao = LAST_INSERT_ID();
INSERT INTO `CULTURAS` (`idProp`, `tipo`, `ha`, `safra`) VALUES
  (@prop_joao, 'Milho', 10.00, 0),
  (@prop_joao, 'Feijão', 6.50, 1);
INSERT INTO `POSSES` (`idSocio`, `tipo`, `descricao`, `quantidade`) VALUES
  (@socio_joao, 'Trator', 'Trator 75 cv', 1);
INSERT INTO `CRIACOES` (`idSocio`, `tipo`, `quantidade`) VALUES
  (@socio_joao, 'Gado leiteiro', 12),
  (@socio_joao, 'Galinhas', 40);

-- Dues receipt 1: João's three months, paid in cash twenty days ago. The
-- union's next dues receipt number is therefore 2 (Config above).
SET @pago = CURDATE() - INTERVAL 20 DAY;
INSERT INTO `FINANCEIRO`
  (`idSocio`, `ano`, `mes`, `valor`, `data`, `tipoPag`, `conta`, `Total`,
   `PagManual`, `deletado`, `retificador`, `agrupador`, `str`)
VALUES
  (@socio_joao, YEAR(CURDATE() - INTERVAL 3 MONTH), MONTH(CURDATE() - INTERVAL 3 MONTH),
   30.00, @pago, 0, NULL, 90.00, 0, 0, 0, 1, '0042'),
  (@socio_joao, YEAR(CURDATE() - INTERVAL 2 MONTH), MONTH(CURDATE() - INTERVAL 2 MONTH),
   30.00, @pago, 0, NULL, 90.00, 0, 0, 0, 1, '0042'),
  (@socio_joao, YEAR(CURDATE() - INTERVAL 1 MONTH), MONTH(CURDATE() - INTERVAL 1 MONTH),
   30.00, @pago, 0, NULL, 90.00, 0, 0, 0, 1, '0042');

-- The cash balance of that day; the program carries it forward to today.
INSERT INTO `vCaixa` (`codstr`, `data`, `caixa`) VALUES ('0042', @pago, 90.00);

-- Card requests: delivered, requested, at the printer, dispatched; and
-- the son's card requested.
INSERT INTO `Cartoes` (`codStr`, `idSocio`, `status`, `tipo`, `data`) VALUES
  ('0042', @socio_joao,      4, 1, NOW() - INTERVAL 60 DAY),
  ('0042', @socio_ana,       1, 4, NOW() - INTERVAL 5 DAY),
  ('0042', @socio_jose,      2, 5, NOW() - INTERVAL 15 DAY),
  ('0042', @socio_francisca, 3, 3, NOW() - INTERVAL 25 DAY);
INSERT INTO `CartoesDep` (`idDep`, `status`) VALUES (@dep_pedro, 1);

-- ---------------------------------------------------------------------
-- Cash book registers
-- ---------------------------------------------------------------------

INSERT INTO `Pessoas` (`codStr`, `nome`, `abrev`, `cpf`, `nascimento`, `fone`, `sindicato`, `status`) VALUES
  ('0042', 'CARLOS EDUARDO SOUZA', 'CARLOS', '901.274.385-05', '1985-07-19', '(45)99955-0101', 1, 0),
  ('0042', 'ROSÂNGELA MARTINS', 'ROSÂNGELA', '358.142.067-80', '1977-02-08', '(45)99955-0202', 1, 0),
  ('0042', 'MARCOS VINÍCIUS ROCHA', 'MARCÃO', '   .   .   -  ', NULL, '(45)99955-0303', 0, 0);

INSERT INTO `Empresas` (`codStr`, `nome`, `abrev`, `cnpj`, `fone`, `status`) VALUES
  ('0042', 'COOPERATIVA AGRÍCOLA VALE VERDE LTDA', 'COOPERVALE', '73.510.429/0001-00', '(45)99811-4000', 0),
  ('0042', 'DISTRIBUIDORA DE ENERGIA DO VALE S.A.', 'ENERVALE', '26.481.937/0001-10', '(45)99811-5000', 0);

INSERT INTO `Contas` (`conta`, `ag`, `banco`, `rubrica`, `codStr`, `status`) VALUES
  ('12345-6', '0421', 'BANCO DO VALE', 1101, '0042', 0),
  ('98765-0', '1033', 'COOP. DE CRÉDITO', NULL, '0042', 0);

-- One agreement product: maize seed, 50 sacks in stock, no due date.
INSERT INTO `PedidosS`
  (`CodStr`, `Descricao`, `Valor`, `Qtde`, `Especie`, `Medida`, `Vencimento`, `Safra`, `rContabil`, `Status`)
VALUES
  ('0042', 'SEMENTE DE MILHO HÍBRIDO - SACA 20 KG', 180.00, 50.00, 1, 0, '2100-12-30', 0, '3.1.02', 0);

-- ---------------------------------------------------------------------
-- Employee on the portal, with a dispatched card
-- ---------------------------------------------------------------------
USE `Portal`;

INSERT INTO `Funcionarios`
  (`CodStr`, `Nome`, `CPF`, `RG`, `Nascimento`, `Sexo`, `Civil`, `Endereco`,
   `Municipio`, `Telefone`, `Email`, `Escolaridade`, `Profissional`, `Admissao`,
   `Funcao`, `assessor`, `Status`)
VALUES
  ('0042', 'CARLOS EDUARDO SOUZA', '901.274.385-05', '8.765.432-1', '1985-07-19', 0,
   'Casado(a)', 'Rua das Acácias, 210', 'São Bento do Vale', '(45)99955-0101',
   'carlos.souza@example.com', 'Ensino Médio', 'Técnico agrícola', '2019-03-01',
   'Secretário', 0, 0);
SET @func_carlos = LAST_INSERT_ID();

INSERT INTO `Cartoes` (`codStr`, `idFunc`, `data`, `status`, `tipo`) VALUES
  ('0042', @func_carlos, NOW() - INTERVAL 30 DAY, 3, 1);

USE `SOCIOS2`;
