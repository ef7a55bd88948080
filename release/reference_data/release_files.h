#pragma once
// The reference-data files a release folder brings, by the names the loaders read.
namespace quor::release::arquivos {

inline constexpr const char* kCodigosBeneficioFiscal = "CodigosBeneficioFiscal.sql";
inline constexpr const char* kCodigoBenfGO = "ScriptCodigoBenfGO.sql";
inline constexpr const char* kCodigoBenfDF = "ScriptCodigoBenfDF.sql";
inline constexpr const char* kTabelaNcmSh = "TabelaNCM-SH.sql";
inline constexpr const char* kNovaIbpt2023 = "NovaIBPTAbr2023.sql";
inline constexpr const char* kIbptSefaz = "TabelaIBPTSefaz.sql";
// The per-state IBPT tables: pastaIbpt + "/" + prefixoIbpt + UF + ".csv".
inline constexpr const char* kPastaIbpt = "IBPT";
inline constexpr const char* kPrefixoIbpt = "TabelaIBPT";

}  // namespace quor::release::arquivos
