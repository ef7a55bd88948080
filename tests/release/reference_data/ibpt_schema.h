#pragma once
// IBPT as the catalogue creates it, with its key trigger: the table the import fills, for tests
// and benchmarks that start without the catalogue.

namespace quor::test {

inline constexpr const char* kIbptTable = R"SQL(
CREATE TABLE IBPT (ID INTEGER NOT NULL, UF VARCHAR(2), NCM VARCHAR(8), EX VARCHAR(2),
    TABELA VARCHAR(2), DESCRICAO VARCHAR(500), NACIONAL NUMERIC(18,4), IMPORTADO NUMERIC(18,4),
    ESTADUAL NUMERIC(18,4), MUNICIPAL NUMERIC(18,4), CONSTRAINT PK_IBPT PRIMARY KEY (ID));
CREATE GENERATOR IBPT_GEN;
SET TERM ^ ;
CREATE TRIGGER IBPT_ID FOR IBPT ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.ID IS NULL OR NEW.ID = 0) THEN NEW.ID = GEN_ID(IBPT_GEN, 1);
END^
SET TERM ; ^
)SQL";

}  // namespace quor::test
