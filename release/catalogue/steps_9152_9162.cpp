// Builds 9152 to 9162: consumer-protection offices, delivery manifests, DIFAL settings per NCM,
// PIX networks, delivery address and medicine batch columns, the 2023 ICMS rates, the benefit
// codes of GO and DF, the 2023 NCM table and the NFC-e apportionment procedure.
#include "catalogue/catalogue.h"
#include "catalogue/keyed_table.h"
#include "catalogue/named_structures_ddl.h"
#include "catalogue/steps_9115_9123_support.h"
#include "catalogue/steps_9152_9169_support.h"
#include "reference_data/reference_data.h"
#include "reference_data/release_files.h"

namespace quor::release {

namespace {

// One row per state, holding a phone number and an address. Step 9155 inserts the rows with
// explicit IDs.
const char* const kCreateProcon =
    "CREATE TABLE PROCON (\n"
    "    ID        INTEGER NOT NULL,\n"
    "    UF        VARCHAR(2) COLLATE NONE,\n"
    "    FONE      VARCHAR(20) COLLATE NONE,\n"
    "    ENDERECO  VARCHAR(200) COLLATE NONE,\n"
    "    PRIMARY KEY (ID)\n"
    ")";

// The consumer-protection office of each state, in ID order from 1.
const char* const kProcons[][3] = {
    {"SP", "151", "Avenida Rangel Pestana, nº 300, São Paulo/SP"},
    {"RJ", "151", "Av. Rio Branco, 25 - 5º andar - Centro, CEP 20090-902, Rio de Janeiro - RJ"},
    {"MG", "(31) 3250-5010", "Rua Dias Adorno, 347 – Santo Agostinho"},
    {"AM", "0800-092-1512", "Av. André Araújo, 1500 - Aleixo, CEP 69060-000, Manaus - AM"},
    {"AC", "(68) 3213-7000 OU 15",
     "Av. Nações Unidas, Nº 2064 - Setimo BEC, CEP 69912-600, Rio Branco - AC"},
    {"AL", "151", "Rua do Livramento, 153 - Centro, CEP 57020-030, Maceió - AL"},
    {"AP", "(96) 3312-1022 ou 15",
     "Av. Henrique Galucio, 1155 - B - Central, CEP 68900-115, Macapá - AP"},
    {"BA", "(71) 3116-5785", "R. Carlos Gomes, 746 - Dois de Julho, CEP 40060-350, Salvador - BA"},
    {"CE", "0800-275-8001", "R. Major Facundo, 869 - Centro, CEP 60025-100, Fortaleza - CE"},
    {"ES", "151",
     "Edifício Março - Av. Princesa Isabel, 599 - Centro, CEP 29010-361, Vitória - ES"},
    {"GO", "(62) 32017124 ou 151", "R. 8, 242 - St. Central, CEP 74013-030, Goiânia - GO"},
    {"MA", "(98) 3261-5100", "Av. Beira Mar, nº 384 - Centro, CEP 65010-070, São Luís - MA"},
    {"MT", "(65) 3613-2100", "R. Baltazar Navarros, 567 - antigo Sine, CEP 78010-020, Cuiabá - MT"},
    {"MS", "151", "R. 13 de Junho, 930 - Centro, CEP 79002-430, Campo Grande - MS"},
    {"PA", "151 ou (91)30732824",
     "Tv. Lomas Valentinas, 1150 - Pedreira, CEP 66093-671, Belém - PA"},
    {"PB", "151", "Av. Alm. Barroso, 693 - Centro, CEP 58013-120, João Pessoa - PB"},
    {"PR", "0800-41-1512", "Rua Emiliano Perneta, 47 - Centro, CEP 80010-050, Curitiba - PR"},
    {"PE", "0800-282-1512", "R. Marquês do Herval, 141 - São José, CEP 50020-030, Recife - PE"},
    {"PI", "(86) 3221-5848", "Av. Lindolfo Monteiro, 911 - Fátima, CEP 64049-440Teresina - PI"},
    {"RN", "(84) 3232-9050", "R. Ulisses Caldas, 181 - Cidade Alta, CEP 59025-090, Natal - RN"},
    {"RS", "(51) 3287-6200",
     "Rua 7 de Setembro, 539 - Centro Histórico, CEP 90010-190, Porto Alegre - RS"},
    {"RO", "(69) 3216-1026", "Av. Sete de Setembro, 833 - Centro, CEP 76801-073, Porto Velho - RO"},
    {"RR", "(35) 3224-4261",
     "Av. dos Imigrantes, 1612 - 1 andar, sala 02 - Buritis, CEP 69309-230, Boa Vista - RR"},
    {"SC", "151 ou (48)32244676", "R. Trajano, 81 - Centro, CEP 88010-010, Florianópolis - SC"},
    {"SE", "(79) 3211-3383", "Praça Camerino, 45 - Centro, CEP 49010-220, Aracaju - SE"},
    {"TO", "151",
     "Avenida LO 02, Quadra 103 Norte, SN, Cj 1, Lt 57 a 59, s/n - Plano Diretor Norte, CEP "
     "77020-024, Palmas - TO"},
    {"DF", "151", "SCS - 8 50/60 240 A - Asa Sul, CEP 70333-900, Brasília - DF"},
};

const char* const kCreateRomaneio =
    "CREATE TABLE ROMANEIO (\n"
    "    ID               INTEGER NOT NULL,\n"
    "    ID_USUARIO       INTEGER,\n"
    "    OBSERVACAO       VARCHAR(300) COLLATE NONE,\n"
    "    MOTORISTA        VARCHAR(50) COLLATE NONE,\n"
    "    CAMINHAO         VARCHAR(50) COLLATE NONE,\n"
    "    STATUS           VARCHAR(20) COLLATE NONE,\n"
    "    DATA_LANCAMENTO  DATE,\n"
    "    DATA_ENTREGA     DATE,\n"
    "    HORA_LANCAMENTO  TIME,\n"
    "    CONSTRAINT PK_ROMANEIO PRIMARY KEY (ID)\n"
    ")";

const char* const kCreateRomaneioPedidos =
    "CREATE TABLE ROMANEIO_PEDIDOS (\n"
    "    ID               INTEGER NOT NULL,\n"
    "    ID_ROMANEIO      INTEGER,\n"
    "    ID_PEDIDO        INTEGER,\n"
    "    OBSERVACAO       VARCHAR(500) COLLATE NONE,\n"
    "    STATUS           VARCHAR(20) COLLATE NONE,\n"
    "    DTHR_LANCAMENTO  TIMESTAMP,\n"
    "    CONSTRAINT PK_ROMANEIO_PEDIDOS PRIMARY KEY (ID)\n"
    ")";

// The payment types of the discount table, in ID order from 1: description and type.
const char* const kTiposPagamento[][2] = {
    {"DINHEIRO", "DN"},
    {"TEF", "TEF"},
    {"CARTAO DE CREDITO", "CC"},
    {"CARTAO DE DEBITO", "CD"},
    {"PRAZO", "PZ"},
    {"CHEQUE", "CH"},
    {"VALE ALIMENTACAO", "VA"},
    {"VALE REFEICAO", "VR"},
    {"VALE PRESENTE", "VP"},
    {"VALE COMBUSTIVEL", "VC"},
    {"BOLETO", "BO"},
    {"CREDITO CLIENTE", "CR"},
    {"TROCA", "TR"},
    {"DEPOSITO BANCARIO", "DB"},
    {"PIX", "PX"},
    {"TRANSF BANCARIA", "TB"},
    {"PROGRAMA FIDELIDADE", "PF"},
    {"OUTRO", "OU"},
};

const char* const kCreateProdutosImportDifal =
    "CREATE TABLE PRODUTOS_IMPORT_DIFAL (\n"
    "    ID           INTEGER NOT NULL,\n"
    "    NCM          VARCHAR(8),\n"
    "    FLAG         VARCHAR(20) COLLATE NONE,\n"
    "    TAXA_RED_BC  NUMERIC(18,3),\n"
    "    CONSTRAINT PK_PRODUTOS_IMPORT_DIFAL PRIMARY KEY (ID)\n"
    ")";

const char* const kCreateRedesPix =
    "CREATE TABLE REDES_PIX (\n"
    "    ID                INTEGER NOT NULL,\n"
    "    CNPJ_REDE         VARCHAR(14) COLLATE NONE,\n"
    "    NOME_REDE         VARCHAR(50),\n"
    "    CIDADE            VARCHAR(50) COLLATE NONE,\n"
    "    CODIGO_MUNICIPIO  INTEGER,\n"
    "    UF                VARCHAR(2) COLLATE NONE,\n"
    "    CODIGO_PAIS       CHAR(3) COLLATE NONE,\n"
    "    NOME_PAIS         VARCHAR(50) COLLATE NONE,\n"
    "    PRIMARY KEY (ID)\n"
    ")";

// The internal ICMS rates of 2023, in the order the interstate table is rewritten.
const std::vector<AliquotaEstado> kAliquotas2023 = {
    {"AC", "19"}, {"AL", "19"}, {"AM", "20"}, {"BA", "19"}, {"MA", "20"}, {"PA", "19"},
    {"PR", "19"}, {"PI", "21"}, {"RN", "20"}, {"RR", "20"}, {"SE", "22"}, {"TO", "20"}};

// The product statement of each 2023 rate, for an issuer of a state at that rate.
const char* produtosPara2023(const std::string& aliquota) {
    // All four statements select the same rows: those with 17 or 18 in ICMS or in ECF_ICMS_ST.
    // Each sets both columns to the new rate, and rows at other rates are left alone.
    if (aliquota == "19")
        return "update PRODUTOS set ICMS = 19, ECF_ICMS_ST = '19' where ((ICMS = 18) or (ICMS = "
               "17) or (ECF_ICMS_ST = '17') or (ECF_ICMS_ST = '18')   ) ";
    if (aliquota == "20")
        return "update PRODUTOS set ICMS = 20, ECF_ICMS_ST = '20' where ((ICMS = 18) or (ICMS = "
               "17) or (ECF_ICMS_ST = '17') or (ECF_ICMS_ST = '18')  ) ";
    if (aliquota == "21")
        return "update PRODUTOS set ICMS = 21, ECF_ICMS_ST = '21' where ((ICMS = 18) or (ICMS = "
               "17) or (ECF_ICMS_ST = '17') or (ECF_ICMS_ST = '18')  ) ";
    // Any rate other than 19, 20 or 21 lands here. Of kAliquotas2023, only SE's "22" does.
    return "update PRODUTOS set ICMS = 22, ECF_ICMS_ST = '22' where ((ICMS = 18) or (ICMS = 17) "
           "or (ECF_ICMS_ST = '17') or (ECF_ICMS_ST = '18')  ) ";
}

}  // namespace

void CriaEstruturaTabelas9152(StepContext& ctx) {
    // A single guarded statement; if the column already exists, the failure is contained here.
    ctx.run.guarded("ALTER TABLE PARAMETROS ADD MSG_CARNES VARCHAR(   100)",
                    "1/ Release 9152 ALTER TABLE PARAMETROS ADD MSG_CARNES VARCHAR(   100) ...");
}

void CriaEstruturaTabelas9153(StepContext& ctx) {
    // ISS_NUMERO becomes text of up to 20 characters.
    ctx.run.guarded("ALTER TABLE NFSE ALTER ISS_NUMERO TYPE VARCHAR( 20)",
                    "1/3 Release 9153 ALTER TABLE NFSE ALTER ISS_NUMERO TYPE VARCHAR( 20) ...");
    // Both user columns are added in one statement, so they are added together or not at all.
    ctx.run.guarded(
        "ALTER TABLE ORCAMENTO_ITENS ADD ID_USUARIO_INSERT INTEGER, ADD ID_USUARIO_UPDATE INTEGER",
        "2/3 Release 9153 ALTER TABLE ORCAMENTO_ITENS ADD ID_USUARIO_INSERT INTEGER ...");
    ctx.run.guarded(
        "ALTER TABLE PARAMETROS ADD IMPORT_AJUSTA_PRECO_ATACADO CHAR(3)",
        "3/3 Release 9153 ALTER TABLE PARAMETROS ADD IMPORT_AJUSTA_PRECO_ATACADO CHAR(3) ...");
}

void CriaEstruturaTabelas9155(StepContext& ctx) {
    ctx.run.guarded(
        "ALTER TABLE NFCE_CONFIGURACAO ADD MODO_DESCACRESC_ORC CHAR(3)  COLLATE NONE",
        "1/ Release 9155 ALTER TABLE NFCE_CONFIGURACAO ADD MODO_DESCACRESC_ORC CHAR(3)  "
        "COLLATE NONE ...");
    // Every existing configuration row gets 'SIM' after the column is added.
    ctx.run.guarded("update NFCE_CONFIGURACAO set MODO_DESCACRESC_ORC = 'SIM'",
                    "2/ Release 9155 update NFCE_CONFIGURACAO set MODO_DESCACRESC_ORC ...");
    // The table, its generator and its ID trigger are created before the rows below are inserted.
    createKeyedTable(ctx.run,
                     {"PROCON", kCreateProcon, "3/ Release 9155 CREATE TABLE PROCON ...",
                      "4/ Release 9155 CREATE GENERATOR PROCON_GEN ...",
                      "5/ Release 9155 CREATE TRIGGER PROCON_ID FOR PROCON ACTIVE BEFORE INSERT "
                      "POSITION 0 AS ..."});
    // IDs are counted here, not read from the table. PROCON is created just above, so the 27 rows
    // take 1 to 27 in kProcons order: SP gets 1 and DF gets 27.
    std::vector<Logged> procons;
    int id = 0;
    for (const auto& [uf, fone, endereco] : kProcons)
        procons.push_back({"INSERT INTO PROCON (ID, UF, FONE, ENDERECO) VALUES (" +
                               std::to_string(++id) + ", '" + uf + "', '" + fone + "', '" +
                               endereco + "');",
                           {}});
    // Only the last insert carries a line, so the block of 27 reports once.
    procons.back().line = "1 Release 9155 INSERT INTO PROCON ...";
    ctx.run.block(procons);
}

void CriaEstruturaTabelas9156(StepContext& ctx) {
    // Here the two tables, then their generators, then their triggers are created by separate
    // guarded statements instead of by createKeyedTable. Each trigger still comes after the table
    // it is declared FOR.
    ctx.run.guarded(kCreateRomaneio, "1/ Release 9156 CREATE TABLE ROMANEIO ...");
    ctx.run.guarded(kCreateRomaneioPedidos, "2/ Release 9156 CREATE TABLE ROMANEIO_PEDIDOS ...");
    ctx.run.guarded(ddl::keyGenerator("ROMANEIO"),
                    "3/ Release 9156 CREATE GENERATOR ROMANEIO_GEN; ...");
    ctx.run.guarded(ddl::keyGenerator("ROMANEIO_PEDIDOS"),
                    "4/ Release 9156 CREATE GENERATOR ROMANEIO_PEDIDOS_GEN; ...");
    ctx.run.guarded(ddl::keyTrigger("ROMANEIO"),
                    "5/ Release 9156 CREATE TRIGGER ROMANEIO_ID FOR ROMANEIO ACTIVE BEFORE INSERT "
                    "POSITION 0 AS ...");
    ctx.run.guarded(
        ddl::keyTrigger("ROMANEIO_PEDIDOS"),
        "6/ Release 9156 CREATE TRIGGER ROMANEIO_PEDIDOS_ID FOR ROMANEIO_PEDIDOS ACTIVE "
        "BEFORE INSERT POSITION 0 AS ...");
    // Both consumption columns are added in one statement and hold text.
    ctx.run.guarded(
        "ALTER TABLE PARAMETROS ADD CONSUMO_INDEVIDO_DATA  VARCHAR(100), "
        "ADD CONSUMO_INDEVIDO_MINUTOS  VARCHAR(100)",
        "7/ Release 9156 ALTER TABLE PARAMETROS ADD CONSUMO_INDEVIDO_DATA  VARCHAR ...");
}

void CriaEstruturaTabelas9157(StepContext& ctx) {
    // Every row is removed first, so the fixed IDs below cannot collide with old rows. Any
    // percentage set earlier is lost, because every type comes back with PERCENTUAL 0.
    ctx.run.guarded("DELETE FROM DESCONTOS_TIPO_PAGAMENTO",
                    "1/ Release 9157 DELETE FROM DESCONTOS_TIPO_PAGAMENTO ...");
    ctx.run.guarded("ALTER TABLE BOLETO ADD AGENCIA_CONTA_DG VARCHAR(10)",
                    "2/ Release 9157 ALTER TABLE BOLETO ADD AGENCIA_CONTA_DG VARCHAR(10) ...");
    std::vector<Logged> tipos;
    int id = 0;
    // IDs follow kTiposPagamento order: DINHEIRO gets 1, PIX 15 and OUTRO 18. Only the last insert
    // carries a line.
    for (const auto& [descricao, tipo] : kTiposPagamento)
        tipos.push_back(
            {"INSERT INTO DESCONTOS_TIPO_PAGAMENTO (ID, DESCRICAO, TIPO_PAGAMENTO, "
             "PERCENTUAL) VALUES (" +
                 std::to_string(++id) + ", '" + descricao + "', '" + tipo + "', 0);",
             {}});
    // "Inserts" and "das" run together in the line.
    tipos.back().line =
        "3/ Release 9157 Insertsdas formas de pagamento de DESCONTOS_TIPO_PAGAMENTO ...";
    ctx.run.block(tipos);
}

void CriaEstruturaTabelas9158(StepContext& ctx) {
    ctx.run.guarded(
        "ALTER TABLE NOTA_COMPRA_DETALHE ADD ICMS_CUSTO_DIFAL NUMERIC( 18, 2) DEFAULT 0",
        "1/ Release 9158 ALTER TABLE NOTA_COMPRA_DETALHE ADD ICMS_CUSTO_DIFAL NUMERIC( "
        "18, 2) DEFAULT 0 ...");
    // AUDITADO is added here before PRODUTOS_MOVIMENTACAO_IDX2 indexes it further down.
    ctx.run.guarded(
        "ALTER TABLE PRODUTOS_MOVIMENTACAO ADD AUDITADO CHAR(     1)",
        "2/ Release 9158 ALTER TABLE PRODUTOS_MOVIMENTACAO ADD AUDITADO CHAR(     1) ...");
    // Fifteen delivery-address columns are added in one statement; if any of them already exists,
    // none is added.
    ctx.run.guarded(
        "ALTER TABLE NFE ADD ENTRG_NOME VARCHAR( 60), ADD ENTRG_CIDADE VARCHAR( 60), "
        "ADD ENTRG_COD_MUNICIPIO INTEGER, ADD ENTRG_PAIS VARCHAR( 60), ADD ENTRG_COD_PAIS INTEGER, "
        "ADD ENTRG_FONE VARCHAR( 10), ADD ENTRG_EMAIL VARCHAR( 50), ADD ENTRG_BAIRRO VARCHAR( 60), "
        "ADD ENTRG_UF VARCHAR( 2), ADD ENTRG_CEP VARCHAR( 8), ADD ENTRG_CNPJ VARCHAR( 14), "
        "ADD ENTRG_IE VARCHAR( 14), ADD ENTRG_LOGRADOURO VARCHAR( 60), "
        "ADD ENTRG_NUMERO VARCHAR( 60), ADD ENTRG_COMPLEMENTO VARCHAR( 60)",
        "3/ Release 9158 ALTER TABLE NFE ADD ENTRG_NOME VARCHAR( 60) ...");
    // DIFAL settings keyed by NCM, created with a generator and an ID trigger.
    createKeyedTable(ctx.run, {"PRODUTOS_IMPORT_DIFAL", kCreateProdutosImportDifal,
                               "4/ Release 9158 CREATE TABLE PRODUTOS_IMPORT_DIFAL ...",
                               "5/ Release 9158 CREATE GENERATOR PRODUTOS_IMPORT_DIFAL_GEN ...",
                               "6/ Release 9158 CREATE TRIGGER PRODUTOS_IMPORT_DIFAL_ID FOR "
                               "PRODUTOS_IMPORT_DIFAL ACTIVE BEFORE INSERT POSITION 0 AS ..."});
    // Three separate indexes on PRODUTOS_MOVIMENTACAO: on ID, on AUDITADO and on ID_PRODUTO. Each
    // is guarded on its own.
    ctx.run.guarded("CREATE INDEX PRODUTOS_MOVIMENTACAO_IDX1 ON PRODUTOS_MOVIMENTACAO (ID);",
                    "7/ Release 9158 CREATE INDEX PRODUTOS_MOVIMENTACAO_IDX1 ON "
                    "PRODUTOS_MOVIMENTACAO (ID); ...");
    ctx.run.guarded("CREATE INDEX PRODUTOS_MOVIMENTACAO_IDX2 ON PRODUTOS_MOVIMENTACAO (AUDITADO);",
                    "8/ Release 9158 CREATE INDEX PRODUTOS_MOVIMENTACAO_IDX2 ON "
                    "PRODUTOS_MOVIMENTACAO (AUDITADO); ...");
    ctx.run.guarded(
        "CREATE INDEX PRODUTOS_MOVIMENTACAO_IDX3 ON PRODUTOS_MOVIMENTACAO (ID_PRODUTO);",
        "9/ Release 9158 CREATE INDEX PRODUTOS_MOVIMENTACAO_IDX3 ON PRODUTOS_MOVIMENTACAO "
        "(ID_PRODUTO); ...");
    // The four deletion and insertion audit columns are added together in one statement.
    ctx.run.guarded(
        "ALTER TABLE ORCAMENTO_ITENS ADD ID_USUARIO_EXCLUSAO INTEGER, ADD DTHR_EXCLUSAO "
        "TIMESTAMP, ADD DTHR_INSERCAO TIMESTAMP, ADD COMPUTADOR_EXCLUSAO VARCHAR(100)",
        "10/ Release 9158 ALTER TABLE ORCAMENTO_ITENS ADD ID_USUARIO_EXCLUSA ...");
}

void CriaEstruturaTabelas9159(StepContext& ctx) {
    // Medicine batch columns for NF-e items, all added in one statement.
    ctx.run.guarded(
        "ALTER TABLE NFE_ITENS       ADD MED_QTDE_LOTE  NUMERIC( 18, 2), ADD MED_NRO_LOTE "
        "VARCHAR( 20), ADD MED_DTFAB DATE, ADD MED_DTVAL DATE, ADD MED_COD_AGREG VARCHAR( 20), "
        "ADD MED_COD_ANVISA VARCHAR( 13), ADD MED_MOT_ISENCAO VARCHAR( 255)",
        "1/ Release 9159 ALTER TABLE NFE_ITENS       ADD MED_QTDE_LOTE  NUMERIC( 18, 2) ...");
    ctx.run.guarded(
        "ALTER TABLE NFCE_CONFIGURACAO  ADD VENDE_NAGATIVO_ORC CHAR( 1)",
        "2/ Release 9159 ALTER TABLE NFCE_CONFIGURACAO  ADD VENDE_NAGATIVO_ORC CHAR( 1) ...");
    ctx.run.guarded(
        "ALTER TABLE ORCAMENTO  ADD FLAG_USO CHAR( 1), ADD FLAG_SERIAL_HD VARCHAR( 300)",
        "3/ Release 9159 ALTER TABLE ORCAMENTO  ADD FLAG_USO CHAR( 1) ...");
    ctx.run.guarded(
        "ALTER TABLE NOTA_COMPRA  ADD FLAG_USO CHAR( 1), ADD FLAG_SERIAL_HD VARCHAR( 300)",
        "4/ Release 9159 ALTER TABLE NOTA_COMPRA  ADD FLAG_USO CHAR( 1), ...");
    // Parameter column added on its own, so it is independent of the ORCAMENTO and NOTA_COMPRA
    // flags above.
    ctx.run.guarded(
        "ALTER TABLE PARAMETROS  ADD IMPORT_DEDUZIR20_ANT_PGTOIMP CHAR( 3)",
        "5/ Release 9159 ALTER TABLE PARAMETROS  ADD IMPORT_DEDUZIR20_ANT_PGTOIMP CHAR( "
        "3) ...");
}

void CriaEstruturaTabelas9160(StepContext& ctx) {
    // The issuer's state is read once and decides whether the benefit codes are loaded.
    const std::string uf = ufEmitente(ctx);
    ctx.run.guarded(
        "ALTER TABLE NFCE_CONFIGURACAO  ADD TEF_NUMERO_VIAS_ADM INTEGER",
        "1/ Release 9160 ALTER TABLE NFCE_CONFIGURACAO  ADD TEF_NUMERO_VIAS_ADM INTEGER ...");
    ctx.run.guarded("ALTER TABLE NFE_ITENS ADD VALOR_COMERCIAL NUMERIC(18,2)",
                    "2/ Release 9160 ALTER TABLE NFE_ITENS ADD VALOR_COMERCIAL NUMERIC(18,2) ...");
    ctx.run.guarded(
        "ALTER TABLE NFE_ITENS ADD QUANTIDADE_COMERCIAL NUMERIC(18,3)",
        "3/ Release 9160 ALTER TABLE NFE_ITENS ADD QUANTIDADE_COMERCIAL NUMERIC(18,3) ...");
    // Only issuers in GO or DF get the generator reset and a load, and at most one of the two
    // loads below runs.
    if (ufEntre(uf, {"GO", "DF"})) {
        // The scripts insert without ID: the generator must first pass the rows already there.
        // The read is not guarded: without the table the step ends here.
        const long long maiorId =
            ctx.run.readInteger("SELECT MAX(ID) AS MaiorID FROM BENEFICIO_FISCAL");
        // Example: with rows numbered up to 350, the generator is set to 350, so the script's rows
        // are numbered above it. A result of zero or less leaves the generator unchanged and logs
        // nothing.
        if (maiorId > 0) {
            // Run without a line of its own; the fixed line is logged right after it.
            ctx.run.guarded("SET GENERATOR BENEFICIO_FISCAL_GEN TO " + std::to_string(maiorId));
            ctx.run.log("4 Release 9160 SET GENERATOR BENEFICIO_FISCAL_GEN TO ...");
        }
        // Each load runs inside its own guard, with its line after the call. So the line appears
        // only when the load returns, and a failed load does not stop the NFS-e columns below.
        if (uf == "GO")
            ctx.run.guard([&] {
                ctx.reference.InsertCodigosBeneficioFiscalGO();
                ctx.run.log("5 Release 9160 Insert ScriptCodigoBenfGO.sql ...");
            });
        if (uf == "DF")
            ctx.run.guard([&] {
                ctx.reference.InsertCodigosBeneficioFiscalDF();
                ctx.run.log("6 Release 9160 Insert ScriptCodigoBenfDF.sql ...");
            });
    }
    ctx.run.guarded("ALTER TABLE NFSE_CONFIGURACAO ADD INFORMAR_ALIQ_SIMPLES INTEGER",
                    "7/ Release 9160 ALTER TABLE NFSE_CONFIGURACAO ADD INFORMAR_ALIQ_SIMPLES "
                    "INTEGER ...");
    // The substitute's ID and its ISS number are added as two separate statements.
    ctx.run.guarded("ALTER TABLE NFSE ADD ID_SUBSTITUTO INTEGER",
                    "8/ Release 9160 ALTER TABLE NFSE ADD ID_SUBSTITUTO INTEGER ...");
    ctx.run.guarded("ALTER TABLE NFSE ADD ISS_NUM_SUBSTITUTO VARCHAR(20)",
                    "9/ Release 9160 ALTER TABLE NFSE ADD ISS_NUM_SUBSTITUTO VARCHAR(20) ...");
    // The same helper runs again in 9160b and 9161, each time with its own lines.
    adicionaColunasDiferimento(ctx.run,
                               "10/ Release 9160 ALTER TABLE NFE_ITENS ADD ICMS_DIF_TAXA  NUMERIC( "
                               "18, 2), ADD ICMS_DIF_VALOR  NUMERIC( 18, 2) ...",
                               "11/ Release 9160 ALTER TABLE PRODUTOS ADD RED_DIF_BASE_ICMS  "
                               "NUMERIC( 18, 4) ...");
}

void CriaEstruturaTabelas9160b(StepContext& ctx) {
    // Repeats only the deferral columns of 9160, with lines labelled 9160b.
    adicionaColunasDiferimento(ctx.run,
                               "1/ Release 9160b ALTER TABLE NFE_ITENS ADD ICMS_DIF_TAXA  NUMERIC( "
                               "18, 2), ADD ICMS_DIF_VALOR  NUMERIC( 18, 2) ...",
                               "2/ Release 9160b ALTER TABLE PRODUTOS ADD RED_DIF_BASE_ICMS  "
                               "NUMERIC( 18, 4) ...");
}

void CriaEstruturaTabelas9161(StepContext& ctx) {
    // Read first; it is used only to choose the product update below.
    const std::string uf = ufEmitente(ctx);
    adicionaColunasDiferimento(ctx.run,
                               "1/ Release 9161 ALTER TABLE NFE_ITENS ADD ICMS_DIF_TAXA  NUMERIC( "
                               "18, 2), ADD ICMS_DIF_VALOR  NUMERIC( 18, 2) ...",
                               "2/ Release 9161 ALTER TABLE PRODUTOS ADD RED_DIF_BASE_ICMS  "
                               "NUMERIC( 18, 4) ...");
    ctx.run.guarded("CREATE ASC INDEX NFCE_IDX8 ON NFCE (ID)",
                    "3/ Release 9161 CREATE ASC INDEX NFCE_IDX8 ON NFCE (ID) ...");
    // Rewrites the interstate table with the twelve 2023 rates, in kAliquotas2023 order.
    atualizaInterestadual(ctx.run, kAliquotas2023,
                          "5/ Release 9161 Update tributacao na interestadual -  novas aliquotas "
                          "...");
    // TRIBUTACAO is rewritten with thirteen rates, from 0 to 27; "17,5" is written with a decimal
    // comma.
    reescreveTributacao(
        ctx.run, "6/ Release 9161 DELETE FROM TRIBUTACAO ...",
        {"0", "4", "7", "12", "17", "17,5", "18", "19", "20", "21", "22", "25", "27"},
        "7/ Release 9161 Update tributacao -  novas aliquotas ...");
    // The states in kAliquotas2023 are all different, so at most one product update runs. For an
    // issuer in PI it is the "21" statement; an issuer in a state outside the list, such as SP,
    // gets none.
    for (const auto& [estado, aliquota] : kAliquotas2023)
        if (uf == estado)
            ctx.run.guarded(produtosPara2023(aliquota),
                            "8/ Release 9161 update PRODUTOS set ICMS  ...");
    // Created after the rates work, with its own generator and ID trigger.
    createKeyedTable(ctx.run,
                     {"REDES_PIX", kCreateRedesPix, "9/ Release 9161 CREATE TABLE REDES_PIX  ...",
                      "10/ Release 9161 CREATE GENERATOR REDES_PIX_GEN;  ...",
                      "11/ Release 9161 CREATE TRIGGER REDES_PIX_ID FOR REDES_PIX ACTIVE BEFORE "
                      "INSERT POSITION 0 AS  ..."});
    // VIGENCIA and UN are added before IBPT is emptied and refilled below.
    ctx.run.guarded(
        "ALTER TABLE IBPT ADD VIGENCIA VARCHAR(    10), ADD UN VARCHAR(    20)",
        "12/ Release 9161 ALTER TABLE IBPT ADD VIGENCIA VARCHAR(    10), ADD UN VARCHAR(    20) "
        "...");
    // IBPT is emptied only when the script that refills it can be run.
    if (ctx.reference.scriptLegivel(arquivos::kNovaIbpt2023))
        ctx.run.guarded("DELETE FROM IBPT", "13/ Release 9161 Limpando Tabela IBPT ... ");
    // The loader writes its own lines (14 and 15).
    ctx.run.guard([&] { ctx.reference.InsertSQLNovaTabelaNCM2023(); });
    // The three fuel columns are added in one statement; two of them default to 0.
    ctx.run.guarded(
        "ALTER TABLE PRODUTOS ADD COMBUSTIVEL_BIO INTEGER DEFAULT 0, ADD COMBUSTIVEL_UFORIG "
        "CHAR(2), ADD COMBUSTIVEL_TAXA_UFORIG INTEGER DEFAULT 0",
        "16/ Release 9161 ALTER TABLE PRODUTOS ADD COMBUSTIVEL_BIO INTEGER DEFAULT 0 ...");
    // Runs again as the first statement of 9162, with that step's lines.
    adicionaColunasMonofasico(ctx.run,
                              "17/ Release 9161 ALTER TABLE NFE_ITENS ADD ICMS_MONO_RET_VALOR "
                              "NUMERIC( 18, 2), ...",
                              "18/ Release 9161 ALTER TABLE NFCE_ITENS ADD ICMS_MONO_RET_VALOR "
                              "NUMERIC( 18, 2) ...");
}

void CriaEstruturaTabelas9162(StepContext& ctx) {
    // Same helper and columns as in 9161, logged under 9162.
    adicionaColunasMonofasico(ctx.run,
                              "1/ Release 9162 ALTER TABLE NFE_ITENS ADD ICMS_MONO_RET_VALOR "
                              "NUMERIC( 18, 2), ...",
                              "2/ Release 9162 ALTER TABLE NFCE_ITENS ADD ICMS_MONO_RET_VALOR "
                              "NUMERIC( 18, 2) ...");
    // Batch columns for purchase-note items, like those 9159 gave NFE_ITENS, without MED_COD_AGREG
    // and MED_MOT_ISENCAO, and with MED_VLR_PMC and MED_SALDO_LOTE added.
    ctx.run.guarded(
        "ALTER TABLE NOTA_COMPRA_DETALHE ADD MED_NRO_LOTE VARCHAR(    20)  COLLATE NONE, "
        "ADD MED_QTDE_LOTE NUMERIC( 18, 2), ADD MED_DTFAB DATE, ADD MED_DTVAL DATE, "
        "ADD MED_COD_ANVISA VARCHAR(    13)  COLLATE NONE, ADD MED_VLR_PMC NUMERIC( 18, 2), "
        "ADD MED_SALDO_LOTE NUMERIC( 18, 2)",
        "3/ Release 9162 ALTER TABLE NOTA_COMPRA_DETALHE ADD MED_NRO_LOTE VARCHAR(    20)  "
        "COLLATE NONE, ...");
    ctx.run.guarded(
        kAdicionaRedBaseIcmsNfce,
        "4/ Release 9162 ALTER TABLE NFCE_ITENS ADD RED_BASE_ICMS NUMERIC( 18, 6), ...");
    // The drop is guarded, so a database without the procedure still reaches the creation below.
    ctx.run.guarded("DROP PROCEDURE SP_RATEIO_NFCE",
                    "5/ Release 9162 DROP PROCEDURE SP_RATEIO_NFCE ...");
    // Run without parameters, so the body's :variables reach the server as written.
    ctx.run.guarded(procedureRateioNfce(),
                    "6/ Release 9162 CREATE OR ALTER PROCEDURE SP_RATEIO_NFCE, ...");
    // Only the city with code 2410306 is renamed.
    ctx.run.guarded("UPDATE CIDADES SET CIDADE = 'CAIADA' WHERE CODIGO = 2410306",
                    "7/ Release 9162 UPDATE CIDADES SET CIDADE = 'CAIADA' WHERE CODIGO = 2410306 "
                    "...");
}

void CriaEstruturaTabelas9162b(StepContext& ctx) {
    // A single guarded column add, logged under 9162b.
    ctx.run.guarded("ALTER TABLE NFE_ITENS ADD ID_GRADE_ITENS INTEGER",
                    "1/ Release 9162b ALTER TABLE NFE_ITENS ADD ID_GRADE_ITENS INTEGER ...");
}

}  // namespace quor::release
