/*
 * Builds the alignment's gate table once and runs it against a database's stored build. Each row
 * pairs a comparison and a threshold with content: either one catalogue step wrapped by passo, or
 * a gateN function that mixes column additions, updates, folder creations and file copies. Gate
 * numbers come from a row's position, so inserting or moving a row renumbers every later gate and
 * changes what an earlier skipThrough refers to. gatesAdmitidos filters the table by the stored
 * build, and AlinhaBancoDados runs the admitted contents in table order, telling its observers
 * before and after each one.
 */
#include "catalogue/alinha_banco_dados.h"

#include <filesystem>
#include <system_error>

#include "catalogue/catalogue.h"
#include "plumbing/build_primitives.h"
#include "plumbing/cobranca_copies.h"
#include "reference_data/row_helpers.h"

namespace quor::release {

namespace fs = std::filesystem;

namespace {

using Passo = void (*)(StepContext&);
using Conteudo = std::function<void(StepContext&)>;

// A catalogue step in a guard of its own: a failure ends only that step.
void executaPasso(StepContext& ctx, Passo passo) {
    ctx.run.guard([&] { passo(ctx); });
}

// Wraps a bare step pointer as a gate's content, so single-step rows and combined gateN functions
// share one type. The pointer is captured by value, and the step still gets its own guard through
// executaPasso.
Conteudo passo(Passo p) {
    return [p](StepContext& ctx) { executaPasso(ctx, p); };
}

// Folder creations and copies of the alignment report nothing and fail silently.
void criaPasta(const std::string& pasta) {
    std::error_code ec;
    // The error_code overloads keep any failure from throwing. Only the last level is created, so
    // a missing parent leaves no folder. Names are joined by plain concatenation, so ctx.Destino
    // must end with a separator.
    if (!fs::exists(pasta, ec)) fs::create_directory(pasta, ec);
}

void copiaSeFaltar(const std::string& origem, const std::string& destino) {
    std::error_code ec;
    // An existing destination is left as it is, so a file already in place is not overwritten. A
    // missing destination folder makes copy_file fail into ec, and nothing is copied.
    if (!fs::exists(destino, ec)) fs::copy_file(origem, destino, ec);
}

// The four ANP columns that gates 3 and 4 add to the item tables.
void adicionaColunasAnp(StepContext& ctx, const std::string& tabela) {
    // The same four definitions go to each table passed: gate 3 uses them for PRODUTOS and
    // NFCE_ITENS, and gate 4 uses them for NFE_ITENS.
    ComparaCampoNovosNoBancoDados(ctx.run, tabela, "ANP_GLP_TAXA", "ANP_GLP_TAXA NUMERIC( 18, 4)");
    ComparaCampoNovosNoBancoDados(ctx.run, tabela, "ANP_GNN_TAXA", "ANP_GNN_TAXA NUMERIC( 18, 4)");
    ComparaCampoNovosNoBancoDados(ctx.run, tabela, "ANP_GNI_TAXA", "ANP_GNI_TAXA NUMERIC( 18, 4)");
    ComparaCampoNovosNoBancoDados(ctx.run, tabela, "ANP_GLP_PESO_LIQ",
                                  "ANP_GLP_PESO_LIQ NUMERIC( 18, 4)");
}

void gate1(StepContext& ctx) {
    // The check and the insert share one guard. The insert runs only when the check finds the pair
    // absent, so running gate 1 again adds no second row.
    ctx.run.guard([&] {
        if (!ctx.rows.ChkExistModulosComplementos("Estoque", "Alterar Quantidade"))
            ctx.rows.FnInsertModulosComplementos("Estoque", "Alterar Quantidade");
    });
}

void gate2(StepContext& ctx) {
    ComparaCampoNovosNoBancoDados(ctx.run, "NFE_ITENS", "NRO_PEDIDO", "NRO_PEDIDO VARCHAR(   15)");
    ComparaCampoNovosNoBancoDados(ctx.run, "NFE_ITENS", "NRO_ITEM_PEDIDO",
                                  "NRO_ITEM_PEDIDO VARCHAR(   6)");
    // The table step comes after both column calls and has its own guard, so its failure does not
    // undo them.
    executaPasso(ctx, CriaEstruturaTabelaProdutoAliquotaST);
}

void gate3(StepContext& ctx) {
    ComparaCampoNovosNoBancoDados(ctx.run, "NFE_ITENS", "ICMS_TAXA_ST_PROPRIO",
                                  "ICMS_TAXA_ST_PROPRIO NUMERIC( 18, 2) DEFAULT 0");
    ComparaCampoNovosNoBancoDados(ctx.run, "PRODUTOS_ALIQUOTAS_ST", "MVA", "MVA NUMERIC( 18, 4)");
    adicionaColunasAnp(ctx, "PRODUTOS");
    adicionaColunasAnp(ctx, "NFCE_ITENS");
}

void gate4(StepContext& ctx) {
    adicionaColunasAnp(ctx, "NFE_ITENS");
}

void gate5(StepContext& ctx) {
    ComparaCampoNovosNoBancoDados(ctx.run, "PARAMETROS", "IMPORT_UPDTE_CUSTO",
                                  "IMPORT_UPDTE_CUSTO CHAR(     3)  COLLATE NONE");
    ComparaCampoNovosNoBancoDados(ctx.run, "NOTA_COMPRA", "DATA_LANC", "DATA_LANC DATE");
    // Each update writes a column added just above, so the additions must come first in this
    // function.
    UpdateGenericoNoBancoDados(ctx.run, "PARAMETROS", "IMPORT_UPDTE_CUSTO = 'SIM'", "");
    UpdateGenericoNoBancoDados(ctx.run, "NOTA_COMPRA", "DATA_LANC = DATA_SAIDA", "");
}

void gate6(StepContext& ctx) {
    ComparaCampoNovosNoBancoDados(ctx.run, "NOTA_COMPRA", "MOVIMENTA_ESTOQUE",
                                  "MOVIMENTA_ESTOQUE CHAR(     1)");
}

void gate9(StepContext& ctx) {
    executaPasso(ctx, CriaEstruturaTabelaMDFe);
    // The folder is made even when the table step fails, since that failure stays inside the
    // step's guard.
    criaPasta(ctx.Destino + "XML_MDFe");
}

void gate10(StepContext& ctx) {
    executaPasso(ctx, CriaEstruturaTabelaRedeTEF);
    // The logo is copied from the release folder's Logo subfolder to the same place under the
    // destination, and only when it is not already there.
    copiaSeFaltar(ctx.Origem + "Logo/LogoMdfe.bmp", ctx.Destino + "Logo/LogoMdfe.bmp");
}

void gate11(StepContext& ctx) {
    criaPasta(ctx.Destino + "ArquivoPRN");
    criaPasta(ctx.Destino + "imgPagamentos");
    // Both folders are made before the step, so they exist even if CriaEstruturaTabelas9114 fails.
    executaPasso(ctx, CriaEstruturaTabelas9114);
}

void gate16(StepContext& ctx) {
    executaPasso(ctx, CriaEstruturaTabelas9117);
    // Each copy is preceded by a log line and a progress text, so the run log names the copy under
    // way.
    ctx.run.log("Atualizando Remessa ...");
    ctx.run.progress("Copiando Remessa ...");
    CopiarCobrancaLogo(ctx.Origem, ctx.Destino);
    ctx.run.log("Atualizando ImgLayout ...");
    ctx.run.progress("Copiando ImgLayout ...");
    CopiarCobrancaImgLayout(ctx.Origem, ctx.Destino);
}

void gate28(StepContext& ctx) {
    executaPasso(ctx, CriaEstruturaTabelas9127);
    criaPasta(ctx.Destino + "XML_CTE");
}

// Short aliases that keep the rows of the table below aligned.
constexpr Comparacao LT = Comparacao::Menor;
constexpr Comparacao LE = Comparacao::MenorOuIgual;
constexpr Comparacao EQ = Comparacao::Igual;

// One row of the table. Its gate number is not stored here; montaGates assigns it from the row's
// position.
struct Linha {
    Comparacao comparacao;
    int limite;
    const char* nome;
    Conteudo conteudo;
};

// A catalogue step alone in its gate: its name and its call.
#define PASSO(f) #f, passo(f)

std::vector<Gate> montaGates() {
    // Rows are in execution order. A threshold may appear twice with different comparisons. For
    // 9115, a stored build of 9114 runs gates 12 and 13, a build of 9115 runs only gate 13, and a
    // build of 9116 runs neither. The only = row is gate 61 (9160b), which runs solely for a
    // stored build of exactly 9160.
    const Linha linhas[] = {
        {LT, 9102,
         "ChkExistModulosComplementos+FnInsertModulosComplementos(Estoque, Alterar Quantidade)",
         gate1},
        {LT, 9103, "NFE_ITENS columns+CriaEstruturaTabelaProdutoAliquotaST", gate2},
        {LT, 9104, "NFE_ITENS, PRODUTOS_ALIQUOTAS_ST, PRODUTOS, NFCE_ITENS columns", gate3},
        {LT, 9105, "NFE_ITENS ANP columns", gate4},
        {LT, 9108, "PARAMETROS, NOTA_COMPRA columns and updates", gate5},
        {LT, 9109, "NOTA_COMPRA column", gate6},
        {LT, 9110, PASSO(CriaEstruturaTabelaEncartePromocional)},
        {LT, 9111, PASSO(CriaEstruturaTabelaProdutoMovimentacao)},
        {LT, 9112, "CriaEstruturaTabelaMDFe+XML_MDFe folder", gate9},
        {LT, 9113, "CriaEstruturaTabelaRedeTEF+Logo/LogoMdfe.bmp", gate10},
        {LT, 9114, "ArquivoPRN, imgPagamentos folders+CriaEstruturaTabelas9114", gate11},
        {LT, 9115, PASSO(CriaEstruturaTabelas9115)},
        {LE, 9115, PASSO(CriaEstruturaTabelas9115b)},
        {LT, 9116, PASSO(CriaEstruturaTabelas9116)},
        {LE, 9116, PASSO(CriaEstruturaTabelas9116b)},
        {LT, 9117, "CriaEstruturaTabelas9117+CopiarCobrancaLogo+CopiarCobrancaImgLayout", gate16},
        {LT, 9118, PASSO(CriaEstruturaTabelas9118)},
        {LE, 9118, PASSO(CriaEstruturaTabelas9118b)},
        {LE, 9118, PASSO(CriaEstruturaTabelas9118c)},
        {LT, 9119, PASSO(CriaEstruturaTabelas9119)},
        {LT, 9121, PASSO(CriaEstruturaTabelas9121)},
        {LE, 9121, PASSO(CriaEstruturaTabelas9121b)},
        {LT, 9122, PASSO(CriaEstruturaTabelas9122)},
        {LE, 9122, PASSO(CriaEstruturaTabelas9122b)},
        {LT, 9123, PASSO(CriaEstruturaTabelas9123)},
        {LE, 9125, PASSO(CriaEstruturaTabelas9125)},
        {LE, 9126, PASSO(CriaEstruturaTabelas9126)},
        {LT, 9127, "CriaEstruturaTabelas9127+XML_CTE folder", gate28},
        {LT, 9128, PASSO(CriaEstruturaTabelas9128)},
        {LE, 9128, PASSO(CriaEstruturaTabelas9128b)},
        {LT, 9129, PASSO(CriaEstruturaTabelas9129)},
        {LE, 9130, PASSO(CriaEstruturaTabelas9130)},
        {LE, 9131, PASSO(CriaEstruturaTabelas9131)},
        {LE, 9132, PASSO(CriaEstruturaTabelas9132)},
        {LT, 9133, PASSO(CriaEstruturaTabelas9133)},
        {LT, 9134, PASSO(CriaEstruturaTabelas9134)},
        {LT, 9135, PASSO(CriaEstruturaTabelas9135)},
        {LT, 9136, PASSO(CriaEstruturaTabelas9136)},
        {LT, 9137, PASSO(CriaEstruturaTabelas9137)},
        {LT, 9138, PASSO(CriaEstruturaTabelas9138)},
        {LT, 9139, PASSO(CriaEstruturaTabelas9139)},
        {LT, 9141, PASSO(CriaEstruturaTabelas9141)},
        {LT, 9142, PASSO(CriaEstruturaTabelas9142)},
        {LT, 9143, PASSO(CriaEstruturaTabelas9143)},
        {LT, 9144, PASSO(CriaEstruturaTabelas9144)},
        {LT, 9145, PASSO(CriaEstruturaTabelas9145)},
        {LT, 9146, PASSO(CriaEstruturaTabelas9146)},
        {LT, 9147, PASSO(CriaEstruturaTabelas9147)},
        {LT, 9148, PASSO(CriaEstruturaTabelas9148)},
        {LT, 9149, PASSO(CriaEstruturaTabelas9149)},
        {LT, 9150, PASSO(CriaEstruturaTabelas9150)},
        {LT, 9151, PASSO(CriaEstruturaTabelas9151)},
        {LE, 9152, PASSO(CriaEstruturaTabelas9152)},
        {LE, 9153, PASSO(CriaEstruturaTabelas9153)},
        {LE, 9155, PASSO(CriaEstruturaTabelas9155)},
        {LE, 9156, PASSO(CriaEstruturaTabelas9156)},
        {LE, 9157, PASSO(CriaEstruturaTabelas9157)},
        {LE, 9158, PASSO(CriaEstruturaTabelas9158)},
        {LE, 9159, PASSO(CriaEstruturaTabelas9159)},
        {LT, 9160, PASSO(CriaEstruturaTabelas9160)},
        {EQ, 9160, PASSO(CriaEstruturaTabelas9160b)},
        {LT, 9161, PASSO(CriaEstruturaTabelas9161)},
        {LT, 9162, PASSO(CriaEstruturaTabelas9162)},
        {LE, 9162, PASSO(CriaEstruturaTabelas9162b)},
        {LT, 9163, PASSO(CriaEstruturaTabelas9163)},
        {LT, 9164, PASSO(CriaEstruturaTabelas9164)},
        {LT, 9165, PASSO(CriaEstruturaTabelas9165)},
        {LT, 9166, PASSO(CriaEstruturaTabelas9166)},
        {LT, 9167, PASSO(CriaEstruturaTabelas9167)},
        {LT, 9168, PASSO(CriaEstruturaTabelas9168)},
        {LT, 9169, PASSO(CriaEstruturaTabelas9169)},
        {LE, 9170, PASSO(CriaEstruturaTabelas9170)},
        {LT, 9172, PASSO(CriaEstruturaTabelas9172)},
        {LT, 9173, PASSO(CriaEstruturaTabelas9173)},
        {LT, 9174, PASSO(CriaEstruturaTabelas9174)},
        {LT, 9175, PASSO(CriaEstruturaTabelas9175)},
    };
    std::vector<Gate> gates;
    int numero = 0;
    // Numbers start at 1 and follow row order, which gives 1 to 76 here. ++numero runs before the
    // Gate is built, so the first row gets 1.
    for (const auto& l : linhas)
        gates.push_back(Gate{++numero, l.comparacao, l.limite, l.nome, l.conteudo});
    return gates;
}

#undef PASSO

}  // namespace

bool Gate::admite(int buildNoBanco) const {
    switch (comparacao) {
        case Comparacao::Menor:
            return buildNoBanco < limite;
        case Comparacao::MenorOuIgual:
            return buildNoBanco <= limite;
        case Comparacao::Igual:
            return buildNoBanco == limite;
    }
    // Reached only for a value outside the three enumerators; such a gate admits no build.
    return false;
}

std::string Gate::textoComparacao() const {
    // Indexed by the enumerator's underlying value, so this array must keep the declaration order
    // Menor, MenorOuIgual, Igual, and a new enumerator needs a symbol here too. Example:
    // MenorOuIgual with limite 9115 gives "<= 9115".
    static const char* const simbolos[] = {"<", "<=", "="};
    return std::string(simbolos[static_cast<int>(comparacao)]) + " " + std::to_string(limite);
}

const std::vector<Gate>& gatesAlinhamento() {
    // Built on the first call and never changed afterwards, so Gate addresses handed out by
    // gatesAdmitidos and kept in catalogue statements stay valid for the life of the program.
    static const std::vector<Gate> gates = montaGates();
    return gates;
}

// Returns pointers into the static table, in table order. A stored build of 9175 or more admits no
// gate, and the result is then empty.
std::vector<const Gate*> gatesAdmitidos(int buildNoBanco) {
    std::vector<const Gate*> admitidos;
    for (const auto& gate : gatesAlinhamento())
        if (gate.admite(buildNoBanco)) admitidos.push_back(&gate);
    return admitidos;
}

void AlinhaBancoDados(StepContext& ctx, int buildNoBanco, const GateObserver& observer,
                      int skipThrough, const GateObserver& finished) {
    for (const Gate* gate : gatesAdmitidos(buildNoBanco)) {
        // Skipping is by gate number, not by position among the admitted gates. Example: with a
        // stored build of 9110, gates 8 onward are admitted; with skipThrough 9, gates 8 and 9 are
        // passed over and the run resumes at gate 10.
        if (gate->numero <= skipThrough) continue;
        if (observer) observer(*gate);
        // finished is reached only when the content returns. Anything that escapes the content
        // ends the loop there, leaving that gate unreported and every later gate unrun.
        gate->conteudo(ctx);
        if (finished) finished(*gate);
    }
}

}  // namespace quor::release
