#pragma once
// The CREATE TABLE statements of the steps of builds 9163 to 9169.
#include <string>

namespace quor::release::tabelas9163 {

extern const char* const kPix;
extern const char* const kPixMovimento;
extern const char* const kToken;
extern const char* const kTokenCobranca;
// PAYMENTS, and DASHBOARD with the same columns except the sale and the QR code.
std::string payments();
std::string dashboard();
// PAYMENTS_CONFIG and DASHBOARD_CONFIG: the integration's credentials.
std::string credenciais(const std::string& tabela);
extern const char* const kEntrega;
extern const char* const kEntregaItens;
extern const char* const kEntregaParciais;
extern const char* const kWebControl;
extern const char* const kWebPonteiros;

}  // namespace quor::release::tabelas9163
