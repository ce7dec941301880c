-- Rows every database needs, for tests and the demo alike: the version
-- gate, the maintenance threshold, the federation's settings row, the
-- roots and shared entries of both charts of accounts, and the shared
-- lists. Union-specific rows (a union, its users, members) are not here.
--
-- This file is UTF-8; SET NAMES makes the server convert its texts into
-- the latin1 columns whatever character set the client started with.

SET NAMES utf8mb4;
USE `SOCIOS2`;

-- Program version every workstation must run.
INSERT INTO `Versao` (`versao`) VALUES (4042);

-- Maintenance threshold 0: no union is ever blocked.
INSERT INTO `Logins` (`id`, `vezes`) VALUES (1, 0);

-- The federation's own row: letterhead for unions that print the
-- federation's logo. No logo is loaded here.
INSERT INTO `Config`
  (`codstr`, `nome`, `endereco`, `municipio`, `cep`, `cnpj`, `fone`)
VALUES
  ('9999', 'FEDERAÇÃO DOS TRABALHADORES RURAIS DE TARVENNA',
   'Avenida das Cooperativas, 1200 - Centro', 'São João da Serra',
   '85900-000', '12.345.678/0001-95', '(45)3222-1000');

-- Charts of accounts. Row id 1 of each is the root ("conta principal"),
-- with an empty code so that it sorts first; first-level rubrics hang
-- from it (pai = 1). Rows with codstr 9999 are seen by every union.
INSERT INTO `RubricaE` (`id`, `codstr`, `pai`, `rubrica`, `descricao`, `status`) VALUES
  (1,  '9999', 0, '',        'CONTAS DE ENTRADA', 0),
  (2,  '9999', 1, '001',     'RECEITAS SOCIAIS', 0),
  (3,  '9999', 2, '001.001', 'Mensalidades', 0),
  (4,  '9999', 2, '001.002', 'Contribuição sindical', 0),
  (5,  '9999', 2, '001.003', 'Contribuição assistencial', 0),
  (6,  '9999', 1, '002',     'CONVÊNIOS', 0),
  (7,  '9999', 6, '002.001', 'Pagamentos de convênios', 0),
  (8,  '9999', 1, '003',     'OUTRAS RECEITAS', 0),
  (9,  '9999', 8, '003.001', 'Doações', 0),
  (10, '9999', 8, '003.002', 'Rendimentos bancários', 0),
  (11, '9999', 8, '003.003', 'Devolução de adiantamentos', 0);

INSERT INTO `RubricaS` (`id`, `codstr`, `pai`, `rubrica`, `descricao`, `status`) VALUES
  (1,  '9999', 0,  '',        'CONTAS DE SAÍDA', 0),
  (2,  '9999', 1,  '001',     'DESPESAS ADMINISTRATIVAS', 0),
  (3,  '9999', 2,  '001.001', 'Água e esgoto', 0),
  (4,  '9999', 2,  '001.002', 'Energia elétrica', 0),
  (5,  '9999', 2,  '001.003', 'Telefone e internet', 0),
  (6,  '9999', 2,  '001.004', 'Material de expediente', 0),
  (7,  '9999', 2,  '001.005', 'Aluguel', 0),
  (8,  '9999', 1,  '002',     'PESSOAL', 0),
  (9,  '9999', 8,  '002.001', 'Salários', 0),
  (10, '9999', 8,  '002.002', 'Encargos sociais', 0),
  (11, '9999', 8,  '002.003', 'Adiantamentos', 0),
  (12, '9999', 1,  '003',     'DESPESAS FINANCEIRAS', 0),
  (13, '9999', 12, '003.001', 'Tarifas bancárias', 0),
  (14, '9999', 1,  '004',     'REPASSES', 0),
  (15, '9999', 14, '004.001', 'Repasse à federação', 0);

-- Kinds of service rendered to members, shared by every union.
INSERT INTO `TipoServicos` (`id`, `servico`, `status`) VALUES
  (1, 'Atendimento jurídico', 0),
  (2, 'Orientação previdenciária', 0),
  (3, 'Encaminhamento de aposentadoria', 0),
  (4, 'Declaração de atividade rural', 0),
  (5, 'Homologação de rescisão', 0),
  (6, 'Emissão de documentos', 0),
  (7, 'Atendimento de saúde', 0),
  (8, 'Outros serviços', 0);

-- Species of the goods supplied under agreements.
INSERT INTO `Especies` (`Id`, `Nome`) VALUES
  (1, 'Milho'),
  (2, 'Feijão'),
  (3, 'Soja'),
  (4, 'Trigo'),
  (5, 'Arroz'),
  (6, 'Mandioca'),
  (7, 'Calcário'),
  (8, 'Adubo orgânico');

USE `Portal`;

-- Fee charged per dues row collected through the portal.
INSERT INTO `tblVencimentos` (`id`, `emdia`) VALUES (1, 2.00);
