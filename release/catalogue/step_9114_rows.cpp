// The default rows of step 9114: the banks and the chart of accounts.
#include "catalogue/step_9114_rows.h"

namespace quor::release {

namespace {

// One BANCO row: id goes to the ID column and banco to the BANCO column, so they are two separate
// numbers. For example, {2, 104, ...} writes ID 2 and BANCO 104. descricao is written as a quoted
// text literal.
struct Banco {
    int id;
    int banco;
    const char* descricao;
};

// There is no bank 9.
const Banco kBancos[] = {
    {1, 1, "BANCO DO BRASIL S.A."},
    {2, 104, "CAIXA ECONÔMICA FEDERAL"},
    {3, 4, "BANCO DO NORDESTE DO BRASIL S.A."},
    {4, 237, "BANCO BRADESCO S.A."},
    {5, 341, "BANCO ITAU S.A."},
    {6, 409, "UNIBANCO - UNIAO DE BANCOS BRASILEIROS S.A."},
    {7, 745, "BANCO CITIBANK S.A."},
    {8, 399, "HSBC BANK BRASIL S.A."},
    {10, 347, "BANCO SUDAMERIS"},
    {11, 356, "BANCO REAL"},
    {12, 756, "SICCOB-COOPERE"},
};

// One PLANO_CONTAS row, in column order. Each text field goes through literal, so the nullptr in
// tipo or operacional becomes an SQL NULL, not a quoted string.
struct Conta {
    int id;
    const char* conta;
    int indice;
    // The table uses only "N1" and "CONTA" here. Rows 40 and 41 sit three levels deep and still
    // carry "N1".
    const char* arvore;
    const char* descricao;
    const char* tipo;  // nullptr: NULL
    // The table holds "C" for every row under "1", "D" for every row under "2" and "R" for every
    // row under "3".
    const char* dc;
    // "S" appears exactly on the rows whose tipo is "FIXA" or "VARIAVEL". The FORNECEDOR and
    // PROLABORE rows and the grouping rows hold NULL.
    const char* operacional;  // nullptr: NULL
};

// The rows are listed with IDs 1 to 43 and no gaps, and each parent comes before its children: "2"
// (13), then "2.1" (14), then "2.1.01" (15). The statements come out in this order.
const Conta kPlanoContas[] = {
    {1, "1", 1, "N1", "ATIVO", nullptr, "C", nullptr},
    {2, "1.1", 11, "N1", "ATIVO CIRCULANTE", nullptr, "C", nullptr},
    {3, "1.1.1", 111, "N1", "DISPONIVEL", nullptr, "C", nullptr},
    {4, "1.1.1.01", 11101, "CONTA", "CONTA CAIXA", nullptr, "C", nullptr},
    {5, "1.1.1.02", 11102, "CONTA", "CONTA BANCO", nullptr, "C", nullptr},
    {6, "1.1.1.03", 11103, "CONTA", "APLICAÇÕES FINANCEIRAS", nullptr, "C", nullptr},
    {7, "1.1.2", 112, "N1", "REALIZÁVEL", nullptr, "C", nullptr},
    {8, "1.1.2.01", 11201, "CONTA", "CONTAS DE CLIENTE", nullptr, "C", nullptr},
    {9, "1.1.3", 113, "N1", "ESTOQUE", nullptr, "C", nullptr},
    {10, "1.2", 12, "N1", "ATIVO NÃO CIRCULANTE", nullptr, "C", nullptr},
    {11, "1.2.01", 1201, "CONTA", "IMOBILIZADO", nullptr, "C", nullptr},
    {12, "1.2.02", 1202, "CONTA", "INVESTIMENTOS", nullptr, "C", nullptr},
    {13, "2", 2, "N1", "PASSIVO", nullptr, "D", nullptr},
    {14, "2.1", 21, "N1", "PASSIVO CIRCULANTE", nullptr, "D", nullptr},
    {15, "2.1.01", 2101, "CONTA", "ALUGUEL", "FIXA", "D", "S"},
    {16, "2.1.02", 2102, "CONTA", "TELEFONE", "FIXA", "D", "S"},
    {17, "2.1.03", 2103, "CONTA", "AGUA", "FIXA", "D", "S"},
    {18, "2.1.04", 2104, "CONTA", "ENERGIA", "FIXA", "D", "S"},
    {19, "2.1.05", 2105, "CONTA", "IMPOSTOS", "FIXA", "D", "S"},
    {20, "2.1.06", 2106, "CONTA", "DIVERSOS", "VARIAVEL", "D", "S"},
    {21, "2.1.07", 2107, "CONTA", "GRÁFICA", "VARIAVEL", "D", "S"},
    {22, "2.1.08", 2108, "CONTA", "FRETE", "VARIAVEL", "D", "S"},
    {23, "2.1.09", 2109, "CONTA", "CONTABILIDADE", "FIXA", "D", "S"},
    {24, "2.1.10", 2110, "CONTA", "MATERIAL LIMPEZA", "VARIAVEL", "D", "S"},
    {25, "2.1.11", 2111, "CONTA", "MATERIAL CONSUMO", "VARIAVEL", "D", "S"},
    {26, "2.1.12", 2112, "CONTA", "FORNECEDORES", "FORNECEDOR", "D", nullptr},
    {27, "2.1.13", 2113, "CONTA", "PROLABORE", "PROLABORE", "D", nullptr},
    {28, "2.1.14", 2114, "CONTA", "MANUTENÇÃO VEICULO", "VARIAVEL", "D", "S"},
    {29, "2.1.15", 2115, "CONTA", "PROPAGANDA", "VARIAVEL", "D", "S"},
    {30, "2.1.16", 2116, "CONTA", "JUROS", "VARIAVEL", "D", "S"},
    {31, "2.1.17", 2117, "CONTA", "INSS", "FIXA", "D", "S"},
    {32, "2.1.18", 2118, "CONTA", "FGTS", "FIXA", "D", "S"},
    {33, "2.1.19", 2119, "CONTA", "FUNIONARIOS", "FIXA", "D", "S"},
    {34, "2.1.20", 2120, "CONTA", "COMBUSTIVEL", "VARIAVEL", "D", "S"},
    {35, "2.1.21", 2121, "CONTA", "MANUTENCAO EQUIPAMENTO", "VARIAVEL", "D", "S"},
    {36, "2.1.22", 2122, "CONTA", "COMISSOES", "VARIAVEL", "D", "S"},
    {37, "2.1.23", 2123, "CONTA", "VIAGENS NEGOCIO", "VARIAVEL", "D", "S"},
    {38, "3", 3, "N1", "CONTAS DE RESULTADO", nullptr, "R", nullptr},
    {39, "3.1", 31, "N1", "RECEITA LÍQUIDA", nullptr, "R", nullptr},
    {40, "3.1.01", 3101, "N1", "RECEITA BRUTA DE VENDAS", nullptr, "R", nullptr},
    {41, "3.1.02", 3102, "N1", "DEDUÇÕES DE VENDA", nullptr, "R", nullptr},
    {42, "3.2", 32, "N1", "CUSTOS DE MERCADORIAS/SERVIÇOS", nullptr, "R", nullptr},
    {43, "3.3", 33, "N1", "DESPESAS OPERACIONAIS", nullptr, "R", nullptr},
};

// A text literal, or NULL. The values are the program's own constants, none with a quote.
std::string literal(const char* text) {
    // The text is placed between single quotes as it stands. A null pointer gives the bare word
    // NULL, so "FIXA" becomes 'FIXA' while a missing tipo becomes NULL.
    return text ? "'" + std::string(text) + "'" : std::string("NULL");
}

}  // namespace

// Builds one statement per kBancos entry, in array order, each ending in ';'. ID and BANCO are
// unquoted numbers from to_string; the name is quoted. For example, the entry {10, 347, ...}
// yields "... VALUES (10, 347, '...');".
std::vector<std::string> insertsBanco() {
    std::vector<std::string> statements;
    for (const auto& b : kBancos) {
        statements.push_back("INSERT INTO BANCO (ID, BANCO, DESCRICAO_BANCO) VALUES (" +
                             std::to_string(b.id) + ", " + std::to_string(b.banco) + ", " +
                             literal(b.descricao) + ");");
    }
    return statements;
}

// Builds one eight-column statement per account, in array order. id and indice are unquoted; the
// rest are quoted or NULL. The entry with id 15 yields "VALUES (15, '2.1.01', 2101, 'CONTA',
// 'ALUGUEL', 'FIXA', 'D', 'S');".
std::vector<std::string> insertsPlanoContas() {
    std::vector<std::string> statements;
    for (const auto& c : kPlanoContas) {
        statements.push_back(
            "INSERT INTO PLANO_CONTAS (ID, CONTA, INDICE, ARVORE, DESCRICAO, TIPO, DC, "
            "OPERACIONAL) VALUES (" +
            std::to_string(c.id) + ", " + literal(c.conta) + ", " + std::to_string(c.indice) +
            ", " + literal(c.arvore) + ", " + literal(c.descricao) + ", " + literal(c.tipo) + ", " +
            literal(c.dc) + ", " + literal(c.operacional) + ");");
    }
    return statements;
}

}  // namespace quor::release
