#pragma once
// The CREATE TABLE texts of build 9135: issuer certificates for the received-invoice manifest,
// the audit trail and the pre-sale tables.
namespace quor::release::tabelas9135 {

extern const char* const kMdeCertificados;
extern const char* const kAuditagem;
extern const char* const kAuditagemItens;
extern const char* const kPrvd;
extern const char* const kPrvdItens;
extern const char* const kPrvdTotalTipoPgto;

}  // namespace quor::release::tabelas9135
