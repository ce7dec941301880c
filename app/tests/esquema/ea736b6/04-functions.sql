-- Server functions of SOCIOS2, called unqualified by the program:
--
--   SELECT proxMatricula(:codStr) AS maior      next registration number (text)
--   SELECT ePraTer(:idSocio) AS etot            dues months owed so far (integer)
--   SELECT incRecS(:codStr) AS recibo           take an expense receipt number
--   SELECT incRecE(:codStr) AS recibo           take an income receipt number
--   SELECT incRecM(:codStr) AS recibo           take a dues receipt number
--
-- The three counter functions lock the union's single Config row (unique
-- codstr) with SELECT ... FOR UPDATE before they advance it, so concurrent
-- callers queue on that row and never get the same number. In autocommit
-- mode the lock ends with the calling statement; inside a transaction it
-- is held until COMMIT or ROLLBACK, and a rollback also undoes the advance.
-- They return the number the counter held (the one the receipt takes) and
-- leave the next one behind; NULL when the union has no Config row.

USE `SOCIOS2`;

DELIMITER //

-- Next registration number of a union: one more than the largest
-- all-digit matricula of its members, removed members included so that
-- their numbers are not given again; '1' for a union without any.
-- It reserves nothing: two workstations may be offered the same number.
CREATE FUNCTION `proxMatricula`(p_cod CHAR(4)) RETURNS VARCHAR(20)
    NOT DETERMINISTIC
    READS SQL DATA
BEGIN
  DECLARE v_max BIGINT UNSIGNED DEFAULT NULL;
  SELECT MAX(CAST(`matricula` AS UNSIGNED)) INTO v_max
    FROM `DADOS`
   WHERE `cod` = p_cod
     AND `matricula` REGEXP '^[0-9]{1,18}$';
  RETURN CAST(COALESCE(v_max, 0) + 1 AS CHAR);
END//

-- Number of monthly dues a member should have paid by now: the months
-- from the month of joining (associacao, else the registration date)
-- through the current month, both included. 0 for an unknown member, a
-- member without either date, or a date in the future.
CREATE FUNCTION `ePraTer`(p_id INT UNSIGNED) RETURNS INT
    NOT DETERMINISTIC
    READS SQL DATA
BEGIN
  DECLARE v_desde DATE DEFAULT NULL;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET v_desde = NULL;
  SELECT COALESCE(`associacao`, DATE(`cadastro`)) INTO v_desde
    FROM `DADOS`
   WHERE `id` = p_id;
  IF v_desde IS NULL OR v_desde > CURDATE() THEN
    RETURN 0;
  END IF;
  RETURN (YEAR(CURDATE()) * 12 + MONTH(CURDATE()))
       - (YEAR(v_desde) * 12 + MONTH(v_desde)) + 1;
END//

-- Expense receipt number (Config.reciboS). Also used for income receipts
-- when the union keeps one sequence for both (Config.mesmo).
CREATE FUNCTION `incRecS`(p_cod CHAR(4)) RETURNS INT UNSIGNED
    NOT DETERMINISTIC
    MODIFIES SQL DATA
BEGIN
  DECLARE v_num INT UNSIGNED DEFAULT NULL;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET v_num = NULL;
  SELECT `reciboS` INTO v_num FROM `Config` WHERE `codstr` = p_cod FOR UPDATE;
  IF v_num IS NOT NULL THEN
    UPDATE `Config` SET `reciboS` = v_num + 1 WHERE `codstr` = p_cod;
  END IF;
  RETURN v_num;
END//

-- Income receipt number (Config.reciboE).
CREATE FUNCTION `incRecE`(p_cod CHAR(4)) RETURNS INT UNSIGNED
    NOT DETERMINISTIC
    MODIFIES SQL DATA
BEGIN
  DECLARE v_num INT UNSIGNED DEFAULT NULL;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET v_num = NULL;
  SELECT `reciboE` INTO v_num FROM `Config` WHERE `codstr` = p_cod FOR UPDATE;
  IF v_num IS NOT NULL THEN
    UPDATE `Config` SET `reciboE` = v_num + 1 WHERE `codstr` = p_cod;
  END IF;
  RETURN v_num;
END//

-- Dues receipt number (Config.recibo), taken in one step instead of a
-- read followed by a separate write-back of number + 1.
CREATE FUNCTION `incRecM`(p_cod CHAR(4)) RETURNS INT UNSIGNED
    NOT DETERMINISTIC
    MODIFIES SQL DATA
BEGIN
  DECLARE v_num INT UNSIGNED DEFAULT NULL;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET v_num = NULL;
  SELECT `recibo` INTO v_num FROM `Config` WHERE `codstr` = p_cod FOR UPDATE;
  IF v_num IS NOT NULL THEN
    UPDATE `Config` SET `recibo` = v_num + 1 WHERE `codstr` = p_cod;
  END IF;
  RETURN v_num;
END//

DELIMITER ;
